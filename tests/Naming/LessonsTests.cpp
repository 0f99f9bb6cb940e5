// What the user taught the naming engine: chosen names, taught kinds, chosen folders and their stored form.
#include "Foundation/PlainText.h"
#include "Foundation/SiteNames.h"
#include "Naming/Lessons.h"
#include "Naming/LessonsFile.h"
#include "Support/LogCapture.h"
#include "Support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds the facts of a file that need not exist: the path is only composed, nothing is written to
// disk. Both dates get the same fixed moment, so a case differs from another just by its name and
// origins, the two things the lookups below are tested on.
FileFacts factsFor(const QString &name, QStringList origins = {})
{
    const FileUrl url = FileUrl::fromPath(u"/home/someone/Downloads/"_s + name);
    const QDateTime made(QDate(2024, 5, 6), QTime(12, 0));
    return {url, name, url.baseName(), url.pathExtension(), std::nullopt, 1, made, made, std::move(origins), false};
}

// Fills in the text and, if given, the sender, and leaves the rest of the content at its defaults.
// A match found in a case therefore comes from one of these two or from the file's facts.
FileContent textOf(const QString &text, std::optional<QString> sender = std::nullopt)
{
    FileContent content;
    content.text = text;
    content.sender = std::move(sender);
    return content;
}

// The proposal's own category is fixed at document. The tests hand the taught category to noteKind
// separately, so an expected category such as receipt can come only from that argument, not from
// the proposal.
Proposal proposalFor(const QString &path, const QString &newName)
{
    return Proposal(FileUrl::fromPath(path), newName, std::nullopt, FileCategory::document, QString(),
                    Proposal::Source::basicRules, std::nullopt);
}

} // namespace

// Walks noteRename through both of its jobs: first the choice whether a rename teaches anything,
// one case at a time on empty lessons, then how entries for the same suggestion replace one
// another in a shared list.
TEST(Lessons, RenamesAreRecordedOnlyWhenTheUserChangedTheName)
{
    struct Case
    {
        const char *chosen;
        const char *old;
        bool recorded;
    };
    // Given with its extension, stored without it: the recorded entry below reads "Acme invoice
    // 2024-05".
    const QString suggested = u"Acme invoice 2024-05.pdf"_s;
    // The comparison is between names without their extensions. "scan0042.PDF" against
    // "scan0042.pdf" leaves "scan0042" on both sides and teaches nothing, and ".pdf" leaves no
    // words to learn from.
    const Case cases[] = {
        {"Acme invoice 2024-05.pdf", "scan0042.pdf", false}, // took the suggestion
        {"scan0042.pdf", "scan0042.pdf", false},             // went back to the old name
        {"scan0042.PDF", "scan0042.pdf", false},             // the old name under another extension
        {".pdf", "scan0042.pdf", false},                     // no name at all
        {"Acme power bill.pdf", "scan0042.pdf", true},
        {"Acme power bill", "scan0042.pdf", true}, // a chosen name without extension keeps its words
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chosen);
        // New lessons for each case, since a rename recorded by an earlier case would make the
        // check for an empty list fail.
        Lessons lessons;
        lessons.noteRename(FileCategory::invoice, suggested, QString::fromUtf8(c.chosen), QString::fromUtf8(c.old));
        // Both recorded cases expect the same entry: "Acme power bill.pdf" and "Acme power bill"
        // must be stored alike, so the extension the user typed or left out makes no difference
        // later.
        if (c.recorded)
            EXPECT_EQ(lessons.renamed, (QList<Lessons::Renamed>{
                                           {FileCategory::invoice, u"Acme invoice 2024-05"_s, u"Acme power bill"_s}}));
        else
            EXPECT_TRUE(lessons.renamed.isEmpty());
    }

    // Three renames leave two entries. The third has the same suggestion as the first, so the
    // first goes and the new one is added at the end, behind the shop receipt. The order matters,
    // as the newest entries are the ones kept and shown first as examples.
    Lessons lessons;
    lessons.noteRename(FileCategory::invoice, suggested, u"Acme power bill.pdf"_s, u"scan.pdf"_s);
    lessons.noteRename(FileCategory::receipt, u"Corner shop receipt.jpg"_s, u"Groceries.jpg"_s, u"IMG_1.jpg"_s);
    // Noted as a receipt while the first correction was an invoice: the suggestion alone is the
    // key, and the entry takes over the new category with the new name.
    lessons.noteRename(FileCategory::receipt, suggested, u"Acme electricity May.pdf"_s, u"scan.pdf"_s);
    EXPECT_EQ(lessons.renamed,
              (QList<Lessons::Renamed>{{FileCategory::receipt, u"Corner shop receipt"_s, u"Groceries"_s},
                                       {FileCategory::receipt, u"Acme invoice 2024-05"_s, u"Acme electricity May"_s}}))
        << "a second correction of the same suggestion replaces the first, whatever its category";
}

