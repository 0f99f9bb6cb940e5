// The folder page's review and check sheets: their rules without a window, the model's `checking`, the notes of
// the cues, then the real QML sheets offscreen, driven by their keys.
#include "Look/EnvironmentValues.h"
#include "Model/AppModel.h"
#include "Model/Arrivals.h"
#include "Model/CloserLooks.h"
#include "Model/FolderPages.h"
#include "Model/Preferences.h"
#include "Model/SortRuns.h"
#include "Outside/Sounds.h"
#include "Screens/FolderView/Page/FolderViewModel.h"
#include "Screens/FolderView/Sheets/CheckSheetModel.h"
#include "Screens/FolderView/Sheets/ReviewSheetModel.h"
#include "Screens/Main/MainViewModel.h"
#include "Shell/ScreenParts.h"

#include "History/HistoryStore.h"

#include "../ItemTree.h"
#include "../RecordingSounds.h"
#include "../SharedQuickEngine.h"

#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QLocale>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// A model over a test profile with a Downloads folder whose page shows proposals the test lays out, the page over it,
// and a player that keeps the cues asked for.
class Sheets : public testing::Test
{
protected:
    // Watching is off and the start-up sorting is waited out, so a test's own proposals are the
    // ones the page shows. The page is built last, from the finished model.
    Sheets()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QDir().mkpath(folder.path());
        auto services = AppModel::Services::test(home.path());
        services.watchesAtStart = false;
        // The fixture keeps its own share of the player, so a test can read the cues after the
        // model has asked for them.
        services.sounds = sounds;
        model = std::make_unique<AppModel>(std::move(services));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !model->arrivals().sortingArrivals(folder); }, test::patience()));
        QThreadPool::globalInstance()->waitForDone();
        model->preferences().setMotion(Motion::off);
        page = std::make_unique<FolderViewModel>(ScreenParts::folder(*model), folder, FolderViewModel::Services{});
    }
    // The history is flushed here because the members are destroyed only after this body: the
    // model and the temp folder are both still there while it is awaited.
    ~Sheets() override
    {
        test::await(model->profile().history->flush());
        QLocale::setDefault(QLocale::c());
    }

    // A waiting proposal for a file written in the folder, renamed "New <name>" and moved into `into` when given.
    Proposal proposal(const QString &name, FileCategory category = FileCategory::invoice, bool sure = true,
                      const std::optional<QString> &into = u"Finance"_s) const
    {
        // The file is really written, so a sort run through the model has something to move.
        Proposal made(FileUrl::fromPath(home.write(u"Downloads/"_s + name, "Total due 12.40 EUR\n")), u"New "_s + name,
                      into ? std::optional(folder.appending(*into)) : std::nullopt, category, {},
                      Proposal::Source::basicRules, std::nullopt);
        made.sure = sure;
        return made;
    }
    // Lays out one folder and keeps the states of the others, by changing a copy of the whole
    // table and setting it back. Each proposal also gets its group, found from its destination, or
    // from none when the file doesn't move. Calling it again while a sheet is open is how tests
    // change the folder under it.
    void show(const QList<Proposal> &proposals, const FileUrl &in)
    {
        FolderState state;
        state.proposals = proposals;
        for (const Proposal &shown : proposals)
            state.groups.insert(shown.original(),
                                model->folderPages().group(shown.moves() ? shown.destinationFolder : std::nullopt));
        QHash<FileUrl, FolderState> states = model->folderPages().states();
        states.insert(in, state);
        model->folderPages().setStates(states);
    }
    void show(const QList<Proposal> &proposals) { show(proposals, folder); }
    // All sure and bound for Finance; the tests count on a to e standing at rows 0 to 4.
    QList<Proposal> five() const
    {
        return {proposal(u"a.pdf"_s), proposal(u"b.pdf"_s), proposal(u"c.pdf"_s), proposal(u"d.pdf"_s),
                proposal(u"e.pdf"_s)};
    }
    // Three unsure files among sure ones, in this order: a (unsure), b, c (unsure), d (unsure).
    QList<Proposal> threeUnsure() const
    {
        // The questions are thus rows 0, 2 and 3. Their kinds set the number of answers: 12 for a
        // and d, whose kinds can be taught, and 13 for c, as a screenshot isn't among the twelve.
        // d has no destination.
        return {proposal(u"a.pdf"_s, FileCategory::invoice, false), proposal(u"b.pdf"_s),
                proposal(u"c.png"_s, FileCategory::screenshot, false),
                proposal(u"d.pdf"_s, FileCategory::document, false, std::nullopt)};
    }
    // Reads the folder afresh from the model, so it shows what a sheet has taught since the
    // proposals were laid out.
    FolderState state() const { return model->folderPages().state(folder); }

    test::TempFolder home;
    FileUrl folder = FileUrl::fromPath(home.filePath(u"Downloads"_s));
    std::shared_ptr<test::RecordingSounds> sounds = std::make_shared<test::RecordingSounds>();
    std::unique_ptr<AppModel> model;
    std::unique_ptr<FolderViewModel> page;
};

// The condition holds within five seconds, events running meanwhile.
bool soon(const std::function<bool()> &condition)
{
    // False means that the time ran out, so the caller has to check the result.
    return QTest::qWaitFor(condition, test::patience());
}

