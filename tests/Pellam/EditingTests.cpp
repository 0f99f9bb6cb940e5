/*
 * Checks what the user's edits do to proposals waiting on a folder page: dropping them on another
 * card, typing a name, teaching a kind and leaving a file out. A test writes real files, lays the
 * proposals out with show(), makes its edits through FolderPages and then compares the page, the
 * recorded springs and what was learned. Lessons and kept names are read back from storage, not
 * just from the running model. The restart tests drop the model and call make() again over the
 * same profile, so only what was stored can come back.
 */
#include "Model/AppModel.h"
#include "Model/FolderPages.h"
#include "Model/LessonsKeeping.h"
#include "Model/Preferences.h"
#include "Model/SortingMarks.h"
#include "Model/Suggestions.h"

#include "ScriptedEngine.h"

#include "Naming/LessonsFile.h"
#include "Platform/UserDefaults.h"

#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// A model over a test profile with one folder page whose proposals the test lays out itself; the files exist, so the
// lessons read their facts as they would on a real page.
struct Editing
{
    Editing() { make(); }

    // Runs once from the constructor and again for a restart, over the same home folder, so a
    // second model finds what the first one stored.
    void make()
    {
        auto services = AppModel::Services::test(home.path());
        // The engine is handed a pointer to the script, so the script is declared before the model
        // and outlives it.
        services.engine = test::ScriptedEngine::maker(&script);
        model = std::make_unique<AppModel>(std::move(services));
        // Notes the spring in force at each change of the pages, so the list tells both how many
        // changes there were and how each moves. A change without a named spring adds an empty
        // string. With the model as context, the connection ends with that model and make() can
        // connect the next one.
        QObject::connect(&model->folderPages(), &FolderPages::statesChanged, model.get(),
                         [this] { springs.append(model->changeSpring()); });
    }
    // A waiting proposal for a file written in the folder; `to` names the family folder it goes to, none renames it
    // in place.
    Proposal proposal(const QString &file, const QString &name, FileCategory category,
                      const std::optional<QString> &to = std::nullopt) const
    {
        // All the files hold the same text, so it is their names that tell them apart in the
        // lessons.
        home.write(u"Downloads/"_s + file, "Total due 12.40 EUR\n");
        return Proposal(folder.appending(file), name, to ? std::optional(folder.appending(*to)) : std::nullopt,
                        category, {}, Proposal::Source::basicRules, std::nullopt);
    }
    // The page shows the proposals on the cards of their destinations, as a read leaves them.
    void show(const QList<Proposal> &proposals)
    {
        FolderState state;
        state.proposals = proposals;
        // The card of each file is stored beside the proposals, keyed by the original file. A file
        // that stays in its folder is asked for without a destination, even if the proposal
        // carries one.
        for (const Proposal &shown : proposals)
            state.groups.insert(shown.original(),
                                model->folderPages().group(shown.moves() ? shown.destinationFolder : std::nullopt));
        // This replaces the states of all pages, not just this one, and itself reports a change.
        // The springs are cleared afterwards so that a test sees only those of its own edits.
        model->folderPages().setStates({{folder, state}});
        springs.clear();
    }
    FolderState state() const { return model->folderPages().state(folder); }
    // Loads the file anew each time, so a lesson that is only in memory doesn't show up here.
    Lessons savedLessons() const { return LessonsFile::load(LessonsFile::location(model->profile().supportFolder())); }
    QJsonObject keptNames() const
    {
        // A missing value and JSON that isn't a dictionary both come out as an empty object.
        return QJsonDocument::fromJson(model->profile().defaults->data(u"keptNames"_s).value_or(QByteArray())).object();
    }

    test::TempFolder home;
    // Built from the home folder, so it has to be declared after it.
    FileUrl folder = FileUrl::fromPath(home.filePath(u"Downloads"_s));
    test::Script script;
    std::unique_ptr<AppModel> model;
    QStringList springs;
};

