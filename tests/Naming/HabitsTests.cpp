// Rule suggestions from habits: each habit's threshold, its rule and sentence, filtering and order.
#include "Naming/Habits.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Each entry gets a batch of its own, so it counts as a file moved, or put back, alone. A test
// about whole batches has to overwrite the id.
HistoryEntry entry(const QString &from, const QString &to, std::optional<FileCategory> category, bool undone)
{
    return HistoryEntry{.id = QUuid::createUuid(),
                        .batch = QUuid::createUuid(),
                        .date = QDateTime::currentDateTimeUtc(),
                        .from = FileUrl::fromPath(from),
                        .to = FileUrl::fromPath(to),
                        .undone = undone,
                        .category = category};
}

// Holds every input of the suggestions in one place. Nothing is remembered between calls, so a
// test can add to the fields and ask again.
struct Habit
{
    QList<HistoryEntry> history;
    QHash<FileCategory, int> keptNames;
    // Keyed by where a file ended up, not by where it came from.
    QHash<FileUrl, KeyDetails> details;
    QList<Rule> rules;
    QSet<QString> dismissed;
    Lessons lessons;
    QHash<FileCategory, QString> folders;

    QList<RuleSuggestion> suggestions() const
    {
        return Habits::suggestions(history, keptNames, details, rules, dismissed, lessons,
                                   [this](FileCategory kind) -> std::optional<QString> {
                                       const auto found = folders.constFind(kind);
                                       // A kind without an entry has no folder, which is told
                                       // apart from a folder with an empty name.
                                       return found == folders.cend() ? std::nullopt : std::optional(*found);
                                   });
    }

    // A paper of `vendor` moved into `folder`.
    void addPaper(const QString &vendor, const QString &folder, FileCategory kind = FileCategory::receipt)
    {
        // The history's length before the append numbers the paper: 0 for the first, 1 for the
        // next. Without it, papers in one folder would share a path and overwrite each other's
        // details.
        const QString to = u"/home/ann/%1/paper %2.pdf"_s.arg(folder).arg(history.size());
        // Marked as not undone, so these papers never count towards the habit of putting files
        // back.
        history.append(entry(u"/home/ann/Downloads/x.pdf"_s, to, kind, false));
        // The key has to be the same path as the entry's destination, because only that ties a
        // paper to its vendor.
        details.insert(FileUrl::fromPath(to), KeyDetails{.vendor = vendor});
    }
};

// Keeps the order of the suggestions, so comparing the list checks the sorting as well.
QStringList texts(const QList<RuleSuggestion> &suggestions)
{
    QStringList list;
    for (const RuleSuggestion &suggestion : suggestions)
        list.append(suggestion.rule.text);
    return list;
}

} // namespace

TEST(Habits, TaughtWordsBecomeMovesToTheKindsFolder)
{
    Habit habit;
    // Both words were taught, but only receipts have a folder below. A move for "zoom" would have
    // no target, so one suggestion is expected, not two.
    habit.lessons.taught = {{u"uber"_s, FileCategory::receipt, 3}, {u"zoom"_s, FileCategory::contract, 2}};
    habit.folders.insert(FileCategory::receipt, u"Finance"_s);

    const auto found = habit.suggestions();
    ASSERT_EQ(found.size(), 1);
    const Rule &rule = found[0].rule;
    EXPECT_EQ(rule.text, u"Put Uber files in Finance"_s);
    // The word stays in lower case as it was taught. Only the texts shown to the user write it
    // with a capital.
    EXPECT_EQ(rule.words, QStringList{u"uber"_s});
    EXPECT_EQ(rule.action, Rule::Action::move);
    EXPECT_EQ(rule.folder, u"Finance"_s);
    // The lesson was about receipts, but the rule isn't limited to them: any file with the word
    // goes to the folder.
    EXPECT_TRUE(rule.kinds.isEmpty());
    EXPECT_TRUE(rule.isOn);
    EXPECT_EQ(found[0].because, u"You said 3 times that Uber files are receipts."_s);
    // The text doubles as the identity of a suggestion, and dismissed suggestions are remembered
    // by it.
    EXPECT_EQ(found[0].id(), rule.text);
}

