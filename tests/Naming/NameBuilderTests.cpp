// File name assembly: cleaning, dates in names, stamps, the safety test, the byte budget and free places on disk.
#include "Foundation/Regex.h"
#include "Naming/NameBuilder.h"
#include "Support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Describes a file without writing one. The default date lies in 2021, a year no expected name
// contains, so a creation date that slipped into a name would show at once.
FileFacts factsFor(const QString &name, QDateTime created = QDateTime(QDate(2021, 5, 6), QTime(12, 0)))
{
    const FileUrl url = FileUrl::fromPath(u"/tmp/"_s + name);
    return {url, name, url.baseName(), url.pathExtension(), std::nullopt, 1, created, created, {}, false};
}

// Fixes the category, which these tests do not vary. The last argument says the file is known to
// have no date, which is more than giving no date: it also keeps a date in the old name from being
// used.
FileDescription described(const QString &title, std::optional<QDateTime> date = std::nullopt,
                          std::optional<QString> amount = std::nullopt, bool undated = false)
{
    return FileDescription(title, std::move(date), std::move(amount), FileCategory::invoice, QString(), undated);
}

// Midnight in local time, as names show local days. The same moment meant as UTC would give the
// day before in zones west of Greenwich.
QDateTime localDay(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0));
}

// Reduces the moment found in a name to its local day, so the rows below compare days and say
// nothing about the time of day. No date stays no date.
std::optional<QDate> dayIn(const QString &name)
{
    const auto date = NameBuilder::dateInName(name);
    return date ? std::optional(date->toLocalTime().date()) : std::nullopt;
}

} // namespace

// A title is cleaned first and measured afterwards: " a? " loses its spaces and the question mark,
// and the one letter left is too short for a name. The limit at the other end is 80 characters.
TEST(NameBuilder, TitlesNeedTwoCharactersAndAreCut)
{
    const PellamSettings settings;
    const FileFacts facts = factsFor(u"scan.pdf"_s);
    EXPECT_FALSE(NameBuilder::fileName(described(u" a? "_s), facts, settings).has_value());
    EXPECT_EQ(NameBuilder::fileName(described(u"ab"_s, std::nullopt, std::nullopt, true), facts, settings),
              u"Ab.pdf"_s);

    // The first 80 characters are "word " sixteen times. The space at the end goes, which leaves
    // 79 characters before the extension.
    const QString words = QString(u"word "_s).repeated(20).trimmed(); // 99 characters with spaces
    const auto cut = NameBuilder::fileName(described(words, std::nullopt, std::nullopt, true), facts, settings);
    EXPECT_EQ(cut, u"W"_s + QString(u"word "_s).repeated(16).mid(1).trimmed() + u".pdf"_s);
    // Without a space there is no word end to go back to, so the cut falls at exactly 80
    // characters: one capital and 79 small letters.
    const QString solid = QString(u"x"_s).repeated(100);
    EXPECT_EQ(NameBuilder::fileName(described(solid, std::nullopt, std::nullopt, true), facts, settings),
              u"X"_s + QString(u"x"_s).repeated(79) + u".pdf"_s);
}