// Gives each lesson as "word:kind", in the order they are kept, so a comparison also notices a
// missing lesson, an extra one or a changed order.
QStringList words(const Lessons &lessons)
{
    QStringList taught;
    for (const Lessons::Taught &lesson : lessons.taught)
        taught.append(lesson.word + u':' + FileCategory(lesson.category).rawValue());
    return taught;
}

} // namespace

// Three drops that must do nothing: on the duplicates card, on a card with no waiting files left,
// and on the card the file is already on. move() returns false, and no spring or lesson follows.
TEST(Editing, DropsThatChangeNoCardLeaveThePageAndTheLessonsAlone)
{
    struct Case
    {
        const char *what;
        QString card;
        bool sortedOnly; // the card's files were all sorted already
    };
    const Case cases[] = {
        {"the duplicates card", Proposal::duplicatesFolder, false},
        {"a card with sorted files only", u"Images"_s, true},
        {"the card the file is on", u"Finance"_s, false},
    };
    for (const Case &c : cases) {
        Editing editing;
        const Proposal bill =
            editing.proposal(u"acme.pdf"_s, u"Acme invoice.pdf"_s, FileCategory::invoice, u"Finance"_s);
        const Proposal note =
            editing.proposal(u"minutes.txt"_s, u"Garden minutes.txt"_s, FileCategory::document, u"Documents"_s);
        editing.show({bill, note});
        if (c.sortedOnly) {
            // state() returns a copy, so the sorted file counts only once the copy has been set
            // again. That reports a change, which is why the springs are cleared once more.
            FolderState state = editing.state();
            state.sorted.append(
                {editing.folder.appending(u"Images/Photo.jpg"_s), editing.folder.appending(u"p.jpg"_s), u"Images"_s});
            editing.model->folderPages().setStates({{editing.folder, state}});
            editing.springs.clear();
        }
        const FolderState before = editing.state();
        // Marks a drag as under way until five seconds from now. The last check of the loop shows
        // that a refused drop ends it too, without waiting for that time.
        editing.model->folderPages().setDraggingInside(QDateTime::currentDateTimeUtc().addSecs(5));

        EXPECT_FALSE(editing.model->folderPages().move({bill.original()}, c.card, editing.folder)) << c.what;
        EXPECT_EQ(editing.state().proposals, before.proposals) << c.what;
        EXPECT_EQ(editing.state().groups, before.groups) << c.what;
        EXPECT_TRUE(editing.springs.isEmpty()) << c.what;
        EXPECT_EQ(editing.model->lessonsKeeping().lessons(), Lessons()) << c.what;
        EXPECT_EQ(editing.model->folderPages().draggingInside(), std::nullopt) << c.what;
    }
}

