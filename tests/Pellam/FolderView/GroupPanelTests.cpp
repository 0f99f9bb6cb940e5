// The open card panel and its rows: their rules without a window, the panel over a real model with a clock the test
// steps, and the real QML offscreen driven by keys and clicks.
#include "Model/AppModel.h"
#include "Model/CloserLooks.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/SortingMarks.h"
#include "Screens/FolderView/Page/FolderViewModel.h"
#include "Screens/FolderView/Panel/GroupPanelModel.h"
#include "Screens/FolderView/Panel/ProposalRow.h"
#include "Screens/FolderView/Panel/SortedRow.h"
#include "Screens/Main/MainViewModel.h"
#include "Shell/ScreenParts.h"

#include "Support/Patience.h"
#include "Support/PrivateBus.h"
#include "Support/TempFolder.h"

#include "../FakeClock.h"
#include "../ItemTree.h"
#include "../SharedQuickEngine.h"

#include <QDBusConnection>
#include <QDir>
#include <QLocale>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

using Outcome = ProposalRow::NameEdit::Outcome;

// A file manager on the test's own bus that answers ShowItems.
class ItemShower : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    explicit ItemShower(QDBusConnection bus) : m_bus(std::move(bus))
    {
        // The object is registered before the service name, so whoever sees the name on the bus
        // already finds something that answers. ExportAllSlots is what makes the two public slots
        // below callable.
        m_bus.registerObject(u"/org/freedesktop/FileManager1"_s, this, QDBusConnection::ExportAllSlots);
        m_bus.registerService(u"org.freedesktop.FileManager1"_s);
    }

public slots:
    // Both slots report through one signal, with a word for the method called, so a single spy can
    // tell a request for files from one for folders. The second argument is not used.
    void ShowItems(const QStringList &uris, const QString &) { emit shown(u"items"_s, uris); }
    void ShowFolders(const QStringList &uris, const QString &) { emit shown(u"folders"_s, uris); }

signals:
    void shown(const QString &method, const QStringList &uris);

private:
    QDBusConnection m_bus;
};

// For "a.pdf" into "Documents" the proposed name is "New a.pdf" and the destination is the
// Documents folder inside the given one. An empty destination name gives a proposal without any
// destination.
Proposal proposal(const FileUrl &folder, const QString &name, const QString &into, bool sure = true)
{
    Proposal made(folder.appending(name), u"New "_s + name,
                  into.isEmpty() ? std::nullopt : std::optional(folder.appending(into)), FileCategory::document, {},
                  Proposal::Source::basicRules, std::nullopt);
    made.sure = sure;
    return made;
}

// Takes the names the files have now, not the proposed ones, and keeps the order, so a test can
// check order and content in one comparison.
QStringList names(const QList<Proposal> &proposals)
{
    QStringList list;
    for (const Proposal &each : proposals)
        list.append(each.original().fileName());
    return list;
}

// A count of zero drops its whole part along with the dot between them, so 0 and 4 give "4 sorted"
// and two zeros give an empty text. 1234 is written without a thousands separator.
TEST(GroupPanelRules, TheSubtitleCountsWhatIsLeftAndWhatIsDone)
{
    const struct
    {
        int proposals;
        int sorted;
        QString subtitle;
    } cases[] = {
        {3, 2, u"3 to sort \u00B7 2 sorted"_s},       {0, 4, u"4 sorted"_s}, {1, 0, u"1 to sort"_s}, {0, 0, QString()},
        {1234, 1, u"1234 to sort \u00B7 1 sorted"_s},
    };
    for (const auto &each : cases)
        EXPECT_EQ(GroupPanelModel::subtitle(each.proposals, each.sorted), each.subtitle) << each.proposals;
}

TEST(GroupPanelRules, UnsureFilesComeFirstAndStepsHoldAtTheEnds)
{
    // Only paths are compared here. Nothing is read from disk, so the folder need not exist.
    const FileUrl folder = FileUrl::fromPath(u"/home/ann/Downloads"_s);
    FolderState state;
    state.proposals = {proposal(folder, u"a.pdf"_s, u"Documents"_s), proposal(folder, u"x.pdf"_s, u"Finance"_s),
                       proposal(folder, u"b.pdf"_s, u"Documents"_s, false),
                       proposal(folder, u"c.pdf"_s, u"Documents"_s),
                       proposal(folder, u"d.pdf"_s, u"Documents"_s, false)};
    // A file the user put on this card counts here, wherever its destination lies.
    state.proposals.append(proposal(folder, u"e.pdf"_s, u"Finance"_s));
    // This entry outweighs the destination: e.pdf would go to Finance but is listed on Documents,
    // while x.pdf, with the same destination and no entry, stays off the card.
    state.groups.insert(folder.appending(u"e.pdf"_s), u"Documents"_s);
    const QList<Proposal> listed = GroupPanelModel::proposals(Board::of(state, {}), u"Documents"_s);
    // The unsure b and d move ahead of the sure a, c and e. Within each half the order of the
    // state is kept.
    ASSERT_EQ(names(listed), (QStringList{u"b.pdf"_s, u"d.pdf"_s, u"a.pdf"_s, u"c.pdf"_s, u"e.pdf"_s}));
    EXPECT_TRUE(GroupPanelModel::proposals(Board::of(state, {}), u"Nowhere"_s).isEmpty());

    // The steps run over b, d, a, c. The list does not wrap: Down on c stays on c and Up on b
    // stays on b. With nothing chosen, 1 enters at the top and -1 at the bottom.
    const QList<Proposal> four = listed.mid(0, 4);
    const auto file = [&](const QString &name) { return std::optional(folder.appending(name)); };
    const struct
    {
        int by;
        std::optional<FileUrl> chosen;
        QString next;
    } cases[] = {
        {1, std::nullopt, u"b.pdf"_s},
        {-1, std::nullopt, u"c.pdf"_s},
        {1, file(u"c.pdf"_s), u"c.pdf"_s},
        {-1, file(u"b.pdf"_s), u"b.pdf"_s},
        {1, file(u"d.pdf"_s), u"a.pdf"_s},
        {-1, file(u"a.pdf"_s), u"d.pdf"_s},
        // A chosen file that left the list counts as nothing chosen.
        {1, file(u"gone.pdf"_s), u"b.pdf"_s},
        {-1, file(u"gone.pdf"_s), u"c.pdf"_s},
    };
    for (const auto &each : cases) {
        const std::optional<FileUrl> next = GroupPanelModel::step(each.by, each.chosen, four);
        // The result is dereferenced in the next line, so an empty one has to end the test here.
        ASSERT_TRUE(next) << each.next.toStdString();
        EXPECT_EQ(next->fileName(), each.next) << each.by;
    }
    // An empty list is the case that gives no file at all, so a caller has to check before using
    // the result.
    EXPECT_FALSE(GroupPanelModel::step(1, std::nullopt, {}));
}

