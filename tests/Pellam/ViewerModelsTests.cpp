// The viewer's rules without a window: the view a file gets, pictures decoded for it, the recording card's times and
// transcript file, the insight panel's reading, language and translation, and the header's texts; then the real
// path through the application's model: a French text translated for an English user, a recording transcribed.
#include "Model/AppModel.h"
#include "Model/CloserLooks.h"
#include "Model/Preferences.h"
#include "Model/UserMessage.h"
#include "Screens/Viewer/FileViews.h"
#include "Screens/Viewer/InsightPanelModel.h"
#include "Screens/Viewer/RecordingCardModel.h"
#include "Screens/Viewer/ViewerModel.h"
#include "Shell/ScreenParts.h"

#include "LanguageModel/AppleIntelligence.h"
#include "Support/AsyncTest.h"
#include "Support/MarkedPicture.h"
#include "Support/Patience.h"
#include "Support/SamplePdf.h"
#include "Support/ScriptedModelServer.h"
#include "Support/SoundFiles.h"
#include "Support/TempFolder.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QFile>
#include <QImageWriter>
#include <QLocale>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;
using test::encoded;

namespace {

QUrl urlOf(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

// An English-speaking user, whatever the machine's locale.
class InEnglish : public testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // The default locale belongs to the whole process, so it is put back for the tests that run
    // after this one.
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    test::TempFolder folder;
};

// A coroutine's answer held back until the test lets it go.
template <typename T> class Held
{
public:
    // Started at once, so the future is a running one without a result and wait() stays suspended
    // on it until release().
    Held() { m_promise.start(); }
    QCoro::Task<T> wait() { co_return co_await m_promise.future(); }
    void release(T value)
    {
        // The result has to go in before finish(): a finished promise takes no more results. For
        // the same reason release() works only once.
        m_promise.addResult(std::move(value));
        m_promise.finish();
    }

private:
    QPromise<T> m_promise;
};

// The spy has seen its signal `count` times in all: at once, or within the tests' patience. Work that needs no
// waiting may end, and signal, before the call that starts it returns.
bool came(const QSignalSpy &spy, qsizetype count)
{
    // The count is the spy's total since it was made, so waiting for a second signal means asking
    // for 2. Extra signals pass as well; a test that forbids them checks count() itself
    // afterwards.
    return QTest::qWaitFor([&] { return spy.count() >= count; }, test::patience() * 4);
}

} // namespace

TEST(FileViews, TheNamesExtensionAloneChoosesTheView)
{
    using Kind = FileViews::Kind;
    const test::TempFolder folder;
    // A picture given the PDF extension is a PDF to the viewer.
    const QString disguised = folder.write(u"photo.pdf"_s, encoded(test::marked(40, 20), "PNG"));
    // SCAN.PNG shows that upper case makes no difference. A name without an extension, or with an
    // unknown one such as qqzz, falls to quickLook.
    const struct
    {
        QString name;
        Kind kind;
    } cases[] = {
        {u"beach.jpg"_s, Kind::photo},       {u"SCAN.PNG"_s, Kind::photo},   {u"phone.heic"_s, Kind::photo},
        {u"memo.m4a"_s, Kind::player},       {u"talk.wav"_s, Kind::player},  {u"film.mp4"_s, Kind::player},
        {u"clip.ogg"_s, Kind::player},       {u"bill.pdf"_s, Kind::pdf},     {disguised, Kind::pdf},
        {u"notes.txt"_s, Kind::quickLook},   {u"README"_s, Kind::quickLook}, {u"data.qqzz"_s, Kind::quickLook},
        {u"letter.docx"_s, Kind::quickLook},
    };
    // The one name that starts with a slash is the full path of the picture written above. The
    // others are joined to the folder but never created, so their kind can come from the name
    // alone.
    for (const auto &[name, kind] : cases)
        EXPECT_EQ(FileViews::kind(urlOf(name.startsWith(u'/') ? name : folder.filePath(name))), kind)
            << name.toStdString();
}