TEST(Editing, DroppedFilesTakeTheCardsKindAndEachBecomesALesson)
{
    Editing editing;
    Proposal statement =
        editing.proposal(u"globex.pdf"_s, u"Globex statement.pdf"_s, FileCategory::document, u"Documents"_s);
    // The proposal starts unsure, still to be sharpened and with an earlier learned reason, so
    // each of these has something to change when the file is dropped.
    statement.sure = false;
    statement.sharpens = true;
    statement.why = {Reason(Reason::Kind::learned, u"Document"_s), Reason(Reason::Kind::read, u"Total due"_s)};
    const Proposal photo = editing.proposal(u"initech.jpg"_s, u"Initech receipt.jpg"_s, FileCategory::photo);
    const Proposal bill = editing.proposal(u"acme.pdf"_s, u"Acme invoice.pdf"_s, FileCategory::invoice, u"Finance"_s);
    const Proposal other =
        editing.proposal(u"minutes.txt"_s, u"Garden minutes.txt"_s, FileCategory::document, u"Documents"_s);
    editing.show({statement, photo, bill, other});
    // One file is named through a path with "." and ".." parts: the drop still finds it.
    const FileUrl roundabout = FileUrl::fromPath(editing.folder.path() + u"/./Finance/../initech.jpg"_s);

    // Three files are dropped, but the bill is on the Finance card already. The call returns true
    // because at least one file changed its card.
    EXPECT_TRUE(editing.model->folderPages().move({statement.original(), roundabout, bill.original()}, u"Finance"_s,
                                                  editing.folder));

    const FolderState state = editing.state();
    ASSERT_EQ(state.proposals.size(), 4);
    // The places are those given to show(); a drop changes proposals where they stand and doesn't
    // reorder them. The photo had no destination before and gets one here.
    for (const int moved : {0, 1}) {
        const Proposal &now = state.proposals[moved];
        EXPECT_EQ(now.category, FileCategory::invoice) << moved;
        EXPECT_EQ(now.destinationFolder, editing.folder.appending(u"Finance"_s)) << moved;
        EXPECT_TRUE(now.sure) << moved;
        EXPECT_FALSE(now.sharpens) << moved;
        EXPECT_EQ(state.groups.value(now.original()), u"Finance"_s) << moved;
        ASSERT_FALSE(now.why.isEmpty()) << moved;
        EXPECT_EQ(now.why.first(), Reason(Reason::Kind::learned, u"Invoice"_s)) << moved;
    }
    // The earlier learned reason gives way; the others stay behind the new one.
    EXPECT_EQ(state.proposals[0].why,
              QList<Reason>({Reason(Reason::Kind::learned, u"Invoice"_s), Reason(Reason::Kind::read, u"Total due"_s)}));
    EXPECT_EQ(state.proposals[2], bill);
    EXPECT_EQ(state.proposals[3], other);
    // One change for the whole drop, not one for each file, so the cards settle together.
    EXPECT_EQ(editing.springs, QStringList{u"settle"_s});

    // There is no lesson for acme: the bill stayed on its card, so the drop taught nothing about
    // it.
    const QStringList expected{u"globex:invoice"_s, u"initech:invoice"_s};
    EXPECT_EQ(words(editing.model->lessonsKeeping().lessons()), expected);
    EXPECT_EQ(words(editing.savedLessons()), expected);
}

TEST(Editing, RenamesKeepTheEnginesFirstNameAndCountKeptNames)
{
    Editing editing;
    const Proposal bill = editing.proposal(u"scan01.pdf"_s, u"Acme invoice.pdf"_s, FileCategory::invoice, u"Finance"_s);
    const Proposal shot = editing.proposal(u"Screen 1.png"_s, u"Login page.png"_s, FileCategory::screenshot);
    editing.show({bill, shot});

    editing.model->folderPages().rename(bill, u"Acme power bill.pdf"_s, editing.folder);
    // Read again from the page, because the second rename has to start from the proposal as the
    // first one left it.
    Proposal renamed = editing.state().proposals[0];
    editing.model->folderPages().rename(renamed, u"Acme bill May.pdf"_s, editing.folder);
    EXPECT_EQ(editing.state().proposals[0].newName, u"Acme bill May.pdf"_s);
    // The name noted is the engine's, not the one before the last edit: after two renames it is
    // still "Acme invoice.pdf" and not "Acme power bill.pdf".
    EXPECT_EQ(editing.state().edited, (QHash<FileUrl, QString>{{bill.original(), u"Acme invoice.pdf"_s}}));
    EXPECT_TRUE(editing.keptNames().isEmpty());
    // Two changes without a named spring: typing a name doesn't move a card.
    EXPECT_EQ(editing.springs, (QStringList{QString(), QString()}));

    // Back to the file's own name, twice over: two kept names of the kind.
    renamed = editing.state().proposals[0];
    // Typing the file's own name counts as keeping it. The second call passes the old proposal,
    // which still carries the engine's name, and counts again although the page shows the file's
    // own name by then. That makes two for invoices and one for the screenshot.
    editing.model->folderPages().rename(renamed, u"scan01.pdf"_s, editing.folder);
    editing.model->folderPages().rename(bill, u"scan01.pdf"_s, editing.folder);
    editing.model->folderPages().rename(shot, u"Screen 1.png"_s, editing.folder);
    EXPECT_EQ(editing.keptNames(), (QJsonObject{{u"invoice"_s, 2}, {u"screenshot"_s, 1}}));
    EXPECT_EQ(editing.state().proposals[0].newName, u"scan01.pdf"_s);
    // Going back to the file's own name doesn't clear the note of what the engine had proposed.
    EXPECT_EQ(editing.state().edited.value(bill.original()), u"Acme invoice.pdf"_s);

    // A page without the file, or no page at all, changes nothing.
    const FolderState before = editing.state();
    const Proposal gone = editing.proposal(u"gone.pdf"_s, u"Gone.pdf"_s, FileCategory::invoice);
    // Both calls type the file's own name, which would raise the invoice count from 2 to 3 if they
    // were let through. One file isn't on the page, and the other is looked for in a folder that
    // has no page.
    editing.model->folderPages().rename(gone, u"gone.pdf"_s, editing.folder);
    editing.model->folderPages().rename(bill, u"scan01.pdf"_s, FileUrl::fromPath(editing.home.filePath(u"Desktop"_s)));
    EXPECT_EQ(editing.state().proposals, before.proposals);
    EXPECT_EQ(editing.state().edited, before.edited);
    EXPECT_EQ(editing.keptNames().value(u"invoice"_s).toInt(), 2);
}

