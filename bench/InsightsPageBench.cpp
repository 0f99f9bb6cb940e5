// The insights pages over a large profile: the first cards after the page opens over 20,000 indexed files (first
// pass, cached details only; target 300 ms), a spending load of 5,000 papers with cached details (target 150 ms), and
// a frame of a card's page of 80-row sections scrolling offscreen (target 16.7 ms, 60 frames a second). Each prints
// its figure beside its target.
#include "Model/AppModel.h"
#include "Model/InsightInputs.h"
#include "Model/WidgetFeed.h"
#include "Screens/Insights/InsightsPage.h"
#include "Shell/ScreenParts.h"

#include "QuickBench.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimeZone>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

// Pulls the statically linked QML plugin into the program, so that the import in detailScrolling
// can be resolved. The macro has to stand outside any namespace.
Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// A search body whose index holds the given items and finds nothing.
class HeldIndex : public SearchBody
{
public:
    explicit HeldIndex(QList<SearchItem> items) : m_items(std::move(items)) {}
    std::optional<FileCommand> readCommand(const QString &) const override { return std::nullopt; }
    bool isQuestion(const QString &) const override { return false; }
    // The callback for partial findings is never called; the search ends at once with empty
    // findings.
    QCoro::Task<SearchFindings> find(QString, SearchStyle, CancelToken,
                                     std::function<void(const SearchFindings &)>) override
    {
        co_return SearchFindings{};
    }
    QCoro::Task<std::optional<FileQuestions::Answer>> ask(QString) override { co_return std::nullopt; }
    // Hands over the held list without waiting for anything, so reading an index from disk has no
    // part in the figures.
    QCoro::Task<SearchItemList> searchableItems() override { co_return SearchItemList(m_items); }
    // Rebuilding and refreshing do nothing, so the items stay as the constructor got them.
    void rebuildIndex() override {}
    void refreshIndex(std::chrono::seconds) override {}

private:
    QList<SearchItem> m_items;
};

// `count` files of every kind in turn, a day apart, the papers with cached key details; euro receipts when `receipts`.
std::unique_ptr<AppModel> indexed(int count, bool receipts)
{
    // Dates count back from the moment of the call, not from a fixed day.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto kinds = FileCategory::allCases();
    QList<SearchItem> items;
    QHash<FileUrl, KeyDetails> details;
    for (int n = 0; n < count; ++n) {
        SearchItem item;
        // Only a path: no such file is created here, which is why the key details have to come
        // from the cache filled below.
        item.id = FileUrl::fromPath(u"/home/you/Documents/file %1.pdf"_s.arg(n));
        item.category = receipts ? FileCategory(FileCategory::receipt) : kinds[n % kinds.size()];
        // Each file is 3,600 seconds older than the one before it, so 20,000 files reach back
        // about 833 days and 5,000 about 208.
        item.date = now.addSecs(-3600 * n);
        item.size = 200000 + n;
        item.folder = u"Documents"_s;
        items.append(item);
        // The category is set on both branches above, so it can be read here without a check.
        if (InsightInputs::isPaper(*item.category))
            details.insert(item.id, KeyDetails{.vendor = u"Vendor %1"_s.arg(n % 40),
                                               .amount = u"€%1"_s.arg(n % 300),
                                               .value = double(n % 300),
                                               .currency = u"EUR"_s,
                                               .date = item.date,
                                               .due = item.date.addDays(20)});
    }
    AppModel::Services services = AppModel::Services::test(QDir(bench::home().path()).filePath(u"profile"_s));
    // Replaced before the model takes the services over, so the model is built with the held index
    // from the start.
    services.search = std::make_shared<HeldIndex>(items);
    auto model = std::make_unique<AppModel>(std::move(services));
    model->watchedFolders().setFolders({});
    // Keyed by the same URLs as the items and set before a page is made, so that the first pass
    // finds the details.
    model->widgetFeed().setDetailCache(details);
    return model;
}