TEST(FileViews, PhotosAreDecodedUprightAndNoLargerThan3000Pixels)
{
    const test::TempFolder folder;
    QImageWriter probe(new QBuffer, "JPEG");
    // Not each JPEG plugin can write an orientation. Where it can't, the turned picture can't be
    // made and its checks are left out.
    const bool turns = probe.supportsOption(QImageIOHandler::ImageTransformation);
    // A QImageWriter doesn't own the device passed to it, so the buffer is deleted by hand once
    // the question is answered.
    delete probe.device();
    if (turns) {
        // Stored wide with orientation 6: shown tall, the red quarter at the top right.
        const QString turned = folder.write(
            u"turned.jpg"_s, encoded(test::marked(800, 400), "JPEG", QImageIOHandler::TransformationRotate90));
        const QImage upright = FileViews::decoded(turned);
        // The quarter turn swaps the sides, 800 by 400 becoming 400 by 800. Looking at both upper
        // corners also tells the right turn from one the other way, which would put the red
        // quarter at the bottom left.
        ASSERT_EQ(upright.size(), QSize(400, 800));
        EXPECT_TRUE(test::isRed(upright.pixel(390, 10)));
        EXPECT_FALSE(test::isRed(upright.pixel(10, 10)));
    }

    // A 12000-pixel photo, past Qt's usual allocation limit at full size, is read at 3000 pixels.
    const QString huge = folder.write(u"huge.png"_s, encoded(test::marked(12000, 9000, QImage::Format_Mono), "PNG"));
    // Both sides shrink by the same factor: 12000 / 4 = 3000 and 9000 / 4 = 2250. At one bit per
    // pixel the test's own picture takes about 13.5 million bytes, where 32 bits per pixel would
    // take 432 million.
    const QImage scaled = FileViews::decoded(huge);
    EXPECT_EQ(scaled.size(), QSize(3000, 2250));
    const QString small = folder.write(u"small.png"_s, encoded(test::marked(640, 480), "PNG"));
    // A picture below the limit keeps its size; it is never enlarged to 3000.
    EXPECT_EQ(FileViews::decoded(small).size(), QSize(640, 480));
    // Bytes that are no picture and a file that isn't there both give a null image, so a caller
    // needs one check for the two.
    EXPECT_TRUE(FileViews::decoded(folder.write(u"broken.jpg"_s, "not a picture")).isNull());
    EXPECT_TRUE(FileViews::decoded(folder.filePath(u"gone.jpg"_s)).isNull());
}

TEST(FileViews, ThePhotoModelDropsADecodingOvertakenByAnotherFile)
{
    const test::TempFolder folder;
    // Large enough that its decoding is still running when the second file is asked for.
    const QString first = folder.write(u"first.png"_s, encoded(test::marked(6000, 4000), "PNG"));
    const QString second = folder.write(u"second.png"_s, encoded(test::marked(50, 80), "PNG"));
    PhotoViewModel photo;
    QSignalSpy decoded(&photo, &PhotoViewModel::decoded);
    photo.setUrl(urlOf(first));
    // Asked for without a wait in between, so the first file is overtaken before the test lets any
    // events run.
    photo.setUrl(urlOf(second));
    ASSERT_TRUE(came(decoded, 1));
    EXPECT_EQ(photo.picture().size(), QSize(50, 80));
    // came() would also pass with two signals. The exact count shows that the overtaken decoding
    // has told nothing so far.
    EXPECT_EQ(decoded.count(), 1);
}

TEST(FileViews, PdfPagesOpenRealPdfsOnlyAndKeepTheDocumentForTheSameUrl)
{
    const test::TempFolder folder;
    const QString pdf =
        folder.write(u"two.pdf"_s, test::samplePdf({test::textPage(u"one"_s, 3), test::textPage(u"two"_s, 3)}));
    const QString disguised = folder.write(u"photo.pdf"_s, encoded(test::marked(40, 20), "PNG"));
    PdfDocumentModel document;
    QSignalSpy opened(&document, &PdfDocumentModel::opened);
    document.setUrl(urlOf(pdf));
    // Waits for the page ratios and not for a number of signals, so the test doesn't depend on how
    // often opened comes during the first loading.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !document.ratios().isEmpty(); }, test::patience()));
    EXPECT_EQ(document.ratios().size(), 2);
    // Pages count from 0, so this is the second one, drawn 300 pixels wide.
    const QImage page = test::await(document.page(1, 300));
    EXPECT_EQ(page.width(), 300);
    // Taken after the loading, so that the checks below compare with this count and not with a
    // fixed number.
    const qsizetype seen = opened.count();
    document.setUrl(urlOf(pdf));
    // Setting the same URL again neither signals nor empties the ratios; the pages already open
    // stay in use.
    EXPECT_EQ(opened.count(), seen);
    EXPECT_EQ(document.ratios().size(), 2);

    document.setUrl(urlOf(disguised));
    // Once as the document goes, once as the file turns out to be no PDF.
    ASSERT_TRUE(came(opened, seen + 2));
    EXPECT_TRUE(document.ratios().isEmpty());
    // Without a document a page is a null image, and the task still ends, so a late request for a
    // page does no harm to the test.
    EXPECT_TRUE(test::await(document.page(0, 300)).isNull());
}