// One settings object is changed step by step, so each check builds on the ones before: the date
// stays at the start once it has been moved there. Do not reorder the steps without changing the
// expected names.
TEST(NameBuilder, PartsFollowTheSettings)
{
    const FileFacts facts = factsFor(u"scan.pdf"_s);
    // The slash in the amount cannot stand in a file name and comes out as a dash, "€1-2".
    const FileDescription bill = described(u"power bill"_s, localDay(2024, 3, 15), u"€1/2"_s);
    PellamSettings settings;
    // The defaults: title, amount and full date in this order, joined by spaces.
    EXPECT_EQ(NameBuilder::fileName(bill, facts, settings), u"Power bill €1-2 2024-03-15.pdf"_s);
    settings.datePosition = PellamSettings::DatePosition::start;
    settings.separator = PellamSettings::Separator::underscore;
    // The separator also replaces the space inside the title, not just those between the parts.
    EXPECT_EQ(NameBuilder::fileName(bill, facts, settings), u"2024-03-15_Power_bill_€1-2.pdf"_s);
    settings.dateStyle = PellamSettings::DateStyle::month;
    settings.includeAmount = false;
    settings.separator = PellamSettings::Separator::dash;
    EXPECT_EQ(NameBuilder::fileName(bill, facts, settings), u"2024-03-Power-bill.pdf"_s);
    settings.dateStyle = PellamSettings::DateStyle::none;
    settings.includeAmount = true;
    // An amount of nothing but forbidden characters is empty after cleaning. The part is then left
    // out together with its separator, so no dash dangles behind "bill". The date is given but the
    // style is none.
    EXPECT_EQ(NameBuilder::fileName(described(u"power bill"_s, localDay(2024, 3, 15), u"?*"_s), facts, settings),
              u"Power-bill.pdf"_s);
    // No extension in the old name means none in the new one, and no dot either.
    EXPECT_EQ(NameBuilder::fileName(described(u"notes"_s), factsFor(u"README"_s), PellamSettings()), u"Notes"_s);
}

// The order of sources is the description's date, then a date in the old name, then none. The
// creation date is never used, since it often says just when the file was copied or downloaded.
TEST(NameBuilder, DateComesFromDescriptionOrOldNameNeverCreation)
{
    const PellamSettings settings;
    // The description has no date, so the one in the old name is carried over.
    EXPECT_EQ(NameBuilder::fileName(described(u"Scan"_s), factsFor(u"Scan 2023-07-04.pdf"_s), settings),
              u"Scan 2023-07-04.pdf"_s);
    // Made today or in 2021, a file that states no date gets none.
    EXPECT_EQ(NameBuilder::fileName(described(u"Scan"_s), factsFor(u"scan.pdf"_s), settings), u"Scan.pdf"_s);
    EXPECT_EQ(
        NameBuilder::fileName(described(u"Scan"_s), factsFor(u"scan.pdf"_s, QDateTime::currentDateTime()), settings),
        u"Scan.pdf"_s);
    // The undated mark is stronger than both sources: neither the 2020 date given in the
    // description nor the 2023 date in the old name gets into the result.
    EXPECT_EQ(NameBuilder::fileName(described(u"Scan"_s, localDay(2020, 1, 2), std::nullopt, true),
                                    factsFor(u"Scan 2023-07-04.pdf"_s), settings),
              u"Scan.pdf"_s);
}

// The budget counts UTF-8 bytes, not characters, for the whole name with its extension: 236 bytes
// and the four of ".pdf" make 240. The extension is never what gets cut.
TEST(NameBuilder, NamesStayWithinTheByteBudget)
{
    // Without a date the name is just title and amount, which keeps the sums below simple.
    PellamSettings settings;
    settings.dateStyle = PellamSettings::DateStyle::none;
    const FileFacts facts = factsFor(u"scan.pdf"_s);
    // A long amount carries the name past the budget: 236 bytes are left before ".pdf".
    const QString title = QString(u"a"_s).repeated(79);
    // Builds a name with the given amount, checks that the extension survived the cut and returns
    // the part before it, so that the callers can count bytes against 236.
    const auto fits = [&](const QString &amount) {
        const auto name = NameBuilder::fileName(described(title, std::nullopt, amount), facts, settings);
        EXPECT_TRUE(name && name->endsWith(u".pdf"_s));
        return name->chopped(4);
    };
    // 79 letters of title, one space and 300 of amount are 380 bytes. The cut keeps the first 236,
    // that is 156 of the amount's letters.
    const QString plain = fits(QString(u"b"_s).repeated(300));
    EXPECT_EQ(plain.toUtf8().size(), 236);

    // 79 + 1 + 154 = 234 bytes, then a two-byte letter reaches 236 and a three-byte one would not fit.
    const QString edge = fits(QString(u"b"_s).repeated(154) + u"é€x"_s);
    // The name stops at a whole letter: part of the "€" would leave invalid UTF-8. Here the
    // two-byte letter fills the budget exactly.
    EXPECT_EQ(edge.toUtf8().size(), 236);
    EXPECT_TRUE(edge.endsWith(u"é"_s));

    // A cut that ends in " -" loses those characters.
    const QString trimmed = fits(QString(u"b"_s).repeated(154) + u" - more words"_s);
    EXPECT_TRUE(trimmed.endsWith(u'b'));
    // The cut falls at byte 236, right after the space and the dash that are bytes 235 and 236.
    // Both go, which leaves 234.
    EXPECT_EQ(trimmed.toUtf8().size(), 234);

    // Without an extension the budget is 240; a name under the budget is not trimmed.
    const auto bare = NameBuilder::fileName(described(title, std::nullopt, QString(u"c"_s).repeated(300)),
                                            factsFor(u"README"_s), settings);
    EXPECT_EQ(bare->toUtf8().size(), 240);
    // 89 characters, so it is the title's limit of 80 that cuts here and not the byte budget. The
    // 80th character would be a lone "b"; the title goes back to the end of the word before it and
    // keeps 78 characters. The " -" at its end stays, because that trimming belongs to the byte
    // cut.
    const QString dashed = QString(u"a"_s).repeated(76) + u" - "_s + QString(u"b"_s).repeated(10);
    EXPECT_EQ(NameBuilder::fileName(described(dashed), facts, settings),
              u"A"_s + QString(u"a"_s).repeated(75) + u" -.pdf"_s);
}

