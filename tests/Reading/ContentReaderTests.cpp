// The content reader's entry: dispatch by extension and type, the cache, the crash guard, the parser pool and the
// deeper reading.
#include "Async/Async.h"
#include "Async/WithTimeout.h"
#include "Files/FileInspector.h"
#include "Reading/ContentCache.h"
#include "Reading/ContentReader.h"
#include "Reading/ReadingGuard.h"
#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"
#include "Support/ZipWriting.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <latch>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;

namespace {

// The reader works with the one cache shared by the whole process, so each test gives it a new
// store before it starts and takes it away at the end. The store has a folder of its own, apart
// from the files being read.
class ContentReaderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ContentCache::shared().use(FileUrl::fromPath(cacheFolder.filePath("content-cache.plist")));
    }
    void TearDown() override
    {
        // The guard is shared by the process too; left in place, it would go on judging the files
        // of later tests.
        ReadingGuard::setShared(nullptr);
        // Detached here, while the folders still exist: they are members and go only after
        // TearDown.
        ContentCache::shared().use(std::nullopt);
    }

    FileContent read(const QString &path) { return test::await(ContentReader::read(facts(path), {})); }
    // Taken from the disk at each call, so a second reading sees the file's present size and time.
    static FileFacts facts(const QString &path) { return FileInspector::facts(FileUrl::fromPath(path)); }

    test::TempFolder folder;
    test::TempFolder cacheFolder;
};

// Rewrites a file with other bytes of the same length and gives it back its modification time, so that only a
// reading from the cache still shows the old text.
void rewriteKeepingStamp(const QString &path, const QByteArray &bytes)
{
    struct stat before = {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    QFile file(path);
    // Opening for writing empties the file but keeps its inode, so the cache's key is unchanged.
    // The caller has to pass bytes of the old length, which isn't checked here.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // The times are put back with their nanoseconds, since the cache takes even a difference of 1
    // ns for a change.
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

} // namespace

TEST_F(ContentReaderTest, NoRegularFileGivesAnEmptyRecord)
{
    // A folder exists but has no contents to read; it gives the same empty record as a missing
    // file, and no error.
    EXPECT_TRUE(read(folder.path()).isEmpty());
    EXPECT_TRUE(read(folder.filePath("missing.txt")).isEmpty());

    const QString target = folder.write("notes.txt", "shopping list");
    ASSERT_TRUE(QFile::link(target, folder.filePath("link.txt")));
    EXPECT_EQ(read(folder.filePath("link.txt")).text, u"shopping list"_s);
}

TEST_F(ContentReaderTest, DispatchByExtensionThenType)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        // The text expected in full. Markup and styles are gone, the paragraphs of the letter are
        // parted by a line break and &amp; is decoded. It is empty where neither extension nor
        // type leads to a parser, even if the bytes are words.
        const char *text;
    } cases[] = {
        {"page.html", "<html><head><style>p{}</style></head><body><p>Hello <b>there</b></p></body></html>",
         "Hello there"},
        {"plain.txt", "just words", "just words"},
        {"data.json", "{\"total\": 12}", "{\"total\": 12}"},
        {"table.csv", "name,amount\nrent,900", "name,amount\nrent,900"},
        {"letter.docx",
         test::zipArchive(
             {{"word/document.xml", "<w:document><w:body><w:p><w:r><w:t>Dear Ann</w:t></w:r></w:p>"
                                    "<w:p><w:r><w:t>Your bill &amp; receipt</w:t></w:r></w:p></w:body></w:document>"}}),
         "Dear Ann\nYour bill & receipt"},
        {"unknown.qqq", "words nobody reads", ""},
        {"noextension", "\x01\x02\x03", ""},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(read(folder.write(test.name, test.bytes)).text, QString::fromUtf8(test.text));
    }
}