// The group is a path. A single part leaves the kicker ending in a space with no parent named,
// while "Images/Food & drinks" puts the parent in the kicker and the last part in the title.
// "2024-05 Paris" loses its month in the title. Duplicates keeps its own hint in both states, but
// its own kicker only while files are planned.
TEST(GroupPanelRules, KickersTitlesHintsAndTheSortLabel)
{
    const struct
    {
        QString group;
        bool proposals;
        QString kicker;
        QString title;
        QString hint;
    } cases[] = {
        {u"Duplicates"_s, true, u"Copies of other files"_s, u"Duplicates"_s,
         u"Copies go into a Duplicates folder. Nothing is deleted."_s},
        {u"Duplicates"_s, false, u"Sorted into "_s, u"Duplicates"_s,
         u"Copies go into a Duplicates folder. Nothing is deleted."_s},
        {u"Finance"_s, true, u"Moving into "_s, u"Money"_s,
         u"\u2191\u2193 choose \u00B7 R rename \u00B7 Space look \u00B7 \u232B leave out"_s},
        {u"Images/Food & drinks"_s, true, u"Moving into Images"_s, u"Food & drinks"_s,
         u"\u2191\u2193 choose \u00B7 R rename \u00B7 Space look \u00B7 \u232B leave out"_s},
        {u"Events/2024-05 Paris"_s, false, u"Sorted into Events"_s, u"Paris"_s,
         u"Nothing is deleted or replaced. Undo puts everything back."_s},
    };
    // A folder the user calls differently: the group stays "Finance", and only the title shown
    // becomes "Money". Groups not in the map keep their own name.
    const QMap<QString, QString> folderNames{{u"Finance"_s, u"Money"_s}};
    for (const auto &each : cases) {
        EXPECT_EQ(GroupPanelModel::kicker(each.group, each.proposals), each.kicker) << each.group.toStdString();
        EXPECT_EQ(GroupPanelModel::title(each.group, folderNames), each.title) << each.group.toStdString();
        EXPECT_EQ(GroupPanelModel::hint(each.group, each.proposals), each.hint) << each.group.toStdString();
    }
    EXPECT_EQ(GroupPanelModel::sortLabel(1), u"Sort 1 file"_s);
    EXPECT_EQ(GroupPanelModel::sortLabel(4), u"Sort 4 files"_s);
}

TEST(GroupPanelRules, ThePanelGrowsOutOfItsCardOrTheCentre)
{
    const QRectF panel(0, 100, 1000, 800);
    EXPECT_EQ(GroupPanelModel::anchor(QRectF(), panel), QPointF(0.5, 0.5));
    // The anchor is the card's centre as a share of the panel. The centre is (200, 400) and the
    // panel starts at (0, 100) with 1000 by 800, so x is 200 / 1000 = 0.2 and y is (400 - 100) /
    // 800 = 0.375.
    EXPECT_EQ(GroupPanelModel::anchor(QRectF(150, 300, 100, 200), panel), QPointF(0.2, 0.375));
    // A panel without width, as before its first layout, would mean a division by zero, so it gets
    // the centre just as a missing card does.
    EXPECT_EQ(GroupPanelModel::anchor(QRectF(150, 300, 100, 200), QRectF(0, 0, 0, 800)), QPointF(0.5, 0.5));
}

// The draft is trimmed before anything is compared, so blanks around the proposed name still count
// as no change. What is left must be a single file name: a slash, "." or "..", a null character or
// more than 255 bytes in UTF-8 is refused. The limit is in bytes, so 255 plain letters pass while
// far fewer accented ones fail.
TEST(ProposalRowRules, ATypedNameIsTrimmedAndOnlyOneFileNameGoesOn)
{
    const QString proposed = u"2024-03 Invoice.pdf"_s;
    const struct
    {
        QString draft;
        Outcome outcome;
        QString name;
    } cases[] = {
        {u"  Invoice March.pdf \n"_s, Outcome::rename, u"Invoice March.pdf"_s},
        {u"Notes"_s, Outcome::rename, u"Notes"_s},
        {u"\tR\u00E9sum\u00E9 Ann.pdf"_s, Outcome::rename, u"R\u00E9sum\u00E9 Ann.pdf"_s},
        {u"   "_s, Outcome::unchanged, QString()},
        {QString(), Outcome::unchanged, QString()},
        {u" 2024-03 Invoice.pdf "_s, Outcome::unchanged, QString()},
        {u"a/b.pdf"_s, Outcome::refused, QString()},
        {u"/etc/passwd"_s, Outcome::refused, QString()},
        {u".."_s, Outcome::refused, QString()},
        {u"."_s, Outcome::refused, QString()},
        {u"a"_s + QChar(0) + u"b.pdf"_s, Outcome::refused, QString()},
        {QString(255, u'x'), Outcome::rename, QString(255, u'x')},
        {QString(256, u'x'), Outcome::refused, QString()},
        // 128 two-byte letters are 256 bytes.
        {QString(128, QChar(0x00E9)), Outcome::refused, QString()},
    };
    for (const auto &each : cases) {
        // The name is filled only for Outcome::rename. For the other two it is empty, so a caller
        // has to look at the outcome before using it.
        const ProposalRow::NameEdit edit = ProposalRow::commit(each.draft, proposed);
        EXPECT_EQ(edit.outcome, each.outcome) << each.draft.toStdString();
        EXPECT_EQ(edit.name, each.name) << each.draft.toStdString();
    }
}