TEST(FileViews, ThePreviewerShowsTextThenAPictureThenWhatTheFileIs)
{
    const test::TempFolder folder;
    // The text is 100 bytes past the limit. Its last byte within the limit, at index textBytes -
    // 1, opens a two-byte character that the reading can't complete.
    QByteArray long_(FileViews::textBytes + 100, 'a');
    long_[FileViews::textBytes - 1] = char(0xC3); // the first byte of "é", cut off by the limit
    const struct
    {
        QString name;
        QByteArray bytes;
        QString mode;
    } cases[] = {
        {u"notes.txt"_s, "Milk, eggs.\n", u"text"_s},
        {u"long.txt"_s, long_, u"text"_s},
        {u"data.qqzz"_s, QByteArray(64, '\1'), u"about"_s},
        {u"empty.txt"_s, {}, u"about"_s},
    };
    for (const auto &[name, bytes, mode] : cases) {
        // A new model for each case starts with an empty mode, so the wait below ends only when
        // this file's mode is known.
        QuickLookModel preview;
        preview.setUrl(urlOf(folder.write(name, bytes)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !preview.mode().isEmpty(); }, test::patience()));
        EXPECT_EQ(preview.mode(), mode) << name.toStdString();
        EXPECT_EQ(preview.name(), name);
        // Even the empty file has a size to show, unlike the missing file at the end of this test.
        EXPECT_FALSE(preview.size().isEmpty());
    }
    QuickLookModel preview;
    preview.setUrl(urlOf(folder.write(u"long.txt"_s, long_)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preview.mode().isEmpty(); }, test::patience()));
    // Each "a" is one byte and one character, so the length is the limit less the cut-off byte.
    // That byte is dropped and doesn't turn into a replacement character.
    EXPECT_EQ(preview.text().size(), FileViews::textBytes - 1);
    preview.setUrl(urlOf(folder.filePath(u"gone.txt"_s)));
    // This wait relies on setUrl emptying the mode first: the "text" left from the long file would
    // otherwise end it at once and fail the next check.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preview.mode().isEmpty(); }, test::patience()));
    EXPECT_EQ(preview.mode(), u"about"_s);
    EXPECT_TRUE(preview.size().isEmpty());
}

TEST(RecordingCard, TimesAndTheTranscriptFile)
{
    // Fractions are cut and not rounded, so 75.4 and 75.9 both show 1:15. The hour appears from
    // 3600 on, and the minutes then get two digits: 3723 = 3600 + 2 * 60 + 3 gives 1:02:03.
    const struct
    {
        double seconds;
        QString shown;
    } times[] = {{5, u"0:05"_s},     {75.4, u"1:15"_s},    {75.9, u"1:15"_s},
                 {3599, u"59:59"_s}, {3600, u"1:00:00"_s}, {3723, u"1:02:03"_s}};
    for (const auto &[seconds, shown] : times)
        EXPECT_EQ(RecordingCardModel::time(seconds), shown) << seconds;

    // The title takes a line and a blank line. Then each chapter gives its time and heading on one
    // line, its text with the line breaks kept, and a blank line.
    const RecordingOutline titled{
        u"Weekly call"_s,
        {{0, u"Hello all"_s, u"Hello all, welcome.\nLet's start."_s}, {75.4, u"Budget"_s, u"The budget is fine."_s}}};
    EXPECT_EQ(RecordingCardModel::fileText(titled),
              u"Weekly call\n\n[0:00] Hello all\nHello all, welcome.\nLet's start.\n\n"
              u"[1:15] Budget\nThe budget is fine.\n\n"_s);
    EXPECT_EQ(RecordingCardModel::fileText({std::nullopt, {{3723, u"Late"_s, u"Bye."_s}}}),
              u"[1:02:03] Late\nBye.\n\n"_s);
    // A missing title leaves no gap at the top, as the case above shows, and an outline with
    // nothing in it gives an empty text.
    EXPECT_EQ(RecordingCardModel::fileText({}), QString());
    // The suggested file lies beside the recording, with the extension replaced by "
    // transcript.txt"; spaces in the name stay as they are.
    EXPECT_EQ(RecordingCardModel::suggestion(urlOf(u"/home/you/Team call.m4a"_s)),
              urlOf(u"/home/you/Team call transcript.txt"_s));
}

