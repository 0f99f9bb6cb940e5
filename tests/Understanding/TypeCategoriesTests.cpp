// Categories settled by a file's type and extension, the transport-stream test, and the fallback categories.
#include "Support/TempFolder.h"
#include "Understanding/SampleFiles.h"
#include "Understanding/TypeCategories.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using namespace pellam::Classifier;
using pellam::test::factsOf;

namespace {

// `size` bytes with the transport stream's sync byte at every packet start when `synced`.
QByteArray streamBytes(qsizetype size, bool synced)
{
    QByteArray bytes(size, 'x');
    // Packets are 188 bytes long, so the sync bytes fall at 0, 188, 376 and so on. A size of 376
    // holds only two, since its last index is 375; 377 is the smallest size with three. The filler
    // 'x' differs from the sync byte, so unsynced data cannot match by chance.
    for (qsizetype at = 0; synced && at < size; at += 188)
        bytes[at] = 0x47;
    return bytes;
}

} // namespace

// An extension usually settles the category, but .ts is shared by source code and video, so those
// cases need real files whose bytes decide. An empty result means the type alone is not enough, as
// for a PDF or a spreadsheet.
TEST(TypeCategories, TypeOrExtensionSettlesTheCategory)
{
    const test::TempFolder folder;
    // The upper-case extension is tested together with text contents: the file must still count as
    // code.
    folder.write(u"Main.TS"_s, "export const a = 1;\n");
    // Three packets give sync bytes at 0, 188 and 376, enough for the file to stop being code. Its
    // category then depends on the type in its facts.
    folder.write(u"clip.ts"_s, streamBytes(188 * 3, true));
    folder.write(u"a.ts"_s, streamBytes(376, true));

    // Replaces the type that factsOf supplied, so one file can be tested both with a video type
    // and with none. The folder is captured by reference and has to outlive the calls.
    const auto typed = [&folder](const QString &name, std::optional<ContentType> type) {
        FileFacts facts = factsOf(name, folder.path());
        facts.type = std::move(type);
        return facts;
    };
    FileFacts recording = factsOf(u"Screen Recording.mov"_s);
    // The flag is set by hand here and on the PNG below, so that each file fits two categories and
    // the case shows which one wins.
    recording.isScreenshot = true;
    FileFacts capture = factsOf(u"Screenshot 1.png"_s);
    capture.isScreenshot = true;

    const struct
    {
        FileFacts facts;
        std::optional<FileCategory> category;
    } cases[] = {
        {factsOf(u"Main.TS"_s, folder.path()), FileCategory::code},
        {typed(u"clip.ts"_s, ContentType(u"video/mp2t"_s)), FileCategory::video},
        {typed(u"clip.ts"_s, std::nullopt), FileCategory::other}, // no longer code, and no type to go on
        {factsOf(u"a.ts"_s, folder.path()), FileCategory::code},  // too short for three packets
        {factsOf(u"missing.ts"_s, folder.path()), FileCategory::code},
        {factsOf(u"report.py"_s), FileCategory::code},
        {recording, FileCategory::video}, // a movie before a screen capture
        {capture, FileCategory::screenshot},
        {factsOf(u"setup.exe"_s), FileCategory::installer},
        {factsOf(u"Quillory.AppImage"_s), FileCategory::installer},
        {factsOf(u"photos.tar.gz"_s), FileCategory::archive},
        {factsOf(u"photos.zip"_s), FileCategory::archive},
        {factsOf(u"book.azw3"_s), FileCategory::ebook},
        {factsOf(u"book.epub"_s), FileCategory::ebook},
        {factsOf(u"budget.xlsx"_s), std::nullopt},
        {factsOf(u"talk.key"_s), std::nullopt},
        {factsOf(u"mail.eml"_s), std::nullopt},
        {typed(u"thing.qqq"_s, std::nullopt), FileCategory::other},
        {factsOf(u"song.mp3"_s), FileCategory::audio},
        {factsOf(u"data.json"_s), FileCategory::code},
        {factsOf(u"Main.hs"_s), FileCategory::code},
        {factsOf(u"bill.pdf"_s), std::nullopt},
        {factsOf(u"scan.png"_s), std::nullopt},
        {factsOf(u"notes.txt"_s), std::nullopt},
        {factsOf(u"letter.docx"_s), std::nullopt},
        {factsOf(u"disk.iso"_s), FileCategory::other},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fixedCategory(c.facts), c.category) << c.facts.name.toStdString();
}