// The stored counts are taken whole or not at all. One count that isn't a whole number discards
// the others with it, so the 5 photos are gone as well and the invoice starts again at 1.
TEST(Editing, KeptNamesCountOnOverWhatIsStored)
{
    struct Case
    {
        const char *what;
        std::optional<QByteArray> stored;
        QJsonObject after;
    };
    const Case cases[] = {
        {"nothing stored", std::nullopt, {{u"invoice"_s, 1}}},
        {"counts stored", R"({"invoice":2,"photo":5})", {{u"invoice"_s, 3}, {u"photo"_s, 5}}},
        {"no dictionary", "[1,2]", {{u"invoice"_s, 1}}},
        {"a count that is no number", R"({"invoice":"two","photo":5})", {{u"invoice"_s, 1}}},
        {"a count that is no whole number", R"({"invoice":2.5})", {{u"invoice"_s, 1}}},
    };
    for (const Case &c : cases) {
        Editing editing;
        // Stored after the model was made, so the count can go on from it only if it is read when
        // a name is noted, not at start-up.
        if (c.stored)
            editing.model->profile().defaults->set(u"keptNames"_s, *c.stored);
        editing.model->suggestions().noteKeptName(FileCategory::invoice);
        EXPECT_EQ(editing.keptNames(), c.after) << c.what;
    }
}

