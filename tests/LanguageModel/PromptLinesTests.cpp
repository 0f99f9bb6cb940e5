// Prompt lines from what was read of a file, and the model's answer held to what the file bears out.
#include "LanguageModel/PromptLines.h"
#include "Support/InTimeZone.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;
using namespace pellam::ModelJudge;

namespace {

// The type comes from the extension in the name alone. A name without one, such as "a", leaves it
// unset, and the screenshot checks rely on that.
FileFacts factsFor(const QString &name, QStringList origins = {}, bool screenshot = false)
{
    FileFacts facts;
    facts.url = FileUrl::fromPath(u"/tmp/inbox/"_s + name);
    facts.name = name;
    facts.fileExtension = facts.url.pathExtension();
    if (!facts.fileExtension.isEmpty())
        facts.type = ContentType::forExtension(facts.fileExtension);
    facts.origins = std::move(origins);
    facts.isScreenshot = screenshot;
    return facts;
}

FileContent withText(const QString &text)
{
    FileContent content;
    content.text = text;
    return content;
}

QStringList linesOf(const FileFacts &facts, const FileContent &content, int room = 5200,
                    const QString &words = u"Text in the file"_s, const QStringList &style = {})
{
    return lines(facts, content, style, room, words).split(u'\n');
}

// The text between the fences of the block labelled `label`.
QString block(const QString &prompt, const QString &label)
{
    const qsizetype start = prompt.indexOf(label + u"\n\"\"\"\n"_s);
    if (start < 0)
        return {};
    // The 5 skips what follows the label: a line break, three quotes and another line break.
    const qsizetype from = start + label.size() + 5;
    return prompt.mid(from, prompt.indexOf(u"\n\"\"\""_s, from) - from);
}

// A fixed present keeps the date limits from moving with the calendar. Counted from 1 June 2025, 1
// July 2026 is 395 days ahead and 1 January 2027 is 579, one on each side of the 400-day limit.
const QDateTime now = QDateTime(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC);

} // namespace

TEST(PromptLines, AFileWithNothingReadGivesItsNameAlone)
{
    EXPECT_EQ(lines(factsFor(u"scan.pdf"_s), {}, {}, 5200, u"Text in the file"_s), u"Current file name: scan.pdf"_s);
}

TEST(PromptLines, OriginsScreenshotsAndLengths)
{
    // Three origins go in and two come out, in the order given.
    const QStringList shown = linesOf(factsFor(u"a.png"_s, {u"github.com"_s, u"b.org"_s, u"c.net"_s}, true), {});
    EXPECT_EQ(shown.at(1), u"Came from: github.com, b.org"_s);
    EXPECT_TRUE(shown.at(2).startsWith(u"Downloaded from "_s)) << shown.at(2).toStdString();
    EXPECT_EQ(shown.at(3), u"This is a screenshot."_s);
    EXPECT_EQ(linesOf(factsFor(u"a"_s, {}, true), {}).size(), 1) << "no type, no screenshot line";
    EXPECT_EQ(linesOf(factsFor(u"a.pdf"_s, {}, true), {}).size(), 1) << "not a picture, no screenshot line";

    FileContent video;
    // 245 seconds are 4 minutes and 5 seconds, and the seconds are padded to two digits.
    video.duration = 245;
    video.pictureSize = QSizeF(1080, 1920);
    EXPECT_EQ(linesOf(factsFor(u"a.txt"_s), video).at(1), u"Length: 4m 05s, filmed vertically."_s);
    // A square picture counts as horizontal, so vertical needs a height greater than the width.
    video.pictureSize = QSizeF(500, 500);
    EXPECT_EQ(linesOf(factsFor(u"a.txt"_s), video).at(1), u"Length: 4m 05s, filmed horizontally."_s);
}

TEST(PromptLines, SoundLinesConcernMoviesOnly)
{
    FileContent content;
    // The second value, 0.2, is enough for music to be named, while 0.19 in the first place adds
    // nothing to the line. With 0.1 in both, no sound is named and the line speaks of little
    // sound.
    content.sounds = Soundscape{0.19, 0.2, 0, {}};
    EXPECT_EQ(linesOf(factsFor(u"a.mp4"_s), content).last(), u"Sounds in it: music."_s);
    content.sounds = Soundscape{0.1, 0.1, 0, {}};
    EXPECT_EQ(linesOf(factsFor(u"a.mp4"_s), content).last(), u"It has little sound."_s);
    // A movie with no soundscape at all is said to have no sound, which is a different line from
    // the one for a quiet movie.
    EXPECT_EQ(linesOf(factsFor(u"a.mp4"_s), {}).last(), u"It has no sound."_s);
    // The same content on an audio file adds no line, since the sound lines depend on the type and
    // not just on the measured values.
    EXPECT_EQ(linesOf(factsFor(u"a.m4a"_s), content).size(), 1);
}