// Takes the names the files have on disk, not the proposed "New ..." ones.
QStringList names(const QList<Proposal> &proposals)
{
    QStringList made;
    for (const Proposal &proposal : proposals)
        made.append(proposal.original().fileName());
    return made;
}

// Keeps the order, so comparing two results compares the order of the kinds as well.
QStringList raw(const QList<FileCategory> &kinds)
{
    QStringList made;
    for (const FileCategory kind : kinds)
        made.append(kind.rawValue());
    return made;
}

} // namespace

TEST(SoundNote, FoldsEachScalarIntoTheNote)
{
    struct Case
    {
        QString text;
        int note;
    };
    // The note starts at 0, and each scalar makes it note × 31 + scalar, modulo 65536. "ab" gives
    // 97 × 31 + 98 = 3105. "aaaaa" reaches 92567585, which wraps to 30753. The emoji is past 65535
    // by itself and wraps to 0xF600.
    const Case cases[] = {
        {QString(), 0},
        {u"a"_s, 97},
        {u"ab"_s, 97 * 31 + 98},
        // 31⁴ alone passes 65536: the fold wraps.
        {u"aaaaa"_s, int((((((97LL * 31 + 97) * 31 + 97) * 31 + 97) * 31) + 97) % 65536)},
        // One scalar beyond the basic plane, not its two UTF-16 halves.
        {u"\U0001F600"_s, 0x1F600 % 65536},
        {u"é"_s, 0xE9},
    };
    for (const Case &each : cases)
        EXPECT_EQ(Sounds::note(each.text), each.note) << each.text.toStdString();
    // The check sheet plays a note made from the kind's raw name, so these two kinds must sound
    // different.
    EXPECT_NE(Sounds::note(u"invoice"_s), Sounds::note(u"receipt"_s));
}

// The order counts beyond its looks: the check sheet lists its answers in it and gives the first
// ten the digit keys, so moving a kind changes which key teaches it. Screenshot is not in the
// list.
TEST(Teachable, IsTheTwelveKindsInTheirOrder)
{
    QStringList labels;
    for (const FileCategory kind : FileCategory::teachable())
        labels.append(kind.label());
    EXPECT_EQ(labels, (QStringList{u"Invoice"_s, u"Receipt"_s, u"Bank statement"_s, u"Tax document"_s, u"Contract"_s,
                                   u"ID document"_s, u"Ticket or booking"_s, u"Résumé"_s, u"Study material"_s,
                                   u"Document"_s, u"Photo"_s, u"Graphic"_s}));
}

TEST_F(Sheets, CheckingTellsOnlyOfAChange)
{
    // Setting the same folder twice must signal once; clearing it is a change and signals again,
    // which makes two.
    QSignalSpy told(&model->sortRuns(), &SortRuns::checkingChanged);
    model->sortRuns().setChecking(folder);
    EXPECT_EQ(model->sortRuns().checking(), std::optional(folder));
    model->sortRuns().setChecking(folder);
    EXPECT_EQ(told.size(), 1);
    model->sortRuns().setChecking(std::nullopt);
    EXPECT_FALSE(model->sortRuns().checking().has_value());
    EXPECT_EQ(told.size(), 2);
}

// Review sheet

TEST(ReviewSheetTexts, CountTheProposalsAndTheTicked)
{
    // The expected "1,234" needs a locale that groups digits with commas. There is no fixture here
    // to set and restore it, so the test does both.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(ReviewSheetModel::titleTemplate(5), u"Ready to sort %@ files?"_s);
    EXPECT_EQ(ReviewSheetModel::titleTemplate(1), u"Ready to sort %@ file?"_s);
    // Zero takes the plural; the singular is for exactly 1.
    EXPECT_EQ(ReviewSheetModel::titleTemplate(0), u"Ready to sort %@ files?"_s);
    EXPECT_EQ(ReviewSheetModel::summary(3, 5), u"3 of 5 selected"_s);
    EXPECT_EQ(ReviewSheetModel::summary(1234, 5000), u"1,234 of 5,000 selected"_s);
    EXPECT_EQ(ReviewSheetModel::sortLabel(1), u"Sort 1 File"_s);
    EXPECT_EQ(ReviewSheetModel::sortLabel(12), u"Sort 12 Files"_s);
    EXPECT_EQ(ReviewSheetModel::sortLabel(0), u"Sort 0 Files"_s);
    QLocale::setDefault(QLocale::c());
}

