// Event folder covers: the note's counts and dates, the icon's pixels, and dressing and undressing a real folder.
#include "Occasions/CoverIcon.h"
#include "Occasions/EventCover.h"

#include "Files/FinderMarks.h"
#include "Platform/FolderIcon.h"
#include "Support/InTimeZone.h"
#include "Support/TempFolder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// A picture in three bands along its long side: red, green across the middle half, blue.
QByteArray banded(int width, int height)
{
    // The image starts with undefined pixels, so the bands have to cover it without a gap: each
    // ends where the next begins. For 300 × 600 that is red in rows 0 to 149, green in 150 to 449
    // and blue in 450 to 599.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    const bool portrait = height > width;
    const int length = portrait ? height : width;
    const int across = portrait ? width : height;
    const auto band = [&](int from, int to, Qt::GlobalColor colour) {
        painter.fillRect(portrait ? QRect(0, from, across, to - from) : QRect(from, 0, to - from, across), colour);
    };
    band(0, length / 4, Qt::red);
    band(length / 4, length * 3 / 4, Qt::green);
    band(length * 3 / 4, length, Qt::blue);
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Lets each colour channel be off by up to 39, which scaling and blending can cause, but alpha has
// to be exactly 255. A partly transparent pixel, such as one in a shadow, is therefore near no
// colour.
bool near(QRgb pixel, QColor colour)
{
    const QColor seen = QColor::fromRgba(pixel);
    return std::abs(seen.red() - colour.red()) < 40 && std::abs(seen.green() - colour.green()) < 40 &&
           std::abs(seen.blue() - colour.blue()) < 40 && seen.alpha() == 255;
}

} // namespace

