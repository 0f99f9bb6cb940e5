// The rename review's rules without a window, and its view drawn by the real Qt Quick offscreen: over the model's
// renaming in place with the scripted engine and real files in a temporary folder.
#include "Model/AppModel.h"
#include "Model/RenameInPlace.h"
#include "Screens/Rename/RenameReview.h"
#include "Screens/Rename/RenameWindow.h"

#include "ScriptedEngine.h"
#include "SharedQuickEngine.h"

#include "History/HistoryStore.h"

#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// One whole rename review without a window: a model on a temporary profile, the scripted engine
// behind it, and the review over the model's renameInPlace(). A test opens files through the
// model, holds or releases the script, and reads what the review then shows. The order of the
// members matters: they are destroyed from the last to the first, so the review goes before the
// model it was built on, and both go before the script and the folder.
struct Review
{
    Review()
    {
        auto services = AppModel::Services::test(home.filePath(u"profile"_s));
        // The maker gets the address of this object's own script, so a test can still set
        // holdAfter after the model is built, as long as it does so before it opens the files.
        services.engine = test::ScriptedEngine::maker(&script);
        services.watchesAtStart = false;
        model = std::make_unique<AppModel>(std::move(services));
        review = std::make_unique<RenameReview>(model->renameInPlace());
    }
    ~Review()
    {
        // Held answers are let go before the wait for the history, while the model and its profile
        // still exist.
        script.release();
        test::await(model->profile().history->flush());
    }
    QList<FileUrl> files(int count)
    {
        QList<FileUrl> written;
        // The names count from zero: files(3) writes file0.txt to file2.txt, and the tests' rows
        // follow the same numbers.
        for (int i = 0; i < count; ++i)
            written.append(FileUrl::fromPath(home.write(u"Inbox/file%1.txt"_s.arg(i), "A note.\n")));
        return written;
    }
    QVariant role(int row, const QByteArray &name) const
    {
        // A name the row doesn't have gives an invalid value, which reads as false or as an empty
        // string, so a misspelt role would satisfy an EXPECT_FALSE.
        return review->rows()->rows().at(row).value(QString::fromLatin1(name));
    }

    test::TempFolder home;
    test::Script script;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<RenameReview> review;
};

} // namespace

class RenameReviewTest : public ::testing::Test
{
protected:
    // The shared engine is let go once, after the suite's last test. Only tests that draw a window
    // need it, and GoogleTest doesn't allow TEST and TEST_F under one suite name, hence the second
    // name.
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }
};

TEST(RenameReview, SizesItsWindowForItsFiles)
{
    // The heights fit 80 for each further file up to a limit: 290 + 4 × 80 = 610 for five, while
    // six would need 690 and stop at 620.
    EXPECT_EQ(RenameReview::windowSize(1), QSize(560, 290));
    EXPECT_EQ(RenameReview::windowSize(5), QSize(560, 610));
    EXPECT_EQ(RenameReview::windowSize(6), QSize(560, 620));
    EXPECT_EQ(RenameReview::windowSize(40), QSize(560, 620));
    // Centred across, 8 % of the visible height above the middle.
    EXPECT_EQ(RenameWindow::place({560, 290}, {0, 30, 1920, 1000}), QRect(680, 305, 560, 290));
}

