// The History page's first frame over 5,000 history entries in 1,000 batches: from making the page's model and view
// to the first frame on screen (its 60 cards of 5 rows). Run under `xvfb-run` with QT_QPA_PLATFORM=xcb (offscreen
// otherwise). The target is under 150 ms.
#include "Model/AppModel.h"
#include "Model/HistoryKeeping.h"
#include "Screens/History/HistoryPage.h"
#include "Screens/Main/MainViewModel.h"
#include "Shell/ScreenParts.h"

#include "QuickBench.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// `batches` runs of `each` renamed and moved files, a minute apart, oldest first as the history keeps them.
QList<HistoryEntry> history(int batches, int each)
{
    QList<HistoryEntry> entries;
    const QDateTime start = QDateTime::currentDateTime().addSecs(-60 * batches);
    for (int batch = 0; batch < batches; ++batch) {
        const QUuid id = QUuid::createUuid();
        for (int n = 0; n < each; ++n) {
            const QString name = u"Scan %1-%2.pdf"_s.arg(batch).arg(n);
            entries.append({.id = QUuid::createUuid(),
                            .batch = id,
                            .date = start.addSecs(60 * batch),
                            .from = FileUrl::fromPath(u"/home/you/Downloads/"_s + name),
                            .to = FileUrl::fromPath(u"/home/you/Documents/Invoices/Invoice "_s + name),
                            .undone = n == 0 && batch % 7 == 0});
        }
    }
    return entries;
}

struct Desk
{
    Desk()
    {
        model.historyKeeping().setHistory(history(1000, 5));
        window.resize(1100, 800);
        window.show();
    }

    // The page made until its first frame.
    double open()
    {
        return bench::timedFrame(window, [&] {
            page = std::make_unique<HistoryPage>(ScreenParts::history(model));
            QQmlComponent component(&bench::engine());
            component.setData("import Pellam\nHistoryView {}", QUrl(u"qrc:/history-bench.qml"_s));
            view.reset(qobject_cast<QQuickItem *>(
                component.createWithInitialProperties({{u"page"_s, QVariant::fromValue<QObject *>(page.get())}})));
            view->setParentItem(window.contentItem());
            view->setSize(window.size());
        });
    }
    void close()
    {
        view.reset();
        page.reset();
    }

    AppModel model{AppModel::Services::test(QDir(bench::home().path()).filePath(u"profile"_s))};
    QQuickWindow window;
    std::unique_ptr<HistoryPage> page;
    std::unique_ptr<QQuickItem> view;
};

void firstFrame(benchmark::State &state)
{
    Desk desk;
    // The page's QML is compiled once per process and the batches grouped once per change of the history: neither
    // is part of a page's first frame.
    desk.open();
    desk.close();
    for (auto _ : state) {
        state.SetIterationTime(desk.open() / 1000);
        state.PauseTiming();
        desk.close();
        state.ResumeTiming();
    }
    state.SetLabel("5,000 entries in 1,000 batches; target under 150 ms");
    state.counters["targetMilliseconds"] = 150;
}

// The page's model alone: the cards and rows it reads from the history, without drawing.
void cardsAlone(benchmark::State &state)
{
    Desk desk;
    for (auto _ : state) {
        HistoryPage page(ScreenParts::history(desk.model));
        benchmark::DoNotOptimize(page.cards()->count());
    }
}

BENCHMARK(cardsAlone)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(firstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QSG_RENDER_LOOP", "basic");
    return bench::quickBenchMain(argc, argv);
}