TEST(Habits, ThreeFilesPutBackFromOneFolderName)
{
    Habit habit;
    // Only the first two entries count. The third has no category and the fourth was never put
    // back, which leaves two where three are needed.
    habit.history = {
        entry(u"/home/ann/Downloads/a.pdf"_s, u"/home/ann/Invoices/a.pdf"_s, FileCategory::invoice, true),
        entry(u"/mnt/usb/Downloads/b.pdf"_s, u"/home/ann/Invoices/b.pdf"_s, FileCategory::invoice, true),
        entry(u"/home/ann/Downloads/c.pdf"_s, u"/home/ann/Invoices/c.pdf"_s, std::nullopt, true),
        entry(u"/home/ann/Downloads/d.pdf"_s, u"/home/ann/Invoices/d.pdf"_s, FileCategory::invoice, false)};
    EXPECT_TRUE(habit.suggestions().isEmpty());

    // The third one that counts. Its Downloads folder belongs to another home and the second's to
    // a USB drive, so it is the folder's last name that is compared, not its path.
    habit.history.append(
        entry(u"/home/bob/Downloads/e.pdf"_s, u"/home/ann/Invoices/e.pdf"_s, FileCategory::invoice, true));
    const auto found = habit.suggestions();
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].rule.text, u"Leave invoices in Downloads alone"_s);
    EXPECT_EQ(found[0].rule.places, QStringList{u"Downloads"_s});
    EXPECT_EQ(found[0].rule.kinds, QSet<FileCategory>{FileCategory::invoice});
    EXPECT_EQ(found[0].rule.action, Rule::Action::leaveAlone);
    EXPECT_TRUE(found[0].rule.folder.isEmpty());
    EXPECT_EQ(found[0].because, u"You put back 3 invoices Quillory moved from Downloads."_s);
}

// A batch put back whole counts once for each kind in it, as one file put back alone does; the sentence still counts
// the files.
TEST(Habits, ABatchPutBackWholeIsOneVerdict)
{
    // How many archives and other files one sort moved, and how many of each were put back.
    struct Batch
    {
        int archives;
        int others;
        int archivesUndone;
        int othersUndone;
    };
    // A sort undone whole gives archives one verdict, and three are needed. Row three has 1 + 1 +
    // 1 verdicts, and its sentence counts 3 + 2 + 1 = 6 files. In row four the sort was otherwise
    // kept, so its three archives count singly. Row five adds one single file to two whole sorts,
    // which again makes three.
    const struct
    {
        const char *what;
        QList<Batch> batches;
        std::optional<int> suggestedFor;
    } cases[] = {
        {"a sort of 49 undone whole", {{3, 46, 3, 46}}, std::nullopt},
        {"two sorts undone whole", {{3, 10, 3, 10}, {2, 0, 2, 0}}, std::nullopt},
        {"three sorts undone whole", {{3, 10, 3, 10}, {2, 0, 2, 0}, {1, 4, 1, 4}}, 6},
        {"three archives put back from a sort kept otherwise", {{5, 10, 3, 0}}, 3},
        {"two sorts undone whole and one archive put back", {{3, 10, 3, 10}, {2, 0, 2, 0}, {4, 4, 1, 0}}, 6},
        {"two archives put back from a sort, the rest kept", {{4, 0, 2, 0}}, std::nullopt},
    };
    for (const auto &c : cases) {
        Habit habit;
        // Runs on through all batches of a row, so no two files share a path.
        int n = 0;
        for (const Batch &batch : c.batches) {
            const QUuid id = QUuid::createUuid();
            const auto add = [&](FileCategory kind, int count, int undone) {
                // The first `undone` files of the kind are the ones put back; the rest stay where
                // they were moved.
                for (int i = 0; i < count; ++i, ++n) {
                    HistoryEntry moved = entry(u"/home/ann/Downloads/f%1.zip"_s.arg(n),
                                               u"/home/ann/Archives/f%1.zip"_s.arg(n), kind, i < undone);
                    // Replaces the id that the helper made for this entry alone. Otherwise the
                    // three archives of the first row would already be three verdicts and bring up
                    // a suggestion.
                    moved.batch = id;
                    habit.history.append(moved);
                }
            };
            add(FileCategory::archive, batch.archives, batch.archivesUndone);
            // The others share the batch with the archives. Whether a sort was undone whole
            // depends on both kinds, as row four shows.
            add(FileCategory::invoice, batch.others, batch.othersUndone);
        }
        // Invoices lie in the same batches and are judged on their own, so only what is said about
        // archives is collected.
        QStringList about;
        for (const RuleSuggestion &found : habit.suggestions())
            if (found.rule.kinds.contains(FileCategory::archive))
                about.append(found.because);
        const QStringList expected =
            c.suggestedFor
                ? QStringList{u"You put back %1 archives Quillory moved from Downloads."_s.arg(*c.suggestedFor)}
                : QStringList();
        // Comparing lists also catches a second suggestion for the same habit, not just a wrong or
        // absent one.
        EXPECT_EQ(about, expected) << c.what;
    }
}

TEST(Habits, KeptNamesFromThreeOn)
{
    Habit habit;
    // Screenshots just reach the threshold of three, and photos stop one short of it.
    habit.keptNames = {{FileCategory::screenshot, 3}, {FileCategory::photo, 2}};
    const auto found = habit.suggestions();
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].rule.text, u"Keep the names of screenshots"_s);
    EXPECT_EQ(found[0].rule.action, Rule::Action::keepName);
    EXPECT_EQ(found[0].because, u"You kept the old name of 3 screenshots."_s);
}