TEST(ProposalRowRules, LinesKindsAndHelpTexts)
{
    const FileUrl folder = FileUrl::fromPath(u"/home/ann/Downloads"_s);
    // The helper proposes "New Scan 12.pdf", which differs from the present name, so the second
    // line tells the old one.
    Proposal renamed = proposal(folder, u"Scan 12.pdf"_s, u"Finance"_s);
    EXPECT_EQ(ProposalRow::secondLine(renamed), u"was Scan 12.pdf"_s);
    EXPECT_FALSE(ProposalRow::keepsName(renamed));
    // The line follows from comparing the two names at the time of the call, so setting the new
    // name to the old one is enough to turn it into "name kept".
    renamed.newName = u"Scan 12.pdf"_s;
    EXPECT_EQ(ProposalRow::secondLine(renamed), u"name kept"_s);

    QStringList labels;
    // Each kind is a map inside a QVariant, a form QML can read: "label" is the text shown and
    // "kind" the word behind it.
    for (const QVariant &kind : ProposalRow::kinds())
        labels.append(kind.toMap().value(u"label"_s).toString());
    // The order is checked along with the texts, since rows of a menu are built from this list.
    EXPECT_EQ(labels, (QStringList{u"Invoice"_s, u"Receipt"_s, u"Bank statement"_s, u"Tax document"_s, u"Contract"_s,
                                   u"ID document"_s, u"Ticket or booking"_s, u"R\u00E9sum\u00E9"_s, u"Study material"_s,
                                   u"Document"_s, u"Photo"_s, u"Graphic"_s}));
    // The same word is what teach() takes in the test on teaching below, so changing it here
    // breaks the way from menu to model.
    EXPECT_EQ(ProposalRow::kinds().first().toMap().value(u"kind"_s), u"invoice"_s);
    EXPECT_EQ(ProposalRow::revealHelp(), u"Show in File Manager"_s);
    EXPECT_EQ(ProposalRow::leaveOutHelp(), u"Leave this file out. Quillory won\u2019t suggest it again. (\u232B)"_s);
}

TEST(SortedRowRules, TheOldNameAndThePutBackHelp)
{
    const FileUrl folder = FileUrl::fromPath(u"/home/ann/Downloads"_s);
    // Only the file names are compared. Finance/Scan.pdf came from Scan.pdf one folder up, and
    // that still counts as a kept name.
    EXPECT_EQ(
        SortedRow::secondLine({folder.appending(u"Finance/Scan.pdf"_s), folder.appending(u"Scan.pdf"_s), u"Finance"_s}),
        u"name kept"_s);
    EXPECT_EQ(SortedRow::secondLine(
                  {folder.appending(u"Finance/2024 Bill.pdf"_s), folder.appending(u"Scan 12.pdf"_s), u"Finance"_s}),
              u"was Scan 12.pdf"_s);
    // The id, batch and date stay unset because the help text needs only the name in "from", the
    // one the file would get back.
    HistoryEntry entry;
    entry.from = folder.appending(u"Scan 12.pdf"_s);
    entry.to = folder.appending(u"Finance/2024 Bill.pdf"_s);
    EXPECT_EQ(SortedRow::putBackHelp(entry), u"Put back where it was, as \u201cScan 12.pdf\u201d"_s);
}

// A model over a test profile with the folder "Downloads" inside it, its page, and a panel on the clock the test
// steps, whose sorts are recorded.
class GroupPanelTest : public testing::Test
{
protected:
    // The set-up is done in the constructor and not in SetUp(), so the view tests below can have a
    // SetUp() of their own and still find all this ready.
    GroupPanelTest()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QDir().mkpath(folder.path());
        auto services = AppModel::Services::test(home.path());
        // The tests set the folder's state themselves with setStates().
        services.watchesAtStart = false;
        model = std::make_unique<AppModel>(std::move(services));
        FolderViewModel::Services pageServices;
        // No connection was ever made under this name, so Qt gives back one that is not connected.
        // Requests over D-Bus cannot reach the desktop of whoever runs the tests.
        pageServices.fileManager.bus = QDBusConnection(u"not connected"_s);
        // Keeps the command line as one text and answers that the program started, so no program
        // is launched by a test.
        pageServices.fileManager.start = [this](const QString &program, const QStringList &arguments) {
            started.append(program + u' ' + arguments.join(u' '));
            return true;
        };
        pageServices.fileManager.quilloryShowsFolders = [] { return false; };
        page = std::make_unique<FolderViewModel>(ScreenParts::folder(*model), folder, std::move(pageServices));
        // The panel gets its pause from the fake clock, so what it puts off waits for clock.tick()
        // and no test has to sleep.
        GroupPanelModel::Services panelServices{clock.pause()};
        // Takes the place of the real sorting, so no file moves. What would have been sorted is
        // kept together with its folder.
        panelServices.sort = [this](SortRuns &, const QList<Proposal> &proposals, const FileUrl &in) {
            sorts.append({proposals, in});
        };
        // The panel has neither page nor group yet. fourOnDocuments() gives it both, or the test
        // does so itself.
        panel = std::make_unique<GroupPanelModel>(std::move(panelServices));
    }
    ~GroupPanelTest() override { QLocale::setDefault(QLocale::c()); }

    // [a sure, b unsure, c sure, d unsure] on "Documents", one more on "Finance".
    void fourOnDocuments()
    {
        // The list on the card comes out as b, d, a, c, while the state keeps a, b, c, d, f. The
        // tests rely on the difference to tell the two apart.
        FolderState state;
        state.proposals = {
            proposal(folder, u"a.pdf"_s, u"Documents"_s), proposal(folder, u"b.pdf"_s, u"Documents"_s, false),
            proposal(folder, u"c.pdf"_s, u"Documents"_s), proposal(folder, u"d.pdf"_s, u"Documents"_s, false),
            proposal(folder, u"f.pdf"_s, u"Finance"_s)};
        model->folderPages().setStates({{folder, state}});
        panel->setPage(page.get());
        panel->setGroup(u"Documents"_s);
    }
    // An empty text stands for nothing chosen. A name does not mean the file is still listed,
    // since the choice may stay on one that has left.
    QString chosen() const { return panel->chosen() ? panel->chosen()->fileName() : QString(); }
    QString path(const QString &name) const { return folder.appending(name).path(); }
    // Names every planned file of the folder in the state's order, f.pdf on the other card
    // included. panel->listed() gives only the open card, unsure files first.
    QStringList waiting() const { return names(model->folderPages().state(folder).proposals); }

    test::TempFolder home;
    FileUrl folder = FileUrl::fromPath(home.filePath(u"Downloads"_s));
    std::unique_ptr<AppModel> model;
    std::unique_ptr<FolderViewModel> page;
    // Declared before the panel, so it outlives it. One test destroys the panel early and then
    // still ticks the clock.
    test::FakeClock clock;
    std::unique_ptr<GroupPanelModel> panel;
    QList<std::pair<QList<Proposal>, FileUrl>> sorts;
    QStringList started;
};