TEST(EventCover, Notes)
{
    // Zone and language are fixed so that the expected notes, down to the narrow no-break space
    // before AM and PM, don't depend on the machine's settings.
    const test::InTimeZone zone("America/New_York");
    const LocalCalendar calendar(u"America/New_York"_s, u"en_US"_s);
    const test::TempFolder folder;
    // Builds paths without creating the files, so note() can only go by their names for kind and
    // date. The one entry that exists on disk is the folder Sub, which must not be counted.
    const auto files = [&](const QStringList &names) {
        QList<FileUrl> made;
        for (const QString &name : names)
            made.append(FileUrl::fromPath(folder.filePath(name)));
        return made;
    };
    QDir(folder.path()).mkdir(u"Sub"_s);
    // The note begins with the earliest time, whatever the order of the files. Times 90 seconds
    // apart print as one, 121 seconds apart (10:04:00 and 10:06:01) as a range, and two different
    // days lose their times. Videos are counted but give no date: IMG_20250315_100400.mp4 has one
    // in its name and adds nothing to "3 videos".
    const struct
    {
        const char *name;
        QStringList files;
        QString note;
    } rows[] = {
        {"one photo", {u"IMG_20250315_100400.jpg"_s}, u"A photo · Sat Mar 15, 2025, 10:04\u202FAM"_s},
        {"90 seconds apart",
         {u"IMG_20250315_100530.jpg"_s, u"IMG_20250315_100400.heic"_s},
         u"2 photos · Sat Mar 15, 2025, 10:04\u202FAM"_s},
        {"121 seconds apart",
         {u"IMG_20250315_100400.png"_s, u"IMG_20250315_100601.jpg"_s},
         u"2 photos · Sat Mar 15, 2025, 10:04\u202FAM – 10:06\u202FAM"_s},
        {"over midnight",
         {u"IMG_20250315_003000.jpg"_s, u"IMG_20250314_233000.jpg"_s},
         u"2 photos · Mar 14, 2025 to Mar 15, 2025"_s},
        {"only videos", {u"a.mov"_s, u"b.MOV"_s, u"IMG_20250315_100400.mp4"_s}, u"3 videos"_s},
        {"a photo and a video",
         {u"clip.m4v"_s, u"IMG_20250315_143000.jpg"_s},
         u"A photo and a video · Sat Mar 15, 2025, 2:30\u202FPM"_s},
        {"undated photos are counted",
         {u"beach.jpg"_s, u"IMG_20250315_100400.jpg"_s, u"party.webp"_s, u"x.mp4"_s, u"y.mp4"_s},
         u"3 photos and 2 videos · Sat Mar 15, 2025, 10:04\u202FAM"_s},
        {"no photo dated", {u"beach.jpg"_s, u"sea.tiff"_s}, u"2 photos"_s},
        {"nothing that counts", {u"paper.pdf"_s, u"Sub"_s, u".DS_Store"_s, u"noextension"_s, u"clip.avi"_s}, {}},
        {"nothing", {}, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(EventCover::note(files(row.files), calendar), row.note);
    }
}

TEST(EventCover, IconPixels)
{
    const test::TempFolder folder;
    // Both sizes are 1:2, so the green middle half is a square: 300 × 300 in the portrait, 450 ×
    // 450 in the landscape. That is just what remains when the picture is scaled by its short side
    // and cropped at the centre; red or blue at a sampled point means the crop is off.
    const struct
    {
        const char *name;
        QSize size;
    } rows[] = {{"portrait", {300, 600}}, {"landscape", {900, 450}}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path =
            folder.write(QString::fromLatin1(row.name) + u".png"_s, banded(row.size.width(), row.size.height()));
        const QImage icon = CoverIcon::drawn(FileUrl::fromPath(path), 512);
        ASSERT_EQ(icon.size(), QSize(512, 512));
        EXPECT_EQ(icon.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(qAlpha(icon.pixel(2, 2)), 0) << "the corners stay transparent";
        EXPECT_TRUE(near(icon.pixel(256, 65), Qt::white)) << "the white card around the photo";
        // The photo fills its window: the middle band alone shows, the outer bands are cut off.
        for (const QPoint at : {QPoint(256, 251), QPoint(256, 92), QPoint(256, 412), QPoint(98, 251), QPoint(414, 251)})
            EXPECT_TRUE(near(icon.pixel(at), Qt::green)) << at.x() << "," << at.y();
        // A soft shadow below the card.
        const QColor shadow = QColor::fromRgba(icon.pixel(250, 458));
        EXPECT_GT(shadow.alpha(), 0);
        EXPECT_LT(shadow.alpha(), 255);
        // Turned clockwise: the card's right edge reaches further out near the top than near the bottom.
        EXPECT_TRUE(near(icon.pixel(452, 156), Qt::white));
        // An upright card would give the same answer at y 156 and y 356, and one turned the other
        // way would swap the answers, so the four checks together pin the direction.
        EXPECT_FALSE(near(icon.pixel(452, 356), Qt::white));
        EXPECT_TRUE(near(icon.pixel(62, 356), Qt::white));
        EXPECT_FALSE(near(icon.pixel(62, 156), Qt::white));
    }
    EXPECT_TRUE(CoverIcon::drawn(FileUrl::fromPath(folder.write(u"broken.jpg"_s, "not a picture")), 512).isNull());
    EXPECT_TRUE(CoverIcon::drawn(FileUrl::fromPath(folder.filePath(u"missing.jpg"_s)), 512).isNull());
}

class Dressing : public testing::Test
{
protected:
    void SetUp() override
    {
        // place is empty when no suitable temporary folder was found. Skipping here also keeps the
        // test body from running, which matters because the lines below and the tests use place
        // without looking.
        if (!place)
            GTEST_SKIP() << "No temporary folder here keeps user extended attributes; comments can't be tried.";
        QDir(place->path()).mkdir(u"Events"_s);
        folder = FileUrl::fromPath(place->filePath(u"Events/Beach 2025-03-15"_s));
        QDir(place->path()).mkpath(u"Events/Beach 2025-03-15"_s);
        photo = FileUrl::fromPath(place->write(u"Events/Beach 2025-03-15/IMG_20250315_100400.png"_s, banded(400, 300)));
    }

    QString inFolder(const QString &name) const { return QDir(folder.path()).filePath(name); }
    QByteArray read(const QString &name) const
    {
        QFile file(inFolder(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The exact bytes expected in .directory: an absolute icon path in UTF-8 and a closing
    // newline. Whole contents are compared, so one more key or blank line would fail.
    QByteArray ours() const { return "[Desktop Entry]\nIcon=" + inFolder(u".quillory-cover.png"_s).toUtf8() + '\n'; }

    std::optional<test::TempFolder> place = test::TempFolder::withUserAttributes();
    FileUrl folder;
    FileUrl photo;
};

TEST_F(Dressing, ApplyAndRemove)
{
    EXPECT_TRUE(EventCover::apply(folder, photo, u"A photo · Sat Mar 15, 2025, 10:04 AM"_s));
    const QImage cover(inFolder(u".quillory-cover.png"_s));
    EXPECT_EQ(cover.size(), QSize(512, 512));
    EXPECT_EQ(read(u".directory"_s), ours());
    EXPECT_EQ(FinderMarks::comment(folder), u"A photo · Sat Mar 15, 2025, 10:04 AM"_s);

    // Dressed again: the icon is drawn anew, the first comment stays.
    EXPECT_TRUE(EventCover::apply(folder, photo, u"2 photos"_s));
    EXPECT_EQ(FinderMarks::comment(folder), u"A photo · Sat Mar 15, 2025, 10:04 AM"_s);

    EventCover::remove(folder);
    EXPECT_FALSE(QFile::exists(inFolder(u".quillory-cover.png"_s)));
    EXPECT_FALSE(QFile::exists(inFolder(u".directory"_s)));
    EXPECT_EQ(FinderMarks::comment(folder), std::nullopt);
    EXPECT_TRUE(QFile::exists(photo.path()));
}

TEST_F(Dressing, TheUsersOwnMarksStay)
{
    const QByteArray theirs = "[Desktop Entry]\nIcon=folder-red\n";
    place->write(u"Events/Beach 2025-03-15/.directory"_s, theirs);
    ASSERT_TRUE(FinderMarks::addComment(u"Our beach weekend"_s, folder));
    // The user's .directory already names an icon and must stay, which leaves GIO metadata as the
    // other place for the cover. What apply() returns has to agree with whether an icon is found
    // there, so gioIcon() is read after the call.
    const bool took = EventCover::apply(folder, photo, u"A photo"_s);
    EXPECT_EQ(took, !FolderIcon::gioIcon(folder).isEmpty()) << "with no GIO metadata nothing can take the icon";
    EXPECT_EQ(read(u".directory"_s), theirs);
    EXPECT_EQ(FinderMarks::comment(folder), u"Our beach weekend"_s);
    EventCover::remove(folder);
    EXPECT_EQ(read(u".directory"_s), theirs);
    EXPECT_FALSE(QFile::exists(inFolder(u".quillory-cover.png"_s)));
}

TEST_F(Dressing, AnUnreadablePhotoTouchesNothing)
{
    const FileUrl broken = FileUrl::fromPath(place->write(u"Events/Beach 2025-03-15/broken.jpg"_s, "not a picture"));
    EXPECT_FALSE(EventCover::apply(folder, broken, u"A photo"_s));
    EXPECT_FALSE(QFile::exists(inFolder(u".quillory-cover.png"_s)));
    EXPECT_FALSE(QFile::exists(inFolder(u".directory"_s)));
    // A comment on a folder without its icon would be half a dressing, so a failed drawing must
    // leave no comment either.
    EXPECT_EQ(FinderMarks::comment(folder), std::nullopt);
}

TEST_F(Dressing, RemovingFromAnUndressedFolderChangesNothing)
{
    // The cover and .directory are dot files, which a listing without QDir::Hidden would pass
    // over.
    const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EventCover::remove(folder);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    EXPECT_EQ(FinderMarks::comment(folder), std::nullopt);
}

TEST_F(Dressing, GioMetadataNamesTheIcon)
{
    // With folders given, findExecutable() looks only in those and not in PATH.
    const QString daemon = QStandardPaths::findExecutable(u"gvfsd-metadata"_s, {u"/usr/libexec"_s, u"/usr/lib/gvfs"_s});
    if (daemon.isEmpty())
        GTEST_SKIP() << "gvfs metadata (gvfsd-metadata) is not installed; the GIO folder icon can't be tried here.";
    EXPECT_TRUE(EventCover::apply(folder, photo, {}));
    // An installed daemon isn't enough, because it is reached over the session bus: apply() may
    // succeed through .directory alone and leave no GIO icon. That is known only after the
    // attempt, hence a second skip.
    if (FolderIcon::gioIcon(folder).isEmpty())
        GTEST_SKIP() << "No session bus answers for gvfs metadata; the GIO folder icon can't be tried here.";
    EXPECT_TRUE(FolderIcon::gioIcon(folder).endsWith(u"/.quillory-cover.png"_s));
    EventCover::remove(folder);
    EXPECT_TRUE(FolderIcon::gioIcon(folder).isEmpty());
}
