// Questions, figures, passages and chapters: the pure rules of answering from the user's files.
#include "Search/FileQuestions.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

FileQuestions::Source source(const QString &path, const QString &text)
{
    return {FileUrl::fromPath(path), text};
}

TEST(FileQuestions, FiguresJoinMarksAndListRoundAmountsTwice)
{
    // Points and commas inside a number are dropped, so "1,234.56" becomes 123456, while a hyphen
    // splits "2024-118" in two. Single digits don't count, which leaves out the 5 of "5 May" and
    // "3.". An amount ending in ".00" is listed with and without its cents. Fractions such as "½"
    // are no figures, and Arabic digits stay as written.
    const struct
    {
        QString text;
        QStringList figures;
    } cases[] = {
        {u"Invoice 2024-118, total 1,234.56 EUR, due 5 May"_s, {u"2024"_s, u"118"_s, u"123456"_s}},
        {u"version 2.0"_s, {u"20"_s}},
        {u"3."_s, {}},
        {u"1,200.00"_s, {u"120000"_s, u"1200"_s}},
        {u"500"_s, {u"500"_s}},
        {u"pay 42"_s, {u"42"_s}},
        {u"½ and ¾"_s, {}},
        {u"٤٢ dirham"_s, {u"٤٢"_s}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileQuestions::figures(c.text), c.figures) << c.text.toStdString();
}

TEST(FileQuestions, AnAnswerIsKeptOnlyWhenItsFiguresStandInTheFiles)
{
    const auto round = source(u"/tmp/q/bill.txt"_s, u"Total 1,200.00"_s);
    const auto plain = source(u"/tmp/q/plain.txt"_s, u"Total 1200"_s);
    const auto taxes = source(u"/tmp/q/taxes-2023.pdf"_s, u"Income tax"_s);
    const struct
    {
        QString text;
        // "cited" holds the files the reply named, "all" the files it could have named. When none
        // is cited, all of them become the sources, as in the cash case.
        QList<FileQuestions::Source> cited, all;
        // There are two kinds of refusal. A figure the files don't bear out empties the text but
        // keeps the sources, whereas a reply saying that it is not in these files gives an empty
        // Answer without sources. "Filed in 2023." is kept because the year stands in the file's
        // name, not in its text.
        FileQuestions::Answer answer;
    } cases[] = {
        {u"1200"_s, {}, {round}, {QString(), {round.url}}},
        {u"1200"_s, {}, {plain}, {u"1200"_s, {plain.url}}},
        {u"Not in these files."_s, {plain}, {plain}, {}},
        {u"The date is not in these files"_s, {}, {plain}, {}},
        {u"It was paid in cash."_s, {}, {plain, round}, {u"It was paid in cash."_s, {plain.url, round.url}}},
        {u"Filed in 2023."_s, {taxes}, {plain, taxes}, {u"Filed in 2023."_s, {taxes.url}}},
        {QString(), {plain}, {plain}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileQuestions::checked(c.text, c.cited, c.all), c.answer) << c.text.toStdString();
}

TEST(FileQuestions, QuestionsAreThreeWordsOpenedOrEndedAsQuestions)
{
    // Three words are needed first, which rules out "when?" and "2024 taxes?". Then a question
    // word at the start or a question mark at the very end decides. Spaces and tabs around the
    // text do no harm, but a line break after the mark means that it no longer ends the text:
    // "paid the rent?" with one is no question, and "why paid the rent?" still is, by its first
    // word.
    const struct
    {
        QString text;
        bool question;
    } cases[] = {
        {u"What is my IBAN"_s, true},  {u"invoice from march?"_s, true}, {u"What’s due"_s, true},
        {u"when?"_s, false},           {u"uber receipt march"_s, false}, {u"2024 taxes?"_s, false},
        {u"  how much tax\t"_s, true}, {u"paid the rent?\n"_s, false},   {u"why paid the rent?\n"_s, true},
        {u"Whats the total"_s, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileQuestions::isQuestion(c.text), c.question) << c.text.toStdString();
}

TEST(FileQuestions, KeywordsLeaveOutTheQuestionWords)
{
    // Besides "how", "did" and "my", the words "much" and "cost" are left out too, as they say
    // what is asked rather than which file it is about.
    EXPECT_EQ(FileQuestions::keywords(u"how much did my pelican cost"_s), QStringList{u"pelican"_s});
}

TEST(FileQuestions, ThePassageIsTheWindowMostAboutTheQuestion)
{
    QString text(2000, u'x');
    // The word stands at 1900 to 1907. A window of 900 starting at 900 ends at 1800, too early;
    // the one starting at 1125, a quarter window later, reaches it. The text ends at 2000, so this
    // passage is only 875 characters long.
    text.replace(1900, 7, u"Pelican"_s);
    EXPECT_EQ(FileQuestions::passage(text, u"where is the pelican"_s, 900), text.mid(1125));

    // A text exactly as long as the window comes back whole.
    const QString whole(900, u'x');
    EXPECT_EQ(FileQuestions::passage(whole, u"where is the pelican"_s, 900), whole);

    // Equal scores keep the earlier window; nothing found keeps the first.
    QString twice(2000, u'x');
    // The word at 300 lies in the very first window, which therefore ties with the later windows
    // around 1900.
    twice.replace(300, 7, u"pelican"_s);
    twice.replace(1900, 7, u"pelican"_s);
    EXPECT_EQ(FileQuestions::passage(twice, u"pelican"_s, 900), twice.mid(0, 900));
    EXPECT_EQ(FileQuestions::passage(twice, u"walrus"_s, 900), twice.mid(0, 900));

    // Plurals are searched by their stem, in user-perceived characters: "é" written in two code points is one.
    const QString e = u"e\u0301"_s;
    // 950 accented letters, "box" and 47 more make 1000 characters as a reader counts them, but
    // 1997 UTF-16 units. A window of 400 starting at character 600 is the expected result;
    // counting units would cut it elsewhere.
    const QString accented = e.repeated(950) + u"box"_s + e.repeated(47);
    EXPECT_EQ(FileQuestions::passage(accented, u"boxes"_s, 400), e.repeated(350) + u"box"_s + e.repeated(47));
}

TEST(FileQuestions, RecordingsHaveAboutOnePartPerTwoMinutes)
{
    // The duration is divided by 120 and rounded, then held between 1 and 8. 179 / 120 is 1.49 and
    // gives 1, 180 / 120 is 1.5 and gives 2, and 1800 / 120 is 15 and is capped at 8. Zero,
    // infinite and undefined durations give one part.
    const struct
    {
        double duration;
        int parts;
    } cases[] = {{179, 1}, {180, 2}, {899, 7}, {900, 8}, {1800, 8}, {0, 1}, {qInf(), 1}, {qQNaN(), 1}};
    for (const auto &c : cases)
        EXPECT_EQ(FileQuestions::partCount(c.duration), c.parts) << c.duration;
}

QList<double> starts(const QList<RecordingOutline::Chapter> &chapters)
{
    QList<double> result;
    for (const auto &chapter : chapters)
        result.append(chapter.start);
    return result;
}

// Each piece's text is its own start time, so a chapter's text shows which pieces went into it.
QList<SpokenPiece> pieces(const QList<double> &times)
{
    QList<SpokenPiece> result;
    for (const double start : times)
        result.append({start, QString::number(start)});
    return result;
}

TEST(FileQuestions, ChaptersCutTheRecordingAtItsPartBoundaries)
{
    // A chapter starts at its first piece, not at the boundary: with 240 seconds the cut is at
    // 120, yet the second chapter starts at 121. Each new chapter uses up one boundary. In the
    // third case 300 passes the one at 120 and opens a chapter, then 310 passes the one at 240 and
    // opens another. No pieces give no chapters.
    const struct
    {
        QList<double> pieces;
        double duration;
        QList<double> starts;
    } cases[] = {
        {{0, 60, 119, 121, 200}, 240, {0, 121}},
        {{10, 130}, 240, {10, 130}},
        {{0, 50, 300, 310}, 360, {0, 300, 310}},
        {{}, 360, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(starts(FileQuestions::chapters(pieces(c.pieces), c.duration)), c.starts);

    // Pieces are joined by single spaces. The title equals the text here because three words fit
    // within the six a title may have.
    const auto first = FileQuestions::chapters(pieces({0, 60, 119, 121, 200}), 240);
    EXPECT_EQ(first[0].text, u"0 60 119"_s);
    EXPECT_EQ(first[1].text, u"121 200"_s);
    EXPECT_EQ(first[0].title, u"0 60 119"_s);
}

TEST(FileQuestions, FirstWordsTitlesEndWithAnEllipsisWhenCut)
{
    // Runs of spaces count as one gap, so this is exactly six words and is not cut. The seventh
    // word below brings the ellipsis.
    EXPECT_EQ(FileQuestions::firstWords(u"one two  three four five six"_s), u"one two three four five six"_s);
    EXPECT_EQ(FileQuestions::firstWords(u"one two three four five six seven"_s), u"one two three four five six…"_s);
    EXPECT_EQ(FileQuestions::firstWords(QString()), QString());
}

TEST(FileQuestions, TheTranscriptJoinsChaptersByAnEmptyLine)
{
    // The transcript holds each chapter's words once, without start times or a second copy as
    // title.
    const RecordingOutline outline{std::nullopt, {{0, u"A"_s, u"A"_s}, {5, u"B"_s, u"B"_s}}};
    EXPECT_EQ(outline.transcript(), u"A\n\nB"_s);
}

TEST(FileQuestions, SummariesAreWrittenInTheLocalesOwnLanguage)
{
    // The language is named in itself and without a country. The C locale has no language of its
    // own and counts as English.
    EXPECT_EQ(FileQuestions::summaryLanguage(QLocale(QLocale::German, QLocale::Germany)), u"Deutsch"_s);
    EXPECT_EQ(FileQuestions::summaryLanguage(QLocale(QLocale::English, QLocale::UnitedStates)), u"English"_s);
    EXPECT_EQ(FileQuestions::summaryLanguage(QLocale::c()), u"English"_s);
}

} // namespace