// press() returns true when the panel used the key and false when it should go on to the page, so
// each check covers the effect and the way the key travels.
TEST_F(GroupPanelTest, KeysStepLookRenameAndLeaveOutAndTheRestGoOnToThePage)
{
    fourOnDocuments();
    EXPECT_EQ(names(panel->listed()), (QStringList{u"b.pdf"_s, u"d.pdf"_s, u"a.pdf"_s, u"c.pdf"_s}));
    EXPECT_EQ(panel->subtitleNow(), u"4 to sort"_s);

    // With nothing chosen Space and "r" are the page's.
    EXPECT_FALSE(panel->press(Qt::Key_Space, Qt::NoModifier, u" "_s));
    EXPECT_FALSE(panel->press(Qt::Key_R, Qt::NoModifier, u"r"_s));
    // Delete needs a chosen file as well. Without one the key is passed on and nothing is left
    // out.
    EXPECT_FALSE(panel->press(Qt::Key_Delete, Qt::NoModifier, {}));
    EXPECT_FALSE(model->closerLooks().previewing());
    // With nothing chosen Up enters from below, on the last of the four rows.
    EXPECT_TRUE(panel->press(Qt::Key_Up, Qt::NoModifier, {}));
    EXPECT_EQ(chosen(), u"c.pdf"_s);
    EXPECT_EQ(panel->chosenIndex(), 3);
    // Arrows on the number pad come with KeypadModifier, which must not count as a shortcut. The
    // choice already is at the end and stays, yet the key is still used up.
    EXPECT_TRUE(panel->press(Qt::Key_Down, Qt::KeypadModifier, {}));
    EXPECT_EQ(chosen(), u"c.pdf"_s);

    // Shortcuts with Ctrl, Alt or Meta are the page's (Ctrl+R, Ctrl+Backspace).
    EXPECT_FALSE(panel->press(Qt::Key_R, Qt::ControlModifier, u"r"_s));
    EXPECT_FALSE(panel->press(Qt::Key_Backspace, Qt::ControlModifier, {}));
    EXPECT_FALSE(panel->press(Qt::Key_Down, Qt::AltModifier, {}));
    // All five are still planned, so Ctrl+Backspace left nothing out on its way to the page.
    EXPECT_EQ(waiting().size(), 5);

    // Shift does not make a shortcut either, so a capital R opens the name field like a small one.
    EXPECT_TRUE(panel->press(Qt::Key_R, Qt::ShiftModifier, u"R"_s));
    EXPECT_EQ(panel->renaming(), folder.appending(u"c.pdf"_s));
    // press() looks at the file even though a rename is open. In the real view the open field
    // holds the keyboard, so such a key does not get this far.
    EXPECT_TRUE(panel->press(Qt::Key_Space, Qt::NoModifier, u" "_s));
    ASSERT_TRUE(model->closerLooks().previewing());
    const Previewing viewer = *model->closerLooks().previewing();
    EXPECT_EQ(viewer.shownUrl(), QUrl::fromLocalFile(path(u"c.pdf"_s)));
    // The viewer steps through the files in the order of the rows, not in that of the state, and
    // f.pdf on the other card is not among them.
    EXPECT_EQ(viewer.amongUrls(),
              (QList<QUrl>{QUrl::fromLocalFile(path(u"b.pdf"_s)), QUrl::fromLocalFile(path(u"d.pdf"_s)),
                           QUrl::fromLocalFile(path(u"a.pdf"_s)), QUrl::fromLocalFile(path(u"c.pdf"_s))}));

    // Delete moves the choice on, then leaves the file out.
    panel->choose(path(u"d.pdf"_s));
    EXPECT_TRUE(panel->press(Qt::Key_Delete, Qt::NoModifier, {}));
    // The rows were b, d, a, c, so the one after d is a. The step has to be taken while d is still
    // listed, because a file that has left the list counts as nothing chosen.
    EXPECT_EQ(chosen(), u"a.pdf"_s);
    EXPECT_EQ(waiting(), (QStringList{u"a.pdf"_s, u"b.pdf"_s, u"c.pdf"_s, u"f.pdf"_s}));
    // The mark is kept by path apart from the plan, so it is checked on its own. Taking the
    // proposal away would not set it.
    EXPECT_TRUE(model->sortingMarks().ignored().contains(path(u"d.pdf"_s)));
    EXPECT_EQ(names(panel->listed()), (QStringList{u"b.pdf"_s, u"a.pdf"_s, u"c.pdf"_s}));
    // On the last row the choice stays on the file left out, and the next Down starts at the first row.
    panel->choose(path(u"c.pdf"_s));
    // The rows are b, a, c now. The step holds on c, and c then leaves the list, so the choice
    // names a file without a row and its index is -1.
    EXPECT_TRUE(panel->press(Qt::Key_Backspace, Qt::NoModifier, {}));
    EXPECT_EQ(chosen(), u"c.pdf"_s);
    EXPECT_EQ(panel->chosenIndex(), -1);
    EXPECT_EQ(waiting(), (QStringList{u"a.pdf"_s, u"b.pdf"_s, u"f.pdf"_s}));
    // The choice still names c.pdf, but no row has it, so Delete is passed on and does not leave a
    // file out twice.
    EXPECT_FALSE(panel->press(Qt::Key_Delete, Qt::NoModifier, {}));
    EXPECT_TRUE(panel->press(Qt::Key_Down, Qt::NoModifier, {}));
    EXPECT_EQ(chosen(), u"b.pdf"_s);
}

// sort() takes the list at the moment of the press, closes the panel at once and puts the rest
// off. The test walks through that gap: first what must not have happened yet, then what happens
// when the clock moves.
TEST_F(GroupPanelTest, TheSortButtonClosesThenSortsWhatItListedAfterItsPause)
{
    fourOnDocuments();
    // The page holds which card is open apart from the panel's own state. It is set here so that
    // its clearing can be seen later.
    model->folderPages().setOpenGroup(u"Documents"_s);
    panel->appear();
    EXPECT_TRUE(panel->appeared());
    EXPECT_EQ(panel->sortLabelNow(), u"Sort 4 files"_s);
    ASSERT_TRUE(panel->sortEnabled());
    // A copy from before the press, to compare with what the sort receives after the state has
    // changed.
    const QList<Proposal> listed = panel->listed();

    panel->sort();
    EXPECT_FALSE(panel->appeared());
    // Both pauses are asked for straight away. Until they end the page still has its open card and
    // no sort has been started.
    EXPECT_EQ(clock.waits, (QList<qint64>{200, 220}));
    EXPECT_EQ(model->folderPages().openGroup(), u"Documents"_s);
    EXPECT_TRUE(sorts.isEmpty());
    // A file that joins the card meanwhile is not part of this sort.
    FolderState state = model->folderPages().state(folder);
    // The new file is unsure, so it would head the list if the panel read it again. It would then
    // show up first in the comparison below.
    state.proposals.append(proposal(folder, u"late.pdf"_s, u"Documents"_s, false));
    model->folderPages().setStates({{folder, state}});
    // The panel is gone before its pauses end; they run all the same.
    panel.reset();
    clock.tick();
    // The page's card is cleared and the sort runs once, although the panel that asked for both no
    // longer exists. Neither step may therefore reach back into the panel.
    EXPECT_FALSE(model->folderPages().openGroup());
    ASSERT_EQ(sorts.size(), 1);
    EXPECT_EQ(sorts[0].first, listed);
    EXPECT_EQ(sorts[0].second, folder);
}