// The marking word is what ties a lesson to later files, so it has to be a word that says whose
// file it is. A word from the file's origin goes before one from its name, and the result is in
// lower case.
TEST(Lessons, MarkingWordsSkipShortGenericAndMonthWords)
{
    struct Case
    {
        QString name;
        QStringList origins;
        std::optional<QString> word;
    };
    // Traced: "INV_2024-05_acme_statement" loses "INV" as too short, the digits, and "statement"
    // as generic, which leaves "acme". In the PayPal and example.org rows the site decides, even
    // over "Globex" in the name. An origin that is plain prose, such as "Scanned at the front
    // desk", is no site, so the name is used again. When nothing is left, as in "inv_12_ab", there
    // is no word at all.
    const Case cases[] = {
        {u"INV_2024-05_acme_statement.pdf"_s, {}, u"acme"_s},
        {u"march_acme_report.pdf"_s, {}, u"acme"_s},
        {u"2024-03-15 Globex payslip.pdf"_s, {}, u"globex"_s},
        {u"may_acme.pdf"_s, {}, u"acme"_s},
        {u"december_acmecorp.pdf"_s, {}, u"acmecorp"_s},
        {u"final_scan_copy_march_2024.pdf"_s, {}, std::nullopt},
        {u"inv_12_ab.pdf"_s, {}, std::nullopt},
        {u"Ünïcode_Straße_Rechnung.pdf"_s, {}, u"ünïcode"_s},
        {u"statement.pdf"_s, {u"www.paypal.com"_s}, SiteNames::name(u"www.paypal.com"_s).toLower()},
        {u"Globex report.pdf"_s, {u"https://example.org/file"_s, u"mail.example.org"_s}, u"example.org"_s},
        {u"Globex report.pdf"_s, {u"Scanned at the front desk"_s}, u"globex"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // The name is passed beside the facts because it may be another one than the file's:
        // noteKind looks at the proposed name first. Here the two are the same.
        EXPECT_EQ(Lessons::markingWord(factsFor(c.name, c.origins), c.name), c.word);
    }
    // "may" has three letters and is already skipped as a short word, as the "may_acme.pdf" row
    // shows, so the month list does without it and has eleven entries instead of twelve.
    EXPECT_FALSE(Lessons::monthWords().contains(u"may"_s));
    EXPECT_EQ(Lessons::monthWords().size(), 11);
}

// Follows one word through repeated teaching: the count goes up while the category stays the same
// and starts again when it changes.
TEST(Lessons, TeachingAKindCountsRepeatsPerWord)
{
    const test::TempFolder folder;
    // noteKind receives a proposal and no facts, so the file behind the proposal's path is really
    // there.
    const QString path = folder.write(u"INV_2024-05_acme_statement.pdf"_s, "%PDF-1.4\n");
    struct Step
    {
        FileCategory category;
        Lessons::Taught expected;
        qsizetype repeated;
    };
    // The same lesson given three times counts 1, 2, 3. Teaching invoice for "acme" then replaces
    // the receipt entry and begins at 1, so the word never has two kinds at once. The last column
    // is the size of repeated(): an entry belongs to it from its second time on, and the fourth
    // step takes it out again.
    const Step steps[] = {
        {FileCategory::receipt, {u"acme"_s, FileCategory::receipt, 1}, 0},
        {FileCategory::receipt, {u"acme"_s, FileCategory::receipt, 2}, 1},
        {FileCategory::receipt, {u"acme"_s, FileCategory::receipt, 3}, 1},
        {FileCategory::invoice, {u"acme"_s, FileCategory::invoice, 1}, 0},
    };
    Lessons lessons;
    // An entry for another word, without a count. It must survive each step, which keeps the size
    // at 2, and it must not turn up in repeated(), whose size is 0 after the first step.
    lessons.taught.append({u"globex"_s, FileCategory::contract, std::nullopt});
    for (const Step &step : steps) {
        lessons.noteKind(proposalFor(path, u"Acme statement 2024-05.pdf"_s), step.category);
        // Stops the test if the size is wrong, before last() is called on a list that might be
        // empty.
        ASSERT_EQ(lessons.taught.size(), 2);
        EXPECT_EQ(lessons.taught.last(), step.expected) << "one entry per word, the newest at the end";
        EXPECT_EQ(lessons.repeated().size(), step.repeated);
    }

    // A proposed name without a marking word falls back on the file's own name; with neither nothing is taught.
    lessons.forgetAll();
    // "Statement" is generic and "2024-05" is digits, so the proposed name gives no word and
    // "acme" comes from the file name "INV_2024-05_acme_statement.pdf". The count is 1 because
    // forgetAll removed the earlier entries.
    lessons.noteKind(proposalFor(path, u"Statement 2024-05.pdf"_s), FileCategory::bankStatement);
    EXPECT_EQ(lessons.taught, (QList<Lessons::Taught>{{u"acme"_s, FileCategory::bankStatement, 1}}));
    // Neither "scan_0001" nor "Final copy" holds a marking word, so this call must leave the list
    // as it is, without an entry for an empty word.
    const QString plain = folder.write(u"scan_0001.pdf"_s, "%PDF-1.4\n");
    lessons.noteKind(proposalFor(plain, u"Final copy.pdf"_s), FileCategory::document);
    EXPECT_EQ(lessons.taught.size(), 1);
}

// kind() compares the taught words with the file's name, its site, the top lines of its text and
// the sender. When several lessons match, the one nearest the end of the list wins.
TEST(Lessons, TheNewestMatchingLessonDecides)
{
    Lessons lessons;
    // The order is part of the test: "globex" stands last and is therefore the newer lesson,
    // although "acme" has the higher count.
    lessons.taught = {{u"acme"_s, FileCategory::invoice, 2}, {u"globex"_s, FileCategory::contract, std::nullopt}};
    struct Case
    {
        FileFacts facts;
        FileContent content;
        std::optional<Lessons::Kind> kind;
    };
    // "acme_globex_2024.pdf" matches both words and becomes a contract, because "globex" is newer,
    // not because of its position in the name. Blank lines do not use up the top lines: "GLOBEX
    // Corporation" is the first line that counts. In the next row "Globex" stands on the third
    // line and is not seen. A sender is enough by itself, as "Acme Power Ltd" shows for a text
    // that never names the firm.
    const Case cases[] = {
        {factsFor(u"acme_globex_2024.pdf"_s), {}, Lessons::Kind{FileCategory::contract, u"globex"_s}},
        {factsFor(u"Acme-March.pdf"_s), {}, Lessons::Kind{FileCategory::invoice, u"acme"_s}},
        {factsFor(u"acmecorp.pdf"_s), {}, std::nullopt}, // whole words only
        {factsFor(u"scan0001.pdf"_s), textOf(u"\n\nGLOBEX Corporation\nService agreement\nPage 1"_s),
         Lessons::Kind{FileCategory::contract, u"globex"_s}},
        {factsFor(u"scan0001.pdf"_s), textOf(u"Service agreement\nbetween two parties\nGlobex"_s), std::nullopt},
        {factsFor(u"scan0001.pdf"_s), textOf(u"Tax invoice\nNo. 42"_s, u"Acme Power Ltd"_s),
         Lessons::Kind{FileCategory::invoice, u"acme"_s}},
        // The shown name of the site a file came from counts with its name: here the domain "acme.com".
        {factsFor(u"download.pdf"_s, {u"portal.acme.com"_s}), {}, Lessons::Kind{FileCategory::invoice, u"acme"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.facts.name.toStdString());
        EXPECT_EQ(lessons.kind(c.facts, c.content), c.kind);
    }
    // Without any lessons there is no kind, even for a name that is a plain word.
    EXPECT_EQ(Lessons().kind(factsFor(u"acme.pdf"_s), {}), std::nullopt);
}

// A place is kept per word and category together, unlike a taught kind, which is kept per word.
// One firm can so have one folder for its invoices and another for its receipts.
TEST(Lessons, PlacesAreLookedUpWithinTheirCategory)
{
    const test::TempFolder folder;
    const QString path = folder.write(u"march_acme_report.pdf"_s, "%PDF-1.4\n");
    Lessons lessons;
    lessons.notePlace(FileUrl::fromPath(path), FileCategory::invoice, u"Bills/Acme"_s);
    lessons.notePlace(FileUrl::fromPath(path), FileCategory::receipt, u"Receipts"_s);
    // Same word and category as the first call, so "Bills/Acme" is replaced. The new entry goes to
    // the end, which puts the receipts folder first in the list below.
    lessons.notePlace(FileUrl::fromPath(path), FileCategory::invoice, u"Bills/Acme Power"_s);
    EXPECT_EQ(lessons.placed, (QList<Lessons::Placed>{{u"acme"_s, FileCategory::receipt, u"Receipts"_s},
                                                      {u"acme"_s, FileCategory::invoice, u"Bills/Acme Power"_s}}));

    // Another file than the one the places were noted for: the word "acme" in its name is the
    // whole link between them.
    const FileFacts facts = factsFor(u"Acme 2024-06.pdf"_s);
    EXPECT_EQ(lessons.place(facts, {}, FileCategory::invoice),
              (Lessons::Placed{u"acme"_s, FileCategory::invoice, u"Bills/Acme Power"_s}));
    EXPECT_EQ(lessons.place(facts, {}, FileCategory::receipt)->folder, u"Receipts"_s);
    // No folder was noted for contracts, and the folders of the other categories are not offered
    // in their stead.
    EXPECT_EQ(lessons.place(facts, {}, FileCategory::contract), std::nullopt);

    // Needs the word and the folder to match the entry. This call removes the receipts place. The
    // next one, with a capital letter, finds nothing, since words are stored in lower case, so one
    // of the two places is left.
    lessons.forgetPlace(u"acme"_s, u"Receipts"_s);
    lessons.forgetPlace(u"Acme"_s, u"Bills/Acme Power"_s); // exact words only
    EXPECT_EQ(lessons.placed.size(), 1);
    lessons.taught = {{u"acme"_s, FileCategory::invoice, 1},
                      {u"acme"_s, FileCategory::receipt, 1},
                      {u"globex"_s, FileCategory::contract, 1}};
    // Takes the word alone and removes its entries in both categories, while "globex" stays.
    lessons.forgetKind(u"acme"_s);
    EXPECT_EQ(lessons.taught, (QList<Lessons::Taught>{{u"globex"_s, FileCategory::contract, 1}}));
    // Puts something in the renamed list, so that all three lists have an entry before forgetAll
    // and the comparison with empty lessons covers each of them.
    lessons.noteRename(FileCategory::invoice, u"A.pdf"_s, u"B.pdf"_s, u"C.pdf"_s);
    lessons.forgetAll();
    EXPECT_EQ(lessons, Lessons());
}

// Adds one entry more than the limit to each of the three lists and checks that the first one
// added is the one that goes.
TEST(Lessons, EveryListKeepsItsNewestTwoHundred)
{
    const test::TempFolder folder;
    Lessons lessons;
    for (int n = 1; n <= 201; ++n) {
        // Each n needs its own word, as a repeated word would replace an entry and the lists would
        // never fill. The two last letters are n % 26 and n / 26 counted from "a": 1 gives
        // "vendorba", 2 gives "vendorca", 201 gives "vendorth". Letters are used because digits do
        // not count towards a marking word.
        const QString word = u"vendor"_s + QString(QChar(u'a' + n % 26)) + QString(QChar(u'a' + n / 26));
        lessons.noteRename(FileCategory::invoice, u"Suggested %1.pdf"_s.arg(n), u"Chosen %1.pdf"_s.arg(n),
                           u"old.pdf"_s);
        const QString path = folder.write(word + u".pdf"_s, "x");
        lessons.noteKind(proposalFor(path, word + u".pdf"_s), FileCategory::receipt);
        lessons.notePlace(FileUrl::fromPath(path), FileCategory::receipt, u"Receipts"_s);
    }
    EXPECT_EQ(lessons.renamed.size(), Lessons::most);
    // 201 entries with a limit of 200: number 1 is dropped and 2 to 201 remain in the order they
    // were added.
    EXPECT_EQ(lessons.renamed.first().suggested, u"Suggested 2"_s);
    EXPECT_EQ(lessons.renamed.last().suggested, u"Suggested 201"_s);
    EXPECT_EQ(lessons.taught.size(), Lessons::most);
    // The word made from n = 2, so the taught list has lost the same first entry as the renamed
    // one.
    EXPECT_EQ(lessons.taught.first().word, u"vendorca"_s);
    EXPECT_EQ(lessons.placed.size(), Lessons::most);
    EXPECT_EQ(lessons.placed.first().word, lessons.taught.first().word);
}

// The same renames are used in two ways: as sentences showing the user's style, limited to the
// latest few, and as a set of titles in which each rename of the category counts.
TEST(Lessons, StyleExamplesAndExampleTitlesComeFromTheCategorysRenames)
{
    Lessons lessons;
    const char *chosen[] = {"2024-01 Rent", "Water bill 2024-02", "Power bill 2024-03-05", "Gas bill", "Phone bill"};
    // Raised before use, so the suggestions are called "Invoice 1" to "Invoice 5" in the order of
    // the array.
    int n = 0;
    for (const char *name : chosen)
        lessons.noteRename(FileCategory::invoice, u"Invoice %1.pdf"_s.arg(++n), QString::fromUtf8(name) + u".pdf"_s,
                           u"scan.pdf"_s);
    // The newest rename of all, but of another category: it must not take a place among the
    // invoice examples.
    lessons.noteRename(FileCategory::receipt, u"Receipt.jpg"_s, u"Lunch.jpg"_s, u"IMG_2.jpg"_s);

    // At most three, newest first: of five invoice renames 5, 4 and 3 are shown, 2 and 1 are not.
    EXPECT_EQ(lessons.styleExamples(FileCategory::invoice),
              (QStringList{u"Not \u201CInvoice 5\u201D but \u201CPhone bill\u201D."_s,
                           u"Not \u201CInvoice 4\u201D but \u201CGas bill\u201D."_s,
                           u"Not \u201CInvoice 3\u201D but \u201CPower bill 2024-03-05\u201D."_s}));
    EXPECT_TRUE(lessons.styleExamples(FileCategory::contract).isEmpty());
    // Titles are in lower case, and one with a date at either end is also listed without it:
    // "2024-01 Rent" gives "2024-01 rent" and "rent". Three dated names give two titles each and
    // two undated names one each, eight together.
    EXPECT_EQ(lessons.exampleTitles(FileCategory::invoice),
              (QSet<QString>{u"2024-01 rent"_s, u"rent"_s, u"water bill 2024-02"_s, u"water bill"_s,
                             u"power bill 2024-03-05"_s, u"power bill"_s, u"gas bill"_s, u"phone bill"_s}));
    EXPECT_EQ(lessons.exampleTitles(FileCategory::receipt), (QSet<QString>{u"lunch"_s}));
}

// The identity is the text in which taught words are looked for beyond the file's name. It begins
// and ends with a space, so the first and last word have a space on both sides like the others,
// and " acme " is not found in "acmecorp".
TEST(Lessons, IdentityIsTheTopLinesAndSendersInPlainForm)
{
    const QString identity =
        Lessons::identity(textOf(u"\n\nTax Invoice #42\n\nAcme Power\nthird line"_s, u"Acme Power Ltd"_s));
    // The two top lines that are not blank come first, then the sender, which is why "acme power"
    // appears twice. "#42" becomes "number 42".
    EXPECT_TRUE(identity.startsWith(u" tax invoice number 42 acme power acme power ltd "_s)) << identity.toStdString();
    EXPECT_FALSE(identity.contains(u"third"_s));
    // Content without text or sender still gives one space, not an empty string.
    EXPECT_EQ(Lessons::identity({}), u" "_s);
}

// Compares the stored form byte for byte, so keys come in a fixed alphabetical order and without
// white space, and the entries of a list keep their order, which says which lesson is newer.
TEST(LessonsFile, StoredLessonsReadBackEntryByEntry)
{
    Lessons lessons;
    lessons.renamed = {{FileCategory::invoice, u"Acme invoice 2024-05"_s, u"Acme power bill"_s}};
    lessons.taught = {{u"acme"_s, FileCategory::receipt, 2}, {u"globex"_s, FileCategory::contract, std::nullopt}};
    lessons.placed = {{u"acme"_s, FileCategory::receipt, u"Receipts/Acme"_s}};
    const QByteArray text = LessonsFile::encode(lessons);
    // "globex" has no count and is written without "times"; a missing count is not stored as 0 or
    // null.
    EXPECT_EQ(text,
              R"({"placed":[{"category":"receipt","folder":"Receipts/Acme","word":"acme"}],)"
              R"("renamed":[{"category":"invoice","chosen":"Acme power bill","suggested":"Acme invoice 2024-05"}],)"
              R"("taught":[{"category":"receipt","times":2,"word":"acme"},{"category":"contract","word":"globex"}]})");
    EXPECT_EQ(LessonsFile::decode(text), lessons);
    // Empty lists are written out too, though reading does not need them: a stored text without
    // "taught" is accepted below.
    EXPECT_EQ(LessonsFile::encode(Lessons()), R"({"placed":[],"renamed":[],"taught":[]})");

    struct Case
    {
        const char *stored;
        // The braces in the cases fill the lists in the order renamed, taught, placed, which is
        // not the alphabetical order of the stored text.
        Lessons expected;
    };
    // In the long "taught" list two of seven entries survive. "umbrella" has no count and is kept
    // without one, but "hooli", whose count is the word "two", is dropped whole. In the last case
    // "taught" is an object instead of a list and gives no entries, the rename lacks "chosen", and
    // the place is still read. Text that is no JSON object gives empty lessons.
    const Case cases[] = {
        {R"({"renamed":[],"placed":[]})", {}},
        {R"({"taught":[{"word":"acme","category":"receipt"}]})", {{}, {{u"acme"_s, FileCategory::receipt, {}}}, {}}},
        {"not json", {}},
        {"[]", {}},
        // One bad entry costs only itself: a missing key, an unknown category, a wrong type, no object at all.
        {R"({"taught":[{"word":"acme","category":"receipt","times":2},{"word":"globex"},)"
         R"({"word":"initech","category":"spaceship"},{"word":7,"category":"invoice"},"acme",)"
         R"({"word":"hooli","category":"invoice","times":"two"},{"word":"umbrella","category":"contract"}]})",
         {{}, {{u"acme"_s, FileCategory::receipt, 2}, {u"umbrella"_s, FileCategory::contract, {}}}, {}}},
        {R"({"renamed":[{"category":"invoice","suggested":"A"}],"placed":[{"word":"acme","category":"receipt",)"
         R"("folder":"Receipts"}],"taught":{"word":"acme"}})",
         {{}, {}, {{u"acme"_s, FileCategory::receipt, u"Receipts"_s}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(LessonsFile::decode(c.stored), c.expected);
    }
}

// Goes through the whole round of reading, adding and writing, because a reader that gave up at
// one bad entry would return empty lessons and the next save would then overwrite the good ones.
TEST(LessonsFile, ABadEntryDoesNotWipeTheOthersAtTheNextWrite)
{
    const test::TempFolder folder;
    const FileUrl file = LessonsFile::location(FileUrl::fromPath(folder.path()));
    // The name is checked since the test writes the file itself below under this name, and load
    // must find that one.
    EXPECT_EQ(file.fileName(), u"lessons.json"_s);
    EXPECT_EQ(LessonsFile::load(file), Lessons()) << "a missing file gives empty lessons";

    folder.write(u"lessons.json"_s,
                 R"({"renamed":[{"category":"invoice","suggested":"Acme invoice","chosen":"Acme power bill"},)"
                 R"({"category":"letter","suggested":"Note","chosen":"Letter"}],)"
                 R"("taught":[{"word":"acme","category":"receipt","times":3}],"placed":[]})");
    // Starts after the load of the missing file, so the single message counted below belongs to
    // the load of the file with the unknown category "letter".
    const test::LogCapture log;
    Lessons lessons = LessonsFile::load(file);
    EXPECT_EQ(log.messages("pellam.naming").size(), 1);
    lessons.noteRename(FileCategory::contract, u"Globex agreement.pdf"_s, u"Globex lease.pdf"_s, u"scan.pdf"_s);
    // Must succeed before going on: otherwise the next load would read the old file and the checks
    // would say nothing about saving.
    ASSERT_TRUE(LessonsFile::save(lessons, file));

    const Lessons reread = LessonsFile::load(file);
    // The good old rename and the new one, in this order. The "letter" entry was dropped at
    // loading and so was not in the lessons that were saved.
    EXPECT_EQ(reread.renamed,
              (QList<Lessons::Renamed>{{FileCategory::invoice, u"Acme invoice"_s, u"Acme power bill"_s},
                                       {FileCategory::contract, u"Globex agreement"_s, u"Globex lease"_s}}));
    EXPECT_EQ(reread.taught, (QList<Lessons::Taught>{{u"acme"_s, FileCategory::receipt, 3}}));

    // The folder does not exist, and save reports this by its result instead of creating the
    // folder.
    EXPECT_FALSE(LessonsFile::save(lessons, FileUrl::fromPath(folder.filePath(u"missing/folder/lessons.json"_s))));
}