TEST_F(Sheets, ReviewWithTwoUntickedSortsThree)
{
    const QList<Proposal> proposals = five();
    show(proposals);
    ReviewSheetModel sheet;
    QList<QList<Proposal>> applied;
    // The handler stands in for the sort itself: it records the chosen proposals and no file is
    // moved.
    sheet.setApply([&](const QList<Proposal> &chosen) { applied.append(chosen); });
    sheet.setPage(page.get());
    // Having a page isn't enough: the sheet shows and fills its rows once the model reviews that
    // page's folder.
    EXPECT_FALSE(sheet.presented());
    EXPECT_EQ(sheet.rowCount(), 0);

    model->sortRuns().setReviewing(folder);
    ASSERT_TRUE(sheet.presented());
    ASSERT_EQ(sheet.rowCount(), 5);
    EXPECT_TRUE(sheet.allSelected());
    sheet.setIncluded(1, false);
    sheet.setIncluded(3, false);
    // The title counts all the proposals, ticked or not, while the summary and the button follow
    // the ticks: 5 less b and d is 3.
    EXPECT_EQ(sheet.title(), u"Ready to sort 5 files?"_s);
    EXPECT_EQ(sheet.summary(), u"3 of 5 selected"_s);
    EXPECT_EQ(sheet.sortLabel(), u"Sort 3 Files"_s);
    EXPECT_FALSE(sheet.allSelected());
    // An unticked row stays in the list, and can be ticked again.
    EXPECT_EQ(sheet.rowCount(), 5);
    EXPECT_FALSE(sheet.data(sheet.index(1), ReviewSheetModel::IncludedRole).toBool());
    EXPECT_EQ(sheet.data(sheet.index(1), ReviewSheetModel::IncludeLabelRole).toString(), u"Include b.pdf"_s);

    // Return sorts exactly the ticked files, in list order, then closes.
    EXPECT_TRUE(sheet.press(Qt::Key_Return, Qt::NoModifier));
    ASSERT_EQ(applied.size(), 1);
    EXPECT_EQ(names(applied.first()), (QStringList{u"a.pdf"_s, u"c.pdf"_s, u"e.pdf"_s}));
    // Closing goes through the model: the reviewed folder is cleared, and the sheet is no longer
    // presented because of that.
    EXPECT_FALSE(model->sortRuns().reviewing().has_value());
    EXPECT_FALSE(sheet.presented());
}

TEST_F(Sheets, ReviewOfOneUsesTheSingular)
{
    show({proposal(u"only.pdf"_s)});
    ReviewSheetModel sheet;
    sheet.setPage(page.get());
    model->sortRuns().setReviewing(folder);
    EXPECT_EQ(sheet.title(), u"Ready to sort 1 file?"_s);
    // The title also comes in two pieces, the text with a placeholder and the number that goes
    // into it, and both must agree with the whole.
    EXPECT_EQ(sheet.titleTemplate(), u"Ready to sort %@ file?"_s);
    EXPECT_EQ(sheet.titleAccent(), u"1"_s);
    EXPECT_EQ(sheet.sortLabel(), u"Sort 1 File"_s);
}

TEST_F(Sheets, ReviewWithNothingTickedCannotSort)
{
    show(five());
    ReviewSheetModel sheet;
    int applied = 0;
    sheet.setApply([&](const QList<Proposal> &) { ++applied; });
    sheet.setPage(page.get());
    model->sortRuns().setReviewing(folder);

    // One row is unticked first, so clearing all starts from a mixed state.
    sheet.setIncluded(0, false);
    sheet.setAllSelected(false);
    EXPECT_EQ(sheet.summary(), u"0 of 5 selected"_s);
    EXPECT_FALSE(sheet.canSort());
    EXPECT_FALSE(sheet.allSelected());
    // Neither the button nor Return sorts; Return goes on to whoever else wants it.
    sheet.sortChosen();
    // Qt marks the Enter of the number pad with its own modifier, so this is how that key arrives.
    EXPECT_FALSE(sheet.press(Qt::Key_Enter, Qt::KeypadModifier));
    EXPECT_EQ(applied, 0);
    EXPECT_TRUE(sheet.presented());

    // A single tick is enough to sort again, and selecting all then restores the other four.
    sheet.setIncluded(2, true);
    EXPECT_TRUE(sheet.canSort());
    EXPECT_EQ(sheet.sortLabel(), u"Sort 1 File"_s);
    sheet.setAllSelected(true);
    EXPECT_EQ(sheet.summary(), u"5 of 5 selected"_s);
    EXPECT_TRUE(sheet.allSelected());
}

TEST_F(Sheets, ReviewEscapeClosesWithoutSorting)
{
    show(five());
    ReviewSheetModel sheet;
    int applied = 0;
    sheet.setApply([&](const QList<Proposal> &) { ++applied; });
    sheet.setPage(page.get());
    model->sortRuns().setReviewing(folder);

    // Escape counts only without modifiers, and keys the sheet has no use for are refused. Neither
    // may close it.
    EXPECT_FALSE(sheet.press(Qt::Key_Escape, Qt::ControlModifier));
    EXPECT_FALSE(sheet.press(Qt::Key_Space, Qt::NoModifier));
    EXPECT_TRUE(sheet.presented());
    EXPECT_TRUE(sheet.press(Qt::Key_Escape, Qt::NoModifier));
    EXPECT_FALSE(model->sortRuns().reviewing().has_value());
    EXPECT_EQ(applied, 0);
    // Closed, the sheet takes no keys.
    EXPECT_FALSE(sheet.press(Qt::Key_Return, Qt::NoModifier));
    EXPECT_EQ(applied, 0);
}