// A taught kind sets the destination from the folder name the user chose, while the card keeps the
// family's own name: with Finance renamed to Bills the file goes to Bills and still lies on the
// Finance card. A kind without a folder leaves the file where it is, on the "Renamed in place"
// card.
TEST(Editing, ATaughtKindDecidesThePlaceAndTheCard)
{
    struct Case
    {
        const char *what;
        FileCategory taught;
        QMap<QString, QString> folderNames;
        std::optional<QString> destination;
        QString card;
    };
    const Case cases[] = {
        {"a paper kind", FileCategory::invoice, {}, u"Finance"_s, u"Finance"_s},
        {"a family the user renamed", FileCategory::invoice, {{u"Finance"_s, u"Bills"_s}}, u"Bills"_s, u"Finance"_s},
        {"a kind with no folder", FileCategory::other, {}, std::nullopt, u"Renamed in place"_s},
    };
    for (const Case &c : cases) {
        Editing editing;
        PellamSettings settings = editing.model->preferences().settings();
        settings.folderNames = c.folderNames;
        // Set before the page is laid out and the kind taught, so the user's folder names already
        // apply when the destination is worked out.
        editing.model->preferences().setSettings(settings);
        Proposal note = editing.proposal(u"acme.pdf"_s, u"Acme letter.pdf"_s, FileCategory::document, u"Documents"_s);
        note.sharpens = true;
        note.why = {Reason(Reason::Kind::read, u"Dear customer"_s)};
        const Proposal other =
            editing.proposal(u"minutes.txt"_s, u"Garden minutes.txt"_s, FileCategory::document, u"Documents"_s);
        editing.show({note, other});
        // An earlier drop put the file on another card; the taught kind overrides it.
        FolderState state = editing.state();
        // Without this the file would lie on the card of its destination, and the test couldn't
        // tell whether teaching replaces a card chosen by hand.
        state.groups.insert(note.original(), u"Images"_s);
        editing.model->folderPages().setStates({{editing.folder, state}});
        editing.springs.clear();

        editing.model->folderPages().teach(note, c.taught, editing.folder);

        const Proposal now = editing.state().proposals[0];
        EXPECT_EQ(now.category, c.taught) << c.what;
        EXPECT_EQ(now.destinationFolder,
                  c.destination ? std::optional(editing.folder.appending(*c.destination)) : std::nullopt)
            << c.what;
        EXPECT_TRUE(now.sure) << c.what;
        EXPECT_FALSE(now.sharpens) << c.what;
        // The learned reason goes in front and what was read in the file stays behind it. The
        // reason carries the kind's label, while the lesson below is stored under its raw value.
        EXPECT_EQ(now.why, QList<Reason>({Reason(Reason::Kind::learned, FileCategory(c.taught).label()),
                                          Reason(Reason::Kind::read, u"Dear customer"_s)}))
            << c.what;
        EXPECT_EQ(editing.state().groups.value(note.original()), c.card) << c.what;
        EXPECT_EQ(editing.state().proposals[1], other) << c.what;
        EXPECT_EQ(editing.springs, QStringList{u"settle"_s}) << c.what;
        EXPECT_EQ(words(editing.savedLessons()), QStringList{u"acme:"_s + FileCategory(c.taught).rawValue()}) << c.what;
    }
}

// Teaching does two separate things: it changes the page and it keeps a lesson. When the file or
// the page has gone, the first is passed over and the second still happens.
TEST(Editing, AKindTaughtAfterThePageChangedIsStillLearned)
{
    Editing editing;
    const Proposal note = editing.proposal(u"acme.pdf"_s, u"Acme letter.pdf"_s, FileCategory::document, u"Documents"_s);
    const Proposal other =
        editing.proposal(u"minutes.txt"_s, u"Garden minutes.txt"_s, FileCategory::document, u"Documents"_s);

    // Read again without the file.
    editing.show({other});
    editing.model->folderPages().teach(note, FileCategory::invoice, editing.folder);
    EXPECT_EQ(editing.state().proposals, QList<Proposal>{other});
    EXPECT_TRUE(editing.springs.isEmpty());
    EXPECT_EQ(words(editing.savedLessons()), QStringList{u"acme:invoice"_s});

    // Closed: the folder has no page any more.
    editing.model->folderPages().setStates({});
    editing.model->folderPages().teach(note, FileCategory::receipt, editing.folder);
    // Teaching about a closed folder must not bring its page back as an empty one.
    EXPECT_FALSE(editing.model->folderPages().states().contains(editing.folder));
    // The second lesson for the same word replaces the first, so there is one entry for acme and
    // not an invoice beside a receipt.
    EXPECT_EQ(words(editing.savedLessons()), QStringList{u"acme:receipt"_s});
    EXPECT_EQ(editing.savedLessons(), editing.model->lessonsKeeping().lessons());
}

