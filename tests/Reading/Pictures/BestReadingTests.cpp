// The best reading of a picture: which retries are tried, in which order and limits, and which reading is kept.
#include "Reading/Pictures/BestReading.h"
#include "Support/AsyncTest.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;
using Orientation = Eyes::Orientation;

namespace {

// What a made-up reading says and how it measures.
struct Sample
{
    // The text is also the key by which a reading is matched with its measures, so the samples of
    // one test need different texts.
    QString text;
    int words = 0;
    int letters = 0;
    double junk = 0;
    int devanagari = 0;
    bool misread = false;
    // High by default, so that a case which doesn't mention confidence is decided by its words and
    // letters.
    double confidence = 0.9;
};

QString nameOf(Orientation orientation)
{
    switch (orientation) {
    case Orientation::up:
        return u"up"_s;
    case Orientation::right:
        return u"right"_s;
    case Orientation::left:
        return u"left"_s;
    case Orientation::down:
        return u"down"_s;
    }
    // Not reached for the four orientations, but needed because an enum variable could hold
    // another value.
    return {};
}

// Eyes that answer each attempt from a table: by orientation ("up", "right", "left", "down"), by language ("hindi",
// "any") for the language retries, or "cleaned" for the cleaned copy. Attempts are noted as "key" or
// "language@orientation" or "cleaned@orientation".
class FakeEyes
{
public:
    // A key that isn't in the table means that the attempt gives no reading.
    QMap<QString, Sample> answers;
    bool indian = false;
    // `asked`, `extras` and `limits` grow together: the same index in each belongs to the same
    // attempt, in the order the attempts were made.
    QStringList asked;
    QList<bool> extras;
    QList<std::optional<double>> limits;
    QStringList traced;
    Ladder ladder = Ladder::plain;
    // Stays empty in the cases without a cleaned copy. The test compares it with a list of its own
    // length, so the number of copies is checked through `asked` and not here.
    QList<double> scales; // the enlargements the cleaned copies were asked for

    // The three sizes are marks: a reading is handed nothing but a picture, and the size tells
    // which copy it is. They must differ from each other and from the 8 by 8 picture that the
    // tests start with.
    static QSize cleanedSize() { return {16, 16}; }
    static QSize enlargedSize() { return {24, 24}; }
    static QSize blackAndWhiteSize() { return {32, 32}; }