TEST_F(Sheets, ReviewShowsOnlyOnItsFolderAndStartsOverEachTime)
{
    const FileUrl other = FileUrl::fromPath(home.filePath(u"Desktop"_s));
    show(five());
    // The two-folder form leaves the five in Downloads in place, so both folders have something to
    // review.
    show({proposal(u"x.pdf"_s)}, other);
    ReviewSheetModel sheet;
    sheet.setPage(page.get());
    // The model is reviewing, but a folder other than the page's, so this sheet stays shut and
    // empty.
    model->sortRuns().setReviewing(other);
    EXPECT_FALSE(sheet.presented());
    EXPECT_EQ(sheet.rowCount(), 0);

    model->sortRuns().setReviewing(folder);
    sheet.setIncluded(0, false);
    // Closing forgets the ticks: a was unticked before, yet the next opening has all five ticked.
    model->sortRuns().setReviewing(std::nullopt);
    model->sortRuns().setReviewing(folder);
    EXPECT_TRUE(sheet.allSelected());
    EXPECT_EQ(sheet.summary(), u"5 of 5 selected"_s);
}

TEST_F(Sheets, ReviewRowsFollowTheFolder)
{
    QList<Proposal> proposals = five();
    // One difference per row: b is unsure, c stays in its folder, and a has two reasons, of which
    // the row shows one.
    proposals[1].sure = false;
    proposals[2].destinationFolder.reset();
    proposals[0].why = {Reason(Reason::Kind::seen, u"a receipt"_s), Reason(Reason::Kind::read, u"Total"_s)};
    show(proposals);
    ReviewSheetModel sheet;
    sheet.setPage(page.get());
    model->sortRuns().setReviewing(folder);

    const auto at = [&](int row, int role) { return sheet.data(sheet.index(row), role); };
    // The row points to the file as it is on disk, a.pdf, not to its proposed name.
    EXPECT_EQ(at(0, ReviewSheetModel::UrlRole).toUrl(), QUrl::fromLocalFile(folder.appending(u"a.pdf"_s).path()));
    EXPECT_EQ(at(0, ReviewSheetModel::LinesRole).toList().size(), 1); // the first reason only
    EXPECT_EQ(at(1, ReviewSheetModel::LinesRole).toList().size(), 0);
    EXPECT_TRUE(at(0, ReviewSheetModel::SureRole).toBool());
    EXPECT_FALSE(at(1, ReviewSheetModel::SureRole).toBool());
    EXPECT_EQ(at(0, ReviewSheetModel::FolderRole).toString(), u"Finance"_s);
    // A file that keeps its folder shows no folder chip.
    EXPECT_EQ(at(2, ReviewSheetModel::FolderRole).toString(), QString());

    // The open sheet follows the folder. Unticked e leaves with d, so its mark must not count any
    // more: three rows, three ticked, and all selected again.
    sheet.setIncluded(4, false);
    show(proposals.first(3));
    EXPECT_EQ(sheet.rowCount(), 3);
    EXPECT_EQ(sheet.summary(), u"3 of 3 selected"_s);
    EXPECT_TRUE(sheet.allSelected());
}

TEST_F(Sheets, ReviewSortsThroughTheModel)
{
    // No handler is set here, so the choice goes to the model's own sort and files really move.
    const QList<Proposal> proposals{proposal(u"kept.pdf"_s), proposal(u"left.pdf"_s)};
    show(proposals);
    ReviewSheetModel sheet;
    sheet.setPage(page.get());
    model->sortRuns().setReviewing(folder);
    sheet.setIncluded(1, false);

    sheet.sortChosen();
    EXPECT_EQ(model->sortRuns().sortsStarted(), 1);
    // The start is counted at once, but the moves end later, so the disk is looked at only after
    // the run is counted as finished.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->sortRuns().sortsFinished() == 1; }, test::patience()));
    // The ticked file has both its new folder and its new name; the unticked one stays where it
    // was.
    EXPECT_TRUE(QFile::exists(folder.appending(u"Finance"_s).appending(u"New kept.pdf"_s).path()));
    EXPECT_TRUE(QFile::exists(folder.appending(u"left.pdf"_s).path()));
    EXPECT_FALSE(model->sortRuns().reviewing().has_value());
}

// Check sheet

TEST(CheckSheetRules, KindsPutTheGuessFirst)
{
    // Only the proposal's category matters to `kinds`, so this file is never written.
    Proposal screenshot(FileUrl::fromPath(u"/tmp/Shot.png"_s), u"Shot.png"_s, std::nullopt, FileCategory::screenshot,
                        {}, Proposal::Source::basicRules, std::nullopt);
    const QList<FileCategory> forScreenshot = CheckSheetModel::kinds(screenshot);
    // Screenshot isn't teachable, so it is added in front of the twelve, which makes 13. That
    // shifts the rest by one: key 0 is index 9, the ninth teachable kind, study material.
    ASSERT_EQ(forScreenshot.size(), 13);
    EXPECT_EQ(forScreenshot.first(), FileCategory(FileCategory::screenshot));
    EXPECT_EQ(forScreenshot.at(*CheckSheetModel::answerFor(Qt::Key_0)), FileCategory(FileCategory::studyMaterial));

    Proposal invoice = screenshot;
    invoice.category = FileCategory::invoice;
    const QList<FileCategory> forInvoice = CheckSheetModel::kinds(invoice);
    // Invoice is a teachable kind and already first, so nothing is added or moved, and index 9 is
    // the tenth kind, document.
    ASSERT_EQ(forInvoice.size(), 12);
    EXPECT_EQ(forInvoice.at(*CheckSheetModel::answerFor(Qt::Key_0)), FileCategory(FileCategory::document));
    EXPECT_EQ(raw(forInvoice),
              raw(QList<FileCategory>(FileCategory::teachable().cbegin(), FileCategory::teachable().cend())));

    Proposal photo = screenshot;
    photo.category = FileCategory::photo;
    // A teachable guess from further down moves to the front and isn't listed twice, so there are
    // still 12 and the others keep their order.
    EXPECT_EQ(raw(CheckSheetModel::kinds(photo)).mid(0, 3), (QStringList{u"photo"_s, u"invoice"_s, u"receipt"_s}));
    EXPECT_EQ(CheckSheetModel::kinds(photo).size(), 12);
}