// sortEnabled() is false for two separate reasons, a folder that is already sorting and a card
// without planned files. A closing panel also has to cope with a page whose card is no longer
// open.
TEST_F(GroupPanelTest, NoSortWhileTheFolderSortsOrWithNothingPlannedAndCloseLeavesAClearedCardAlone)
{
    fourOnDocuments();
    FolderState state = model->folderPages().state(folder);
    state.sorting = true;
    model->folderPages().setStates({{folder, state}});
    EXPECT_FALSE(panel->sortEnabled());
    // sort() checks the same rule itself. A press that slips through asks for no pause, so neither
    // the closing nor a sort is set off.
    panel->sort();
    EXPECT_TRUE(clock.waits.isEmpty());

    state.sorting = false;
    state.proposals = {proposal(folder, u"a.pdf"_s, u"Documents"_s)};
    model->folderPages().setStates({{folder, state}});
    EXPECT_EQ(panel->sortLabelNow(), u"Sort 1 file"_s);
    // The folder still has a planned file, but on another card. What counts is the open card's
    // list, not the folder's.
    panel->setGroup(u"Images"_s);
    EXPECT_FALSE(panel->sortEnabled());

    // Closing when the page's card was cleared meanwhile changes nothing.
    QSignalSpy opened(&model->folderPages(), &FolderPages::openGroupChanged);
    // No card was opened on the model in this test, which is the state a page leaves after
    // clearing it. The pause then ends without a change signal.
    panel->close();
    clock.tick();
    EXPECT_EQ(opened.size(), 0);
}

TEST_F(GroupPanelTest, CommitRenamesOnlyOneTrimmedFileNameAndKeepsTheFieldOpenOtherwise)
{
    fourOnDocuments();
    const QString a = path(u"a.pdf"_s);
    // Looks the name up in the current state on every call, by the file's original path, which a
    // rename of the proposal does not touch.
    const auto newName = [&] {
        for (const Proposal &each : model->folderPages().state(folder).proposals)
            if (each.original().path() == a)
                return each.newName;
        return QString();
    };
    // The cases run in order on the same file and build on each other. The first leaves "Invoice
    // March.pdf", which makes the third a draft without a change, and the refused drafts at the
    // end must leave "Notes" in place.
    const struct
    {
        QString draft;
        bool closes;
        QString name;
    } cases[] = {
        {u"  Invoice March.pdf \n"_s, true, u"Invoice March.pdf"_s},
        {u"   "_s, true, u"Invoice March.pdf"_s},
        {u"Invoice March.pdf"_s, true, u"Invoice March.pdf"_s},
        {u"Notes"_s, true, u"Notes"_s},
        {u"a/b.pdf"_s, false, u"Notes"_s},
        {u".."_s, false, u"Notes"_s},
    };
    for (const auto &each : cases) {
        // A commit that goes through closes the field, so it is opened again for each case.
        panel->setRenaming(a);
        // True means the field may close, not that something was renamed: a blank or unchanged
        // draft returns true as well. Only a refused one returns false and leaves the field open
        // for another try.
        EXPECT_EQ(panel->commit(a, each.draft), each.closes) << each.draft.toStdString();
        EXPECT_EQ(panel->renamingPath(), each.closes ? QString() : a) << each.draft.toStdString();
        EXPECT_EQ(newName(), each.name) << each.draft.toStdString();
    }
    // After two renames the entry still has the first proposed name and not "Invoice March.pdf",
    // so the original proposal is not lost however often the name is edited.
    EXPECT_EQ(model->folderPages().state(folder).edited.value(folder.appending(u"a.pdf"_s)), u"New a.pdf"_s);
}

TEST_F(GroupPanelTest, TeachingMovesTheRowAwayAndOnlyTeachableKindsCount)
{
    fourOnDocuments();
    // Neither word is accepted as a kind, so all four files stay on the card and no error is
    // raised.
    panel->teach(path(u"b.pdf"_s), u"screenshot"_s);
    panel->teach(path(u"b.pdf"_s), u"nonsense"_s);
    EXPECT_EQ(names(panel->listed()).size(), 4);
    panel->teach(path(u"b.pdf"_s), u"invoice"_s);
    // As an invoice b.pdf no longer belongs on Documents, and its row leaves without the panel
    // being told to reload.
    EXPECT_EQ(names(panel->listed()), (QStringList{u"d.pdf"_s, u"a.pdf"_s, u"c.pdf"_s}));
    const FolderState state = model->folderPages().state(folder);
    // The file is off the open card, so it is looked for in the whole folder's plan. The iterator
    // points into the local copy of the state, which has to live as long as it is used.
    const auto taught = std::find_if(state.proposals.cbegin(), state.proposals.cend(),
                                     [&](const Proposal &each) { return each.original().fileName() == u"b.pdf"_s; });
    ASSERT_NE(taught, state.proposals.cend());
    // It was planned as unsure. A kind given by the user settles that too, along with the
    // category.
    EXPECT_TRUE(taught->sure);
    EXPECT_EQ(taught->category, FileCategory::invoice);
}

