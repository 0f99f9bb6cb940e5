// The folder page's scenery: the living branch in its top corner, the drift behind and the shower over it, started by
// a sort that finishes through the application model.
#include "FolderPageFixture.h"

#include "Look/PetalShower.h"
#include "Look/SakuraBranch.h"
#include "Model/FolderPages.h"
#include "Model/SortRuns.h"
#include "Model/WatchedFolders.h"

#include "../FakeSceneryClock.h"

#include <QColor>

#include <algorithm>

using namespace pellam;
using namespace pellam::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The page's window, with clocks for its shower and branch that outlive it.
class FolderPageScenery : public FolderPageWindow
{
protected:
    ~FolderPageScenery() override { window.reset(); }

    FakeSceneryClock showerClock;
    FakeSceneryClock branchClock;
};

TEST_F(FolderPageScenery, FinishingASortStartsOneShowerAndOneGust)
{
    open();
    environment()->setAnimationsOff(false);
    auto *shower = content->findChild<PetalShower *>(u"shower"_s);
    auto *branch = content->findChild<SakuraBranch *>(u"branch"_s);
    ASSERT_TRUE(shower);
    ASSERT_TRUE(branch);
    ASSERT_NE(content->findChild<QQuickItem *>(u"fall"_s), nullptr);
    shower->setClock(showerClock);
    branch->setClock(branchClock);
    EXPECT_FALSE(shower->running());
    EXPECT_EQ(branch->gustBegan(), std::nullopt);
    // In the top trailing corner, never wider than 560.
    EXPECT_DOUBLE_EQ(branch->width(), std::min(view()->width() * 0.44, 560.0));
    EXPECT_DOUBLE_EQ(branch->x() + branch->width(), view()->width());
    EXPECT_DOUBLE_EQ(branch->y(), -52) << "from the top of the toolbar strip";

    const QList<Proposal> chosen{waiting(u"bill.pdf"_s, u"Finance"_s), waiting(u"notes.txt"_s, u"Documents"_s)};
    show(folder, chosen);
    QSignalSpy showers(shower, &PetalShower::runningChanged);
    model->sortRuns().sort(chosen, folder);
    ASSERT_TRUE(soon([&] { return model->sortRuns().sortsFinished() == 1; }));
    ASSERT_TRUE(soon([&] { return !model->folderPages().state(folder).sorting; }));
    EXPECT_TRUE(shower->running());
    EXPECT_EQ(shower->petals().size(), 14);
    EXPECT_EQ(showers.count(), 1);
    EXPECT_EQ(showerClock.pending(), 1) << "one shower, one end";
    EXPECT_EQ(branch->gustBegan(), std::optional(0.0));
    showerClock.advance(shower->length());
    EXPECT_FALSE(shower->running());
}

// However wide the window and however long the folder's name, the branch hangs clear of the title's text.
TEST_F(FolderPageScenery, TheBranchHangsClearOfTheTitle)
{
    const FileUrl longer = FileUrl::fromPath(home.filePath(u"Scans from the office printer of the second floor"_s));
    QDir().mkpath(longer.path());
    model->watchedFolders().setFolders({folder, desktop, longer});
    for (const FileUrl &shown : {folder, longer}) {
        page = makePage(shown);
        show(shown, {waiting(u"bill.pdf"_s, u"Finance"_s)});
        for (const QSize size :
             {QSize(900, 700), QSize(1083, 788), QSize(1320, 840), QSize(1600, 1000), QSize(2400, 1000)}) {
            SCOPED_TRACE(shown.fileName().toStdString() + " " + std::to_string(size.width()));
            window.reset();
            open(size);
            auto *branch = content->findChild<SakuraBranch *>(u"branch"_s);
            QQuickItem *title = find(u"title"_s);
            ASSERT_TRUE(branch && title);
            const QRectF text(0, 0, std::min(title->implicitWidth(), title->width()), title->height());
            const QRectF titleBox = title->mapRectToScene(text);
            const QRectF branchBox = branch->mapRectToScene(QRectF(0, 0, branch->width(), branch->height()));
            EXPECT_FALSE(titleBox.intersects(branchBox))
                << "title " << titleBox.x() << "," << titleBox.y() << " " << titleBox.width() << "x"
                << titleBox.height() << ", branch " << branchBox.x() << "," << branchBox.y() << " " << branchBox.width()
                << "x" << branchBox.height();
            EXPECT_GT(branch->width(), 0);
            // The toolbar's button, which the branch reaches under, keeps the branch behind its whole label.
            QQuickItem *read = find(u"readButton"_s);
            ASSERT_TRUE(read);
            auto *label = read->property("contentItem").value<QQuickItem *>();
            auto *backing = read->property("background").value<QQuickItem *>();
            ASSERT_TRUE(label && backing);
            EXPECT_TRUE(backing->isVisible());
            EXPECT_EQ(backing->property("color").value<QColor>().alpha(), 255);
            EXPECT_TRUE(backing->mapRectToScene(QRectF(0, 0, backing->width(), backing->height()))
                            .contains(label->mapRectToScene(QRectF(0, 0, label->width(), label->height()))));
        }
    }
}

} // namespace