// The extension alone is longer than the 240 bytes of the budget, so nothing is left for a title.
// The answer is no name, not a name with a shortened extension.
TEST(NameBuilder, AnExtensionThatLeavesNoRoomGivesNoName)
{
    const QString extension = QString(u"e"_s).repeated(245);
    EXPECT_FALSE(
        NameBuilder::fileName(described(u"Report"_s), factsFor(u"r."_s + extension), PellamSettings()).has_value());
}

// A date is accepted with dashes, with dots or as eight digits in a row, if it is a real day in a
// plausible range. The first year taken is 1990.
TEST(NameBuilder, DatesWrittenInNames)
{
    // In "12023-07-04" the digit in front makes the run longer than a year, so the rest is not
    // read as 2023. Month 13 and 30 February have the right shape but are no days of the calendar,
    // and they are refused instead of being moved to a nearby day.
    const std::pair<QString, std::optional<QDate>> rows[] = {
        {u"IMG_20240315_123456"_s, QDate(2024, 3, 15)},
        {u"2019.02.28"_s, QDate(2019, 2, 28)},
        {u"Scan 2023-07-04"_s, QDate(2023, 7, 4)},
        {u"x 2024-13-01"_s, std::nullopt},
        {u"1989-12-31"_s, std::nullopt},
        {u"1990-01-01"_s, QDate(1990, 1, 1)},
        {u"12023-07-04"_s, std::nullopt},
        {u"2023-02-30"_s, std::nullopt},
        {u"2099-01-01"_s, std::nullopt},
        {u"no date"_s, std::nullopt},
    };
    for (const auto &[name, day] : rows)
        EXPECT_EQ(dayIn(name), day) << name.toStdString();
    // Days a little ahead are allowed, as a due date or a ticket would have. The day is reckoned
    // from today, so the test does not grow old.
    const QDate soon = QDate::currentDate().addDays(30);
    EXPECT_EQ(dayIn(soon.toString(u"yyyy-MM-dd"_s)), soon);
}