    // The callbacks hold `this`, so the FakeEyes must stay in place for as long as the services
    // are used.
    PictureServices services()
    {
        PictureServices made;
        // The ladder is copied now and must be set before services() is called, while `indian` and
        // `answers` are looked up at each call.
        made.ladder = ladder;
        made.cleaned = [this](QImage, double scale, double) -> QCoro::Task<std::optional<QImage>> {
            scales.append(scale);
            // The pixels are never filled in, since the fake readings go by the size alone.
            co_return QImage(cleanedSize(), QImage::Format_Grayscale8);
        };
        made.enlarged = [](QImage, double) -> QCoro::Task<std::optional<QImage>> {
            co_return QImage(enlargedSize(), QImage::Format_Grayscale8);
        };
        made.blackAndWhite = [](QImage) -> QCoro::Task<std::optional<QImage>> {
            co_return QImage(blackAndWhiteSize(), QImage::Format_Grayscale8);
        };
        made.reading = [this](QImage picture, bool quick, Orientation orientation, std::optional<QStringList> languages,
                              bool extra, std::optional<double> seconds) -> QCoro::Task<std::optional<Eyes::Reading>> {
            // A quick reading would fail the test. EXPECT is used because the ASSERT macros
            // contain a plain return, which isn't allowed in a coroutine.
            EXPECT_FALSE(quick);
            QString key = nameOf(orientation);
            // The languages are looked at before the size of the picture, so a language retry has
            // its own key whatever picture it reads. The else branch takes any other list for the
            // Hindi one, which is why the list itself is checked further down.
            if (languages)
                key = (*languages == QStringList{u"*"_s} ? u"any"_s : u"hindi"_s);
            else if (picture.size() == cleanedSize())
                key = u"cleaned"_s;
            else if (picture.size() == enlargedSize())
                key = u"enlarged"_s;
            else if (picture.size() == blackAndWhiteSize())
                key = u"blackAndWhite"_s;
            EXPECT_TRUE(!languages || *languages == QStringList{u"*"_s} ||
                        *languages == (QStringList{u"hi-IN"_s, u"en-US"_s}));
            // The plain attempts already have the orientation as their key. The others get it
            // added, so that a case can tell "any@up" from "any@right".
            const bool named = languages || key == u"cleaned"_s || key == u"enlarged"_s || key == u"blackAndWhite"_s;
            asked.append(named ? key + u'@' + nameOf(orientation) : key);
            extras.append(extra);
            limits.append(seconds);
            // The attempt is noted before this point, so one without an answer still shows up in
            // `asked`.
            if (!answers.contains(key))
                co_return std::nullopt;
            co_return readingOf(answers.value(key));
        };
        // The measures don't come from the reading's words but from the sample with the same text.
        // The angle brackets mark the text in the trace lines, so a test can tell which reading a
        // line is about.
        made.measures = [this](const Eyes::Reading &reading) {
            const Sample sample = byText(reading.lines.join(QString()));
            return ReadingMeasures{sample.words,      sample.letters, sample.junk,
                                   sample.devanagari, sample.misread, u"<"_s + sample.text + u'>',
                                   sample.confidence};
        };
        made.readsIndianScripts = [this] { return indian; };
        made.trace = [this](const QString &line) { traced.append(line); };
        return made;
    }

    // Each list describes the lines one by one, so with a single line each has a single entry.
    static Eyes::Reading readingOf(const Sample &sample)
    {
        Eyes::Reading reading;
        reading.lines = {sample.text};
        reading.heights = {0.05};
        reading.tops = {0.1};
        reading.lefts = {0.1};
        reading.rights = {0.9};
        reading.confidence = sample.confidence;
        return reading;
    }

    Sample byText(const QString &text) const
    {
        // The table is walked in the order of its keys, and the first sample with this text wins.
        for (const Sample &sample : answers) {
            if (sample.text == text)
                return sample;
        }
        // A text that isn't in the table belongs to the starting reading, if one was set. Without
        // one the measures are the defaults: no words and no letters.
        return starting.value_or(Sample());
    }