TEST(RecordingCard, ListensCopiesAndSavesOrSaysWhyNot)
{
    const test::TempFolder folder;
    const RecordingOutline outline{u"Call"_s, {{0, u"Hi"_s, u"Hi there."_s}, {130, u"Plans"_s, u"We plan."_s}}};
    ViewerServices services;
    QString copied;
    QString told;
    std::optional<double> longestAsked;
    services.listen = [&](FileUrl, double longest) -> QCoro::Task<std::optional<SpeechReader::Transcript>> {
        // Keeps the limit that the card passes on, to be checked after the listening ends.
        longestAsked = longest;
        co_return SpeechReader::Transcript{{{0, u"Hi there."_s}, {130, u"We plan."_s}}, 200, true};
    };
    services.outline = [&](QList<SpokenPiece>, double) -> QCoro::Task<RecordingOutline> { co_return outline; };
    services.copy = [&](const QString &text) { copied = text; };
    services.tell = [&](const QString &sentence) { told = sentence; };
    const QString chosen = folder.filePath(u"Call transcript.txt"_s);
    // Stands in for the user's choice in a save dialog and answers with the same file whatever is
    // suggested.
    services.saveAs = [&](QUrl) -> QCoro::Task<std::optional<QUrl>> { co_return urlOf(chosen); };

    RecordingCardModel card(services);
    // The spy must be there before setUrl: the scripted services never wait, so heardOut may come
    // before that call returns.
    QSignalSpy heard(&card, &RecordingCardModel::heardOut);
    card.setUrl(urlOf(folder.write(u"Call.m4a"_s)));
    ASSERT_TRUE(came(heard, 1));
    EXPECT_EQ(longestAsked, 7200);
    EXPECT_FALSE(card.listening());
    EXPECT_EQ(card.title(), u"Call"_s);
    ASSERT_EQ(card.chapters().size(), 2);
    // The second chapter begins at 130 seconds, 2 * 60 + 10, hence 2:10.
    EXPECT_EQ(card.chapters()[1].toMap().value(u"time"_s).toString(), u"2:10"_s);

    card.copyTranscript();
    // The copied text is the spoken words alone, with a blank line between chapters. Title, times
    // and headings go only into the saved file.
    EXPECT_EQ(copied, u"Hi there.\n\nWe plan."_s);

    QSignalSpy saved(&card, &RecordingCardModel::saveDone);
    card.saveTranscript();
    ASSERT_TRUE(came(saved, 1));
    QFile written(chosen);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "Call\n\n[0:00] Hi\nHi there.\n\n[2:10] Plans\nWe plan.\n\n");
    // A successful save tells the user nothing; the sentence is kept for failures.
    EXPECT_TRUE(told.isEmpty());

    // The parent folder doesn't exist, so the file can't be opened for writing. save() answers
    // false and passes a sentence to tell.
    EXPECT_FALSE(card.save(urlOf(folder.filePath(u"no such folder/Call transcript.txt"_s))));
    EXPECT_TRUE(told.startsWith(u"Quillory couldn’t save the transcript: "_s)) << told.toStdString();
    // Longer than the fixed beginning, so a reason follows it. Its wording is left open because it
    // may differ between systems.
    EXPECT_GT(told.size(), QString(u"Quillory couldn’t save the transcript: "_s).size());

    // Replaced after the card was built: the checks below count on the card calling the function
    // that services holds at that moment.
    services.listen = [](FileUrl, double) -> QCoro::Task<std::optional<SpeechReader::Transcript>> {
        co_return std::nullopt;
    };
    card.setUrl(urlOf(folder.write(u"Music.m4a"_s)));
    // The spy still holds the signal of the first recording, so the second one makes two.
    ASSERT_TRUE(came(heard, 2));
    EXPECT_FALSE(card.heard());
    EXPECT_TRUE(card.chapters().isEmpty());
    // With no transcript the card's text names the speech package to install.
    EXPECT_TRUE(card.texts().value(u"noSpeech"_s).toString().contains(u"pocketsphinx-en-us"_s));
}