TEST(CheckSheetRules, KeysOneToNineThenZero)
{
    // The digits follow the keyboard's row, with 0 after 9, so they reach indices 0 to 9. The
    // eleventh answer and later ones have no digit.
    EXPECT_EQ(CheckSheetModel::answerFor(Qt::Key_1), 0);
    EXPECT_EQ(CheckSheetModel::answerFor(Qt::Key_9), 8);
    EXPECT_EQ(CheckSheetModel::answerFor(Qt::Key_0), 9);
    // Nothing, rather than an index, tells the caller that the key is no answer.
    EXPECT_EQ(CheckSheetModel::answerFor(Qt::Key_Space), std::nullopt);
    EXPECT_EQ(CheckSheetModel::answerFor(Qt::Key_A), std::nullopt);
}

TEST(CheckSheetRules, ProgressAndSummaryTexts)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Progress
    {
        int answered, passed, began;
        QString text;
    };
    // The first number is answered + passed + 1, held to the second, which is the count at the
    // beginning but at least 1. So 3 + 1 + 1 = 5 is cut to 3, and with a beginning of 0 the text
    // stays at 1 of 1.
    const Progress progress[] = {
        {0, 0, 3, u"Not sure \u00b7 1 of 3"_s},
        {1, 1, 3, u"Not sure \u00b7 3 of 3"_s},
        // Never a first number above the second, nor a second below 1.
        {3, 1, 3, u"Not sure \u00b7 3 of 3"_s},
        {0, 0, 0, u"Not sure \u00b7 1 of 1"_s},
        {2, 0, 0, u"Not sure \u00b7 1 of 1"_s},
    };
    for (const Progress &each : progress)
        EXPECT_EQ(CheckSheetModel::progress(each.answered, each.passed, each.began), each.text)
            << each.answered << ' ' << each.passed << ' ' << each.began;

    // The title counts the files answered, while the line below counts those passed over, so the
    // two numbers are independent.
    EXPECT_EQ(CheckSheetModel::finishedTitle(0), u"Nothing to check"_s);
    EXPECT_EQ(CheckSheetModel::finishedTitle(1), u"1 file settled"_s);
    EXPECT_EQ(CheckSheetModel::finishedTitle(2), u"2 files settled"_s);
    EXPECT_EQ(CheckSheetModel::finishedLine(0), u"Every file here has a place now."_s);
    EXPECT_EQ(CheckSheetModel::finishedLine(1), u"1 left as Not sure: it stays out of auto-sort until you say."_s);
    // More than one changes the verb and the pronoun too, not just the number.
    EXPECT_EQ(CheckSheetModel::finishedLine(4), u"4 left as Not sure: they stay out of auto-sort until you say."_s);
    QLocale::setDefault(QLocale::c());
}

TEST_F(Sheets, CheckAnswersAndPassesOverToTheEnd)
{
    show(threeUnsure());
    CheckSheetModel sheet;
    sheet.setPage(page.get());
    // The questions are a, c and d; b is sure and is never asked about.
    model->sortRuns().setChecking(folder);
    ASSERT_TRUE(sheet.presented());
    ASSERT_TRUE(sheet.asking());
    EXPECT_EQ(sheet.progress(), u"Not sure \u00b7 1 of 3"_s);
    EXPECT_EQ(sheet.name(), u"New a.pdf"_s);
    EXPECT_EQ(sheet.formerName(), u"was a.pdf"_s);
    EXPECT_EQ(sheet.answers().size(), 12);

    // "1" answers with the guess: the file is taught, sure, and out of the questions.
    EXPECT_TRUE(sheet.press(Qt::Key_1, Qt::NoModifier));
    EXPECT_TRUE(state().proposals.at(0).sure);
    ASSERT_EQ(sounds->played.size(), 1);
    EXPECT_EQ(sounds->played.first(), std::pair(SoundPlayer::Cue::land, Sounds::note(u"invoice"_s)));
    EXPECT_EQ(sheet.progress(), u"Not sure \u00b7 2 of 3"_s);
    EXPECT_EQ(sheet.name(), u"New c.png"_s);
    // c is a guessed screenshot, which adds its own kind to the twelve.
    EXPECT_EQ(sheet.answers().size(), 13);

    // Right passes c over; it stays not sure.
    EXPECT_TRUE(sheet.press(Qt::Key_Right, Qt::NoModifier));
    EXPECT_FALSE(state().proposals.at(2).sure);
    // One answered and one passed over put the count at the third, though only one file is
    // settled.
    EXPECT_EQ(sheet.progress(), u"Not sure \u00b7 3 of 3"_s);
    EXPECT_EQ(sheet.name(), u"New d.pdf"_s);

    // "0" picks the tenth answer: after d's guess, a document, the teachable kinds up to study material.
    const QVariantMap tenth = sheet.answers().at(9).toMap();
    EXPECT_EQ(tenth.value(u"key"_s).toString(), u"0"_s);
    EXPECT_EQ(tenth.value(u"kind"_s).toString(), u"studyMaterial"_s);
    EXPECT_TRUE(sheet.press(Qt::Key_0, Qt::NoModifier));
    EXPECT_EQ(state().proposals.at(3).category, FileCategory(FileCategory::studyMaterial));
    EXPECT_TRUE(state().proposals.at(3).sure);
    EXPECT_EQ(sounds->played.last(), std::pair(SoundPlayer::Cue::land, Sounds::note(u"studyMaterial"_s)));

    // No question is left, even though c is still unsure: files passed over are not asked about
    // twice in one opening.
    EXPECT_FALSE(sheet.asking());
    EXPECT_EQ(sheet.finishedTitle(), u"2 files settled"_s);
    EXPECT_EQ(sheet.finishedLine(), u"1 left as Not sure: it stays out of auto-sort until you say."_s);
    // On the summary only Return is taken, and it closes.
    EXPECT_FALSE(sheet.press(Qt::Key_1, Qt::NoModifier));
    EXPECT_FALSE(sheet.press(Qt::Key_Escape, Qt::NoModifier));
    EXPECT_TRUE(sheet.press(Qt::Key_Return, Qt::NoModifier));
    EXPECT_FALSE(model->sortRuns().checking().has_value());

    // A new sheet asks about the file passed over again.
    model->sortRuns().setChecking(folder);
    // The passing over and the counts last for one opening. a and d are sure now, so c is the only
    // question, 1 of 1.
    EXPECT_EQ(sheet.progress(), u"Not sure \u00b7 1 of 1"_s);
    EXPECT_EQ(sheet.name(), u"New c.png"_s);
}