// withoutStamp removes a date, or a range of dates, at the start and at the end of a text with the
// characters that join it on. stamp returns the date itself.
TEST(NameBuilder, StampsAtEitherEnd)
{
    // "Rent2024-05" stays as it is: with no space, dash or underscore before it, the date is part
    // of the word. With a stamp at both ends, both are removed.
    const std::pair<QString, QString> removed[] = {
        {u"Bank statement 2024-05-01 to 31"_s, u"Bank statement"_s},
        {u"Bank statement 2024-05-01 to 2024-05-31"_s, u"Bank statement"_s},
        {u"Rent 2024-05"_s, u"Rent"_s},
        {u"2024-05 Rent"_s, u"Rent"_s},
        {u"2024-05-01_Rent_2024-06"_s, u"Rent"_s},
        {u"Rent2024-05"_s, u"Rent2024-05"_s},
    };
    for (const auto &[text, without] : removed)
        EXPECT_EQ(NameBuilder::withoutStamp(text), without) << text.toStdString();

    // Of a range only the first day is returned, without the " to " part.
    EXPECT_EQ(NameBuilder::stamp(u"Bank statement 2024-05-01 to 2024-05-31"_s), u"2024-05-01"_s);
    EXPECT_EQ(NameBuilder::stamp(u"2024-05 Rent"_s), u"2024-05"_s);
    EXPECT_FALSE(NameBuilder::stamp(u"Rent"_s).has_value());
}