TEST(Habits, SendersNeedFourPapersAndAFolderOfTheirOwn)
{
    Habit habit;
    // All three spellings shorten to "Acme", so these are three papers of one sender, one short of
    // four.
    habit.addPaper(u"Acme Ltd."_s, u"Finance"_s);
    habit.addPaper(u"Acme"_s, u"Finance"_s, FileCategory::invoice);
    habit.addPaper(u"Acme, Inc"_s, u"Finance"_s);
    EXPECT_TRUE(habit.suggestions().isEmpty());

    habit.addPaper(u"ACME"_s, u"Finance"_s); // another case is another sender
    EXPECT_TRUE(habit.suggestions().isEmpty());
    // The fourth paper of "Acme" lies in another folder and still completes the count. The
    // suggestion names Finance, where three of the four are.
    habit.addPaper(u"Acme"_s, u"Bills"_s);
    const auto found = habit.suggestions();
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].rule.text, u"Put Acme receipts and invoices in Finance/Acme"_s);
    EXPECT_EQ(found[0].rule.folder, u"Finance/Acme"_s);
    EXPECT_EQ(found[0].rule.words, QStringList{u"Acme"_s});
    // The kinds are gathered from the papers themselves, so the single invoice is enough to bring
    // invoices into the rule.
    EXPECT_EQ(found[0].rule.kinds, (QSet<FileCategory>{FileCategory::receipt, FileCategory::invoice}));
    EXPECT_EQ(found[0].because, u"4 papers from Acme are in Finance with everything else."_s);

    // "Acme Corp" shortens to "Acme", which is already the name of the folder. The sender has a
    // place of its own, so even four papers suggest nothing.
    Habit own;
    for (int count = 0; count < 4; ++count)
        own.addPaper(u"Acme Corp"_s, u"Acme"_s);
    EXPECT_TRUE(own.suggestions().isEmpty());
}

TEST(Habits, SenderNamesAreShortened)
{
    // Company forms and what follows them are cut off, so "Northwind GmbH & Partners" leaves
    // "Northwind". "Ltd. Holdings" starts with such a form and leaves no name at all. A long name
    // comes down to its first word, while the two words of "Blue Bottle" stay together.
    const struct
    {
        QString vendor;
        QString shortName; // empty: no suggestion
    } rows[] = {
        {u"Blue Bottle Coffee Company"_s, u"Blue"_s},
        {u"Blue Bottle, LLC"_s, u"Blue Bottle"_s},
        {u"Ltd. Holdings"_s, QString()},
        {u"Northwind GmbH & Partners"_s, u"Northwind"_s},
    };
    for (const auto &row : rows) {
        Habit habit;
        // Four papers reach the threshold, so a suggestion that fails to appear can only be due to
        // the name.
        for (int count = 0; count < 4; ++count)
            habit.addPaper(row.vendor, u"Finance"_s);
        const auto found = habit.suggestions();
        if (row.shortName.isEmpty()) {
            EXPECT_TRUE(found.isEmpty()) << row.vendor.toStdString();
            continue;
        }
        // Stops the test unless there is exactly one suggestion, since the next line reads the
        // first element.
        ASSERT_EQ(found.size(), 1) << row.vendor.toStdString();
        EXPECT_EQ(found[0].rule.words, QStringList{row.shortName});
    }
}

TEST(Habits, KnownAndDismissedAreLeftOutAndTheRestIsOrderedByText)
{
    Habit habit;
    // Screenshots have the higher count, yet audio comes first below: the order follows the text,
    // not the number.
    habit.keptNames = {{FileCategory::screenshot, 4}, {FileCategory::audio, 3}};
    habit.lessons.taught = {{u"uber"_s, FileCategory::receipt, std::nullopt}};
    // The same word and kind appears twice, once without a count, and still gives a single
    // suggestion.
    habit.lessons.taught.append({u"uber"_s, FileCategory::receipt, 2});
    habit.folders.insert(FileCategory::receipt, u"Finance"_s);
    for (const QString &name : {u"a"_s, u"b"_s, u"c"_s})
        habit.history.append(entry(u"/d/Desktop/"_s + name, u"/d/Invoices/"_s + name, FileCategory::invoice, true));
    EXPECT_EQ(texts(habit.suggestions()),
              (QStringList{u"Keep the names of audio"_s, u"Keep the names of screenshots"_s,
                           u"Leave invoices in Desktop alone"_s, u"Put Uber files in Finance"_s}));

    // The user's rules are compared by text without regard to case, so this one hides the
    // suggestion about audio.
    habit.rules = {Rule(u"keep THE names of audio"_s, {}, {}, {}, {}, Rule::Action::keepName, QString())};
    // Dismissed texts are compared exactly. The Uber one matches and goes; the one in lower case
    // doesn't, so the suggestion about Desktop stays in the result.
    habit.dismissed = {u"Put Uber files in Finance"_s, u"leave invoices in desktop alone"_s};
    EXPECT_EQ(texts(habit.suggestions()),
              (QStringList{u"Keep the names of screenshots"_s, u"Leave invoices in Desktop alone"_s}));
}