TEST_F(Sheets, CheckWithNothingUnsureOpensOnTheSummary)
{
    show({proposal(u"a.pdf"_s), proposal(u"b.pdf"_s)});
    CheckSheetModel sheet;
    sheet.setPage(page.get());
    model->sortRuns().setChecking(folder);
    // The sheet is presented with nothing to ask, so it must show the summary at once instead of a
    // question without a file.
    EXPECT_TRUE(sheet.presented());
    EXPECT_FALSE(sheet.asking());
    EXPECT_EQ(sheet.finishedTitle(), u"Nothing to check"_s);
    EXPECT_EQ(sheet.finishedLine(), u"Every file here has a place now."_s);
}

TEST_F(Sheets, CheckFollowsTheModelAndKeepsTaughtAnswers)
{
    QList<Proposal> proposals = threeUnsure();
    // The proposed name is made equal to the present one, the case in which no "was ..." line
    // should appear.
    proposals[0].newName = u"a.pdf"_s;
    show(proposals);
    CheckSheetModel sheet;
    sheet.setPage(page.get());
    // As with the review sheet, checking some other folder leaves this one shut.
    model->sortRuns().setChecking(FileUrl::fromPath(home.filePath(u"Desktop"_s)));
    EXPECT_FALSE(sheet.presented());
    model->sortRuns().setChecking(folder);
    // A name that stays has no former name line.
    EXPECT_EQ(sheet.formerName(), QString());

    // A question made sure elsewhere leaves the questions; a new unsure file joins at its place.
    sheet.answer(1);
    EXPECT_EQ(state().proposals.at(0).category, FileCategory(FileCategory::receipt));
    // Read back from the model, as the older list still has a unsure and would undo the answer
    // when shown.
    proposals = state().proposals;
    // c is marked at index 2 before the insert moves it to 3; the other way round this would mark
    // b.
    proposals[2].sure = true;
    proposals.insert(1, proposal(u"new.pdf"_s, FileCategory::contract, false));
    show(proposals);
    EXPECT_EQ(sheet.name(), u"New new.pdf"_s);
    // a is answered, and new.pdf and d are still to come, so the sheet is at the second of three.
    EXPECT_EQ(sheet.progress(), u"Not sure \u00b7 2 of 3"_s);

    // Modifiers and keys out of the map go on; an index out of range teaches nothing.
    EXPECT_FALSE(sheet.press(Qt::Key_1, Qt::ControlModifier));
    EXPECT_FALSE(sheet.press(Qt::Key_Space, Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Return closes the summary but isn't taken during a question.
    EXPECT_FALSE(sheet.press(Qt::Key_Return, Qt::NoModifier));
    // A contract has 12 answers, 0 to 11, so 12 is just past the end and -1 just before the start.
    // Neither may add to the one answer given.
    sheet.answer(12);
    sheet.answer(-1);
    EXPECT_EQ(sheet.answered(), 1);

    // Escape closes from a question; what was taught stays.
    EXPECT_TRUE(sheet.press(Qt::Key_Escape, Qt::NoModifier));
    EXPECT_FALSE(model->sortRuns().checking().has_value());
    EXPECT_TRUE(state().proposals.at(0).sure);
    EXPECT_FALSE(sheet.press(Qt::Key_1, Qt::NoModifier));
}

TEST_F(Sheets, CheckOpensTheViewerOnTheFile)
{
    show(threeUnsure());
    CheckSheetModel sheet;
    sheet.setPage(page.get());
    model->sortRuns().setChecking(folder);
    sheet.preview();
    ASSERT_TRUE(model->closerLooks().previewing().has_value());
    // The viewer opens the file of the current question under its present name on disk.
    EXPECT_EQ(model->closerLooks().previewing()->shownUrl(), QUrl::fromLocalFile(folder.appending(u"a.pdf"_s).path()));
}

TEST_F(Sheets, CheckDoubtsReadAsOneSentence)
{
    QList<Proposal> proposals = threeUnsure();
    proposals[0].doubts = {u"The words say receipt."_s, u"The layout says invoice."_s};
    // Three reasons, so that the limit shows: the check sheet gives the first two, where a review
    // row gives one.
    proposals[0].why = {Reason(Reason::Kind::seen, u"one"_s), Reason(Reason::Kind::read, u"two"_s),
                        Reason(Reason::Kind::from, u"three"_s)};
    show(proposals);
    CheckSheetModel sheet;
    sheet.setPage(page.get());
    model->sortRuns().setChecking(folder);
    // The doubts are joined by spaces behind one lead-in, in their order, each keeping its own
    // full stop.
    EXPECT_EQ(sheet.doubtsLabel(), u"Why it's not sure: The words say receipt. The layout says invoice."_s);
    EXPECT_EQ(sheet.lines().size(), 2);
    const QVariantMap guess = sheet.answers().first().toMap();
    // The guess is marked in words for those who hear the sheet; the other answers have just their
    // label.
    EXPECT_EQ(guess.value(u"accessibleName"_s).toString(), u"Invoice, Quillory's guess"_s);
    EXPECT_TRUE(guess.value(u"guess"_s).toBool());
    const QVariantList all = sheet.answers();
    EXPECT_EQ(all.at(1).toMap().value(u"accessibleName"_s).toString(), u"Receipt"_s);
}

// The real sheets offscreen

namespace {

// The page's window with one sheet of `type` in it, over the fixture's page.
class SheetWindows : public Sheets
{
protected:
    // Runs before the base destructor, so the QML that uses the page is gone while the page and
    // the model are still there.
    ~SheetWindows() override { window.reset(); }
    // Goes after the last test, before the application.
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    // This hides the base's `show` overloads, which is why the tests write `Sheets::show` to lay
    // out proposals. Proposals come first, then this, then the model's reviewing or checking,
    // which opens the sheet.
    void show(const char *type)
    {
        // The engine first: it picks the software renderer before any window exists.
        QQmlComponent component(&test::SharedQuickEngine::get());
        window = std::make_unique<QQuickWindow>();
        // The sheet sits in a plain item that holds the page as a property, so it gets its page
        // through a binding to its parent.
        component.setData("import QtQuick\nimport Pellam\nItem {\n    property FolderViewModel page\n    " +
                              QByteArray(type) + " { id: sheet; objectName: \"host\"; page: parent.page }\n}",
                          QUrl(u"qrc:/sheet-test.qml"_s));
        content = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"page"_s, QVariant::fromValue<QObject *>(page.get())}}));
        ASSERT_TRUE(content) << component.errorString().toStdString();
        // One parent owns the item, the other places it in the scene.
        content->setParent(window.get());
        content->setParentItem(window->contentItem());
        test::environmentOf(content)->setAnimationsOff(true);
        window->resize(1000, 700);
        content->setSize(window->size());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test::patience()));
        // An item has active focus only in an active window, and keys go to the item that has it,
        // so the tests' keys depend on this wait.
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), test::patience()));
    }
    // The shown items named `name`, through the item tree (the overlay's and a repeater's items have no object
    // parent).
    QList<QQuickItem *> findAll(const QString &name) const { return test::shownNamed(window->contentItem(), name); }
    // Gives an empty string while no such item is shown, so a waiting condition can ask again and
    // again without a check of its own.
    QString text(const QString &name) const
    {
        const QList<QQuickItem *> found = findAll(name);
        return found.isEmpty() ? QString() : found.first()->property("text").toString();
    }
    void key(Qt::Key pressed) { QTest::keyClick(window.get(), pressed); }
    QQuickItem *sheetItem(const char *name) const { return findAll(QString::fromLatin1(name)).value(0); }

    std::unique_ptr<QQuickWindow> window;
    QQuickItem *content = nullptr;
};

} // namespace