TEST_F(InEnglish, ThePanelSaysWhyThereAreNoPoints)
{
    // The limit lies between 40 and 41 characters: up to 40 the file counts as having no words to
    // sum up, from 41 on the failure is put down to the summary.
    EXPECT_EQ(InsightPanelModel::noPointsSentence(40, ModelStatus::ready),
              u"There are no words in this file to sum up."_s);
    EXPECT_EQ(InsightPanelModel::noPointsSentence(41, ModelStatus::ready), u"Quillory couldn't sum this one up."_s);
    EXPECT_EQ(
        InsightPanelModel::noPointsSentence(500, ModelStatus::notEnabled),
        u"Turn on the local language model in Settings for smarter names. Until then Quillory uses basic rules."_s);
    // Only the language itself is compared, so a region or script after the hyphen makes nothing
    // foreign: en-GB against en, zh-Hant against zh. An empty second language matches none, which
    // leaves German foreign.
    EXPECT_TRUE(InsightPanelModel::foreign(u"fr"_s, u"en"_s));
    EXPECT_FALSE(InsightPanelModel::foreign(u"en-GB"_s, u"en"_s));
    EXPECT_FALSE(InsightPanelModel::foreign(u"zh-Hant"_s, u"zh"_s));
    EXPECT_TRUE(InsightPanelModel::foreign(u"de"_s, QString()));
}

// The language is told from 41 characters on, not from 40; without points the sentence follows the length.
TEST_F(InEnglish, ThePanelTellsTheLanguageFrom41Characters)
{
    for (const qsizetype length : {40, 41}) {
        ViewerServices services;
        QStringList identified;
        // One "é" is one character but two bytes in UTF-8, so 40 of them are 80 bytes. The limit
        // therefore has to count characters to pass this test.
        services.text = [length](FileUrl) -> QCoro::Task<QString> { co_return QString(length, u'é'); };
        services.language = [&](const QString &text) {
            identified.append(text);
            return std::optional<QString>(u"fr"_s);
        };
        // With the model ready, the sentence depends on the length and not on the state of the
        // model.
        services.modelStatus = [] { return ModelStatus::ready; };
        InsightPanelModel panel(services);
        QSignalSpy read(&panel, &InsightPanelModel::read);
        panel.setUrl(urlOf(folder.write(u"note.txt"_s)));
        ASSERT_TRUE(came(read, 1));
        // At 40 characters the identifier isn't asked at all, and at 41 it is asked just once.
        EXPECT_EQ(identified.size(), length == 41 ? 1 : 0);
        EXPECT_EQ(panel.translatable(), length == 41);
        EXPECT_EQ(panel.noPoints(), length == 41 ? u"Quillory couldn't sum this one up."_s
                                                 : u"There are no words in this file to sum up."_s);
    }
}

