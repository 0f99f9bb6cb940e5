// Reading a typed search: tokens, kinds strict and loose, themes, extensions, time spans and the labels shown.
#include "Search/QueryReader.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Checks how typed text becomes a SearchQuery. The cutting into tokens comes first, then a table
// that compares every part of the query, then date phrases, blank input and the word tables behind
// it all. readQuery passes the same clock and calendar each time, noon UTC on Thursday, 15
// February 2024 with US English rules, so each relative phrase has one right answer. Changing
// either constant moves most expected dates and their labels.
const QDateTime now(QDate(2024, 2, 15), QTime(12, 0), Qt::UTC);
const LocalCalendar utc(u"UTC"_s, u"en_US"_s);

SearchQuery readQuery(const QString &text)
{
    return QueryReader::read(text, now, utc);
}

using C = FileCategory;
// The kinds a search is held to when theme words such as "dog" or "pizza" are typed and no kind is
// named.
const QSet<FileCategory> pictures{C::photo, C::graphic, C::video};

} // namespace

TEST(QueryReader, CutsTextIntoTokens)
{
    // Tokens come out in lower case and without a possessive ending, whether it is typed with a
    // straight or a curly apostrophe. A hyphen parts words but a dot inside one stays, so
    // "tax-return.pdf!" gives "tax" and "return.pdf".
    const struct
    {
        // One case uses U+10400, which takes two UTF-16 units and lower-cases to U+10428. Handling
        // the units one at a time would leave it unchanged.
        QString text;
        // Quotes, stars and brackets only separate, and OR and NEAR come out as plain words, so no
        // search syntax gets past this step.
        QStringList tokens;
    } cases[] = {
        {u"Mom's tax-return.pdf!"_s, {u"mom"_s, u"tax"_s, u"return.pdf"_s}},
        {u"mom\u2019s"_s, {u"mom"_s}},
        {u"last year's 's"_s, {u"last"_s, u"year"_s, u"s"_s}},
        {u"...'quoted'... end."_s, {u"quoted"_s, u"end"_s}},
        {u"  Café  Zürich 2024 "_s, {u"café"_s, u"zürich"_s, u"2024"_s}},
        {u"\"tax\" * OR NEAR(a b)"_s, {u"tax"_s, u"or"_s, u"near"_s, u"a"_s, u"b"_s}},
        {u"\U00010400bc"_s, {u"\U00010428bc"_s}},
        {u"-- ' . --"_s, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QueryReader::tokens(c.text), c.tokens) << c.text.toStdString();
}

TEST(QueryReader, ReadsKindsThemesExtensionsAndWords)
{
    struct Case
    {
        QString text;
        // What is left once dates, extensions, kind names, paper words and ignored words are taken
        // out. Theme words differ: "dog" sets a theme and also stays here, while "vacation" sets
        // one and goes.
        QStringList words;
        // Kinds the search is held to, either because they are named ("photos" gives photo and
        // graphic) or because a theme implies pictures.
        QSet<FileCategory> kinds;
        // Paper words such as "contract" land here and not in `kinds`, because a file may be about
        // a contract without being filed as one.
        QSet<FileCategory> looseKinds;
        // The typed forms behind the loose kinds, neither stemmed nor merged: "tax tax" is kept
        // twice.
        QStringList looseWords;
        // Holds some of the loose words only: "passport", "tax" and "tickets" appear, but
        // "contract", "receipts", "invoices" and "notes" don't.
        QStringList narrowing;
        // A theme holds only beside kinds that can be pictures: "dog videos" keeps animals, while
        // "dog spreadsheets" drops it and leaves "dog" as a plain word.
        QSet<Theme> themes;
        // Only kinds named in the text. "dog beach" leaves this empty although `kinds` is filled
        // from its themes, which keeps the two cases apart.
        QSet<FileCategory> askedKinds;
        // True in just those rows that have both a theme and words left over. "vacation photos"
        // has a theme but no words, and "quarterly forecast" has words but no theme, so both are
        // false.
        bool wordsCanAnswer;
        // Plurals count as the extension itself, so "pdfs" gives "pdf".
        QSet<QString> extensions;
        // The labels in the order shown: kinds or themes, then the time span, then extensions. A
        // theme's label takes the place of the kind's, so "vacation photos" shows only "Travel and
        // places". "dog in paris" shows none, although it sets a theme.
        QStringList understood;
    };
    // A month without a year means the latest one begun: in February 2024, "march" is March 2023.
    const Case cases[] = {
        {u"photos from yesterday"_s,
         {},
         {C::photo, C::graphic},
         {},
         {},
         {},
         {},
         {C::photo, C::graphic},
         false,
         {},
         {u"Photos"_s, u"Yesterday"_s}},
        {u"dog beach"_s,
         {u"dog"_s, u"beach"_s},
         pictures,
         {},
         {},
         {},
         {Theme::animals, Theme::travel},
         {},
         true,
         {},
         {u"Pets and animals or Travel and places"_s}},
        {u"dog in paris"_s, {u"dog"_s, u"paris"_s}, pictures, {}, {}, {}, {Theme::animals}, {}, true, {}, {}},
        {u"vacation photos"_s,
         {},
         {C::photo, C::graphic},
         {},
         {},
         {},
         {Theme::travel},
         {C::photo, C::graphic},
         false,
         {},
         {u"Travel and places"_s}},
        {u"contract pdf"_s,
         {},
         {},
         {C::contract},
         {u"contract"_s},
         {},
         {},
         {},
         false,
         {u"pdf"_s},
         {u"Contracts"_s, u".pdf files"_s}},
        {u"passport"_s,
         {},
         {},
         {C::idDocument},
         {u"passport"_s},
         {u"passport"_s},
         {},
         {},
         false,
         {},
         {u"ID documents"_s}},
        {u"receipts invoices"_s,
         {},
         {},
         {C::receipt, C::invoice},
         {u"receipts"_s, u"invoices"_s},
         {},
         {},
         {},
         false,
         {},
         {u"Receipts and invoices"_s}},
        {u"invoices"_s,
         {},
         {},
         {C::receipt, C::invoice},
         {u"invoices"_s},
         {},
         {},
         {},
         false,
         {},
         {u"Receipts and invoices"_s}},
        {u"handwritten notes"_s,
         {},
         {},
         {C::studyMaterial},
         {u"notes"_s},
         {},
         {},
         {},
         false,
         {},
         {u"Study material"_s}},
        {u"tax tax"_s,
         {},
         {},
         {C::taxDocument},
         {u"tax"_s, u"tax"_s},
         {u"tax"_s, u"tax"_s},
         {},
         {},
         false,
         {},
         {u"Tax documents"_s}},
        {u"pdfs and pngs from march"_s,
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         false,
         {u"pdf"_s, u"png"_s},
         {u"March 2023"_s, u".pdf files or .png files"_s}},
        {u"Show me the quarterly forecast"_s, {u"quarterly"_s, u"forecast"_s}, {}, {}, {}, {}, {}, {}, false, {}, {}},
        {u"tickets and slides"_s,
         {},
         {C::presentation},
         {C::ticket},
         {u"tickets"_s},
         {u"tickets"_s},
         {},
         {C::presentation},
         false,
         {},
         {u"Presentations or Tickets and bookings"_s}},
        {u"audio recordings code"_s,
         {},
         {C::audio, C::code},
         {},
         {},
         {},
         {},
         {C::audio, C::code},
         false,
         {},
         {u"Audio or Code"_s}},
        {u"dog videos"_s,
         {u"dog"_s},
         {C::video},
         {},
         {},
         {},
         {Theme::animals},
         {C::video},
         true,
         {},
         {u"Pets and animals"_s}},
        {u"dog spreadsheets"_s,
         {u"dog"_s},
         {C::spreadsheet},
         {},
         {},
         {},
         {},
         {C::spreadsheet},
         false,
         {},
         {u"Spreadsheets"_s}},
        {u"pizza and cats"_s,
         {u"pizza"_s, u"cats"_s},
         pictures,
         {},
         {},
         {},
         {Theme::food, Theme::animals},
         {},
         true,
         {},
         {u"Food and drinks or Pets and animals"_s}},
        {u"résumé"_s, {u"résumé"_s}, {}, {}, {}, {}, {}, {}, false, {}, {}},
        // Search syntax is only words here.
        {u"\"tax\" * OR NEAR"_s,
         {u"near"_s},
         {},
         {C::taxDocument},
         {u"tax"_s},
         {u"tax"_s},
         {},
         {},
         false,
         {},
         {u"Tax documents"_s}},
    };
    for (const Case &c : cases) {
        const SearchQuery query = readQuery(c.text);
        const std::string name = c.text.toStdString();
        // The query keeps the text as typed, capitals included, with only the outer blanks
        // removed.
        EXPECT_EQ(query.text, c.text.trimmed()) << name;
        EXPECT_EQ(query.words, c.words) << name;
        EXPECT_EQ(query.kinds, c.kinds) << name;
        EXPECT_EQ(query.looseKinds, c.looseKinds) << name;
        EXPECT_EQ(query.looseWords, c.looseWords) << name;
        EXPECT_EQ(query.narrowing, c.narrowing) << name;
        EXPECT_EQ(query.themes, c.themes) << name;
        EXPECT_EQ(query.askedKinds, c.askedKinds) << name;
        EXPECT_EQ(query.wordsCanAnswer, c.wordsCanAnswer) << name;
        EXPECT_EQ(query.extensions, c.extensions) << name;
        EXPECT_EQ(query.understood, c.understood) << name;
    }
}

TEST(QueryReader, TakesTheTimeSpanOutOfTheWords)
{
    // Weeks start on Sunday in the en_US calendar. The current one began on 11 February, so last
    // week starts on the 4th. "receipts" is a loose word, which is why no words remain.
    const SearchQuery query = readQuery(u"receipts week last week weekend"_s);
    // Stops the test when no span was read, since the next check looks inside it.
    ASSERT_TRUE(query.dates.has_value());
    // Both words of the phrase go, every time they stand, and so does every other word that only says when.
    EXPECT_EQ(query.dates->start, QDateTime(QDate(2024, 2, 4), QTime(0, 0), Qt::UTC));
    EXPECT_TRUE(query.words.isEmpty());
    EXPECT_EQ(query.understood, (QStringList{u"Receipts and invoices"_s, u"Last week"_s}));

    // "this weekend" holds "this week", which comes before "last week" among the phrases.
    const SearchQuery both = readQuery(u"last week this weekend"_s);
    EXPECT_EQ(both.understood, QStringList{u"This week"_s});
    EXPECT_TRUE(both.words.isEmpty());

    // No word of a date phrase is left for a file to hold, whichever form the phrase takes.
    const struct
    {
        QString text;
        QDateTime start;
        QString label;
        QStringList words;
    } phrases[] = {
        {u"invoices from last march"_s, QDateTime(QDate(2023, 3, 1), QTime(0, 0), Qt::UTC), u"March 2023"_s, {}},
        {u"last year's invoices"_s, QDateTime(QDate(2023, 1, 1), QTime(0, 0), Qt::UTC), u"Last year"_s, {}},
        {u"this june"_s, QDateTime(QDate(2024, 6, 1), QTime(0, 0), Qt::UTC), u"June 2024"_s, {}},
        {u"dog photos from past friday"_s,
         QDateTime(QDate(2024, 2, 9), QTime(0, 0), Qt::UTC),
         u"Friday, February 9"_s,
         {u"dog"_s}},
        {u"march april report"_s, QDateTime(QDate(2023, 3, 1), QTime(0, 0), Qt::UTC), u"March 2023"_s, {u"report"_s}},
    };
    for (const auto &phrase : phrases) {
        const SearchQuery read = readQuery(phrase.text);
        ASSERT_TRUE(read.dates.has_value()) << phrase.text.toStdString();
        EXPECT_EQ(read.dates->start, phrase.start) << phrase.text.toStdString();
        // The time label is looked for at the end because a kind or theme label may stand before
        // it, as in "invoices from last march".
        EXPECT_EQ(read.understood.last(), phrase.label) << phrase.text.toStdString();
        // Only the words of the date phrase may go: "dog" and "report" must still be there to
        // search for.
        EXPECT_EQ(read.words, phrase.words) << phrase.text.toStdString();
    }

    const SearchQuery year = readQuery(u"2021"_s);
    // A span alone is enough to search by, so a query without words is not an empty one.
    EXPECT_FALSE(year.isEmpty());
    EXPECT_TRUE(year.words.isEmpty());
    EXPECT_EQ(year.understood, QStringList{u"2021"_s});
}

TEST(QueryReader, BlankOrIgnoredTextAsksForNothing)
{
    // Covers nothing typed, only blanks, only ignored words and only punctuation. All four must
    // read as no request at all and show no label.
    for (const QString &text : {u""_s, u"   \n\t"_s, u"find me all the files please"_s, u"--"_s}) {
        const SearchQuery query = readQuery(text);
        EXPECT_TRUE(query.isEmpty()) << text.toStdString();
        EXPECT_TRUE(query.understood.isEmpty()) << text.toStdString();
    }
    EXPECT_EQ(readQuery(u"  Tax  "_s).text, u"Tax"_s);
    // Both apostrophes must read alike, since some keyboards put in the curly one by themselves.
    EXPECT_EQ(readQuery(u"mom\u2019s photos"_s).words, readQuery(u"mom's photos"_s).words);
}

TEST(QueryReader, WordTablesHoldTheirWords)
{
    // The exact sizes make a word lost or added by accident show up. Whoever changes a table on
    // purpose has to change its number here too.
    EXPECT_EQ(QueryReader::ignored().size(), 70);
    EXPECT_EQ(QueryReader::paperWords().size(), 32);
    EXPECT_EQ(QueryReader::generalPaperWords().size(), 9);
    EXPECT_EQ(QueryReader::themeWords().size(), 97);
    EXPECT_EQ(QueryReader::broadThemeWords().size(), 39);
    // The broad and the general lists only mark words of the larger tables, so a word in the small
    // list alone would be an entry without a theme or a kind behind it.
    for (const QString &word : QueryReader::broadThemeWords())
        EXPECT_TRUE(QueryReader::themeWords().contains(word)) << word.toStdString();
    for (const QString &word : QueryReader::generalPaperWords())
        EXPECT_TRUE(QueryReader::paperWords().contains(word)) << word.toStdString();
    EXPECT_EQ(searchName(Theme::spaces), u"Rooms and spaces"_s);
    EXPECT_EQ(searchName(Theme::text), u"Notes and handwriting"_s);
}