TEST_F(SheetWindows, ReviewKeysReachTheSheet)
{
    Sheets::show(five());
    show("ReviewSheet");
    // The sheet exists already, but its content isn't shown until the folder is being reviewed.
    EXPECT_TRUE(findAll(u"summary"_s).isEmpty());
    model->sortRuns().setReviewing(folder);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !findAll(u"summary"_s).isEmpty(); }, test::patience()));
    EXPECT_EQ(text(u"summary"_s), u"5 of 5 selected"_s);
    EXPECT_EQ(text(u"sort"_s), u"Sort 5 Files"_s);

    // Unticking a row through its checkbox counts at once.
    ASSERT_TRUE(soon([&] { return findAll(u"include"_s).size() == 5; }));
    QQuickItem *second = findAll(u"include"_s).at(1);
    // The click needs window coordinates, so the box's centre is mapped out of its own.
    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      second->mapToScene(QPointF(second->width() / 2, second->height() / 2)).toPoint());
    EXPECT_TRUE(soon([&] { return text(u"summary"_s) == u"4 of 5 selected"_s; })) << text(u"summary"_s).toStdString();
    EXPECT_EQ(text(u"sort"_s), u"Sort 4 Files"_s);

    // Digits are the check sheet's; here they go on.
    key(Qt::Key_1);
    EXPECT_TRUE(model->sortRuns().reviewing().has_value());
    // The model is cleared as the key is handled, so it is checked directly; the items may take a
    // moment to go, so they are awaited.
    key(Qt::Key_Escape);
    EXPECT_FALSE(model->sortRuns().reviewing().has_value());
    EXPECT_TRUE(soon([&] { return findAll(u"summary"_s).isEmpty(); }));
    // Checked before the sheet is opened again, so that the one sort counted below can only come
    // from Return.
    EXPECT_EQ(model->sortRuns().sortsStarted(), 0);

    model->sortRuns().setReviewing(folder);
    EXPECT_TRUE(soon([&] { return !findAll(u"summary"_s).isEmpty(); }));
    key(Qt::Key_Return);
    EXPECT_EQ(model->sortRuns().sortsStarted(), 1);
    EXPECT_FALSE(model->sortRuns().reviewing().has_value());
    // The run moves files in the temp folder, so it has to end before the fixture is taken down.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->sortRuns().sortsFinished() == 1; }, test::patience()));
}