// Stamps are read by hand; at the edges (digits of other scripts and planes, line breaks that "$" steps over, lone
// surrogates, ranges, runs of joiners, near-stamps) each text must read exactly as these expressions read it.
TEST(NameBuilder, StampsReadAsTheExpressionsReadThem)
{
    // An optional second half of a range, either a full date or just two digits for the day. Its
    // groups do not capture, so group 1 is the first date in each of the four expressions.
    const QString range = uR"((?: to (?:\d{4}-\d{2}-\d{2}|\d{2}))?)"_s;
    // The look behind keeps "12024-05" from being read as 2024-05. It asks only that no digit
    // stands before the date, so "Rent2024-05" does have a stamp although withoutStamp leaves it
    // alone.
    const Regex atEnd(uR"((?<!\d)(\d{4}-\d{2}(?:-\d{2})?))"_s + range + u'$');
    // No digit may follow, but the optional parts can be given up to meet this. In "2024-05-01 to
    // 312" the range " to 31" is followed by a 2, so it is dropped and the stamp is 2024-05-01. In
    // "2024-051 Rent" there is nothing to give up and no stamp.
    const Regex atStart(uR"(^(\d{4}-\d{2}(?:-\d{2})?))"_s + range + uR"((?!\d))"_s);
    // Needs at least one joining character before the date and takes the whole run, so "Rent -
    // _2024-05" leaves "Rent" with nothing behind it.
    const Regex trailing(uR"([ _-]+(\d{4}-\d{2}(?:-\d{2})?))"_s + range + u'$');
    // The mirror image for the start, with the joining run after the date. It must be there, so a
    // text that is just "2024-05" is not emptied.
    const Regex leading(uR"(^(\d{4}-\d{2}(?:-\d{2})?))"_s + range + uR"([ _-]+)"_s);
    const auto expectedStamp = [&](const QString &text) -> std::optional<QString> {
        // The end is tried first: "2024-05-01_Rent_2024-06" gives 2024-06, not the date it begins
        // with.
        for (const Regex *pattern : {&atEnd, &atStart}) {
            if (const auto match = pattern->firstMatch(text))
                return match->captured(text, 1);
        }
        return std::nullopt;
    };
    // First the end, then the start of what is left. "2024-05 to 2024-06-01 - Rent - 2024-07"
    // loses " - 2024-07" and then "2024-05 to 2024-06-01 - ", which leaves "Rent".
    const auto expectedWithout = [&](const QString &text) {
        return leading.replacing(trailing.replacing(text, QString()), QString());
    };

    const QString arabic = u"\u0662\u0660\u0662\u0664-\u0660\u0665"_s; // 2024-05 in Arabic-Indic digits
    // Each of these digits takes two QChars, so code that reads a text QChar by QChar has to put
    // the pairs together before it can tell a digit.
    const QString bold = u"\U0001D7D0\U0001D7CE\U0001D7D0\U0001D7D2-\U0001D7CE\U0001D7D3"_s; // outside the BMP
    // Most rows differ from a neighbour by a single feature, such as the line break at the end or
    // one digit too many. QChar(0xD835) and QChar(0xDFCE) are the first and second half of such a
    // two-part digit. They stand alone here, next to a stamp, where a reader that joins or skips
    // halves carelessly would go wrong.
    const QString texts[] = {
        u""_s,
        u"-"_s,
        u"Rent"_s,
        u"Invoice 20240501"_s,
        u"Invoice 12345"_s,
        u"Rent 2024-05"_s,
        u"Rent 2024-05-01"_s,
        u"Rent_2024-05-01 to 31"_s,
        u"Rent 2024-05-01 to 2024-05-31"_s,
        u"2024-05 Rent"_s,
        u"2024-05-01 to 31 Rent"_s,
        u"2024-05-01_Rent_2024-06"_s,
        u"2024-05"_s,
        u"2024-05-01"_s,
        u"Rent2024-05"_s,
        u"x2024-05"_s,
        u"12024-05"_s,
        u"2024-051 Rent"_s,
        u"Rent 2024-05x"_s,
        u"Rent 2024-5"_s,
        u"Rent 2024-05\n"_s,
        u"Rent 2024-05\r\n"_s,
        u"Rent 2024-05\r"_s,
        u"Rent 2024-05\n\n"_s,
        u"Rent 2024-05\u2028"_s,
        u"Rent 2024-05\u0085"_s,
        u"Rent 2024-05 "_s,
        u"2024-05\nRent"_s,
        u" 2024-05 Rent"_s,
        u"\n2024-05 Rent"_s,
        u"Rent "_s + arabic,
        arabic + u" Rent"_s,
        u"Rent "_s + bold,
        bold + u" Rent"_s,
        u"Rent 2024-05"_s + QChar(0xD835),
        QChar(0xDFCE) + u"2024-05 Rent"_s,
        u"Rent 2024-0\u00B2"_s,
        u"Rent \u00B2024-05"_s,
        u"Rent 2024-05-\u0661\u0662"_s,
        u"Rent-2024-05 to 2024-06-01"_s,
        u"2024-05 to 2024-06-01-Rent"_s,
        u"Rent - _2024-05"_s,
        u"Rent -_ 2024-05-01 to 31\r\n"_s,
        u"Rent 2024-05-01 to 3"_s,
        u"Rent 2024-05-01 to 2024-05-3"_s,
        u"Rent 2024-05-01 to 31x"_s,
        u"Rent 2024-05-01 to 312"_s,
        u"Rent 2024-05-012"_s,
        u"Rent 2024-2024-05"_s,
        u"Rent 2024-05 2024-06"_s,
        u"Rent 2024-05-01to 31"_s,
        u"2024-05-01 to 31"_s,
        u"2024-05-01 to 312"_s,
        u"2024-05-xx"_s,
        u"2024-05-01-"_s,
        u"2024-05 to 2024-06-01 - Rent - 2024-07"_s,
        u"_2024-05"_s,
        u"2024-05_"_s,
        u"Rent_"_s + bold + u" to \U0001D7CF\U0001D7D0"_s,
        u"Rent 2024-05"_s + QChar(0xDFCE),
        QChar(0xD835) + u"2024-05 Rent"_s,
    };
    // The expected results come from the expressions above, so a new text can be added to the list
    // without working out its answer by hand.
    for (const QString &text : texts) {
        EXPECT_EQ(NameBuilder::stamp(text), expectedStamp(text)) << text.toStdString();
        EXPECT_EQ(NameBuilder::withoutStamp(text), expectedWithout(text)) << text.toStdString();
    }
}