TEST_F(GroupPanelTest, RowsFollowTheStateAndSortedRowsOfferToPutBack)
{
    fourOnDocuments();
    // state() is copied, changed and handed back whole through setStates(), so the planned files
    // stay while the sorted ones are added.
    FolderState state = model->folderPages().state(folder);
    state.sorted = {{folder.appending(u"Documents/Scan.pdf"_s), folder.appending(u"Scan.pdf"_s), u"Documents"_s},
                    {folder.appending(u"Documents/Bill.pdf"_s), folder.appending(u"Scan 12.pdf"_s), u"Documents"_s}};
    model->folderPages().setStates({{folder, state}});
    QAbstractItemModel *rows = panel->rows();
    // Four planned rows come first and the two sorted ones follow, as rows 4 and 5.
    ASSERT_EQ(rows->rowCount(), 6);
    // Reads a role by its name, the way a QML delegate does. Renaming a role therefore fails here
    // and not only on screen.
    const auto role = [&](int row, const char *name) {
        return rows->data(rows->index(row, 0), rows->roleNames().key(name));
    };
    EXPECT_EQ(role(0, "kind"), u"proposal"_s);
    EXPECT_EQ(role(0, "sure"), false);
    EXPECT_EQ(role(0, "secondLine"), u"was b.pdf"_s);
    EXPECT_EQ(role(4, "kind"), u"sorted"_s);
    EXPECT_EQ(role(4, "secondLine"), u"name kept"_s);
    EXPECT_EQ(role(5, "secondLine"), u"was Scan 12.pdf"_s);
    // No history entry is known yet, and without one the file cannot be put back. The empty text
    // is how the row says so.
    EXPECT_EQ(role(5, "putBackHelp"), QString());
    EXPECT_EQ(panel->subtitleNow(), u"4 to sort \u00B7 2 sorted"_s);

    // Leaving one file out removes its row alone.
    QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(rows, &QAbstractItemModel::modelReset);
    panel->skip(path(u"a.pdf"_s));
    // The rows were b, d, a, c, so a.pdf is row 2, and the signal gives 2 as both first and last.
    // A reset in its place would make a view build all its rows anew.
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 2);
    EXPECT_EQ(removed[0][2].toInt(), 2);
    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(rows->rowCount(), 5);

    // The history reaches the second sorted file: its row offers to put it back.
    HistoryEntry entry;
    entry.id = QUuid::createUuid();
    entry.batch = QUuid::createUuid();
    entry.date = QDateTime::currentDateTimeUtc();
    entry.from = folder.appending(u"Scan 12.pdf"_s);
    entry.to = folder.appending(u"Documents/Bill.pdf"_s);
    QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
    model->historyKeeping().setHistory({entry});
    // The signal may come more than once, so only its arrival is checked. Without it the row would
    // keep its old, empty help text on screen.
    EXPECT_GE(changed.size(), 1);
    // With a.pdf gone the sorted rows have moved up by one: Bill.pdf is row 4, and Scan.pdf, which
    // no entry reaches, is row 3.
    EXPECT_EQ(role(4, "putBackHelp"), u"Put back where it was, as \u201cScan 12.pdf\u201d"_s);
    EXPECT_EQ(role(3, "putBackHelp"), QString());
}

TEST_F(GroupPanelTest, ACardAllSortedOffersItsRealFolderAndOccasionsTheirKeepsakes)
{
    // The folder is really made, because showFolder() starts nothing for one that does not exist.
    QDir().mkpath(folder.appending(u"Events/2024-05 Paris"_s).path());
    FolderState state;
    state.sorted = {{folder.appending(u"Events/2024-05 Paris/IMG_1.jpg"_s), folder.appending(u"IMG_1.jpg"_s),
                     u"Events/2024-05 Paris"_s}};
    model->folderPages().setStates({{folder, state}});
    panel->setPage(page.get());
    panel->setGroup(u"Events/2024-05 Paris"_s);
    // Nothing is planned and one file is sorted, which is the state the panel calls finishing. The
    // group under "Events" makes it an occasion as well, unlike "Gone" below.
    EXPECT_TRUE(panel->finishing());
    EXPECT_TRUE(panel->occasion());
    EXPECT_EQ(panel->titleNow(), u"Paris"_s);
    EXPECT_EQ(panel->kickerNow(), u"Sorted into Events"_s);
    EXPECT_EQ(panel->subtitleNow(), u"1 sorted"_s);
    // The title drops the month, but the folder keeps its full name on disk, so the path must not
    // be built from the title.
    EXPECT_EQ(panel->cardFolder(), QUrl::fromLocalFile(folder.appending(u"Events/2024-05 Paris"_s).path()));
    EXPECT_EQ(GroupPanelModel::showLabel(), u"Show in File Manager"_s);
    panel->showFolder();
    ASSERT_EQ(started.size(), 1);
    // The bus is not connected, so the request ends in a started program. The address is fully
    // encoded: the space in "2024-05 Paris" is written as %20, which keeps it one argument.
    EXPECT_EQ(started[0], u"xdg-open "_s + panel->cardFolder().toString(QUrl::FullyEncoded));

    // A folder that is gone (or a file now) is never handed to xdg-open.
    started.clear();
    // Place and group are changed together, so the card stands for a folder that was never made.
    state.sorted[0].id = folder.appending(u"Gone/IMG_1.jpg"_s);
    state.sorted[0].group = u"Gone"_s;
    model->folderPages().setStates({{folder, state}});
    panel->setGroup(u"Gone"_s);
    EXPECT_FALSE(panel->occasion());
    panel->showFolder();
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(GroupPanelTest, ShowInFileManagerAsksForTheFileSelected)
{
    // A bus for this test alone, so the file manager of the running desktop is neither asked nor
    // in the way. Declared first, it outlives the objects connected to it.
    const test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    ItemShower shower(bus.connect(u"manager"_s));
    // The spy is there before the request is made, so the answer cannot come too early to be seen.
    QSignalSpy shown(&shower, &ItemShower::shown);
    FolderViewModel::Services services;
    // The asking side has a connection of its own under another name, so the request really
    // crosses the bus as it would between two programs.
    services.fileManager.bus = bus.connect(u"asking"_s);
    services.fileManager.start = [this](const QString &program, const QStringList &) {
        started.append(program);
        return true;
    };
    FolderViewModel onBus(ScreenParts::folder(*model), folder, std::move(services));
    fourOnDocuments();
    // This has to follow fourOnDocuments(), which gives the panel the fixture's page with its dead
    // connection.
    panel->setPage(&onBus);
    // No row and no file has this name, so reveal() works from the path alone. The space in it
    // checks that the address sent is encoded.
    panel->reveal(path(u"a b.pdf"_s));
    ASSERT_TRUE(shown.wait(test::patience()));
    // "items" shows that ShowItems was called, which selects the file. Opening only its folder
    // would have been reported as "folders".
    EXPECT_EQ(shown[0][0].toString(), u"items"_s);
    EXPECT_EQ(shown[0][1].toStringList(),
              QStringList{QUrl::fromLocalFile(path(u"a b.pdf"_s)).toString(QUrl::FullyEncoded)});
    // Once the file manager on the bus has answered, no program is started as well.
    EXPECT_TRUE(started.isEmpty());
}

// The real GroupPanel.qml offscreen over the test's page, inside a page stand-in that records the keys reaching it.
class GroupPanelViewTest : public GroupPanelTest
{
protected:
    void SetUp() override
    {
        fourOnDocuments();
        // The page is told that the card is open, so a test can see the panel clear it after
        // closing.
        model->folderPages().setOpenGroup(u"Documents"_s);
        window = std::make_unique<QQuickWindow>();
        QQmlComponent component(&test::SharedQuickEngine::get());
        // The root item is the panel's parent, so keys the panel does not accept go up to its
        // handler and are noted. Modifier keys are left out because QTest sends Ctrl as a press of
        // its own before the R of Ctrl+R. The MouseArea lies below the panel and counts just the
        // turns that get through.
        component.setData(R"(
import QtQuick
import Pellam

Item {
    id: root
    property FolderViewModel page
    property var reached: []
    // The wheel turns that reached the page under the panel.
    property int wheels: 0
    readonly property alias panel: panel
    // Drawn still from the first frame on.
    EnvironmentValues.animationsOff: true
    Keys.onPressed: (event) => {
        if (![Qt.Key_Control, Qt.Key_Shift, Qt.Key_Alt, Qt.Key_Meta].includes(event.key))
            reached.push(event.key);
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: root.wheels++
    }
    GroupPanel {
        id: panel
        anchors.fill: parent
        page: root.page
        group: "Documents"
    }
}
)",
                          QUrl(u"qrc:/group-panel-test.qml"_s));
        content = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"page"_s, QVariant::fromValue<QObject *>(page.get())}}));
        ASSERT_TRUE(content) << component.errorString().toStdString();
        content->setParent(window.get());
        content->setParentItem(window->contentItem());
        window->resize(1000, 760);
        content->setSize(window->size());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test::patience()));
        // This is the model the QML item made for itself, with real pauses. It is not the
        // fixture's "panel", which runs on the fake clock, so the view tests read this one and
        // poll for what comes later.
        view = content->property("panel").value<QQuickItem *>()->property("panel").value<GroupPanelModel *>();
        ASSERT_TRUE(view);
    }
    // The content goes with the window here, before the base fixture takes down the page and model
    // it shows.
    void TearDown() override { window.reset(); }
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    // Finds only items that are shown, so null also means hidden, and the tests use that to check
    // that a button is away. Rows share one name, and "also" picks the right one among them.
    QQuickItem *find(const QString &name, const std::function<bool(QQuickItem *)> &also = {}) const
    {
        for (QQuickItem *item : test::shownNamed(window->contentItem(), name)) {
            if (!also || also(item))
                return item;
        }
        return nullptr;
    }
    QString text(const QString &name) const
    {
        const QQuickItem *item = find(name);
        // An item that is not shown gives an empty text, so a check on it fails with a readable
        // message and does not crash.
        return item ? item->property("text").toString() : QString();
    }
    // The list is never emptied during a test, so the counts checked go on from earlier steps.
    QVariantList reached() const { return content->property("reached").toList(); }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The cast picks the overload for key codes. A plain int would be converted to a char
        // instead, and the arrows and Return do not fit in one.
        QTest::keyClick(window.get(), Qt::Key(key), modifiers);
    }

    std::unique_ptr<QQuickWindow> window;
    QQuickItem *content = nullptr;
    GroupPanelModel *view = nullptr;
};

