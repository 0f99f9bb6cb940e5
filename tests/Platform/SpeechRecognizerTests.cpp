// Speech recognition over PocketSphinx: the words of real recordings, where their stretches begin, and the locales.
#include "Platform/SpeechRecognizer.h"
#include "Support/SoundFiles.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

namespace {

constexpr int rate = SpeechRecognizer::sampleRate;

// `start` is the time in seconds, within the whole recording, of the first sample handed over.
bool feed(SpeechRecognizer &recognizer, const std::vector<float> &samples, double start)
{
    return recognizer.analyze(samples.data(), qsizetype(samples.size()), start);
}

} // namespace

TEST(SpeechRecognizerTest, RecognisesWordsAndWhereTheyBegin)
{
    // Loaded before the recognizer is made, so a machine without the recordings skips the test.
    // Once they are there, a recognizer that can't be made is a failure.
    const std::vector<float> command = test::spoken(u"goforward.raw"_s);
    if (command.empty())
        GTEST_SKIP() << "the PocketSphinx test recordings (pocketsphinx-testdata) are not installed";
    const std::unique_ptr<SpeechRecognizer> recognizer = SpeechRecognizer::make(u"en-US"_s);
    ASSERT_TRUE(recognizer);

    // Two seconds of silence, the command, silence; then the command again fed as if from far into the recording.
    ASSERT_TRUE(feed(*recognizer, test::joined({test::silence(2, rate), command, test::silence(1.5, rate)}), 0));
    // The time jumps from a few seconds to 100, so the second result shows that times follow the
    // `start` given and not the number of samples fed so far.
    ASSERT_TRUE(feed(*recognizer, command, 100));
    // Ends the input, so that speech still being heard, here the second command with no silence
    // after it, is among the results taken next.
    ASSERT_TRUE(recognizer->finish());
    const QList<RecognizedSpeech> results = recognizer->takeResults();
    // Asserted, because the lines below index both results.
    ASSERT_EQ(results.size(), 2);
    for (const RecognizedSpeech &speech : results) {
        EXPECT_TRUE(speech.text.contains(u"forward"_s)) << speech.text.toStdString();
        EXPECT_FALSE(speech.confidences.isEmpty());
        for (double confidence : speech.confidences) {
            EXPECT_GE(confidence, 0);
            EXPECT_LE(confidence, 1);
        }
    }
    // The block was fed from 0 but its speech begins after two seconds of silence, so the start
    // must be that of the words and not of the block.
    EXPECT_NEAR(results[0].start, 2, 0.5);
    EXPECT_NEAR(results[1].start, 100, 0.5);
    // Taking the results empties the recognizer; a second call must not give them again.
    EXPECT_TRUE(recognizer->takeResults().isEmpty());
}

TEST(SpeechRecognizerTest, SilenceGivesNothing)
{
    // Here a missing recognizer skips the test, since no recording was loaded that would show the
    // speech packages to be installed.
    const std::unique_ptr<SpeechRecognizer> recognizer = SpeechRecognizer::make(u"en-US"_s);
    if (!recognizer)
        GTEST_SKIP() << "the US English speech models (pocketsphinx-en-us) are not installed";
    ASSERT_TRUE(feed(*recognizer, test::silence(3, rate), 0));
    ASSERT_TRUE(recognizer->finish());
    EXPECT_TRUE(recognizer->takeResults().isEmpty());
}

TEST(SpeechRecognizerTest, LocalesHaveModelsOrNothing)
{
    EXPECT_EQ(SpeechRecognizer::supportedLocales(), QStringList{u"en-US"_s});
    EXPECT_FALSE(SpeechRecognizer::make(u"fr-FR"_s));
    EXPECT_FALSE(SpeechRecognizer::make(u"english"_s));
    // An underscore is read like a hyphen, and British English falls back to the US model. A
    // language without a model, the "C" locale and an empty name give an empty text.
    const struct
    {
        const char *locale;
        const char *supported;
    } cases[] = {{"en-US", "en-US"}, {"en_US", "en-US"}, {"en-GB", "en-US"}, {"de-DE", ""}, {"C", ""}, {"", ""}};
    for (const auto &test : cases)
        EXPECT_EQ(SpeechRecognizer::supportedLocale(QString::fromLatin1(test.locale)),
                  QString::fromLatin1(test.supported))
            << test.locale;
}