TEST(Editing, ASkippedFileLeavesThePageForGood)
{
    Editing editing;
    const Proposal skipped =
        editing.proposal(u"acme.pdf"_s, u"Acme invoice.pdf"_s, FileCategory::invoice, u"Finance"_s);
    const Proposal kept =
        editing.proposal(u"minutes.txt"_s, u"Garden minutes.txt"_s, FileCategory::document, u"Documents"_s);
    const Proposal elsewhere(FileUrl::fromPath(editing.home.filePath(u"Desktop/plan.txt"_s)), u"Plan.txt"_s,
                             std::nullopt, FileCategory::document, {}, Proposal::Source::basicRules, std::nullopt);
    editing.show({skipped, kept});

    // Taking the file off the page is a visible change and reports the "float" spring. The other
    // proposal keeps its place.
    editing.model->folderPages().skip(skipped, editing.folder);
    EXPECT_EQ(editing.state().proposals, QList<Proposal>{kept});
    EXPECT_EQ(editing.springs, QStringList{u"float"_s});
    // Leaving out a file of a page never read still keeps it out.
    editing.model->folderPages().skip(elsewhere, FileUrl::fromPath(editing.home.filePath(u"Desktop"_s)));
    // Still a single spring: the Desktop has no page to change, so only the mark is kept.
    EXPECT_EQ(editing.springs, QStringList{u"float"_s});

    // After a restart the skipped file is still left out, and a fresh read of the page passes it over.
    editing.model.reset();
    editing.make();
    // The marks hold full paths and cover both files, whether or not their folder had a page.
    EXPECT_EQ(editing.model->sortingMarks().ignored(),
              (QSet<QString>{skipped.original().path(), elsewhere.original().path()}));
    // Written a minute ago: a file written just now is taken for one still being written.
    for (const QString &name : {u"acme.pdf"_s, u"minutes.txt"_s}) {
        QFile file(editing.folder.appending(name).path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    }
    editing.model->folderPages().scan(editing.folder, false);
    // The read goes on in the background, so the test waits for it to end. The condition is
    // checked at once, which works only because the page is marked as scanning before scan()
    // returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editing.state().scanning; }, test::patience()));
    // Both files are still on disk and old enough to be read, so the missing one is missing
    // because of its mark.
    ASSERT_EQ(editing.state().proposals.size(), 1);
    EXPECT_EQ(editing.state().proposals[0].original(), kept.original());
}

// The user's word on a waiting file is on disk as soon as it is given: after a restart, a fresh read of the page shows
// the kind taught and the name typed, the engine's name kept for the rename lesson. A file left out forgets its edit,
// and another file at the path of one sorted away doesn't take its edit.
TEST(Editing, ATaughtKindAndATypedNameOutliveARestart)
{
    Editing editing;
    // Name, kind and folder are those the scripted engine is expected to give on a fresh read. The
    // comparison of note.txt at the end depends on it.
    const auto waiting = [&editing](const QString &file) {
        return editing.proposal(file, u"Named "_s + file, FileCategory::other, u"Documents"_s);
    };
    const Proposal photo = waiting(u"IMG_0042.jpg"_s);
    const Proposal bill = waiting(u"scan 7.pdf"_s);
    const Proposal left = waiting(u"memo.txt"_s);
    const Proposal gone = waiting(u"note.txt"_s);
    editing.show({photo, bill, left, gone});
    // Each file has its own fate: the photo is taught a kind, the bill gets a typed name, the memo
    // is renamed and then left out, and the note is taught a kind before it is moved away.
    editing.model->folderPages().teach(photo, FileCategory::photo, editing.folder);
    editing.model->folderPages().rename(bill, u"Garden bill.pdf"_s, editing.folder);
    editing.model->folderPages().rename(left, u"Kept memo.txt"_s, editing.folder);
    editing.model->folderPages().skip(left, editing.folder);
    editing.model->folderPages().teach(gone, FileCategory::photo, editing.folder);
    // Moved away before a new one is written, so that the path gets a different file. Writing over
    // the old one would only change its text.
    ASSERT_TRUE(QFile::rename(gone.original().path(), editing.home.filePath(u"Sorted note.txt"_s)));
    // A new file at the path: its page would show the engine's own answer.
    FolderState before = editing.state();
    // With the memo left out, the list is photo, bill and note, so the last one is the note with
    // its taught kind. It is replaced by an untaught proposal, and its card is set back to match.
    before.proposals.removeLast();
    before.proposals.append(waiting(u"note.txt"_s));
    before.groups.insert(gone.original(), editing.model->folderPages().group(gone.destinationFolder));
    ASSERT_EQ(before.proposals.size(), 3);
    ASSERT_EQ(before.proposals[0].category, FileCategory::photo);

    // The model goes without a word: only what was written at once counts.
    editing.model.reset();
    editing.make();
    // The memo is made old as well. If it were still fresh it might be passed over for that
    // reason, and its absence would prove nothing about its having been left out.
    for (const Proposal &shown : {photo, bill, left, gone}) {
        QFile file(shown.original().path());
        // The file has to be open for its time to be set, and opening it for reading and writing
        // leaves its text as it is.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    }
    editing.model->folderPages().scan(editing.folder, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editing.state().scanning; }, test::patience()));
    const FolderState after = editing.state();
    ASSERT_EQ(after.proposals.size(), 3);
    for (const Proposal &was : before.proposals) {
        // Looked up by original file, since the order of a fresh read needn't be the order in
        // which the page was laid out.
        const auto now = std::find_if(after.proposals.cbegin(), after.proposals.cend(),
                                      [&was](const Proposal &shown) { return shown.original() == was.original(); });
        ASSERT_NE(now, after.proposals.cend()) << was.original().path().toStdString();
        // Compares the whole proposal, so the photo must keep the taught kind with its destination
        // and reasons, the bill its typed name, and the new note nothing of the old one's lesson.
        EXPECT_EQ(*now, was);
        EXPECT_EQ(after.groups.value(was.original()), before.groups.value(was.original()));
    }
    // Only the bill is left here. The memo's edit went when it was left out, and teaching a kind
    // notes no earlier name.
    EXPECT_EQ(after.edited, (QHash<FileUrl, QString>{{bill.original(), u"Named scan 7.pdf"_s}}));
}