// Runs the event loop until `done` holds.
void until(const std::function<bool()> &done)
{
    // Sleeps until an event arrives instead of spinning. The condition is tested between events
    // only and there is no time limit, so one that never holds hangs the run.
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void firstCards(benchmark::State &state)
{
    // Built once and shared by the iterations; only the page is new in each.
    const auto model = indexed(20000, false);
    for (auto _ : state) {
        // Making the page is not timed; the clock starts just before it is told that it appeared.
        InsightsPage page(ScreenParts::insights(*model), {});
        QElapsedTimer timer;
        timer.start();
        page.appeared();
        until([&] { return !page.loading(); });
        // The benchmark library takes seconds here, whatever unit it prints.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        // Guards the figure: a load that ended without cards would otherwise pass as a fast one.
        if (page.insights().isEmpty())
            state.SkipWithError("no cards");
    }
    state.counters["targetMilliseconds"] = 300;
}

void spendingLoad(benchmark::State &state)
{
    const auto model = indexed(5000, true);
    InsightsPage insights(ScreenParts::insights(*model), {});
    // Declared outside the loop, so it outlives the pages made with it; each page is deleted by
    // its own pointer when its iteration ends.
    QObject owner;
    for (auto _ : state) {
        std::unique_ptr<SpendingPage> page(insights.spendingPage(&owner));
        QElapsedTimer timer;
        timer.start();
        page->appeared();
        until([&] { return page->body() != u"loading"_s; });
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        // Must match the count given to `indexed` above: each receipt has to come back as one
        // payment.
        if (page->payments().size() != 5000)
            state.SkipWithError("payments missed");
    }
    state.counters["targetMilliseconds"] = 150;
}

// A bills card of two sections of 80 rows each, scrolled down a little at every frame.
void detailScrolling(benchmark::State &state)
{
    // No files are needed, because the card is handed to the page ready made.
    const auto model = indexed(0, false);
    Insight bills{.kind = InsightKind::bills,
                  .figure = u"€1,240"_s,
                  .figureLabel = u"due this month"_s,
                  .line = u"Eighty bills are waiting."_s};
    for (const QString &title : {u"Coming up"_s, u"Paid"_s}) {
        Insight::Section section{.title = title};
        for (int n = 0; n < 80; ++n)
            section.rows.append({.title = u"Bill %1"_s.arg(n),
                                 .detail = u"due in %1 days"_s.arg(n),
                                 .value = u"€%1"_s.arg(n),
                                 .fraction = double(n) / 80,
                                 .files = {FileUrl::fromPath(u"/nowhere/bill %1.pdf"_s.arg(n))}});
        bills.sections.append(section);
    }
    InsightsPage page(ScreenParts::insights(*model),
                      {.found = [&](const QList<InsightFile> &, const QSet<QString> &, const QDateTime &,
                                    const Insights::Calendar &) { return QList<Insight>{bills}; }});
    // The load has to finish before the card is opened, since the cards arrive with it.
    page.appeared();
    until([&] { return !page.loading(); });
    page.open(u"bills"_s);
    QQmlComponent component(&bench::engine());
    component.setData("import Pellam.Screens.Insights\nInsightsView { width: 1180; height: 900 }",
                      QUrl(u"qrc:/insights-bench.qml"_s));
    QQuickWindow window;
    window.resize(1180, 900);
    // Declared after the page and the window, so the view is destroyed first, while the page it
    // shows still exists.
    std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({{u"page"_s, QVariant::fromValue<QObject *>(&page)}})));
    // Sets the visual parent only; the pointer keeps the ownership.
    item->setParentItem(window.contentItem());
    window.show();
    // Draws one untimed frame, so that the costs of the first showing stay out of the figures and
    // the content has its height before it is read below.
    bench::timedFrame(window, [] {});
    QQuickItem *scroller = nullptr;
    for (QQuickItem *child : item->findChildren<QQuickItem *>())
        if (child->objectName() == u"detailScroller"_s)
            scroller = child;
    if (!scroller) {
        state.SkipWithError("no card page");
        return;
    }
    // The furthest the content can scroll: its height less the visible part.
    const qreal end = scroller->property("contentHeight").toReal() - scroller->height();
    qreal y = 0;
    for (auto _ : state) {
        // Moves 40 pixels a frame and returns to the top when the next step would pass the end:
        // with an end of 100 the positions run 40, 80, 0, 40. The jump back is timed like any
        // other frame.
        y = y + 40 > end ? 0 : y + 40;
        // `timedFrame` gives milliseconds, turned into seconds here.
        state.SetIterationTime(bench::timedFrame(window, [&] { scroller->setProperty("contentY", y); }) / 1e3);
    }
    state.counters["targetMilliseconds"] = 16.7;
}

// Manual time makes the three report only what they pass to SetIterationTime, which leaves out the
// setup inside their loops.
BENCHMARK(firstCards)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(spendingLoad)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(detailScrolling)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

} // namespace

int main(int argc, char **argv)
{
    return bench::quickBenchMain(argc, argv);
}
