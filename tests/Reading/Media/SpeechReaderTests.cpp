// Transcription of recordings: real read English, sampled stretches of long recordings, unclear speech, the choice of
// language, and the deeper content reading of a recording.
#include "Reading/ContentReader.h"
#include "Reading/Media/SpeechLanguages.h"
#include "Reading/Media/SpeechReader.h"
#include "Support/AsyncTest.h"
#include "Support/SoundFiles.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;
using SpeechReader::Stretch;

namespace {

// The recordings, the made-up silence and the written files all share this rate; joining parts of
// another rate would shift every time checked below.
constexpr int rate = 16000;

class SpeechReaderTest : public testing::Test
{
protected:
    // A skip during set-up keeps the test body from running, so the tests of this fixture can use
    // the three recordings without checking them again.
    void SetUp() override
    {
        command = test::spoken(u"goforward.raw"_s);
        youngMan = test::spoken(u"librivox/sense_and_sensibility_01_austen_64kb-0880.wav"_s);
        amiable = test::spoken(u"librivox/sense_and_sensibility_01_austen_64kb-0930.wav"_s);
        if (command.empty() || youngMan.empty() || amiable.empty())
            GTEST_SKIP() << "the PocketSphinx test recordings (pocketsphinx-testdata) are not installed";
    }

    FileUrl write(const QString &name, const std::vector<float> &samples) const
    {
        return FileUrl::fromPath(folder.write(name, test::wavFile(samples, rate)));
    }

    // Waits for `segments`. A recording over `longest` seconds gives nothing, `firstSeconds` is
    // how much of it to hear, and no value there means all of it.
    static std::optional<SpeechReader::Transcript>
    transcription(const FileUrl &url, double longest, std::optional<double> firstSeconds, OperationContext context = {})
    {
        return test::await(SpeechReader::segments(url, longest, firstSeconds, context));
    }

    // Joins the pieces with single spaces, so a phrase is found even when it is split between two
    // pieces.
    static QString text(const QList<SpokenPiece> &pieces)
    {
        QStringList words;
        for (const SpokenPiece &piece : pieces)
            words.append(piece.text);
        return words.join(u' ');
    }

    test::TempFolder folder;
    std::vector<float> command;  // "go forward ten meters"
    std::vector<float> youngMan; // "he was not an ill disposed young man"
    std::vector<float> amiable;  // "he might even have been made amiable himself"
};

} // namespace

TEST_F(SpeechReaderTest, TranscribesAWholeRecording)
{
    // The command lasts about 2.8 seconds, so after 2 seconds of silence the second sentence
    // starts near 4.8. The pause is what parts the two expected segments.
    const FileUrl url = write(u"talk.wav"_s, test::joined({command, test::silence(2, rate), youngMan}));
    const std::optional<SpeechReader::Transcript> transcript = transcription(url, 7200, std::nullopt);
    ASSERT_TRUE(transcript);
    EXPECT_TRUE(transcript->whole);
    EXPECT_NEAR(transcript->duration, 7.8, 0.1);
    // Must hold before the segments are indexed, as a shorter list would be read past its end.
    ASSERT_EQ(transcript->segments.size(), 2);
    EXPECT_TRUE(transcript->segments[0].text.contains(u"forward"_s)) << text(transcript->segments).toStdString();
    EXPECT_TRUE(transcript->segments[1].text.contains(u"young man"_s)) << text(transcript->segments).toStdString();
    EXPECT_NEAR(transcript->segments[0].start, 0, 0.6);
    EXPECT_NEAR(transcript->segments[1].start, 4.8, 0.6);
    // Hearing more than the recording holds is hearing all of it.
    EXPECT_EQ(transcription(url, 7200, 10), transcript);
}

TEST_F(SpeechReaderTest, HearsThreeStretchesOfALongRecordingInTheirPlaces)
{
    // 40 seconds heard for 16: (0, 8), (18, 4) and (35, 4). The words at 10 seconds lie outside them all.
    const std::vector<float> recording =
        test::joined({test::silence(0.5, rate), command, test::silence(6.7, rate), amiable, test::silence(5, rate),
                      youngMan, test::silence(13.8, rate), amiable, test::silence(1.64, rate)});
    // The stretches are placed by the total length, so recordings of other lengths would move them
    // off the words. This fails first and shows the cause.
    ASSERT_NEAR(double(recording.size()) / rate, 40, 0.01);
    const FileUrl url = write(u"lecture.wav"_s, recording);
    // Of 16 seconds, half goes to the opening and a quarter to each of the others: the middle
    // starts at (40 - 4) / 2 = 18 and the last at 40 - 4 - 1 = 35.
    const std::optional<SpeechReader::Transcript> transcript = transcription(url, 7200, 16);
    ASSERT_TRUE(transcript);
    EXPECT_FALSE(transcript->whole);
    ASSERT_EQ(transcript->segments.size(), 3) << text(transcript->segments).toStdString();
    EXPECT_TRUE(transcript->segments[0].text.contains(u"forward"_s));
    EXPECT_TRUE(transcript->segments[1].text.contains(u"young man"_s));
    EXPECT_TRUE(transcript->segments[2].text.contains(u"amiable"_s));
    EXPECT_NEAR(transcript->segments[0].start, 0.5, 0.6);
    // Starts are counted from the beginning of the recording, not of the stretch: words half a
    // second into the middle stretch are placed at 18.5, not at 0.5.
    EXPECT_NEAR(transcript->segments[1].start, 18.5, 0.6);
    EXPECT_NEAR(transcript->segments[2].start, 35.3, 0.6);
}