TEST_F(SheetWindows, CheckKeysReachTheSheet)
{
    Sheets::show(threeUnsure());
    show("CheckSheet");
    model->sortRuns().setChecking(folder);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !findAll(u"progress"_s).isEmpty(); }, test::patience()));
    // The item shows in capitals what the sheet model gives as "Not sure".
    EXPECT_EQ(text(u"progress"_s), u"NOT SURE \u00b7 1 OF 3"_s);
    EXPECT_EQ(findAll(u"answer"_s).size(), 12);

    // Key 2 is the second answer: after the guessed invoice, that is receipt.
    key(Qt::Key_2);
    EXPECT_EQ(state().proposals.at(0).category, FileCategory(FileCategory::receipt));
    EXPECT_TRUE(soon([&] { return text(u"progress"_s) == u"NOT SURE \u00b7 2 OF 3"_s; }))
        << text(u"progress"_s).toStdString();
    // The answers are rebuilt for c, and the added screenshot makes them 13.
    EXPECT_TRUE(soon([&] { return findAll(u"answer"_s).size() == 13; }));
    key(Qt::Key_Right);
    EXPECT_TRUE(soon([&] { return text(u"progress"_s) == u"NOT SURE \u00b7 3 OF 3"_s; }))
        << text(u"progress"_s).toStdString();
    EXPECT_FALSE(state().proposals.at(2).sure);

    // A click on an answer teaches it too, once the new question's answers are laid out in their grid (the third
    // stands in the third column).
    QQuickItem *third = nullptr;
    // Waits for d's answers and not the ones before: 12 instead of c's 13, with receipt third,
    // after document and invoice. An x above 0 shows that the grid has placed the item; until then
    // a click could land on another answer. The pointer is fetched anew on each try, as items can
    // be replaced meanwhile.
    ASSERT_TRUE(soon([&] {
        const QList<QQuickItem *> answers = findAll(u"answer"_s);
        third = answers.size() == 12 ? answers.at(2) : nullptr;
        return third && third->property("modelData").toMap().value(u"kind"_s) == u"receipt"_s && third->x() > 0;
    }));
    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      third->mapToScene(QPointF(third->width() / 2, third->height() / 2)).toPoint());
    // d was the last question, so the click leads to the summary: a and d are settled, and c was
    // passed over.
    EXPECT_TRUE(soon([&] { return !findAll(u"finished"_s).isEmpty(); }));
    EXPECT_EQ(state().proposals.at(3).category.rawValue(), u"receipt"_s);
    EXPECT_EQ(text(u"finishedTitle"_s), u"2 files settled"_s);
    EXPECT_EQ(text(u"finishedLine"_s), u"1 left as Not sure: it stays out of auto-sort until you say."_s);

    // The summary doesn't take Escape, so the folder must still be in checking until Return closes
    // it.
    key(Qt::Key_Escape);
    EXPECT_TRUE(model->sortRuns().checking().has_value());
    key(Qt::Key_Return);
    EXPECT_FALSE(model->sortRuns().checking().has_value());
    EXPECT_TRUE(soon([&] { return findAll(u"finished"_s).isEmpty(); }));
}

TEST_F(SheetWindows, CheckEscapeClosesFromAQuestion)
{
    Sheets::show(threeUnsure());
    show("CheckSheet");
    model->sortRuns().setChecking(folder);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !findAll(u"progress"_s).isEmpty(); }, test::patience()));
    key(Qt::Key_Escape);
    EXPECT_FALSE(model->sortRuns().checking().has_value());
    EXPECT_TRUE(soon([&] { return findAll(u"progress"_s).isEmpty(); }));
    // Nothing was answered, so closing must neither settle the file nor play a cue.
    EXPECT_FALSE(state().proposals.at(0).sure);
    EXPECT_TRUE(sounds->played.isEmpty());
}