// isSafe is asked about a finished name and the extension it must have. A name fails if it has
// another extension, nothing visible before it, a leading dot, a reserved name or a character that
// is not allowed.
TEST(NameBuilder, SafetyTest)
{
    // The length limit is 255 bytes with the extension: 251 + 4 is accepted and 252 + 4 is not.
    // The last row has just 130 characters, but each "é" takes two bytes, so it comes to 252 + 4 =
    // 256 and fails. "nul.txt" fails although it has an extension, and U+200F is refused because
    // it is invisible and changes the direction of the text shown.
    const struct
    {
        QString name;
        QString extension;
        bool safe;
    } rows[] = {
        {u"report.pdf"_s, u"pdf"_s, true},
        {u"Notes"_s, QString(), true},
        {u"report.txt"_s, u"pdf"_s, false},
        {u".pdf"_s, u"pdf"_s, false},
        {u" \t.pdf"_s, u"pdf"_s, false},
        {u"nul.txt"_s, u"txt"_s, false},
        {u".hidden"_s, QString(), false},
        {u"a/b.pdf"_s, u"pdf"_s, false},
        {u"a:b.pdf"_s, u"pdf"_s, false},
        {u"right\u200Fleft.pdf"_s, u"pdf"_s, false},
        {u"bell\u0007.pdf"_s, u"pdf"_s, false},
        {QString(u"x"_s).repeated(251) + u".pdf"_s, u"pdf"_s, true},
        {QString(u"x"_s).repeated(252) + u".pdf"_s, u"pdf"_s, false},
        {QString(u"é"_s).repeated(126) + u".pdf"_s, u"pdf"_s, false},
    };
    for (const auto &row : rows)
        EXPECT_EQ(NameBuilder::isSafe(row.name, row.extension), row.safe) << row.name.left(20).toStdString();
}

// The number goes before the extension, starts at 2 and rises until a place is free. The second
// argument names a file whose own place does not count as taken.
TEST(NameBuilder, UniquePlacesCountUpBesideTheWantedOne)
{
    const test::TempFolder folder;
    folder.write(u"Invoice.pdf"_s);
    folder.write(u"Invoice 2.pdf"_s);
    folder.write(u"Notes"_s);
    // A separate file beside "Invoice.pdf", so this test needs a folder on a file system that
    // tells upper from lower case.
    folder.write(u"invoice.pdf"_s);
    const FileUrl base = FileUrl::fromPath(folder.path());

    // "Invoice.pdf" and "Invoice 2.pdf" are both there, so 3 is the first free number. Without an
    // extension, as for "Notes" next, the number simply ends the name.
    EXPECT_EQ(NameBuilder::uniqueURL(base.appending(u"Invoice.pdf"_s), std::nullopt),
              base.appending(u"Invoice 3.pdf"_s));
    EXPECT_EQ(NameBuilder::uniqueURL(base.appending(u"Notes"_s), std::nullopt), base.appending(u"Notes 2"_s));
    EXPECT_EQ(NameBuilder::uniqueURL(base.appending(u"Free.pdf"_s), std::nullopt), base.appending(u"Free.pdf"_s));
    // The file's own place is free for itself.
    EXPECT_EQ(NameBuilder::uniqueURL(base.appending(u"Invoice.pdf"_s), base.appending(u"Invoice.pdf"_s)),
              base.appending(u"Invoice.pdf"_s));
    // Letter case counts: "invoice.pdf" is another file, so ignoring it does not free "Invoice.pdf".
    EXPECT_EQ(NameBuilder::uniqueURL(base.appending(u"Invoice.pdf"_s), base.appending(u"invoice.pdf"_s)),
              base.appending(u"Invoice 3.pdf"_s));
    // Another name for the ignored file itself (as a case-folding file system would give) is free.
    ASSERT_EQ(::link(QFile::encodeName(folder.filePath(u"Notes"_s)).constData(),
                     QFile::encodeName(folder.filePath(u"NOTES"_s)).constData()),
              0);
    // The hard link makes "NOTES" and "Notes" two names of one file, so the ignored file has to be
    // recognised by what it is and not by its name. By name alone the answer would be "NOTES 2",
    // and a rename that changes just the letter case would gain a number.
    EXPECT_EQ(NameBuilder::uniqueURL(base.appending(u"NOTES"_s), base.appending(u"Notes"_s)),
              base.appending(u"NOTES"_s));
}