    // Set only by the tests that hand in a reading to start from. It is never given as an answer;
    // it is here so that the reading can be measured.
    std::optional<Sample> starting;
};

// A case gives the starting reading, the answers and the settings, and expects the whole list of
// attempts as well as the result. An empty `asked` therefore states that nothing was retried.
struct Case
{
    // Becomes part of the gtest name, so it may hold only letters and digits and must be unique.
    const char *name;
    std::optional<Sample> starting;
    QMap<QString, Sample> answers;
    bool indian;
    QStringList asked;
    // None when no reading at all is expected, which is the case without a start and without an
    // upright answer.
    std::optional<QString> kept; // text of the reading kept
    Ladder ladder = Ladder::plain;
};

// How turns are judged, in numbers: starting from 2 words, a turn with 5 is refused and one with 6
// is taken. A turn of 12 words ends the ladder at once, so a later one with 20 is never asked for.
// With 11 words the search goes on, and a turn with 16 then replaces it.
class BestReadingChoice : public testing::TestWithParam<Case>
{
};

TEST_P(BestReadingChoice, TriesTheRetriesInOrderAndKeepsTheBest)
{
    const Case &c = GetParam();
    FakeEyes eyes;
    eyes.answers = c.answers;
    eyes.indian = c.indian;
    // The sample is needed twice: here for its measures, and below as the reading handed to
    // bestReading.
    eyes.starting = c.starting;
    eyes.ladder = c.ladder;
    std::optional<Eyes::Reading> starting;
    if (c.starting)
        starting = FakeEyes::readingOf(*c.starting);

    const std::optional<Eyes::Reading> best =
        test::await(PictureReading::bestReading(QImage(8, 8, QImage::Format_RGB32), starting, eyes.services()));

    EXPECT_EQ(eyes.asked, c.asked);
    // Asserted, so that inside the branch below both values are known to be there.
    ASSERT_EQ(best.has_value(), c.kept.has_value());
    if (best) {
        EXPECT_EQ(best->lines.join(QString()), *c.kept);
        // The last trace line names the reading that is returned, after whatever the retries have
        // traced.
        EXPECT_EQ(eyes.traced.last(), u"best reading kept: <"_s + *c.kept + u'>');
        // The lines of these 8-pixel pictures are tiny: a cleaned copy is enlarged as far as it goes.
        EXPECT_EQ(eyes.scales, QList<double>(eyes.scales.size(), 2.5));
    } else {
        // Without a reading there is nothing to report, not even a closing line.
        EXPECT_TRUE(eyes.traced.isEmpty());
    }
}

// Junk stays 0 and confidence 0.9, so the number of words decides. From 8 words on there are no
// retries; with 2 words the turns are tried, unless the text is as short as "abc", which isn't
// worth a retry.
Sample words(const QString &text, int count, int letters = 0)
{
    return Sample{.text = text, .words = count, .letters = letters};
}

// The Hindi retry in numbers, against a misread start of 10 words: 8 words with 12 Devanagari
// letters are taken and end the search, while with 11 letters they are refused. With as many words
// as the start it is taken even with 3 such letters, but the retry in any language still follows.
Sample misread(const QString &text, int count, int letters = 0, int devanagari = 0)
{
    return Sample{.text = text, .words = count, .letters = letters, .devanagari = devanagari, .misread = true};
}

// Three words are few enough for the turns and the retry in any language to run. That retry must
// beat the letters by more than the margin: against 40 letters 46 is refused and 47 taken, against
// 80 letters 90 is refused and 91 taken. Even with 90 letters against 40 it is refused when
// confidence falls from 0.8 to 0.74 or junk rises from 0.1 to 0.16.
Sample sure(const QString &text, int letters, double junk, double confidence)
{
    return Sample{.text = text, .words = 3, .letters = letters, .junk = junk, .confidence = confidence};
}

// A reading of many words that the recogniser was unsure of.
Sample unsure(const QString &text, int count, double junk, double confidence)
{
    // Five letters to a word, so 20 words have 100 letters. Against a start of 20 words, junk 0.1
    // and confidence 0.5, a cleaned copy with 19 words, 0.12 and 0.53 is taken. It is refused with
    // a confidence of 0.52, with 17 words, or with junk of 0.16.
    return Sample{.text = text, .words = count, .letters = 5 * count, .junk = junk, .confidence = confidence};
}

// The turns in the order they are tried. Cases that go through all of them add the later attempts
// to this list, so a change of order needs to be made in one place.
const QStringList ladder{u"right"_s, u"left"_s, u"down"_s};
constexpr Ladder cleaning = Ladder::cleaned;

// The language retry and the cleaned copy use the orientation that won the turns, as "any@right"
// and "cleaned@down" show. With the cleaning ladder a turn also has to be sure: 20 words with junk
// of 0.6 and a confidence of 0.3 are passed over, while 12 words with 0.1 and 0.9 are taken. The
// last case has 20 words and is turned all the same because it is misread; the upside-down reading
// wins with less junk, and its cleaned copy then wins with more confidence.
INSTANTIATE_TEST_SUITE_P(
    Choices, BestReadingChoice,
    testing::Values(
        Case{"EightWordsSkipTheRetries", words(u"eight words"_s, 8), {}, false, {}, u"eight words"_s},
        Case{"ThreeCharactersSkipTheRetries", words(u"abc"_s, 2), {}, false, {}, u"abc"_s},
        Case{"TwoWordsWithTextTryTheLadderThenAnyLanguage",
             words(u"two wordy"_s, 2),
             {},
             false,
             ladder + QStringList{u"any@up"_s},
             u"two wordy"_s},
        Case{"ATurnThreeWordsBetterIsNotTaken",
             words(u"upright"_s, 2),
             {{u"right"_s, words(u"turned"_s, 5)}},
             false,
             ladder + QStringList{u"any@up"_s},
             u"upright"_s},
        Case{"ATurnFourWordsBetterIsTakenAndReadFurtherInItsOrientation",
             words(u"upright"_s, 2),
             {{u"right"_s, words(u"turned"_s, 6)}},
             false,
             ladder + QStringList{u"any@right"_s},
             u"turned"_s},
        Case{"TwelveWordsStopTheLadder",
             words(u"upright"_s, 2),
             {{u"right"_s, words(u"turned"_s, 12)}, {u"left"_s, words(u"other"_s, 20)}},
             false,
             {u"right"_s},
             u"turned"_s},
        Case{"ElevenWordsGoOnDownTheLadder",
             words(u"upright"_s, 2),
             {{u"right"_s, words(u"turned"_s, 11)}, {u"down"_s, words(u"upside"_s, 16)}},
             false,
             ladder,
             u"upside"_s},
        Case{"NoHindiUnlessTheUserReadsIndianScripts",
             misread(u"garbled text"_s, 10),
             {{u"hindi"_s, misread(u"hindi"_s, 12, 0, 40)}},
             false,
             {u"any@up"_s},
             u"garbled text"_s},
        Case{"HindiWithTwelveDevanagariLettersIsTakenAndEndsTheSearch",
             misread(u"garbled text"_s, 10),
             {{u"hindi"_s, misread(u"hindi"_s, 8, 0, 12)}, {u"any"_s, words(u"any"_s, 30, 200)}},
             true,
             {u"hindi@up"_s},
             u"hindi"_s},
        Case{"HindiWithElevenDevanagariLettersIsNotTaken",
             misread(u"garbled text"_s, 10),
             {{u"hindi"_s, misread(u"hindi"_s, 8, 0, 11)}},
             true,
             {u"hindi@up"_s, u"any@up"_s},
             u"garbled text"_s},
        Case{"HindiWithAsManyWordsIsTakenButTheSearchGoesOn",
             misread(u"garbled text"_s, 10, 50),
             {{u"hindi"_s, misread(u"hindi text"_s, 10, 50, 3)}, {u"any"_s, misread(u"any text"_s, 10, 57)}},
             true,
             {u"hindi@up"_s, u"any@up"_s},
             u"any text"_s},
        Case{"AnyLanguageNeedsMoreThanSixLettersMoreBelow48",
             sure(u"best"_s, 40, 0.1, 0.8),
             {{u"any"_s, sure(u"auto"_s, 46, 0.1, 0.8)}},
             false,
             ladder + QStringList{u"any@up"_s},
             u"best"_s},
        Case{"AnyLanguageWithSevenLettersMoreIsTaken",
             sure(u"best"_s, 40, 0.1, 0.8),
             {{u"any"_s, sure(u"auto"_s, 47, 0.1, 0.8)}},
             false,
             ladder + QStringList{u"any@up"_s},
             u"auto"_s},
        Case{"AnyLanguageNeedsAnEighthMoreFrom48Letters",
             sure(u"best"_s, 80, 0.1, 0.8),
             {{u"any"_s, sure(u"auto"_s, 90, 0.1, 0.8)}},
             false,
             ladder + QStringList{u"any@up"_s},
             u"best"_s},
        Case{"AnyLanguageWithElevenLettersMoreFrom80IsTaken",
             sure(u"best"_s, 80, 0.1, 0.8),
             {{u"any"_s, sure(u"auto"_s, 91, 0.1, 0.8)}},
             false,
             ladder + QStringList{u"any@up"_s},
             u"auto"_s},
        Case{"AnyLanguageLessSureIsNotTaken",
             sure(u"best"_s, 40, 0.1, 0.8),
             {{u"any"_s, sure(u"auto"_s, 90, 0.1, 0.74)}},
             false,
             ladder + QStringList{u"any@up"_s},
             u"best"_s},
        Case{"AnyLanguageWithMoreJunkIsNotTaken",
             sure(u"best"_s, 40, 0.1, 0.8),
             {{u"any"_s, sure(u"auto"_s, 90, 0.16, 0.8)}},
             false,
             ladder + QStringList{u"any@up"_s},
             u"best"_s},
        Case{"WithoutAStartTheUprightReadingStarts",
             std::nullopt,
             {{u"up"_s, words(u"upright text"_s, 9)}},
             false,
             {u"up"_s},
             u"upright text"_s},
        Case{"WithoutAStartOrAnUprightReadingThereIsNothing", std::nullopt, {}, false, {u"up"_s}, std::nullopt},
        Case{"ThePlainLadderReadsNoCleanedCopy",
             unsure(u"unsure"_s, 20, 0.1, 0.5),
             {{u"cleaned"_s, unsure(u"cleaned"_s, 20, 0.1, 0.7)}},
             false,
             {},
             u"unsure"_s},
        Case{"ACleanedCopySurerWithAsManyWordsIsTaken",
             unsure(u"unsure"_s, 20, 0.1, 0.5),
             {{u"cleaned"_s, unsure(u"cleaned"_s, 19, 0.12, 0.53)}},
             false,
             {u"cleaned@up"_s},
             u"cleaned"_s,
             cleaning},
        Case{"ACleanedCopyHardlySurerIsNotTaken",
             unsure(u"unsure"_s, 20, 0.1, 0.5),
             {{u"cleaned"_s, unsure(u"cleaned"_s, 20, 0.1, 0.52)}},
             false,
             {u"cleaned@up"_s},
             u"unsure"_s,
             cleaning},
        Case{"ACleanedCopyWithFewerWordsIsNotTaken",
             unsure(u"unsure"_s, 20, 0.1, 0.5),
             {{u"cleaned"_s, unsure(u"cleaned"_s, 17, 0.1, 0.8)}},
             false,
             {u"cleaned@up"_s},
             u"unsure"_s,
             cleaning},
        Case{"ACleanedCopyWithMoreJunkIsNotTaken",
             unsure(u"unsure"_s, 20, 0.1, 0.5),
             {{u"cleaned"_s, unsure(u"cleaned"_s, 20, 0.16, 0.8)}},
             false,
             {u"cleaned@up"_s},
             u"unsure"_s,
             cleaning},
        Case{"ASureReadingIsNeitherTurnedNorCleaned",
             unsure(u"sure"_s, 20, 0.1, 0.9),
             {{u"cleaned"_s, unsure(u"cleaned"_s, 30, 0.0, 0.95)}},
             false,
             {},
             u"sure"_s,
             cleaning},
        Case{"AnUnsureTurnOfManyWordsIsNotTakenAndEveryTurnIsRead",
             words(u"upright"_s, 2),
             {{u"right"_s, unsure(u"turned"_s, 20, 0.6, 0.3)}},
             false,
             ladder + QStringList{u"any@up"_s},
             u"upright"_s,
             cleaning},
        Case{"ASureTurnIsTakenAndEndsTheTurns",
             words(u"upright"_s, 2),
             {{u"right"_s, unsure(u"junk"_s, 12, 0.5, 0.3)}, {u"left"_s, unsure(u"turned"_s, 12, 0.1, 0.9)}},
             false,
             {u"right"_s, u"left"_s},
             u"turned"_s,
             cleaning},
        Case{"AMisreadReadingIsTurnedThenCleanedInItsBestOrientation",
             Sample{.text = u"misread"_s, .words = 20, .letters = 100, .junk = 0.4, .misread = true, .confidence = 0.5},
             {{u"down"_s, unsure(u"upside"_s, 20, 0.1, 0.55)}, {u"cleaned"_s, unsure(u"cleaned"_s, 20, 0.1, 0.9)}},
             false,
             ladder + QStringList{u"cleaned@down"_s},
             u"cleaned"_s,
             cleaning}),
    [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(BestReading, OnlyTheUprightReadingCountsAgainstTheLaneAndLanguagesHaveTheirOwnLimit)
{
    FakeEyes eyes;
    eyes.ladder = Ladder::plain;
    eyes.indian = true;
    // The upright text is misread and has one word, so each kind of retry is tried. The Hindi
    // answer has fewer words and no Devanagari letters, so it loses; the turns and the retry in
    // any language have no answer.
    eyes.answers = {{u"up"_s, misread(u"ab cd"_s, 1)}, {u"hindi"_s, misread(u"hindi"_s, 0)}};

    test::await(PictureReading::bestReading(QImage(8, 8, QImage::Format_RGB32), std::nullopt, eyes.services()));

    EXPECT_EQ(eyes.asked, (QStringList{u"up"_s, u"right"_s, u"left"_s, u"down"_s, u"hindi@up"_s, u"any@up"_s}));
    // One entry for each attempt above: the first, upright reading is the only one that isn't
    // marked as extra.
    EXPECT_EQ(eyes.extras, (QList<bool>{false, true, true, true, true, true}));
    const std::optional<double> none;
    // The upright reading and the turns are asked for without a limit of their own; the two
    // language retries get 45 seconds each.
    EXPECT_EQ(eyes.limits, (QList<std::optional<double>>{none, none, none, none, 45.0, 45.0}));
    // Attempts without an answer leave no trace line, so the three turns and the last retry don't
    // appear. The Hindi line names the new reading first and then the one it was compared with.
    EXPECT_EQ(eyes.traced, (QStringList{u"as Hindi: <hindi> against <ab cd>"_s, u"best reading kept: <ab cd>"_s}));
}

TEST(BestReading, LetterMarginIsAnEighthFrom48LettersElseSix)
{
    // The eighth is rounded down: 60 letters give 7. At 48 both rules give 6, so the margin
    // doesn't jump where they meet.
    const QList<std::pair<int, int>> margins{{0, 6}, {40, 6}, {47, 6}, {48, 6}, {60, 7}, {80, 10}, {800, 100}};
    for (const auto &[letters, margin] : margins)
        EXPECT_EQ(PictureReading::letterMargin(letters), margin) << letters;
}

} // namespace

TEST(BestReading, DatesAreFoundByTheirShape)
{
    // The refused cases look like dates in part: amounts, a telephone number and an invoice number
    // with hyphens. The letter O in "O7/07/17" is read as a zero. The year 2098 is refused
    // although the shape fits, but it doesn't spoil the text: in the last case the valid date next
    // to it is enough.
    const struct
    {
        QString text;
        bool date;
    } cases[] = {
        {u"Date: 10/04/2017"_s, true},
        {u"20756 O7/07/17"_s, true},
        {u"2017-04-10"_s, true},
        {u"14 Mar 2018 18:40"_s, true},
        {u"02-JAN-18"_s, true},
        {u"PPF P1 1,000 6 6.00"_s, false},
        {u"Tel 03-7845 8155"_s, false},
        {u"TOTAL RM 12.50"_s, false},
        {u"INV NO: CS-SA-0077188"_s, false},
        {u"14 Mar 2098 18:40"_s, false},
        {u"14 Mar 2098 / 15/03/2018"_s, true},
    };
    // The text is printed on failure, since the cases have no names.
    for (const auto &c : cases)
        EXPECT_EQ(PictureReading::showsDate(c.text), c.date) << c.text.toStdString();
}

// A paper that shows no date is read again enlarged and in black and white, for its dates alone; a date counts when
// both copies show it or one shows none. One that shows a date, or a reading by the plain ladder, is not.
TEST(BestReading, ADatelessPaperGetsTheDatesItsCopiesAgreeOn)
{
    // The number in front of the date and the word after it must not end up in the result, which
    // is "17/01/2018 14:02", with the time kept.
    const Sample dated{.text = u"CBH: 38972 17/01/2018 14:02 Cashier"_s, .words = 2, .confidence = 0.8};
    // The same day as above with the letter O for a zero and without a time, so the two agree only
    // if both differences are ignored.
    const Sample solidDated{.text = u"CBH: 38972 17/O1/2018 Cashier"_s, .words = 2, .confidence = 0.8};
    // One digit away from the others, 11 where they have 17. Nothing tells which copy is right, so
    // neither date is given.
    const Sample misdated{.text = u"Date 11/01/2018 14:02"_s, .words = 2, .confidence = 0.8};
    // Both copies are read even if the first already shows a date, as the second is needed to
    // confirm or contradict it.
    const QStringList bothCopies{u"enlarged@up"_s, u"blackAndWhite@up"_s};
    const struct
    {
        const char *what;
        QString reading;
        Ladder ladder;
        QMap<QString, Sample> answers;
        // The attempts expected, then the dates. When the copies agree the date has the enlarged
        // copy's form, with its time. The two cases at the end expect no attempts, although the
        // enlarged copy would have shown a date.
        QStringList asked, dates;
    } cases[] = {
        {"only the enlarged copy shows one",
         u"TOTAL 7.00"_s,
         Ladder::cleaned,
         {{u"enlarged"_s, dated}},
         bothCopies,
         {u"17/01/2018 14:02"_s}},
        {"only the black-and-white copy shows one",
         u"TOTAL 7.00"_s,
         Ladder::cleaned,
         {{u"blackAndWhite"_s, dated}},
         bothCopies,
         {u"17/01/2018 14:02"_s}},
        {"the copies agree, times and letters for digits aside",
         u"TOTAL 7.00"_s,
         Ladder::cleaned,
         {{u"enlarged"_s, dated}, {u"blackAndWhite"_s, solidDated}},
         bothCopies,
         {u"17/01/2018 14:02"_s}},
        {"the copies read a digit apart",
         u"TOTAL 7.00"_s,
         Ladder::cleaned,
         {{u"enlarged"_s, misdated}, {u"blackAndWhite"_s, solidDated}},
         bothCopies,
         {}},
        {"the copies show none either", u"TOTAL 7.00"_s, Ladder::cleaned, {}, bothCopies, {}},
        {"a date already", u"Date 10/04/2017"_s, Ladder::cleaned, {{u"enlarged"_s, dated}}, {}, {}},
        {"the plain ladder", u"TOTAL 7.00"_s, Ladder::plain, {{u"enlarged"_s, dated}}, {}, {}},
    };
    for (const auto &c : cases) {
        // A new FakeEyes for each case, so that the attempts of one don't add to the list of the
        // next.
        FakeEyes eyes;
        eyes.answers = c.answers;
        eyes.ladder = c.ladder;
        // The reading handed in counts for its text alone; its date, if it shows one, is what
        // stops the copies from being made.
        const QStringList dates = test::await(PictureReading::datesOfEnlargedCopy(
            QImage(8, 8, QImage::Format_RGB32), FakeEyes::readingOf(Sample{.text = c.reading}), eyes.services()));
        EXPECT_EQ(eyes.asked, c.asked) << c.what;
        EXPECT_EQ(dates, c.dates) << c.what;
    }
}
