// The practice folder written for real into temporary folders: its exact files and dates, a folder in its way left
// alone, a rerun, and the arriving receipt.
#include "Model/PracticeFiles.h"

#include "Platform/ExtendedAttributes.h"

#include "Support/AsyncTest.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// In the order namesIn returns them, since the tests compare the lists as a whole: the dot comes
// first, then capitals before small letters.
const QStringList sampleNames{u".quillory-practice"_s,
                              u"Figma-125.2.dmg"_s,
                              u"IMG_2834.jpg"_s,
                              u"Quarterly report Q3 2026.pdf"_s,
                              u"Screenshot 2026-10-21 at 4.32.11 PM.png"_s,
                              u"a8f3e2b1c4d5e6f7a9b0.zip"_s,
                              u"document.pdf"_s,
                              u"invoice (3).pdf"_s,
                              u"invoice (4).pdf"_s,
                              u"scan0001.pdf"_s,
                              u"untitled.txt"_s};

QStringList namesIn(const QString &folder)
{
    // Hidden is needed for the marker, whose name starts with a dot.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    // A file that can't be opened gives the same empty bytes as an empty one, so a check for
    // emptiness proves something only once the name is known to be there.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString textOf(const QString &pdf)
{
    // The "-" sends the text to standard output. If the program can't run, the result is an empty
    // string, which would look just like a page without text. That is why the tests that read PDFs
    // skip when pdftotext isn't installed.
    QProcess process;
    process.start(u"pdftotext"_s, {pdf, u"-"_s});
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Modification time in seconds since 1970, with its fraction.
double modifiedAt(const QString &path)
{
    struct stat status
    {
    };
    // lstat reads a link's own date, not its target's. On failure the result 0 means 1970, which
    // fails each lower bound the tests set.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return double(status.st_mtim.tv_sec) + double(status.st_mtim.tv_nsec) / 1e9;
}

// Waits for the work to end and lets its exception through, which the EXPECT_THROW checks rely on.
// With deleteOld an earlier practice folder is deleted, otherwise it goes to the Trash.
void make(const QString &folder, bool deleteOld = true)
{
    test::await(PracticeFiles::make(FileUrl::fromPath(folder), deleteOld));
}

} // namespace

TEST(PracticeFiles, TheFolderOfAProfile)
{
    const test::TempFolder home;
    const Profile testProfile = Profile::test(home.path());
    EXPECT_EQ(PracticeFiles::folder(testProfile), testProfile.searchIndex.parent().appending(u"Practice"_s));
    Profile standard = testProfile;
    // Only this flag differs between the two profiles, so it alone moves the folder from beside
    // the search index to the user's home.
    standard.isTest = false;
    EXPECT_EQ(PracticeFiles::folder(standard), FileUrl::fromPath(QDir::homePath() + u"/Quillory Practice"_s));
}

// Exactly the marker and ten files, with the bytes, sizes and dates of the table.
TEST(PracticeFiles, TheTenFilesAndTheirDates)
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext isn't installed";
    // Not each file system takes user attributes. Without such a folder the files are made in the
    // plain one, and only the check of the download address is left out.
    const std::optional<test::TempFolder> attributed = test::TempFolder::withUserAttributes();
    const test::TempFolder plain;
    const QString folder = (attributed ? attributed->path() : plain.path()) + u"/Practice"_s;
    // The times just before and after the making bracket the dates checked at the end.
    const double start = double(QDateTime::currentMSecsSinceEpoch()) / 1000;
    make(folder);
    const double end = double(QDateTime::currentMSecsSinceEpoch()) / 1000;
    const auto path = [&](const QString &name) { return folder + u'/' + name; };

    // Stops here if a name is missing or extra, as the checks below read files by these names.
    ASSERT_EQ(namesIn(folder), sampleNames);
    EXPECT_TRUE(bytesOf(path(u".quillory-practice"_s)).isEmpty());
    EXPECT_EQ(bytesOf(path(u"untitled.txt"_s)), "Team sync notes\nDate: 2026-10-14\nAttendees: Oona, Teo and you\n"
                                                "- Ship onboarding v2 by Nov 1\n- Fix the export bug\n");
    EXPECT_EQ(bytesOf(path(u"Figma-125.2.dmg"_s)), QByteArray(4096, '\x01'));
    EXPECT_EQ(bytesOf(path(u"a8f3e2b1c4d5e6f7a9b0.zip"_s)), QByteArray(3072, '\x02'));
    const struct
    {
        QString name;
        QByteArray format;
        QSize size;
    } pictures[] = {{u"Screenshot 2026-10-21 at 4.32.11 PM.png"_s, "png", {1400, 900}},
                    {u"IMG_2834.jpg"_s, "jpeg", {900, 1200}}};
    for (const auto &picture : pictures) {
        QImageReader reader(path(picture.name));
        EXPECT_EQ(reader.format(), picture.format) << picture.name.toStdString();
        EXPECT_EQ(reader.size(), picture.size) << picture.name.toStdString();
    }
    // The two invoices are a pair of exact duplicates, so the text needs checking in only one of
    // them.
    EXPECT_EQ(bytesOf(path(u"invoice (3).pdf"_s)), bytesOf(path(u"invoice (4).pdf"_s)));
    const QString invoice = textOf(path(u"invoice (3).pdf"_s));
    EXPECT_TRUE(invoice.contains(u"Amazon Web Services"_s)) << invoice.toStdString();
    EXPECT_TRUE(invoice.contains(u"Total due: $43.12"_s)) << invoice.toStdString();
    EXPECT_TRUE(textOf(path(u"document.pdf"_s)).contains(u"Boarding Pass"_s));
    EXPECT_TRUE(textOf(path(u"Quarterly report Q3 2026.pdf"_s)).contains(u"Revenue grew 12%"_s));
    const QString scan = textOf(path(u"scan0001.pdf"_s));
    // Trimmed because pdftotext ends a page with a form feed even when the page has no text.
    EXPECT_TRUE(scan.trimmed().isEmpty()) << "a scan has no text layer: " << scan.toStdString();
    EXPECT_GT(QFileInfo(path(u"scan0001.pdf"_s)).size(), 10000) << "the page is a picture";
    if (attributed)
        EXPECT_EQ(xattr::get(FileUrl::fromPath(path(u"invoice (3).pdf"_s)), "user.xdg.origin.url"),
                  QByteArray("https://console.aws.amazon.com/billing/"));

    for (const QString &name : sampleNames) {
        const double modified = modifiedAt(path(name));
        if (name == u".quillory-practice"_s) {
            EXPECT_GE(modified, start - 1) << "the marker keeps its own date";
            continue;
        }
        // The samples are dated a minute before they are made, with a second to spare on both
        // sides. Were start 1000.0 and end 1000.4, a date from 939.0 to 941.4 would pass.
        EXPECT_GE(modified, start - 61) << name.toStdString();
        EXPECT_LE(modified, end - 59) << name.toStdString();
    }
}