// A run that remembers its numbers gives the names a run without them gives: the lowest free number, a place the run
// left taken again, the file's own place kept.
TEST(NameBuilder, ARunsNumbersGiveTheLowestFreePlace)
{
    const test::TempFolder folder;
    const FileUrl base = FileUrl::fromPath(folder.path());
    const FileUrl wanted = base.appending(u"Notes.txt"_s);
    // Lives through the whole test, as it would through a run, and is passed to each call by
    // pointer. It has to be told when the run itself frees a place.
    PlaceNumbers numbers;
    // Asks once with the remembered numbers and once without, and both must agree. The file is
    // written after that, so that the place is taken for the next call; writing it earlier would
    // make the second answer differ.
    const auto take = [&](const std::optional<FileUrl> &ignoring = std::nullopt) {
        const FileUrl place = NameBuilder::uniqueURL(wanted, ignoring, {}, &numbers);
        EXPECT_EQ(place, NameBuilder::uniqueURL(wanted, ignoring)) << place.fileName().toStdString();
        folder.write(place.fileName());
        return place.fileName();
    };
    for (const QString &expected : {u"Notes.txt"_s, u"Notes 2.txt"_s, u"Notes 3.txt"_s, u"Notes 4.txt"_s})
        EXPECT_EQ(take(), expected);
    // The run moves "Notes 2.txt" away: its place is the next one given.
    ASSERT_TRUE(QFile::remove(folder.filePath(u"Notes 2.txt"_s)));
    // Without this call the remembered numbers would go on from 5, while the search without them
    // finds 2, and the comparison in take would fail.
    numbers.left(base.appending(u"Notes 2.txt"_s));
    EXPECT_EQ(take(), u"Notes 2.txt"_s);
    // With 2 taken again, 3 and 4 are still in use, so the search must go on to 5 and not hand out
    // a number twice.
    EXPECT_EQ(take(), u"Notes 5.txt"_s);
    // A file already at a number below the first worth trying keeps its place.
    EXPECT_EQ(take(base.appending(u"Notes 3.txt"_s)), u"Notes 3.txt"_s);
    // A name that itself ends in a number is its own wanted place too.
    numbers.left(base.appending(u"Notes.txt"_s));
    // The wanted name itself counts as number 1, so leaving it sets the search back to the very
    // start. This asks the numbers only: the file is still on disk.
    EXPECT_EQ(numbers.firstToTry(wanted), 1);
    // Reads the number back out of a place, relative to the wanted name: "Notes 12" is number 12
    // of "Notes".
    EXPECT_EQ(PlaceNumbers::numberOf(base.appending(u"Notes 12.txt"_s), wanted), 12);
    // The same place is number 1 when it is the wanted name itself; the 12 is then part of the
    // name and not a count.
    EXPECT_EQ(PlaceNumbers::numberOf(base.appending(u"Notes 12.txt"_s), base.appending(u"Notes 12.txt"_s)), 1);
    EXPECT_EQ(PlaceNumbers::numberOf(base.appending(u"Notes x.txt"_s), wanted), std::nullopt);
    // Counting begins at 2, so "Notes 1.txt" is never a place given for "Notes.txt" and has no
    // number, just like "Notes x.txt".
    EXPECT_EQ(PlaceNumbers::numberOf(base.appending(u"Notes 1.txt"_s), wanted), std::nullopt);
}

// A place freed by someone else after the run looked is not looked at again: the name is a higher number, still free.
TEST(NameBuilder, APlaceFreedBehindTheRunIsPassedOverNeverTaken)
{
    const test::TempFolder folder;
    const FileUrl base = FileUrl::fromPath(folder.path());
    const FileUrl wanted = base.appending(u"Scan.pdf"_s);
    folder.write(u"Scan.pdf"_s);
    folder.write(u"Scan 2.pdf"_s);
    PlaceNumbers numbers;
    // The numbers now remember that 1 and 2 were taken, so the next search does not look at them
    // again.
    EXPECT_EQ(NameBuilder::uniqueURL(wanted, std::nullopt, {}, &numbers), base.appending(u"Scan 3.pdf"_s));
    // Removed without a call to left, as another program would do it. A search without remembered
    // numbers would return "Scan.pdf" from here on.
    ASSERT_TRUE(QFile::remove(folder.filePath(u"Scan.pdf"_s)));
    folder.write(u"Scan 3.pdf"_s);
    // The search goes on at 3, finds the file just written there and gives 4. Passing over a free
    // place costs a higher number but never leads to a place in use.
    EXPECT_EQ(NameBuilder::uniqueURL(wanted, std::nullopt, {}, &numbers), base.appending(u"Scan 4.pdf"_s));
}

