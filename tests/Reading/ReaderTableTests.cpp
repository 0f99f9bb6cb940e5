// The reader table: which row a file gets, the extension rows over files the test writes, and their limits.
#include "Reading/ReaderTable.h"
#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"
#include "Support/ZipWriting.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using namespace pellam::ReaderTable;

namespace {

class ReaderTableTest : public testing::Test
{
protected:
    FileUrl write(const QString &name, const QByteArray &bytes) { return FileUrl::fromPath(folder.write(name, bytes)); }
    FileUrl zip(const QString &name, const QList<test::ZipMember> &members)
    {
        return write(name, test::zipArchive(members));
    }
    // The reading of the row the file's extension calls for; nothing when no row takes the extension.
    std::optional<FileContent> dispatch(const FileUrl &url)
    {
        FileFacts facts;
        facts.url = url;
        facts.fileExtension = url.pathExtension();
        const Row *row = forExtension(facts.fileExtension);
        if (!row)
            return std::nullopt;
        return test::await(row->read(facts, {}, PictureServices::standard()));
    }

    test::TempFolder folder;
};

// A row by what it takes: its first extension, else its first type; "none" for no row.
QString taking(const Row *row)
{
    if (!row)
        return u"none"_s;
    return row->extensions.isEmpty() ? row->types.first().name() : row->extensions.first();
}

// The row's reading of `facts`, and whether it outlasted `limit`. Past the limit the FIFO at the file's path is
// opened for writing and closed, again until the reading ends, so that a reader blocked on it fails instead of hanging.
std::pair<FileContent, bool> readWithin(const Row &row, const FileFacts &facts, std::chrono::milliseconds limit)
{
    bool late = false;
    QTimer release;
    QObject::connect(&release, &QTimer::timeout, [&] {
        late = true;
        release.setInterval(50);
        const int writer = ::open(facts.url.nativePath().constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
    });
    release.start(limit);
    FileContent content = test::await(row.read(facts, {}, PictureServices::standard()));
    return {std::move(content), late};
}

QSet<QString> extensionsRead()
{
    QSet<QString> all;
    for (const Row &row : rows())
        all.unite(QSet<QString>(row.extensions.cbegin(), row.extensions.cend()));
    return all;
}

} // namespace

TEST(ReaderTableChoiceTest, ExtensionBeforeTypeThenTheFirstRowTheTypeConformsTo)
{
    const struct
    {
        const char *name;
        const char *type; // none when empty
        const char *row;
    } cases[] = {
        {"REPORT.XLSX", "application/pdf", "xlsx"}, // the extension wins, in any letter case
        {"notes.zip", "text/plain", "zip"},
        {"mail.EMLX", "", "eml"},
        {"scan.pdf", "application/pdf", "application/pdf"},
        {"page.htm", "text/html", "text/html"},               // HTML conforms to plain text: its own row comes first
        {"letter.rtf", "application/rtf", "application/rtf"}, // so does RTF
        {"run.sh", "application/x-shellscript", "text/plain"},
        {"list.m3u", "audio/x-mpegurl", "audio/*"}, // audio and plain text: the audio row comes first
        {"drawing.svg", "image/svg+xml", "image/*"},
        {"clip.mp4", "video/mp4", "video/*"},
        {"song.mp3", "audio/mpeg", "audio/*"},
        {"letter.docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
         "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"old.doc", "application/msword", "application/msword"},
        {"form.dot", "application/msword-template", "none"}, // Word rows take their exact types only
        {"blob.bin", "application/octet-stream", "none"},
        {"unknown.qqq", "", "none"},
        {"noextension", "", "none"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        FileFacts facts;
        facts.url = FileUrl::fromPath(u"/tmp/"_s + QString::fromUtf8(test.name));
        facts.fileExtension = facts.url.pathExtension();
        if (*test.type)
            facts.type = ContentType(QString::fromLatin1(test.type));
        EXPECT_EQ(taking(choose(facts)), QString::fromLatin1(test.row));
    }
}

TEST(ReaderTableRowsTest, ExtensionSets)
{
    EXPECT_EQ(extensionsRead().size(), 24);
    qsizetype listed = 0;
    for (const Row &row : rows())
        listed += row.extensions.size();
    EXPECT_EQ(listed, 24) << "no extension belongs to two rows";
    EXPECT_EQ(forExtension(u"numbers"_s), forExtension(u"pages"_s));
    EXPECT_EQ(forExtension(u"key"_s), forExtension(u"pages"_s));
    const QStringList oldOffice = forExtension(u"xls"_s)->extensions;
    EXPECT_EQ(QSet<QString>(oldOffice.cbegin(), oldOffice.cend()),
              (QSet<QString>{u"xls"_s, u"xlt"_s, u"ppt"_s, u"pps"_s, u"pot"_s}));
}

TEST_F(ReaderTableTest, DispatchByLowerCasedExtension)
{
    const QByteArray sheet = "<row><c><v>42</v></c></row>";
    EXPECT_EQ(dispatch(zip(u"REPORT.XLSX"_s, {{u"xl/worksheets/sheet1.xml"_s, sheet}}))->text, u"42"_s);
    EXPECT_EQ(dispatch(zip(u"letter.docx"_s, {{u"word/document.xml"_s, sheet}})), std::nullopt);
    const auto notAZip = dispatch(write(u"files.zip"_s, "plain text"));
    ASSERT_TRUE(notAZip);
    EXPECT_TRUE(notAZip->isEmpty());
    EXPECT_EQ(dispatch(write(u"table.csv"_s, "a,b\n\n1,2\n"))->text, u"a,b\n1,2"_s);
}

TEST_F(ReaderTableTest, FinishedRecordsAreCut)
{
    FileContent content;
    content.text = u"word "_s.repeated(3000);
    content.documentTitle = QString(400, u'T');
    content.sender = QString(200, u'S');
    const FileContent done = finished(content);
    EXPECT_EQ(done.documentTitle->size(), 300);
    EXPECT_EQ(done.sender->size(), 120);
    EXPECT_EQ(done.text, u"word "_s.repeated(1200).trimmed());
}

TEST_F(ReaderTableTest, RandomBytesUnderEveryExtensionGiveARecord)
{
    QByteArray noise(64 * 1024, '\0');
    QRandomGenerator generator(7);
    generator.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    const QStringList oldOffice = forExtension(u"xls"_s)->extensions;
    for (const QString &extension : extensionsRead()) {
        if (oldOffice.contains(extension))
            continue; // a child process each: covered by the tool tests
        const auto content = dispatch(write(u"noise."_s + extension, noise));
        ASSERT_TRUE(content) << extension.toStdString();
        EXPECT_LE(content->text.size(), 2 * mostTextCharacters) << extension.toStdString();
    }
}

TEST_F(ReaderTableTest, AFifoInPlaceOfTheFileBlocksNoReader)
{
    // The content reader looks at the file before it calls a row: a FIFO put in its place after that look reaches
    // the row itself, as here.
    QList<std::pair<QString, QString>> cases; // file name, type
    for (const QString &extension : extensionsRead())
        cases.append({u"pipe."_s + extension, QString()});
    cases += {{u"pipe.htm"_s, u"text/html"_s},
              {u"pipe.rtf"_s, u"application/rtf"_s},
              {u"pipe.docx"_s, u"application/vnd.openxmlformats-officedocument.wordprocessingml.document"_s},
              {u"pipe.doc"_s, u"application/msword"_s},
              {u"pipe.odt"_s, u"application/vnd.oasis.opendocument.text"_s},
              {u"pipe.txt"_s, u"text/plain"_s}};
    for (const auto &[name, type] : cases) {
        SCOPED_TRACE(name.toStdString());
        FileFacts facts;
        facts.url = FileUrl::fromPath(folder.filePath(name));
        facts.fileExtension = facts.url.pathExtension();
        if (!type.isEmpty())
            facts.type = ContentType(type);
        const Row *row = type.isEmpty() ? forExtension(facts.fileExtension) : forType(*facts.type);
        ASSERT_TRUE(row);
        ASSERT_EQ(::mkfifo(facts.url.nativePath().constData(), 0600), 0);
        const auto [content, late] = readWithin(*row, facts, test::patienceFor());
        EXPECT_FALSE(late) << "the reader waited on the FIFO";
        EXPECT_TRUE(content.isEmpty());
        QFile::remove(facts.url.path());
    }
}
