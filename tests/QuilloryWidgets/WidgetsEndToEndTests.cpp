// From a sort in the application model (over a test profile) to the summary file and a placed Pond widget: the
// widget shows the new counts without waiting for the hourly rebuild or the model's housekeeping.
#include "Model/AppModel.h"
#include "Model/FolderPages.h"
#include "Model/SortRuns.h"

#include "History/HistoryStore.h"
#include "Moving/MoveJournal.h"
#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"
#include "WidgetFaceText.h"
#include "WidgetHost.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Whether an item under `item` shows exactly `text`.
bool shows(QQuickItem *item, const QString &text)
{
    // isVisible() is false for an item whose ancestor is hidden, so text on a hidden face doesn't
    // count. An item without a text property yields an empty string and can't match the non-empty
    // texts asked for here.
    if (item->isVisible() && item->property("text").toString() == text)
        return true;
    const QList<QQuickItem *> children = item->childItems();
    return std::any_of(children.begin(), children.end(), [&text](QQuickItem *child) { return shows(child, text); });
}

TEST(WidgetsEndToEnd, ASortReachesAPlacedPondWidget)
{
    test::TempFolder home;
    const FileUrl folder = FileUrl::fromPath(home.filePath(u"Downloads"_s));
    QList<Proposal> proposals;
    for (const QString &name : {u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}) {
        const FileUrl file = FileUrl::fromPath(home.write(u"Downloads/"_s + name, "x"));
        proposals.append(Proposal(file, u"Paper "_s + name, folder.appending(u"Documents"_s), FileCategory::invoice, {},
                                  Proposal::Source::basicRules, std::nullopt));
    }
    auto services = AppModel::Services::test(home.path());
    services.watchesAtStart = false;
    auto model = std::make_unique<AppModel>(std::move(services));
    // The states are taken out, changed and set back, so the model already holds the proposals and
    // the test needs no reading of the folder.
    auto states = model->folderPages().states();
    states[folder].proposals = proposals;
    model->folderPages().setStates(states);

    // The model and the host share nothing but the summary file, so its path is built from the
    // model's own profile: widget.json beside the search index.
    WidgetHost host({.summary = model->profile().searchIndex.parent().appending(u"widget.json"_s),
                     .config = FileUrl::fromPath(home.filePath(u"widgets.conf"_s)),
                     .autostart = FileUrl::fromPath(home.filePath(u"widgets.desktop"_s))});
    QQuickWindow *pond = host.place(u"pond"_s, u"small"_s);
    ASSERT_TRUE(pond);

    // Connected before the sort starts, so that no change of the entry goes unnoticed.
    QSignalSpy rebuilt(&host.timeline(), &WidgetTimeline::entryChanged);
    model->sortRuns().sort(proposals, folder);
    const QString sorted = WidgetFaceText::sortedLine(3);
    // The texts are checked first and then again after each change of the entry. A wait that runs
    // out only ends the loop; the expectations below report the failure.
    while (!(shows(pond->contentItem(), sorted) && shows(pond->contentItem(), u"0"_s)) &&
           rebuilt.wait(test::patience())) {
    }
    EXPECT_TRUE(shows(pond->contentItem(), sorted));
    EXPECT_EQ(host.timeline().entry().snapshot.sortedToday, 3);
    EXPECT_EQ(host.timeline().entry().snapshot.waiting, 0);

    // The widget can show the counts while the sort is still finishing. The sort, the history, the
    // model and the pool's threads have to end in this order, before the temporary folder goes
    // away on return.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model->folderPages().state(folder).sorting; }, test::patience()));
    test::await(model->profile().history->flush());
    model.reset();
    MoveJournal::setCurrent(nullptr);
    QThreadPool::globalInstance()->waitForDone();
}

} // namespace