// The shortest passing stream is paired with two near misses: one byte less, and the same length
// without sync bytes. This shows that both length and content count, and an empty file must be
// refused as well.
TEST(TypeCategories, TransportStreamNeedsThreeSyncBytes)
{
    const test::TempFolder folder;
    const struct
    {
        QByteArray bytes;
        bool stream;
    } cases[] = {
        {streamBytes(377, true), true},  {streamBytes(188 * 10, true), true},
        {streamBytes(376, true), false}, {streamBytes(377, false), false},
        {QByteArray(), false},
    };
    // The number gives each case its own file name, 1.ts, 2.ts and so on, and identifies the case
    // when it fails.
    int number = 0;
    for (const auto &c : cases) {
        const QString path = folder.write(u"%1.ts"_s.arg(++number), c.bytes);
        EXPECT_EQ(isTransportStream(FileUrl::fromPath(path)), c.stream) << number;
    }
    // This path is never written: a file that cannot be read must give false.
    EXPECT_FALSE(isTransportStream(FileUrl::fromPath(folder.filePath(u"absent.ts"_s))));
}

// Unlike fixedCategory, the fallback has no empty result: it gives a category for each file. The
// paper flag turns an image into a document but does not override a spreadsheet's own type.
TEST(TypeCategories, FallbackCategory)
{
    FileContent paper;
    paper.paper = true;
    FileFacts untyped = factsOf(u"thing"_s);
    // With neither type nor extension the fallback is a document, whereas fixedCategory gives
    // "other" for an untyped file with an unknown extension.
    untyped.type.reset();
    const struct
    {
        FileFacts facts;
        // Empty selects the overload that takes facts alone. That differs from an empty
        // FileContent, which is passed on but is not marked as paper; for the PNG both must lead
        // to a graphic.
        std::optional<FileContent> content;
        FileCategory category;
    } cases[] = {
        {factsOf(u"scan.png"_s), paper, FileCategory::document},
        {factsOf(u"scan.png"_s), FileContent(), FileCategory::graphic},
        {factsOf(u"scan.png"_s), std::nullopt, FileCategory::graphic},
        {factsOf(u"IMG_1.HEIC"_s), std::nullopt, FileCategory::photo},
        {factsOf(u"IMG_2.jpg"_s), std::nullopt, FileCategory::photo},
        {factsOf(u"pass.pkpass"_s), std::nullopt, FileCategory::ticket},
        {factsOf(u"talk.key"_s), std::nullopt, FileCategory::presentation},
        {factsOf(u"sums.ods"_s), paper, FileCategory::spreadsheet},
        {factsOf(u"notes.pdf"_s), std::nullopt, FileCategory::document},
        {untyped, std::nullopt, FileCategory::document},
    };
    for (const auto &c : cases) {
        const FileCategory found = c.content ? fallbackCategory(c.facts, *c.content) : fallbackCategory(c.facts);
        EXPECT_EQ(found, c.category) << c.facts.name.toStdString();
    }
}

// The loop runs over allCases, so a category added later is expected to give false until it is
// listed in this set.
TEST(TypeCategories, NamedFromContent)
{
    const QSet<FileCategory> named{FileCategory::screenshot, FileCategory::ebook, FileCategory::archive,
                                   FileCategory::audio, FileCategory::video};
    for (const FileCategory category : FileCategory::allCases())
        EXPECT_EQ(namedFromContent(category), named.contains(category)) << category.rawValue().toStdString();
}