TEST_F(SpeechReaderTest, NothingToTranscribe)
{
    // The first 6400 samples, 0.4 seconds of real speech. Multiplying before dividing keeps the
    // whole-number arithmetic exact.
    const FileUrl blip = write(u"blip.wav"_s, std::vector<float>(command.begin(), command.begin() + rate * 4 / 10));
    const FileUrl talk = write(u"talk.wav"_s, command);
    const FileUrl notSound = FileUrl::fromPath(folder.write(u"words.wav"_s, "go forward ten meters"));
    EXPECT_FALSE(transcription(blip, 7200, std::nullopt));
    // The command is longer than the 2 seconds allowed, and it is refused rather than cut down to
    // them. With a limit of 2.8 further down, the same file is transcribed.
    EXPECT_FALSE(transcription(talk, 2, std::nullopt));
    EXPECT_FALSE(transcription(notSound, 7200, 180));
    EXPECT_FALSE(transcription(FileUrl::fromPath(folder.filePath(u"gone.wav"_s)), 7200, 180));
    EXPECT_TRUE(transcription(talk, 2.8, std::nullopt));
    OperationContext cancelled;
    // Cancelled before the work begins. Both ways in, the awaited `segments` and the direct
    // `transcribe`, must then give nothing for a recording that otherwise has a transcript.
    cancelled.cancel.cancel();
    EXPECT_FALSE(transcription(talk, 7200, std::nullopt, cancelled));
    EXPECT_FALSE(SpeechReader::transcribe(talk, u"en-US"_s, 2.8, std::nullopt, cancelled.cancel));
}

// A card's name read aloud is misheard as "a ton of close", four words at a mean of about 0.6: sure enough for a long
// transcript, not for so few words, so it gives no transcript to name the file by. A short clear command still does.
TEST_F(SpeechReaderTest, FewMisheardWordsAreNoTranscript)
{
    const std::vector<float> card = test::spoken(u"cards/001.wav"_s);
    // Set-up does not load this recording, so it needs a check of its own; an empty one would give
    // no transcript either and pass for the wrong reason.
    ASSERT_FALSE(card.empty());
    EXPECT_FALSE(transcription(write(u"card.wav"_s, card), 7200, std::nullopt));
    const std::optional<SpeechReader::Transcript> clear = transcription(write(u"command.wav"_s, command), 7200, 180);
    ASSERT_TRUE(clear);
    EXPECT_EQ(text(clear->segments), u"go forward ten meters"_s);
}

TEST(SpeechSurenessTest, FewWordsMustBeSurer)
{
    // The round brackets make a list of `words` equal entries; braces would make a list of the two
    // numbers.
    const auto repeated = [](double confidence, int words) { return QList<double>(words, confidence); };
    // The mean confidence decides, and the bar falls once there are enough words: between 0.44 and
    // 0.46 for eight, between 0.79 and 0.81 for seven. Of the mixed rows, 0.44 and 1.0 average
    // 0.72 and fail, the next four average 0.615 and fail, and the last four reach 0.885 and pass.
    // No words at all count as sure.
    const std::pair<QList<double>, bool> cases[] = {
        {{}, true},
        {repeated(0.46, 8), true},
        {repeated(0.44, 8), false},
        {repeated(0.81, 7), true},
        {repeated(0.79, 7), false},
        {{1.0}, true},
        {{0.14}, false},
        {{0.44, 1.0}, false},
        {{0.05, 0.72, 0.81, 0.88}, false},
        {{1.0, 1.0, 0.76, 0.78}, true},
    };
    // The confidences are joined into the failure message, as the rows have no names to tell them
    // apart.
    for (const auto &[confidences, sure] : cases) {
        QStringList shown;
        for (const double confidence : confidences)
            shown.append(QString::number(confidence));
        EXPECT_EQ(SpeechReader::isSureEnough(confidences), sure) << shown.join(u' ').toStdString();
    }
}