TEST(RenameReview, CountsUpWhileReadingThenOffersTheChanges)
{
    Review review;
    // The tester stays attached for the whole test, so an inconsistent change to the rows aborts
    // at the step that made it.
    QAbstractItemModelTester tester(review.review->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QList<FileUrl> files = review.files(3);
    // Holding the very first answer keeps the review at its first file, so the reading state can
    // be checked without a race.
    review.script.holdAfter = 0;
    EXPECT_FALSE(review.review->presented());

    review.model->renameInPlace().openReview(files);

    EXPECT_TRUE(review.review->presented());
    EXPECT_EQ(review.review->titleAfter(), u" · 3"_s);
    EXPECT_EQ(review.review->status(), u"Reading 1 of 3…"_s);
    EXPECT_FALSE(review.review->canRename());
    EXPECT_TRUE(review.role(0, "reading").toBool());
    EXPECT_EQ(review.role(0, "was").toString(), u"was file0.txt"_s);
    review.script.release();
    RenameSession *session = review.model->renameInPlace().session();
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->ready(); }, test::patience()));

    EXPECT_EQ(review.review->status(), u"Nothing moves; only the names change. Undo is in History."_s);
    EXPECT_TRUE(review.review->canRename());
    EXPECT_EQ(review.review->renameText(), u"Rename 3"_s);
    EXPECT_EQ(review.role(2, "name").toString(), u"Named file2.txt"_s);
    // A proposed name that differs from the present one doesn't fit; this is what makes the row
    // count towards the button.
    EXPECT_FALSE(review.role(2, "fits").toBool());

    // The present name typed back fits again and lowers the count; an emptied name neither fits nor changes.
    review.review->setName(2, u"file2.txt"_s);
    EXPECT_TRUE(review.role(2, "fits").toBool());
    // Rows 0 and 1 still change, so the count falls from three to two.
    EXPECT_EQ(review.review->renameText(), u"Rename 2"_s);
    review.review->setName(1, QString());
    EXPECT_FALSE(review.role(1, "fits").toBool());
    // Only row 0 is left to change, and a count of one is shown without a number.
    EXPECT_EQ(review.review->renameText(), u"Rename"_s);
    review.review->setName(1, u"Named file1.txt"_s);
    EXPECT_EQ(review.review->renameText(), u"Rename 2"_s);

    review.review->apply();
    ASSERT_TRUE(QTest::qWaitFor([&] { return review.review->finished(); }, test::patience()));
    // The listing is case sensitive, so the capital N sorts before the small f. Row 2 kept its
    // present name and its file is untouched.
    EXPECT_EQ(QDir(review.home.filePath(u"Inbox"_s)).entryList(QDir::Files, QDir::Name),
              (QStringList{u"Named file0.txt"_s, u"Named file1.txt"_s, u"file2.txt"_s}));
    EXPECT_EQ(review.review->status(), u"Renamed. Undo is in History."_s);
    EXPECT_FALSE(review.review->canRename());
    EXPECT_EQ(review.review->renameText(), u"Rename"_s);
    // Only rows whose file was really renamed are sealed. This has to be read before the wait
    // below, because the review then withdraws by itself and empties its rows.
    EXPECT_TRUE(review.role(0, "sealed").toBool());
    EXPECT_FALSE(review.role(2, "sealed").toBool());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !review.review->presented(); }, test::patience()));
    EXPECT_EQ(review.review->rows()->count(), 0);
}

TEST(RenameReview, CountsTheFilesAlreadyRead)
{
    Review review;
    // One answer passes and the second is held. The status names the file being read, one more
    // than those done, so it says 2 of 3.
    review.script.holdAfter = 1;
    review.model->renameInPlace().openReview(review.files(3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !review.role(0, "reading").toBool(); }, test::patience()));
    EXPECT_EQ(review.review->status(), u"Reading 2 of 3…"_s);
    EXPECT_TRUE(review.role(1, "reading").toBool());
    // The reading ends before the test does: nothing is left waiting on an answer.
    review.script.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return review.model->renameInPlace().session()->ready(); }, test::patience()));
}

TEST_F(RenameReviewTest, OneFileHasNoCountAndEscapeEndsTheReviewWithoutRenaming)
{
    Review review;
    const QList<FileUrl> files = review.files(1);
    review.model->renameInPlace().openReview(files);
    // With three files the title gains " · 3"; with one it gains nothing.
    EXPECT_EQ(review.review->titleAfter(), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return review.review->canRename(); }, test::patience()));
    EXPECT_EQ(review.review->renameText(), u"Rename"_s);

    // The review is already open when the window is made, so the window has to show itself at once
    // and not wait for a later change.
    RenameWindow window(*review.review, test::SharedQuickEngine::get(), true);
    ASSERT_TRUE(window.window()->isVisible());
    EXPECT_EQ(window.window()->size(), QSize(560, 290));
    QTest::keyClick(window.window(), Qt::Key_Escape);

    EXPECT_FALSE(review.review->presented());
    EXPECT_FALSE(window.window()->isVisible());
    // The file is still under its old name, although a new one was ready to apply.
    EXPECT_TRUE(QFile::exists(files.first().path()));

    // The window's own close only hides it: the review stays, and the next one shows the window again.
    review.model->renameInPlace().openReview(files);
    ASSERT_TRUE(window.window()->isVisible());
    window.window()->close();
    EXPECT_FALSE(window.window()->isVisible());
    EXPECT_TRUE(review.review->presented());
    // Here the review is still presented and only the window is hidden, unlike at the reopening
    // after Escape, so the window has to come back without the review having ended first.
    review.model->renameInPlace().openReview(files);
    ASSERT_TRUE(window.window()->isVisible());

    // Return applies what the button shows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return review.review->canRename(); }, test::patience()));
    QTest::keyClick(window.window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return review.review->finished(); }, test::patience()));
    EXPECT_TRUE(QFile::exists(review.home.filePath(u"Inbox/Named file0.txt"_s)));
    // The review stays up for a while after it has finished, so the window's hiding is waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.window()->isVisible(); }, test::patience()));
}
