// Opening a folder page's card panel: the first frame of a card of 5,000 planned files beside a card of 10 in the same
// run, and stepping through the big card with the Down arrow, one frame per step (p95 reported), beside frames of the
// same card drawn with no change. Run under
// `xvfb-run` with QT_QPA_PLATFORM=xcb (offscreen otherwise). Targets: a first frame under 100 ms and within 3× of
// the card of 10; a step under 16 ms at p95.
#include "Look/EnvironmentValues.h"
#include "Model/AppModel.h"
#include "Model/FolderPages.h"
#include "Screens/FolderView/Page/FolderViewModel.h"
#include "Screens/Main/MainViewModel.h"
#include "Shell/ScreenParts.h"

#include "QuickBench.h"

#include <QKeyEvent>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <memory>

Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// A page of `count` planned files on the card "Documents", every third one not sure, with a reason each.
struct Desk
{
    explicit Desk(int count)
    {
        const FileUrl folder = FileUrl::fromPath(QDir(bench::home().path()).filePath(u"Downloads %1"_s.arg(count)));
        FolderState state;
        for (int n = 0; n < count; ++n) {
            Proposal proposal(folder.appending(u"Scan %1.pdf"_s.arg(n)), u"2024-03 Invoice %1.pdf"_s.arg(n),
                              folder.appending(u"Documents"_s), FileCategory::document, {},
                              Proposal::Source::basicRules, std::nullopt);
            proposal.sure = n % 3 != 0;
            proposal.why = {Reason(Reason::Kind::read, u"Invoice number %1"_s.arg(n))};
            state.proposals.append(proposal);
        }
        model.folderPages().setStates({{folder, state}});
        page = std::make_unique<FolderViewModel>(ScreenParts::folder(model), folder, FolderViewModel::Services{});
        window.resize(1100, 760);
        window.show();
        // Keys reach only an active window.
        window.requestActivate();
        while (!window.isActive())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }

    // The panel made over the page, until its first frame; `still` draws it with animations off.
    double open(bool still = false)
    {
        return bench::timedFrame(window, [&] {
            QQmlComponent component(&bench::engine());
            component.setData("import Pellam\nGroupPanel {}", QUrl(u"qrc:/card-panel-bench.qml"_s));
            panel.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
                {{u"page"_s, QVariant::fromValue<QObject *>(page.get())}, {u"group"_s, u"Documents"_s}})));
            panel->setParentItem(window.contentItem());
            panel->setSize(window.size());
            qobject_cast<EnvironmentValues *>(qmlAttachedPropertiesObject<EnvironmentValues>(panel.get(), true))
                ->setAnimationsOff(still);
        });
    }
    void close() { panel.reset(); }

    AppModel model{AppModel::Services::test(QDir(bench::home().path()).filePath(u"profile"_s))};
    std::unique_ptr<FolderViewModel> page;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> panel;
};

void firstFrame(benchmark::State &state)
{
    Desk desk(int(state.range(0)));
    // The panel's QML is compiled once per process, before the first card opens: not part of a card's frame.
    desk.open();
    desk.close();
    for (auto _ : state) {
        state.SetIterationTime(desk.open() / 1000);
        state.PauseTiming();
        desk.close();
        state.ResumeTiming();
    }
    state.counters["targetMilliseconds"] = 100;
}

// The p95 of 200 frames of the open big card: stepping with the Down arrow, or, beside it, redrawn with no change.
double p95(Desk &desk, bool step)
{
    QList<double> frames;
    for (int n = 0; n < 200; ++n) {
        frames.append(bench::timedFrame(desk.window, [&] {
            if (!step)
                return;
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QCoreApplication::sendEvent(&desk.window, &down);
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
            QCoreApplication::sendEvent(&desk.window, &up);
        }));
    }
    std::sort(frames.begin(), frames.end());
    return frames[qsizetype(frames.size() * 0.95)];
}

void stepping(benchmark::State &state)
{
    Desk desk(5000);
    const bool step = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        desk.open(state.range(1) == 0);
        state.ResumeTiming();
        state.SetIterationTime(p95(desk, step) / 1000);
        const QObject *panel = desk.panel->property("panel").value<QObject *>();
        if (panel->property("chosenIndex").toInt() != (step ? 199 : -1)) {
            state.SkipWithError("the Down arrow did not reach the list");
            break;
        }
        state.PauseTiming();
        desk.close();
        state.ResumeTiming();
    }
    state.counters["targetMilliseconds"] = 16;
}

BENCHMARK(firstFrame)->Arg(10)->Arg(5000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
// Redrawn with no change; stepping with the scroll and highlight in motion; stepping with animations off.
BENCHMARK(stepping)
    ->ArgNames({"step", "motion"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // One thread draws: with the threaded loop a frame begun before a step could count as the step's frame.
    qputenv("QSG_RENDER_LOOP", "basic");
    return bench::quickBenchMain(argc, argv);
}