// Something at the folder's path that the application didn't make is never touched: a folder without the marker, a
// file, or a symbolic link, even one to a marked folder.
TEST(PracticeFiles, WhatIsInTheWayStaysUntouched)
{
    const test::TempFolder place;
    const QString marked = place.path() + u"/Marked"_s;
    // The link below points to a folder that would itself be accepted, so its refusal can only
    // come from its being a link.
    make(marked);
    const QString user = place.write(u"Mine/notes.txt"_s, "mine");
    const QString file = place.write(u"File"_s, "a file");
    const QString link = place.path() + u"/Link"_s;
    ASSERT_TRUE(QFile::link(marked, link));

    for (const QString &inTheWay : {place.path() + u"/Mine"_s, file, link}) {
        SCOPED_TRACE(inTheWay.toStdString());
        EXPECT_THROW(make(inTheWay), PracticeFiles::InTheWay);
        // Refused whether the old folder would be deleted or moved to the Trash, so neither way
        // can take the user's files.
        EXPECT_THROW(make(inTheWay, false), PracticeFiles::InTheWay);
        EXPECT_THROW(test::await(PracticeFiles::arrival(FileUrl::fromPath(inTheWay))), PracticeFiles::InTheWay);
    }
    EXPECT_EQ(bytesOf(user), "mine");
    // Also shows that no marker was left behind, which would let a later run take the folder for
    // its own.
    EXPECT_EQ(namesIn(place.path() + u"/Mine"_s), QStringList{u"notes.txt"_s});
    EXPECT_EQ(bytesOf(file), "a file");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(namesIn(marked), sampleNames) << "the link's folder is left as it was";
}

// Made again, the old folder and whatever the user added go: to the Trash, or deleted in a test profile.
TEST(PracticeFiles, ARerunStartsAfresh)
{
    const test::TempFolder place;
    for (const bool deleteOld : {true, false}) {
        SCOPED_TRACE(deleteOld ? "deleting" : "to the Trash");
        // Each round has its own folder name, so that the look into the Trash can't find the other
        // round's folder.
        const QString folder = place.path() + (deleteOld ? u"/Deleted"_s : u"/Trashed"_s);
        make(folder, deleteOld);
        place.write(QFileInfo(folder).fileName() + u"/added.txt"_s, "added");
        make(folder, deleteOld);
        EXPECT_EQ(namesIn(folder), sampleNames);
        // The Trash of the user's home as freedesktop.org lays it out, where the trashed items
        // themselves lie under "files".
        const QString trashed = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                u"/Trash/files/"_s + QFileInfo(folder).fileName();
        // Finding both the added file and the marker shows that the old folder went to the Trash
        // whole.
        EXPECT_EQ(QFile::exists(trashed + u"/added.txt"_s), !deleteOld);
        EXPECT_EQ(QFile::exists(trashed + u"/.quillory-practice"_s), !deleteOld);
    }
}

// The receipt lands only in a marked folder, replacing one of its name; a link in its place is refused.
TEST(PracticeFiles, TheArrivingReceipt)
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext isn't installed";
    const test::TempFolder place;
    const QString folder = place.path() + u"/Practice"_s;
    make(folder);
    const QString receipt = folder + u"/receipt_8841.pdf"_s;
    // The second round finds the first one's receipt in place and must replace it, so the folder
    // ends with one file more than the samples, not two.
    for (int round = 0; round < 2; ++round) {
        test::await(PracticeFiles::arrival(FileUrl::fromPath(folder)));
        const QString text = textOf(receipt);
        EXPECT_TRUE(text.contains(u"Thanks for riding"_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"Total \u20B9412.00"_s)) << text.toStdString();
    }
    EXPECT_EQ(namesIn(folder).size(), sampleNames.size() + 1);
    // Five seconds of slack still tell this date from the samples' date, a minute in the past.
    EXPECT_GE(modifiedAt(receipt), double(QDateTime::currentSecsSinceEpoch()) - 5) << "dated as it arrives";

    const QString elsewhere = place.write(u"elsewhere.pdf"_s, "kept");
    // QFile::link doesn't replace an existing file, so the real receipt has to go first.
    ASSERT_TRUE(QFile::remove(receipt));
    ASSERT_TRUE(QFile::link(elsewhere, receipt));
    EXPECT_THROW(test::await(PracticeFiles::arrival(FileUrl::fromPath(folder))), PracticeFiles::InTheWay);
    // Writing through the link would have changed this file outside the practice folder.
    EXPECT_EQ(bytesOf(elsewhere), "kept");
}