// Stepping while a slow summary runs: the new file's panel is read afresh, and the old summary, when it comes,
// changes nothing; the old file's text is not offered for translation meanwhile.
TEST_F(InEnglish, ASlowSummaryOfAFileSteppedPastLeavesTheNewPanelAlone)
{
    ViewerServices services;
    // Declared before the panel and so destroyed after it: a summary still waiting never outlives
    // the promise it waits on.
    Held<std::optional<QStringList>> slow;
    services.useModel = [] { return true; };
    services.text = [](FileUrl file) -> QCoro::Task<QString> {
        co_return file.fileName() == u"french.txt"_s ? u"Bonjour à tous, voici le compte rendu de la réunion d'hier."_s
                                                     : u"Short."_s;
    };
    services.language = [](const QString &text) {
        return text.startsWith(u"Bonjour"_s) ? std::optional<QString>(u"fr"_s) : std::nullopt;
    };
    int summaries = 0;
    bool oldAnswered = false;
    services.summary = [&](QString text, QString, QString) -> QCoro::Task<std::optional<QStringList>> {
        ++summaries;
        if (!text.startsWith(u"Bonjour"_s))
            co_return QStringList{u"Short point."_s};
        const std::optional<QStringList> points = co_await slow.wait();
        // Set after the co_await, so it shows that the old summary has really resumed and not
        // merely that it was released.
        oldAnswered = true;
        co_return points;
    };
    InsightPanelModel panel(services);
    QSignalSpy read(&panel, &InsightPanelModel::read);
    panel.setUrl(urlOf(folder.write(u"french.txt"_s)));
    // The read signal can't serve here, since this reading is stuck until release(). The counter
    // shows that the summary has been asked for and the first file is truly in progress.
    ASSERT_TRUE(QTest::qWaitFor([&] { return summaries == 1; }, test::patience()));
    // The language is known before the summary ends, so translation is on offer while the points
    // are still to come.
    EXPECT_TRUE(panel.translatable());
    panel.setUrl(urlOf(folder.write(u"short.txt"_s)));
    // Checked without any wait, because the old file's text has to be withdrawn within setUrl
    // itself.
    EXPECT_FALSE(panel.translatable());
    ASSERT_TRUE(came(read, 1));
    EXPECT_EQ(panel.points(), QStringList{u"Short point."_s});

    slow.release(QStringList{u"Old point."_s});
    ASSERT_TRUE(QTest::qWaitFor([&] { return oldAnswered; }, test::patience()));
    // Gives work that the old answer may have queued the chance to run. Without it the checks
    // below could pass merely because they came too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.points(), QStringList{u"Short point."_s});
    EXPECT_FALSE(panel.reading());
    // Still one signal, the one for short.txt: the overtaken reading ends without telling anyone.
    EXPECT_EQ(read.count(), 1);
}

TEST_F(InEnglish, TranslationOnceAndItsProblemsInWords)
{
    ViewerServices services;
    services.text = [](FileUrl) -> QCoro::Task<QString> { co_return QString(3000, u'a'); };
    services.language = [](const QString &) { return std::optional<QString>(u"fr"_s); };
    QList<QString> sent;
    services.translate = [&](QString text, QString from, QString to) -> QCoro::Task<Translator::Outcome> {
        // Notes the languages and the length of each request in one string, so a single comparison
        // below covers the number of requests and their contents.
        sent.append(from + u'>' + to + u':' + QString::number(text.size()));
        co_return Translator::Outcome{Translator::Outcome::Kind::failed, u"The text could not be translated."_s};
    };
    InsightPanelModel panel(services);
    QSignalSpy read(&panel, &InsightPanelModel::read);
    panel.setUrl(urlOf(folder.write(u"lettre.txt"_s)));
    ASSERT_TRUE(came(read, 1));
    EXPECT_EQ(panel.writtenIn(), u"Written in French"_s);
    EXPECT_EQ(panel.translateTitle(), u"Translate to English"_s);
    QSignalSpy done(&panel, &InsightPanelModel::translationDone);
    panel.translate();
    // The second call has to send nothing, even if the first has already ended in failure, as it
    // may with a stub that never waits.
    panel.translate();
    ASSERT_TRUE(came(done, 1));
    // Of the 3000 characters only 1800 are sent, and one entry means one request for two calls.
    EXPECT_EQ(sent, QList<QString>{u"fr>en:1800"_s});
    // The sentence of a failed outcome is shown as it came.
    EXPECT_EQ(panel.translationProblem(), u"The text could not be translated."_s);
    EXPECT_FALSE(panel.translating());

    // The user's language now equals the file's. The panel has to look at the locale again for the
    // next file, which is then no longer translatable; the fixture's TearDown undoes the change.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    panel.setUrl(urlOf(folder.write(u"autre.txt"_s)));
    ASSERT_TRUE(came(read, 2));
    EXPECT_FALSE(panel.translatable());
    // The problem belonged to the previous file and goes with it.
    EXPECT_TRUE(panel.translationProblem().isEmpty());
}