TEST(PromptLines, MovieTranscriptsCarryTheirTimes)
{
    FileContent content;
    content.sounds = Soundscape{0.9, 0, 0, {}};
    // The times sit on the edges of the clock format: 3599.9 is cut down to 59:59 and not rounded
    // up, 3600 is the first to show an hour, and a negative time is shown as 0:00. The lines keep
    // the order they came in and are not sorted by time.
    content.spoken = {{3599.9, u"end of hour"_s}, {3600, u"new hour"_s}, {-1, u"before"_s}};
    const QString prompt = lines(factsFor(u"a.mp4"_s), content, {}, 5200, u"Words seen on screen"_s);
    EXPECT_EQ(block(prompt, u"What is said in it:"_s), u"[59:59] end of hour\n[1:00:00] new hour\n[0:00] before"_s);
    // For audio the same pieces are joined with spaces and carry no times.
    const QString audio = lines(factsFor(u"a.m4a"_s), content, {}, 5200, {});
    EXPECT_EQ(block(audio, u"What is said in it:"_s), u"end of hour new hour before"_s);
    EXPECT_EQ(clockTime(61.9), u"1:01"_s);
}

TEST(PromptLines, TheLongBlocksShareTheRoomInOrder)
{
    FileContent content = withText(QString(3000, u't'));
    content.spoken = {{0, QString(4000, u's')}};
    content.subtitles = QString(3000, u'u');
    // Speech is served first, then subtitles, then the text. Of 5200, speech gets 2600 of its 4000
    // and subtitles 1200 of their 3000, which leaves 5200 - 2600 - 1200 = 1400 for the text.
    QString prompt = lines(factsFor(u"a.txt"_s), content, {}, 5200, u"Text in the file"_s);
    EXPECT_EQ(block(prompt, u"What is said in it:"_s).size(), 2600);
    EXPECT_EQ(block(prompt, u"Its subtitles:"_s).size(), 1200);
    EXPECT_EQ(block(prompt, u"Text in the file:"_s).size(), 1400);

    content.spoken = {{0, QString(1750, u's')}};
    // With a room of 1800 the speech keeps all its 1750, so its cap is not half of the room.
    // Subtitles get the last 50, and the text loses its label too instead of showing an empty
    // block.
    prompt = lines(factsFor(u"a.txt"_s), content, {}, 1800, u"Text in the file"_s);
    EXPECT_EQ(block(prompt, u"Its subtitles:"_s).size(), 50);
    EXPECT_FALSE(prompt.contains(u"Text in the file:"_s));
    // An empty label for the text leaves the text out, even with plenty of room.
    EXPECT_FALSE(lines(factsFor(u"a.txt"_s), withText(u"words"_s), {}, 5200, {}).contains(u"words"_s));
}

TEST(PromptLines, StyleExamplesAreCutToThree)
{
    const QStringList style{u"one"_s, u"two"_s, u"three"_s, u"four"_s};
    const QString prompt = lines(factsFor(u"a.txt"_s), {}, style, 5200, u"Text in the file"_s);
    EXPECT_TRUE(prompt.endsWith(u"How the owner likes such files named:\none\ntwo\nthree"_s));
}

TEST(AnswerCleanUp, DatesMustBePlausibleAndInTheFile)
{
    // The expected date is midnight in UTC, so the zone is pinned rather than taken from the
    // machine.
    const test::InTimeZone zone("UTC");
    const FileFacts facts = factsFor(u"bill.pdf"_s);
    const FileContent content = withText(u"Invoice dated 2024 and 1989, total €1,299.00"_s);
    const auto date = [&](const QString &answer) { return judgement({}, {}, answer, {}, facts, content, now).date; };
    EXPECT_EQ(date(u" 2024-03-15 "_s), QDateTime(QDate(2024, 3, 15), QTime(0, 0), Qt::UTC));
    // Each date fails for its own reason: there is no month 13, 1989 is refused although the file
    // names it, 2023 is not in the file, and 2024-3-15 lacks the two-digit month.
    for (const QString &refused : {u"2024-13-40"_s, u"1989-12-31"_s, u"2023-03-15"_s, u"2024-3-15"_s})
        EXPECT_FALSE(date(refused)) << refused.toStdString();
    // The text names both years, so the distance from now is what decides between the two answers.
    const FileContent future = withText(u"Due 2026 and 2027"_s);
    EXPECT_TRUE(judgement({}, {}, u"2026-07-01"_s, {}, facts, future, now).date);
    EXPECT_FALSE(judgement({}, {}, u"2027-01-01"_s, {}, facts, future, now).date) << "more than 400 days ahead";
}