TEST_F(GroupPanelViewTest, ShowsTheCardAndAnswersItsKeysWhileTheRestReachThePage)
{
    EXPECT_TRUE(view->appeared());
    // The kicker is drawn in capitals, and the item's text already has them. The model's own text
    // stays "Moving into ", with the same space at the end.
    EXPECT_EQ(text(u"panelKicker"_s), u"MOVING INTO "_s);
    EXPECT_EQ(text(u"panelTitle"_s), u"Documents"_s);
    EXPECT_EQ(text(u"panelSubtitle"_s), u"4 to sort"_s);
    EXPECT_EQ(text(u"panelHint"_s), u"\u2191\u2193 choose \u00B7 R rename \u00B7 Space look \u00B7 \u232B leave out"_s);
    EXPECT_EQ(text(u"sortButton"_s), u"Sort 4 files"_s);
    // The button for the folder belongs to a card whose files are all sorted, and four are still
    // planned here.
    EXPECT_FALSE(find(u"showFolderButton"_s));
    // The list makes its rows during a layout, so they may come a little later than the window.
    QTRY_VERIFY_WITH_TIMEOUT(find(u"proposalRow"_s), test::patience());

    // Nothing chosen: Space and "r" go on to the page, as do Ctrl+R and Ctrl+Backspace.
    key(Qt::Key_Space);
    key(Qt::Key_R);
    key(Qt::Key_R, Qt::ControlModifier);
    key(Qt::Key_Backspace, Qt::ControlModifier);
    // Only the key is noted, without its modifiers, so R stands there twice: once alone and once
    // with Ctrl.
    EXPECT_EQ(reached(), (QVariantList{int(Qt::Key_Space), int(Qt::Key_R), int(Qt::Key_R), int(Qt::Key_Backspace)}));
    EXPECT_FALSE(find(u"rowActions"_s));

    key(Qt::Key_Down);
    EXPECT_EQ(view->chosenPath(), path(u"b.pdf"_s));
    EXPECT_TRUE(find(u"rowActions"_s));
    // Up on the first row changes nothing, but the panel still takes the key. The count stays at
    // the four from before.
    key(Qt::Key_Up);
    EXPECT_EQ(view->chosenPath(), path(u"b.pdf"_s));
    EXPECT_EQ(reached().size(), 4);

    // While the folder sorts, Return is the page's too.
    FolderState state = model->folderPages().state(folder);
    state.sorting = true;
    model->folderPages().setStates({{folder, state}});
    // Sorting is not possible now, so Return is passed on as the fifth key and the panel stays
    // open.
    key(Qt::Key_Return);
    EXPECT_EQ(reached().size(), 5);
    EXPECT_TRUE(view->appeared());

    // Leaving out works even while the folder sorts. The choice moves from b to d, the next row,
    // before b goes.
    key(Qt::Key_Delete);
    EXPECT_EQ(view->chosenPath(), path(u"d.pdf"_s));
    EXPECT_EQ(text(u"panelSubtitle"_s), u"3 to sort"_s);
    EXPECT_EQ(reached().size(), 5);

    key(Qt::Key_Escape);
    EXPECT_FALSE(view->appeared());
    EXPECT_EQ(reached().size(), 5);
    // The page's open card is cleared after the panel's pause.
    EXPECT_EQ(model->folderPages().openGroup(), u"Documents"_s);
    // This pause runs in real time, so the card is still set right after Escape and the change has
    // to be waited for.
    QTRY_VERIFY_WITH_TIMEOUT(!model->folderPages().openGroup(), test::patience());
}