TEST(Editing, AFileIsWaitingWhateverDotsItsPathCarries)
{
    Editing editing;
    const Proposal bill = editing.proposal(u"acme.pdf"_s, u"Acme invoice.pdf"_s, FileCategory::invoice, u"Finance"_s);
    editing.show({bill});
    const QString base = editing.folder.path();
    struct Case
    {
        QString path;
        bool waiting;
    };
    // Paths are compared once their dots are resolved, so "/Finance/../acme.pdf" is the waiting
    // file. The test makes no Finance folder, so this has to work from the text alone. The place
    // the file would go to, "/Finance/acme.pdf", isn't waiting.
    const Case cases[] = {
        {base + u"/acme.pdf"_s, true},
        {base + u"/./acme.pdf"_s, true},
        {base + u"/Finance/../acme.pdf"_s, true},
        {base + u"/../Downloads/./acme.pdf"_s, true},
        {base + u"/Finance/acme.pdf"_s, false},
        {base + u"/minutes.txt"_s, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(editing.model->folderPages().isWaiting(FileUrl::fromPath(c.path)), c.waiting) << c.path.toStdString();
    // Once its page is closed the file no longer counts as waiting, although it still lies in the
    // folder.
    editing.model->folderPages().setStates({});
    EXPECT_FALSE(editing.model->folderPages().isWaiting(bill.original()));
}