TEST(AnswerCleanUp, AmountsAndTitlesMustBeBorneOut)
{
    const FileFacts facts = factsFor(u"bill.pdf"_s);
    const FileContent content = withText(u"Total 1299.00 EUR, page 3"_s);
    // The amount is matched by its digits: 1299.00 EUR in the file bears out €1,299.00 despite the
    // comma and the other way of writing the currency. The answer's own spelling is what comes
    // back.
    EXPECT_EQ(judgement({}, {}, {}, u"€1,299.00"_s, facts, content, now).amount, u"€1,299.00"_s);
    EXPECT_FALSE(judgement({}, {}, {}, u"twelve"_s, facts, content, now).amount);
    EXPECT_FALSE(judgement({}, {}, {}, u"€88"_s, facts, content, now).amount);

    const auto title = [&](const QString &answer) {
        return judgement(u" A bill \n"_s, answer, {}, {}, facts, content, now).title;
    };
    // The words about the kind of picture and the final full stop go, and the first letter is
    // raised. The next case also loses "the" before the school concert, while "A sunset" keeps its
    // article.
    EXPECT_EQ(title(u"JPEG image of a sunset at the beach."_s), u"A sunset at the beach"_s);
    EXPECT_EQ(title(u"a short video of the school concert"_s), u"School concert"_s);
    EXPECT_EQ(title(u"Page 3"_s), u"Page 3"_s);
    // These are dropped as a placeholder, a bare kind of file, a number the file doesn't contain,
    // a list and an empty answer.
    for (const QString &dropped : {u"Untitled"_s, u"Video"_s, u"Invoice 4471"_s, u"a, b, c"_s, u""_s})
        EXPECT_FALSE(title(dropped)) << dropped.toStdString();
    EXPECT_EQ(judgement(u" A bill \n"_s, {}, {}, {}, facts, content, now).summary, u"A bill"_s);
}

TEST(AnswerCleanUp, DigitsVagueTitlesAndFrames)
{
    // Digits are compared across spaces, so "20 24" bears out 2024.
    EXPECT_FALSE(madeUpDigits(u"Report 2024"_s, u"from 20 24"_s));
    EXPECT_TRUE(madeUpDigits(u"Report 2025"_s, u"from 2024"_s));
    // A lone digit passes even against an empty text.
    EXPECT_FALSE(madeUpDigits(u"Page 3"_s, u""_s));
    // Digits of other scripts are checked as well: the Arabic-Indic 42 is not borne out by 17.
    EXPECT_TRUE(madeUpDigits(u"Room ٤٢"_s, u"room 17"_s));

    // Two words that just name a thing are vague, with or without an adjective. A fuller
    // description is not, and neither is a bare number.
    EXPECT_TRUE(isVague(u"Red ball"_s));
    EXPECT_TRUE(isVague(u"A bird"_s));
    EXPECT_TRUE(isVague(u"Tennis ball"_s));
    EXPECT_FALSE(isVague(u"Ball of yarn on a wooden table"_s));
    EXPECT_FALSE(isVague(u"42"_s));

    FileContent video;
    video.goodFrames = {1, 2};
    // The number of frames depends on stillness and speech. At 0.95 one middle frame does, and of
    // two frames that is the second.
    video.stillness = 0.95;
    EXPECT_EQ(framesWorthShowing(video), QList<double>{2});
    video.goodFrames = {1, 2, 3, 4, 5};
    video.stillness = 0.8;
    // At 0.8 with 20 spoken words the first and last frames are kept. With 60 words one middle
    // frame is enough, since the speech says more.
    video.spoken = {{0, QStringList(20, u"word"_s).join(u' ')}};
    EXPECT_EQ(framesWorthShowing(video), (QList<double>{1, 5}));
    video.spoken = {{0, QStringList(60, u"word"_s).join(u' ')}};
    EXPECT_EQ(framesWorthShowing(video), QList<double>{3});
    // At 0.5 and without speech all five frames are kept.
    video.stillness = 0.5;
    video.spoken.clear();
    EXPECT_EQ(framesWorthShowing(video).size(), 5);
}
