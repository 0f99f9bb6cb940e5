// The folder page drawn on OpenGL in each phase to PNGs light and dark: reading, ready with its cards and the
// language-model notice (and scrolled under the top edge), the quiet page, the milestone, and sorted with the bar.
#include "FolderPageFixture.h"
#include "Model/HistoryKeeping.h"

#include "Model/LanguageModelStatus.h"
#include "Model/SortRuns.h"
#include "Model/UserMessage.h"

#include "Support/Patience.h"

using namespace pellam;
using namespace pellam::test;
using namespace Qt::Literals::StringLiterals;

namespace {

TEST_F(FolderPageWindow, Pictures)
{
    const QList<Proposal> shown = {
        waiting(u"scan0041.pdf"_s, u"Finance"_s),          waiting(u"IMG_2231.pdf"_s, u"Finance"_s),
        waiting(u"lecture 4.docx"_s, u"Documents"_s),      waiting(u"DSC_0192.jpg"_s, u"Images"_s),
        waiting(u"receipt(3).pdf"_s, u"Finance"_s, false), waiting(u"boarding.pdf"_s, u"Travel"_s),
    };
    useLanguageModel(true, ModelStatus::ready);
    show(folder, {});
    scanning(folder, true);
    open({1280, 900});
    pictures(u"reading"_s);

    show(folder, shown);
    status = ModelStatus::notEnabled;
    model->modelStatus().refresh();
    pictures(u"ready"_s);
    // Scrolled in a short window: what goes up under the top edge fades into the paper.
    window->resize(1280, 520);
    content->setSize(window->size());
    QQuickItem *scroll = find(u"scroll"_s);
    ASSERT_TRUE(scroll);
    ASSERT_TRUE(soon([&] { return scroll->property("contentHeight").toReal() > scroll->height() + 120; }));
    scroll->setProperty("contentY", 120);
    pictures(u"ready-scrolled"_s);
    scroll->setProperty("contentY", 0);
    window->resize(1280, 900);
    content->setSize(window->size());
    model->preferences().setAiNoticeDismissed(true);

    show(folder, {});
    pictures(u"quiet"_s);

    model->historyKeeping().countTowardMilestones(12);
    ASSERT_TRUE(soon([&] { return find(u"milestone"_s) != nullptr; }));
    pictures(u"milestone"_s);
    clock.tick();

    // Last, as the folder is read again after its sort.
    show(folder, shown);
    const int before = model->sortRuns().sortsFinished();
    model->sortRuns().sort(shown.mid(0, 3), folder);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->sortRuns().sortsFinished() == before + 1; }, test::patience()));
    ASSERT_TRUE(soon([&] { return find(u"sortedBar"_s) != nullptr; })) << model->userMessage().text().toStdString();
    pictures(u"sorted"_s);
}

// The page at the main window's smallest size (the sidebar takes 210 of its 880 × 580 points), ready and then with
// the milestone over the pond.
TEST_F(FolderPageWindow, SmallestPictures)
{
    show(folder, {waiting(u"scan0041.pdf"_s, u"Finance"_s), waiting(u"lecture 4.docx"_s, u"Documents"_s),
                  waiting(u"DSC_0192.jpg"_s, u"Images"_s), waiting(u"receipt(3).pdf"_s, u"Finance"_s, false)});
    open({670, 580});
    pictures(u"smallest"_s);
    model->historyKeeping().countTowardMilestones(12);
    ASSERT_TRUE(soon([&] { return find(u"milestone"_s) != nullptr; }));
    pictures(u"smallest-milestone"_s);
    clock.tick();
}

} // namespace