TEST_F(ContentReaderTest, CacheFollowsTheFileAndNoticesChanges)
{
    const QString path = folder.write("memo.txt", "hello");
    EXPECT_EQ(read(path).text, u"hello"_s);

    const QString moved = folder.filePath("renamed memo.txt");
    ASSERT_TRUE(QFile::rename(path, moved));
    // "jello" has the five bytes of "hello" and gets the same time, so the old text can come only
    // from the cache.
    rewriteKeepingStamp(moved, "jello");
    EXPECT_EQ(read(moved).text, u"hello"_s) << "a renamed file is answered from the cache";

    // The size goes from 5 to 13 bytes, which makes the entry stale whatever the time is.
    folder.write("renamed memo.txt", "a longer text");
    EXPECT_EQ(read(moved).text, u"a longer text"_s) << "a changed file is read again";
}

TEST_F(ContentReaderTest, CacheHitDoesNotWaitBehindBusyParsers)
{
    const QString path = folder.write("memo.txt", "kept words");
    ASSERT_EQ(read(path).text, u"kept words"_s);

    // Every parser thread held, as hostile files would hold them, until the test lets them go.
    const int threads = parserPool().maxThreadCount();
    std::latch started(threads);
    std::latch released(1);
    // Lets the parsers go however the test is left, also by a failed assertion. It then waits for
    // them, because their tasks refer to the latches on this stack; being declared after the
    // latches, it is destroyed before them.
    struct Release
    {
        std::latch &released;
        ~Release()
        {
            released.count_down();
            parserPool().waitForDone();
        }
    } release{released};
    for (int k = 0; k < threads; ++k) {
        parserPool().start([&started, &released] {
            started.count_down();
            released.wait();
        });
    }
    // Goes on only when each thread is inside its task, so there is no free parser when the
    // reading starts.
    started.wait();

    const FileFacts memo = facts(path);
    // A reading queued behind the parsers would never end, as they are released only after this.
    // The limit of one second turns such a hang into a failure.
    const FileContent hit =
        test::await(withTimeout(1.0, [memo](CancelToken) { return ContentReader::read(memo, {}); }));
    EXPECT_EQ(hit.text, u"kept words"_s);
    EXPECT_EQ(parserPool().activeThreadCount(), threads) << "the parsers were busy all along";
}

TEST_F(ContentReaderTest, ReadingGivenUpOnIsNotKept)
{
    const QString path =
        folder.write("deck.pptx", test::zipArchive({{"ppt/slides/slide1.xml", "<p:sld><a:t>Slide one</a:t></p:sld>"},
                                                    {"ppt/slides/slide2.xml", "<p:sld><a:t>Slide two</a:t></p:sld>"}}));
    // Cancelled before the reading begins, so the outcome doesn't depend on timing.
    OperationContext cancelled;
    cancelled.cancel.cancel();
    EXPECT_TRUE(test::await(ContentReader::read(facts(path), cancelled)).text.isEmpty());
    // The file hasn't changed, so an empty reading kept by the first call would be returned here.
    EXPECT_EQ(read(path).text, u"Slide one\nSlide two"_s) << "the reading given up on was not kept in the cache";
}

TEST_F(ContentReaderTest, SuspectsOfTheLastRunAreNotOpened)
{
    const QString path = folder.write("crasher.txt", "never read");
    const FileUrl log = FileUrl::fromPath(cacheFolder.filePath("reading-now.log"));
    {
        QFile unfinished(log.path());
        ASSERT_TRUE(unfinished.open(QIODevice::WriteOnly));
        // A path noted as begun, with nothing after it to say that the reading ended. The guard
        // below takes it for a suspect.
        unfinished.write("+ " + QFile::encodeName(path) + "\n");
    }
    ReadingGuard::setShared(std::make_shared<ReadingGuard>(log, QSet<QString>()));
    // The file does hold text, so an empty record means that it wasn't read.
    EXPECT_TRUE(read(path).isEmpty());

    // The guard is still in place and holds back only the path named in the log.
    const QString other = folder.write("fine.txt", "read as usual");
    EXPECT_EQ(read(other).text, u"read as usual"_s);
}