// A link whose target is missing still occupies its name. QFile::exists follows links and would
// call the name free, so the check must look at the link itself.
TEST(NameBuilder, UniquePlacesSeeDanglingLinks)
{
    const test::TempFolder folder;
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(folder.filePath(u"Link.pdf"_s)).constData()), 0);
    const FileUrl base = FileUrl::fromPath(folder.path());
    EXPECT_EQ(NameBuilder::uniqueURL(base.appending(u"Link.pdf"_s), std::nullopt), base.appending(u"Link 2.pdf"_s));
}

// The example shown for the settings is built from one fixed sample file, so the result depends on
// nothing but the settings.
TEST(NameBuilder, SettingsExample)
{
    using Style = PellamSettings::DateStyle;
    using Position = PellamSettings::DatePosition;
    using Separator = PellamSettings::Separator;
    // With the style none the position has no effect, as there is no date to place. The dash row
    // joins the words with dashes as well, and the date keeps the ones it has. The comma and the
    // dot in the amount are kept throughout.
    const struct
    {
        Style style;
        Position position;
        Separator separator;
        bool amount;
        const char *after;
    } rows[] = {
        {Style::day, Position::end, Separator::space, true, "Uber receipt ₹1,255.00 2026-10-14.pdf"},
        {Style::day, Position::start, Separator::space, true, "2026-10-14 Uber receipt ₹1,255.00.pdf"},
        {Style::month, Position::end, Separator::space, true, "Uber receipt ₹1,255.00 2026-10.pdf"},
        {Style::none, Position::start, Separator::space, true, "Uber receipt ₹1,255.00.pdf"},
        {Style::day, Position::end, Separator::dash, true, "Uber-receipt-₹1,255.00-2026-10-14.pdf"},
        {Style::day, Position::end, Separator::underscore, true, "Uber_receipt_₹1,255.00_2026-10-14.pdf"},
        {Style::day, Position::end, Separator::space, false, "Uber receipt 2026-10-14.pdf"},
    };
    for (const auto &row : rows) {
        // Begins with the defaults for each row, so nothing is carried over from the row before.
        PellamSettings settings;
        settings.dateStyle = row.style;
        settings.datePosition = row.position;
        settings.separator = row.separator;
        settings.includeAmount = row.amount;
        const NameBuilder::Example example = NameBuilder::example(settings);
        EXPECT_EQ(example.before, u"receipt_8823.pdf"_s);
        EXPECT_EQ(example.after, QString::fromUtf8(row.after));
    }
    // With renaming turned off the example shows the old name on both sides, whatever the other
    // settings say.
    PellamSettings off;
    off.renameFiles = false;
    EXPECT_EQ(NameBuilder::example(off).after, u"receipt_8823.pdf"_s);
}

// With spaces the text is returned untouched, double spaces and tab included. The other two
// separators turn each whole run of white space into a single character, so two spaces give one
// dash and not two.
TEST(NameBuilder, SeparatedTurnsWhiteSpaceRuns)
{
    EXPECT_EQ(NameBuilder::separated(u"a  b\tc"_s, PellamSettings::Separator::space), u"a  b\tc"_s);
    EXPECT_EQ(NameBuilder::separated(u"a  b\tc"_s, PellamSettings::Separator::dash), u"a-b-c"_s);
    EXPECT_EQ(NameBuilder::separated(u"a  b\tc"_s, PellamSettings::Separator::underscore), u"a_b_c"_s);
}