TEST_F(GroupPanelViewTest, TheNameFieldRenamesOnReturnAndStaysOpenForAPath)
{
    key(Qt::Key_Down);
    key(Qt::Key_R);
    QQuickItem *field = find(u"nameField"_s);
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->hasActiveFocus());
    // The field starts with the proposed name, not with the one the file has now, since that is
    // what is being edited.
    EXPECT_EQ(field->property("text").toString(), u"New b.pdf"_s);
    EXPECT_FALSE(find(u"rowActions"_s));
    // The list's keys stay in the field while it is open.
    key(Qt::Key_Down);
    EXPECT_EQ(view->chosenPath(), path(u"b.pdf"_s));

    // The text is set directly, which allows a draft with blanks and a line break that key presses
    // would not give. Return then goes the usual way through commit().
    field->setProperty("text", u"a/b.pdf"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(view->renamingPath(), path(u"b.pdf"_s));
    // The same item as before, not a new one with the same name, so the refused draft is still
    // there to be corrected.
    ASSERT_EQ(find(u"nameField"_s), field);

    field->setProperty("text", u"  Invoice March.pdf \n"_s);
    key(Qt::Key_Return);
    EXPECT_TRUE(view->renamingPath().isEmpty());
    EXPECT_FALSE(find(u"nameField"_s));
    // text() reads the first row shown, and that is b.pdf because it is unsure and comes first.
    EXPECT_EQ(text(u"proposedName"_s), u"Invoice March.pdf"_s);
    // The focus has to go back to the list when the field closes. Otherwise the next R would not
    // reach the panel.
    EXPECT_TRUE(find(u"panelList"_s)->hasActiveFocus());

    // Escape closes the field and keeps the name.
    key(Qt::Key_R);
    field = find(u"nameField"_s);
    ASSERT_TRUE(field);
    field->setProperty("text", u"Other.pdf"_s);
    // Escape is used up by the field: it drops the draft but must not close the panel as well,
    // which a second press would do.
    key(Qt::Key_Escape);
    EXPECT_FALSE(find(u"nameField"_s));
    EXPECT_EQ(text(u"proposedName"_s), u"Invoice March.pdf"_s);
    EXPECT_TRUE(view->appeared());
}

// The wheel over the card, its list or the dimmed page around it never reaches the page behind.
TEST_F(GroupPanelViewTest, TheWheelStaysWithThePanel)
{
    const auto middle = [](const QQuickItem *item) {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    };
    // One notch of the wheel downwards, 120 units. The event is sent straight to the window and
    // handled before sendEvent() returns, so the count can be read at once.
    const auto wheel = [&](const QPoint &at) {
        QWheelEvent turn(at, window->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window.get(), &turn);
    };
    for (const QString &over : {u"panelTitle"_s, u"panelList"_s}) {
        SCOPED_TRACE(over.toStdString());
        ASSERT_TRUE(find(over));
        wheel(middle(find(over)));
    }
    // This point near the corner lies on the dimmed page, outside the card.
    wheel(QPoint(10, 10));
    EXPECT_EQ(content->property("wheels").toInt(), 0);

    // Without the panel the same turn reaches the page.
    content->property("panel").value<QQuickItem *>()->setVisible(false);
    wheel(QPoint(10, 10));
    EXPECT_EQ(content->property("wheels").toInt(), 1);
}

TEST_F(GroupPanelViewTest, ThePointerChoosesLooksOffersToPutBackAndCloses)
{
    FolderState state = model->folderPages().state(folder);
    state.sorted = {{folder.appending(u"Documents/Bill.pdf"_s), folder.appending(u"Scan 12.pdf"_s), u"Documents"_s}};
    model->folderPages().setStates({{folder, state}});
    HistoryEntry entry;
    entry.id = QUuid::createUuid();
    entry.batch = QUuid::createUuid();
    entry.date = QDateTime::currentDateTimeUtc();
    entry.from = folder.appending(u"Scan 12.pdf"_s);
    entry.to = folder.appending(u"Documents/Bill.pdf"_s);
    // The sorted file gets its button only because this entry leads from its old place to where it
    // lies now.
    model->historyKeeping().setHistory({entry});
    const auto middle = [](const QQuickItem *item) {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    };
    // A planned row goes by its proposed name, "New a.pdf" for a.pdf, and a sorted one by the name
    // it has on disk. Bill.pdf is the only sorted file here, so its name decides which kind of row
    // to look for.
    const auto rowOf = [&](const QString &name) {
        return find(name == u"Bill.pdf"_s ? u"sortedRow"_s : u"proposalRow"_s,
                    [&](QQuickItem *item) { return item->property("name").toString() == name; });
    };

    // The new row is made at the list's next layout.
    QQuickItem *sorted = nullptr;
    // The assignment is inside the condition on purpose: the row is searched for on each try and
    // kept once it is there.
    QTRY_VERIFY_WITH_TIMEOUT((sorted = rowOf(u"Bill.pdf"_s)), test::patience());
    EXPECT_FALSE(find(u"putBackButton"_s));
    // The button appears only while the pointer is over the row, so it is checked as missing just
    // before and waited for after the move.
    QTest::mouseMove(window.get(), middle(sorted));
    QTRY_VERIFY_WITH_TIMEOUT(find(u"putBackButton"_s), test::patience());
    EXPECT_EQ(find(u"putBackButton"_s)->property("help"), u"Put back where it was, as \u201cScan 12.pdf\u201d"_s);
    EXPECT_EQ(text(u"sortedSecondLine"_s), u"was Scan 12.pdf"_s);

    QQuickItem *row = rowOf(u"New a.pdf"_s);
    ASSERT_TRUE(row);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, middle(row));
    EXPECT_EQ(view->chosenPath(), path(u"a.pdf"_s));
    // One click only chooses. The viewer has to wait for the double click below.
    EXPECT_FALSE(model->closerLooks().previewing());
    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, middle(row));
    ASSERT_TRUE(model->closerLooks().previewing());
    EXPECT_EQ(model->closerLooks().previewing()->shownUrl(), QUrl::fromLocalFile(path(u"a.pdf"_s)));

    // A click on the card itself keeps it open; one on the dimmed page around it closes it.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, middle(find(u"panelTitle"_s)));
    EXPECT_TRUE(view->appeared());
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(view->appeared());
    // The pause must be over before the card is opened again. If it were still running it would
    // clear the card set in the next line.
    QTRY_VERIFY_WITH_TIMEOUT(!model->folderPages().openGroup(), test::patience());
    // Being open has two halves, the page's card and the panel's own state. Both were cleared, so
    // both are set again.
    model->folderPages().setOpenGroup(u"Documents"_s);
    view->appear();

    // The button is looked up after the panel is back, since find() gives only items that are
    // shown at that moment.
    QQuickItem *close = find(u"closeButton"_s);
    ASSERT_TRUE(close);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, middle(close));
    EXPECT_FALSE(view->appeared());
    QTRY_VERIFY_WITH_TIMEOUT(!model->folderPages().openGroup(), test::patience());
}

} // namespace

#include "GroupPanelTests.moc"