TEST(ViewerHeader, PositionLineAndOpenTitle)
{
    // The position counts from 0 and is shown from 1, so 1 of 5 reads "2 of 5". A single file, or
    // a position of -1, gives no line at all.
    EXPECT_EQ(ViewerModel::positionLine(1, 5), u"2 of 5 · ← → to move through them"_s);
    EXPECT_EQ(ViewerModel::positionLine(0, 1), QString());
    EXPECT_EQ(ViewerModel::positionLine(-1, 4), QString());
    EXPECT_EQ(ViewerModel::openTitle(u"Document Viewer"_s), u"Open in Document Viewer"_s);
    // The ".app" ending is left off the title, and without a name the title is the bare verb.
    EXPECT_EQ(ViewerModel::openTitle(u"Preview.app"_s), u"Open in Preview"_s);
    EXPECT_EQ(ViewerModel::openTitle(QString()), u"Open"_s);
}

// Runs the viewer's parts on a real AppModel that keeps its files in a temporary home; a test
// replaces only the services it names.
class ViewerThroughTheModel : public InEnglish
{
protected:
    void TearDown() override
    {
        // The server setting isn't held by this fixture and would last into later tests, while the
        // scripted server is a local of its test and already gone by now.
        test::await(AppleIntelligence::setServer(QString()));
        // The override replaces the base's TearDown, so it has to be called by hand or the locale
        // would stay English.
        InEnglish::TearDown();
    }