TEST_F(SpeechReaderTest, SpeechDrownedInNoiseIsUnclear)
{
    std::vector<float> drowned = test::joined({youngMan, amiable});
    // One second more than the speech, so that rounding the length cannot leave the noise shorter
    // and `noise[i]` out of range.
    const std::vector<float> noise = test::hiss(double(drowned.size()) / rate + 1, rate, 0.1f);
    for (size_t i = 0; i < drowned.size(); ++i)
        drowned[i] += noise[i];
    const FileUrl unclear = write(u"drowned.wav"_s, drowned);
    const FileUrl clear = write(u"clear.wav"_s, test::joined({youngMan, amiable}));
    const FileUrl notSound = FileUrl::fromPath(folder.write(u"words.wav"_s, "he might even"));
    EXPECT_TRUE(test::await(SpeechReader::unclear(unclear, 180)));
    EXPECT_FALSE(test::await(SpeechReader::unclear(clear, 180)));
    // A file that cannot be heard at all is not called unclear; that answer is kept for speech
    // that was found but not understood.
    EXPECT_FALSE(SpeechReader::isUnclear(notSound, 180));
}

TEST_F(SpeechReaderTest, DeeperReadingOfARecordingHearsItsWords)
{
    const QString path = folder.write(u"memo.wav"_s, test::wavFile(test::joined({youngMan, amiable}), rate));
    FileFacts facts;
    facts.url = FileUrl::fromPath(path);
    facts.name = facts.url.fileName();
    // The type is set by hand here because the facts are built without looking at the file, and
    // the reader is given nothing else to go by than these facts.
    facts.type = ContentType::forExtension(u"wav"_s);
    const FileContent first = test::await(ContentReader::readFresh(facts, {}));
    ASSERT_TRUE(first.sounds);
    EXPECT_GE(first.sounds->speech, 0.5);
    EXPECT_NEAR(first.duration.value_or(0), 6.3, 0.1);
    // Deepening builds on the first reading, so that one has to allow it. After `deepen` the same
    // question is answered with no, which keeps a recording from being transcribed again and
    // again.
    ASSERT_TRUE(ContentReader::canDeepen(facts, first));
    const FileContent deeper = test::await(ContentReader::deepen(first, facts, {}));
    EXPECT_TRUE(deeper.heard);
    EXPECT_EQ(deeper.heardAll, std::optional<bool>(true));
    EXPECT_TRUE(text(deeper.spoken).contains(u"young man"_s)) << text(deeper.spoken).toStdString();
    // Passes both when nothing was noted about clarity and when the speech was noted as clear.
    EXPECT_FALSE(deeper.speechUnclear.value_or(false));
    EXPECT_FALSE(ContentReader::canDeepen(facts, deeper));
}

TEST(SpeechStretchesTest, LongRecordingsAreSampled)
{
    // Half of the 180 seconds goes to the start and a quarter to each of the others. For 600
    // seconds the middle starts at (600 - 45) / 2 = 277.5 and the last at 600 - 45 - 1 = 554.
    EXPECT_EQ(SpeechReader::stretches(600, 180), (QList<Stretch>{{0, 90}, {277.5, 45}, {554, 45}}));
    EXPECT_EQ(SpeechReader::stretches(271, 180), (QList<Stretch>{{0, 90}, {113, 45}, {225, 45}}));
    // The last stretch never starts before the first one ends.
    EXPECT_EQ(SpeechReader::stretches(100, 60), (QList<Stretch>{{0, 30}, {42.5, 15}, {84, 15}}));
    // No value means that the recording is not sampled. For 180 seconds the change comes between
    // 270 and 271, so a recording somewhat longer than the wanted seconds, such as 200, is not
    // sampled either.
    EXPECT_FALSE(SpeechReader::stretches(270, 180));
    EXPECT_FALSE(SpeechReader::stretches(200, 180));
    EXPECT_FALSE(SpeechReader::stretches(150, 180));
}