TEST_F(ContentReaderTest, DeepenOnlyListensToRecordingsWithSpeech)
{
    // Null bytes and no real recording: the cases are about the decision to listen, not about
    // recognised words.
    const QString path = folder.write("talk.wav", QByteArray(64, '\0'));
    FileFacts facts = ContentReaderTest::facts(path);
    // Set by hand, so that the decision doesn't depend on what the inspection makes of these
    // bytes.
    facts.type = ContentType::forExtension(u"wav"_s);

    const struct
    {
        std::optional<double> speech;
        bool heard;
        // The share of speech decides: 0.02 is too little and 0.03 is enough. Without any sounds
        // there is no reason to listen, and a recording already heard isn't listened to twice, not
        // even at 0.5.
        bool deepens;
    } cases[] = {{std::nullopt, false, false}, {0.02, false, false}, {0.03, false, true}, {0.5, true, false}};
    for (const auto &test : cases) {
        FileContent first;
        first.heard = test.heard;
        if (test.speech)
            first.sounds = Soundscape{.speech = *test.speech};
        EXPECT_EQ(ContentReader::canDeepen(facts, first), test.deepens);
        const FileContent deeper = test::await(ContentReader::deepen(first, facts, {}));
        // Deepening marks the recording as heard even if no words were found, so it isn't tried
        // again. Where there is nothing to deepen, the mark stays as it was.
        EXPECT_EQ(deeper.heard, test.heard || test.deepens);
        EXPECT_FALSE(deeper.speechUnclear.has_value());
    }

    // Missed words are a reason of their own: this reading has no sounds either, which in the
    // first case above meant no deepening.
    FileContent missed;
    missed.wordsMissed = true;
    EXPECT_TRUE(ContentReader::canDeepen(facts, missed));
}

TEST_F(ContentReaderTest, CanReadDocumentsButNotMedia)
{
    const struct
    {
        const char *extension;
        bool readable;
    } cases[] = {{"pdf", true},  {"png", true},  {"txt", true},  {"rtf", true},
                 {"docx", true}, {"mp4", false}, {"mp3", false}, {"zip", false}};
    for (const auto &test : cases)
        EXPECT_EQ(ContentReader::canRead(ContentType::forExtension(QString::fromLatin1(test.extension))), test.readable)
            << test.extension;
    // A file whose type is unknown can't be read.
    EXPECT_FALSE(ContentReader::canRead(std::nullopt));
}

TEST_F(ContentReaderTest, HostileFilesGiveEmptyOrPartialReadingsQuickly)
{
    const QStringList extensions{"pdf",     "docx",       "xlsx", "pptx", "odt", "ods", "odp",    "pages",
                                 "numbers", "key",        "eml",  "emlx", "ics", "vcf", "pkpass", "epub",
                                 "zip",     "webarchive", "rtf",  "html", "txt", "csv", "tsv",    "xls",
                                 "ppt",     "doc",        "mp3",  "mp4",  "wav", "jpg", "png"};
    QByteArray noise(64 * 1024, Qt::Uninitialized);
    // The fixed seed gives the same 65'536 bytes in each run, so a failure can be repeated.
    QRandomGenerator generator(20261214);
    for (char &byte : noise)
        byte = char(generator.bounded(256));
    QElapsedTimer clock;
    clock.start();
    for (const QString &extension : extensions) {
        SCOPED_TRACE(extension.toStdString());
        // The same noise goes to each parser in turn, picked by the extension, and none of them
        // may crash, hang or return an overlong text.
        const FileContent content = read(folder.write("noise." + extension, noise));
        EXPECT_LE(content.text.size(), 6100);
    }
    // The limit is for all 31 extensions together, not for each one.
    EXPECT_LT(clock.elapsed(), test::patience(60'000));

    // A text file of a gigabyte (sparse, so the test stays cheap) is read by its first bytes only.
    const QString huge = folder.write("huge.txt", "start of a very long file");
    // Growing the file to 1'073'741'824 bytes adds only zeros after the written text, which is why
    // the text is checked by its beginning and its length.
    ASSERT_TRUE(QFile::resize(huge, qint64(1) << 30));
    const FileContent content = read(huge);
    EXPECT_TRUE(content.text.startsWith(u"start of a very long file"));
    EXPECT_LE(content.text.size(), 6100);
}