    // An Apertium with a French-English pair whose program is a small script of the test's own, or with no pair.
    Apertium apertium(const std::optional<QByteArray> &script) const
    {
        Apertium fake;
        fake.modesFolder = folder.filePath(u"modes"_s);
        if (script) {
            // An empty mode file is enough to offer the pair. Without a script neither this file
            // nor a program is set up, so no pair is found.
            folder.write(u"modes/fra-eng.mode"_s);
            fake.program = folder.write(u"apertium"_s, "#!/bin/sh\n" + *script + "\n");
            // A newly written file isn't executable, and the script couldn't be started.
            // setPermissions replaces the whole set, so reading and writing are listed too.
            QFile::setPermissions(fake.program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        return fake;
    }

    // The French letter previewed for the user, with the insight panel on and read.
    InsightPanelModel &openLetter(ViewerModel &viewer)
    {
        const QString letter = folder.write(
            u"lettre.txt"_s,
            u"Bonjour Madame,\nNous vous remercions de votre commande passée la semaine dernière chez nous.\n"_s
                .toUtf8());
        model.closerLooks().preview(FileUrl::fromPath(letter));
        viewer.setInsight(true);
        InsightPanelModel *panel = viewer.insightPanel();
        // An EXPECT and not an ASSERT, since the fatal checks return without a value and can't be
        // used in a function that returns one.
        EXPECT_TRUE(QTest::qWaitFor([panel] { return !panel->reading(); }, test::patience()));
        return *panel;
    }

    test::TempFolder home;
    // Built from the path of home, so home has to be declared first; it is then also destroyed
    // last, after the model that uses it.
    AppModel model{AppModel::Services::test(home.path())};
};

TEST_F(ViewerThroughTheModel, AFrenchTextIsTranslatedByApertium)
{
    PellamSettings settings = model.preferences().settings();
    settings.useAppleIntelligence = false;
    model.preferences().setSettings(settings);
    // The stub turns every line into its length, so the test sees which lines went.
    const ViewerServices services =
        ScreenParts::viewer(model, apertium("while IFS= read -r line; do echo \"EN ${#line}\"; done"));
    ViewerModel viewer(model.closerLooks(), services);
    InsightPanelModel &panel = openLetter(viewer);
    EXPECT_EQ(panel.writtenIn(), u"Written in French"_s);
    EXPECT_EQ(panel.translateTitle(), u"Translate to English"_s);
    QSignalSpy done(&panel, &InsightPanelModel::translationDone);
    panel.translate();
    ASSERT_TRUE(came(done, 1));
    // The reader gives the text without its last line feed; the stub counts bytes.
    EXPECT_EQ(panel.translated(), u"EN 15\nEN 78"_s);
}

TEST_F(ViewerThroughTheModel, WithoutAPairTheLocalModelTranslates)
{
    test::ScriptedModelServer server;
    ASSERT_TRUE(test::await(AppleIntelligence::setServer(server.url().toString())));
    PellamSettings settings = model.preferences().settings();
    // The local model still translates with this setting off, as the result below shows.
    settings.useAppleIntelligence = false;
    model.preferences().setSettings(settings);
    // One reply for each line of the letter, in the order of the lines. Reading the letter must
    // not use one up, or the translation would miss its first line.
    server.script(test::ScriptedModelServer::Reply::answer({{u"text"_s, u"Hello Madam,"_s}}));
    server.script(test::ScriptedModelServer::Reply::answer({{u"text"_s, u"Thank you for your order."_s}}));
    const ViewerServices services = ScreenParts::viewer(model, apertium(std::nullopt));
    ViewerModel viewer(model.closerLooks(), services);
    InsightPanelModel &panel = openLetter(viewer);
    QSignalSpy done(&panel, &InsightPanelModel::translationDone);
    panel.translate();
    ASSERT_TRUE(came(done, 1));
    EXPECT_EQ(panel.translated(), u"Hello Madam,\nThank you for your order."_s);
}

TEST_F(ViewerThroughTheModel, ARecordingIsTranscribedAndSaved)
{
    const std::vector<float> command = test::spoken(u"goforward.raw"_s);
    // The recordings are an optional package, so the test is skipped without them and doesn't
    // fail.
    if (command.empty())
        GTEST_SKIP() << "the PocketSphinx test recordings (pocketsphinx-testdata) are not installed";
    const QString recording = folder.write(u"Orders.wav"_s, test::wavFile(command, 16000));
    ViewerServices services = ScreenParts::viewer(model);
    const QString chosen = folder.filePath(u"Orders transcript.txt"_s);
    QUrl suggested;
    // Replaced before the card is built, so no dialog opens; the suggestion is kept to be compared
    // with the chosen file.
    services.saveAs = [&](QUrl start) -> QCoro::Task<std::optional<QUrl>> {
        suggested = start;
        co_return urlOf(chosen);
    };
    RecordingCardModel card(services);
    QSignalSpy heard(&card, &RecordingCardModel::heardOut);
    card.setUrl(urlOf(recording));
    ASSERT_TRUE(came(heard, 1));
    ASSERT_TRUE(card.heard());
    // Fatal, because the next line reads the first chapter.
    ASSERT_FALSE(card.chapters().isEmpty());
    EXPECT_EQ(card.chapters()[0].toMap().value(u"time"_s).toString(), u"0:00"_s);
    QSignalSpy saved(&card, &RecordingCardModel::saveDone);
    card.saveTranscript();
    ASSERT_TRUE(came(saved, 1));
    EXPECT_EQ(suggested, urlOf(chosen));
    QFile written(chosen);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    // The file opens with the first chapter's time, so this recording's outline has no title line
    // above it.
    EXPECT_TRUE(text.startsWith(u"[0:00] "_s)) << text.toStdString();
    // The recognizer is held to a single word and not to a full sentence.
    EXPECT_TRUE(text.contains(u"forward"_s)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(u"\n\n"_s));
}

TEST_F(ViewerThroughTheModel, OpeningWithoutADefaultApplicationSaysWhy)
{
    ViewerServices services = ScreenParts::viewer(model);
    services.applicationName = [](const FileUrl &) { return QString(); };
    // A returned sentence means that opening failed and says why; the viewer puts it after its own
    // sentence with the file's name.
    services.open = [](const FileUrl &) { return std::optional<QString>(u"No application is set."_s); };
    ViewerModel viewer(model.closerLooks(), services);
    model.closerLooks().preview(FileUrl::fromPath(folder.write(u"odd.qqzz"_s)));
    EXPECT_EQ(viewer.openTitle(), u"Open"_s);
    viewer.openFile();
    // The problem arrives in the model's user message, so the replaced services still tell the
    // user through the real model.
    EXPECT_EQ(model.userMessage().text(), u"Quillory couldn’t open “odd.qqzz”. No application is set."_s);
}