TEST(SpeechCandidatesTest, OneEnglishFirstThenTheOtherLanguages)
{
    // Plays the system's lookup of a matching locale; an unknown one gives an empty string. The
    // table is captured by value because the returned function outlives the parameter.
    const auto equivalents = [](QHash<QString, QString> known) {
        return [known](const QString &locale) { return known.value(locale); };
    };
    // An equivalent of the current locale leads the list, and otherwise an installed English does.
    // Other kinds of English are dropped and the remaining languages follow: with de-DE as the
    // equivalent, en-US disappears and fr-FR stays. Without either leader the list is empty, even
    // with French and German installed.
    const struct
    {
        QStringList installed;
        const char *current;
        QHash<QString, QString> equivalent;
        QStringList candidates;
    } cases[] = {
        {{u"en-GB"_s, u"en-US"_s, u"fr-FR"_s}, "en_GB", {}, {u"en-GB"_s, u"fr-FR"_s}},
        {{u"en-US"_s, u"de-DE"_s, u"fr-FR"_s}, "de_DE", {{u"de_DE"_s, u"de-DE"_s}}, {u"de-DE"_s, u"fr-FR"_s}},
        {{u"en-US"_s, u"en-GB"_s, u"fr-FR"_s}, "de_DE", {}, {u"en-US"_s, u"fr-FR"_s}},
        {{u"en-US"_s, u"en-GB"_s}, "de", {{u"de"_s, u"en-GB"_s}}, {u"en-GB"_s}},
        {{u"fr-FR"_s, u"de-DE"_s}, "fr_FR", {}, {}},
        {{}, "en_US", {}, {}},
        {{u"en-US"_s}, "C", {}, {u"en-US"_s}},
    };
    for (const auto &test : cases)
        EXPECT_EQ(
            SpeechReader::candidates(test.installed, QString::fromLatin1(test.current), equivalents(test.equivalent)),
            test.candidates)
            << test.current << " " << test.installed.join(u',').toStdString();
}

TEST(SpeechLanguagesTest, ListsTheRegionsEnglishAndInstalledFirst)
{
    const QStringList supported{u"en-AU"_s, u"en-GB"_s, u"en-US"_s, u"fr-FR"_s};
    const auto locales = [](const QList<SpeechLanguages::Language> &languages) {
        QStringList listed;
        for (const SpeechLanguages::Language &language : languages)
            listed.append(language.locale);
        return listed;
    };
    // English is cut down to the region's own kind when there is one: GB keeps en-GB and drops
    // en-AU and en-US. DE has none, so all three stay, and an empty region gives the same list.
    const QList<SpeechLanguages::Language> british = SpeechLanguages::listed(supported, {}, u"GB"_s);
    EXPECT_EQ(locales(british), (QStringList{u"en-GB"_s, u"fr-FR"_s}));
    EXPECT_FALSE(british[0].installed);
    EXPECT_EQ(locales(SpeechLanguages::listed(supported, {}, u"DE"_s)),
              (QStringList{u"en-AU"_s, u"en-GB"_s, u"en-US"_s, u"fr-FR"_s}));
    EXPECT_EQ(locales(SpeechLanguages::listed(supported, {}, {})),
              locales(SpeechLanguages::listed(supported, {}, u"DE"_s)));
    const QList<SpeechLanguages::Language> installedFirst =
        SpeechLanguages::listed(supported, {u"fr-FR"_s, u"en-US"_s}, u"DE"_s);
    // Installed languages come first, and within each part English leads. The order in which the
    // installed ones were passed, French before English, has no effect.
    EXPECT_EQ(locales(installedFirst), (QStringList{u"en-US"_s, u"fr-FR"_s, u"en-AU"_s, u"en-GB"_s}));
    EXPECT_TRUE(installedFirst[1].installed);
    EXPECT_TRUE(SpeechLanguages::name(u"en-US"_s).contains(u"English"_s));
    // The encoding after the dot is not part of the region, and a region may be a number. A bare
    // language gives an empty string.
    EXPECT_EQ(SpeechLanguages::regionOf(u"en_GB.UTF-8"_s), u"GB"_s);
    EXPECT_EQ(SpeechLanguages::regionOf(u"es-419"_s), u"419"_s);
    EXPECT_EQ(SpeechLanguages::regionOf(u"de"_s), QString());
}

TEST(SpeechLanguagesTest, OnlyInstalledLanguagesAreReady)
{
    const QList<SpeechLanguages::Language> languages = test::await(SpeechLanguages::all());
    ASSERT_EQ(languages.size(), 1);
    EXPECT_EQ(languages[0].locale, u"en-US"_s);
    EXPECT_FALSE(languages[0].name.isEmpty());
    int calls = 0;
    const auto progress = [&calls](double) { ++calls; };
    // Whether the English model is present depends on the machine, so this half runs only where it
    // is. Downloading a language that is already there succeeds at once.
    if (languages[0].installed)
        EXPECT_NO_THROW(test::await(SpeechLanguages::download(u"en-US"_s, progress)));
    EXPECT_THROW(test::await(SpeechLanguages::download(u"fr-FR"_s, progress)), SpeechLanguages::Unavailable);
    // Neither call has anything to fetch, so no progress may be reported, not even before the
    // exception for French.
    EXPECT_EQ(calls, 0);
}
