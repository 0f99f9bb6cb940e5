// Photo sets and best shots: the grouping rules on looks with known distances, and generated photo series measured
// end to end, where the sets and best shots are those a person would pick.
#include "Reading/Pictures/BestShot.h"
#include "Support/AsyncTest.h"
#include "Support/PhotoSeries.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

namespace {

// Looks whose prints are points on a line: their distance is how far apart the points lie.
std::optional<float> onALine(const FeaturePrint &a, const FeaturePrint &b)
{
    // Reads just the first value, so each print needs at least one, which is what `at` gives it. A
    // distance comes back for every pair, so a case here turns on how far apart the looks are and
    // never on a missing distance.
    return std::abs(a.values().at(0) - b.values().at(0));
}

// Counts from 10:00 UTC on a fixed day and cuts to whole seconds: 0.5 gives 10:00:30.
QDateTime minutes(double count)
{
    return QDateTime(QDate(2024, 5, 12), QTime(10, 0), Qt::UTC).addSecs(qint64(count * 60));
}

// Without a minute the look is undated. Score and size have the same defaults for every look, so a
// case that leaves them out is decided by date, and then by name.
PhotoLook at(const QString &name, float point, std::optional<double> minute, float score = 0, qint64 bytes = 100)
{
    return PhotoLook{FileUrl::fromPath(u"/photos/"_s + name),
                     minute ? std::optional(minutes(*minute)) : std::nullopt,
                     FeaturePrint({point}),
                     score,
                     false,
                     bytes};
}

// The others keep the order given here, so a case can spell out the order expected behind the best
// shot.
SimilarPhotos setOf(const QString &best, const QStringList &others)
{
    SimilarPhotos set{FileUrl::fromPath(u"/photos/"_s + best), {}};
    for (const QString &other : others)
        set.others.append(FileUrl::fromPath(u"/photos/"_s + other));
    return set;
}

} // namespace

TEST(BestShot, PhotosAreToldByTheirExtension)
{
    // The test writes nothing under /p, so the name has to decide; b.JPG checks that upper case
    // counts too.
    for (const QString &name : {u"a.jpg"_s, u"b.JPG"_s, u"c.jpeg"_s, u"d.heic"_s, u"e.png"_s, u"f.tiff"_s, u"g.webp"_s,
                                u"h.dng"_s, u"i.cr2"_s})
        EXPECT_TRUE(BestShot::isPhoto(FileUrl::fromPath(u"/p/"_s + name))) << name.toStdString();
    // A GIF is a picture and a MOV can come from a camera, yet neither counts as a photo here.
    for (const QString &name : {u"a.gif"_s, u"b.pdf"_s, u"noextension"_s, u"d.mov"_s})
        EXPECT_FALSE(BestShot::isPhoto(FileUrl::fromPath(u"/p/"_s + name))) << name.toStdString();
}

TEST(BestShot, LooksGroupByTimeAndDistance)
{
    struct Case
    {
        const char *name;
        QList<PhotoLook> looks;
        // Empty when no two looks belong together, since a photo on its own forms no set.
        QList<SimilarPhotos> sets;
    };
    // Dated looks group at 0.2 when ten minutes apart, but not at 0.1 when 25 minutes apart. With
    // a date missing on either side the limit is tighter: 0.15 passes, 0.2 doesn't. Being near one
    // member is not enough. In the six-minute case, e at 24 is six minutes from d but 24 from a,
    // so it stays out and, alone, forms no set. In the chain, c is 0.15 from b but 0.3 from a.
    // Names compare as plain text, so IMG_10 comes before IMG_2.
    const std::vector<Case> cases{
        {"ten minutes apart, 0.2", {at(u"a"_s, 0, 0), at(u"b"_s, 0.2F, 10)}, {setOf(u"a"_s, {u"b"_s})}},
        {"25 minutes apart, 0.1", {at(u"a"_s, 0, 0), at(u"b"_s, 0.1F, 25)}, {}},
        {"undated, 0.15", {at(u"a"_s, 0, {}), at(u"b"_s, 0.15F, {})}, {setOf(u"a"_s, {u"b"_s})}},
        {"undated, 0.2", {at(u"a"_s, 0, {}), at(u"b"_s, 0.2F, {})}, {}},
        {"one undated, 0.2", {at(u"a"_s, 0, 0), at(u"b"_s, 0.2F, {})}, {}},
        {"six minutes each",
         {at(u"a"_s, 0, 0), at(u"b"_s, 0, 6), at(u"c"_s, 0, 12), at(u"d"_s, 0, 18), at(u"e"_s, 0, 24)},
         {setOf(u"a"_s, {u"b"_s, u"c"_s, u"d"_s})}},
        {"a chain", {at(u"a"_s, 0, {}), at(u"b"_s, 0.15F, {}), at(u"c"_s, 0.3F, {})}, {setOf(u"a"_s, {u"b"_s})}},
        {"walked by time, not by order given",
         {at(u"late"_s, 0, 30), at(u"x"_s, 0.5F, 2), at(u"early"_s, 0, 28)},
         {setOf(u"early"_s, {u"late"_s})}},
        {"the best scores highest",
         {at(u"a"_s, 0, 0, 0.1F), at(u"b"_s, 0, 1, 0.6F), at(u"c"_s, 0, 2, 0.3F)},
         {setOf(u"b"_s, {u"c"_s, u"a"_s})}},
        {"equal scores: the larger file",
         {at(u"a"_s, 0, 0, 0.5F, 100), at(u"b"_s, 0, 1, 0.5F, 200)},
         {setOf(u"b"_s, {u"a"_s})}},
        {"equal scores and sizes: the earliest",
         {at(u"b"_s, 0, 1, 0.5F), at(u"a"_s, 0, 0, 0.5F)},
         {setOf(u"a"_s, {u"b"_s})}},
        {"equal dates: by name",
         {at(u"IMG_2.jpg"_s, 0, 0), at(u"IMG_10.jpg"_s, 0, 0)},
         {setOf(u"IMG_10.jpg"_s, {u"IMG_2.jpg"_s})}},
        {"two sets",
         {at(u"a"_s, 0, 0), at(u"b"_s, 0, 1), at(u"c"_s, 0.9F, 2), at(u"d"_s, 0.9F, 3)},
         {setOf(u"a"_s, {u"b"_s}), setOf(u"c"_s, {u"d"_s})}},
    };
    for (const Case &item : cases)
        EXPECT_EQ(BestShot::sets(item.looks, onALine), item.sets) << item.name;
}

TEST(BestShot, UtilityPicturesAndPrintlessLooksAreInNoSet)
{
    // Both odd looks lie at point 0, like a and b, and within minutes of them. Distance and time
    // would let them in, so the flag and the missing print are what must keep them out.
    PhotoLook screen = at(u"screen"_s, 0, 1);
    screen.utility = true;
    PhotoLook printless = at(u"failed"_s, 0, 2);
    printless.print.reset();
    // With both skipped, a is left alone, and one photo makes no set.
    EXPECT_EQ(BestShot::sets({at(u"a"_s, 0, 0), screen, printless}, onALine), QList<SimilarPhotos>());
    EXPECT_EQ(BestShot::sets({at(u"a"_s, 0, 0), screen, printless, at(u"b"_s, 0, 3)}, onALine),
              QList<SimilarPhotos>{setOf(u"a"_s, {u"b"_s})});
}

namespace {

// Photo series in a temporary folder, dated in their names, measured through the shared cache of the test's own.
class PhotoSeriesTest : public testing::Test
{
protected:
    // Members are built before this body runs, so the folder already exists when the cache is
    // pointed into it.
    PhotoSeriesTest() { PhotoLooks::shared().use(FileUrl::fromPath(m_folder.filePath(u"photo-looks.plist"_s))); }
    // Runs before m_folder is destroyed, so the shared cache lets go of its file while the folder
    // is still there.
    ~PhotoSeriesTest() override { PhotoLooks::shared().use(std::nullopt); }

    FileUrl save(const QString &name, const QImage &picture)
    {
        const QString path = m_folder.filePath(name);
        // With no format given, Qt picks it from the extension, so a name ending in png is saved
        // as PNG.
        EXPECT_TRUE(picture.save(path, nullptr, 92));
        return FileUrl::fromPath(path);
    }

    // A shot of `scene` taken at 10:mm:ss on 12 May 2024.
    static QString named(int minute, int second, const QString &extension = u"jpg"_s)
    {
        // Minute and second are padded to two digits to keep the date readable from the name:
        // named(10, 5) is IMG_20240512_101005.jpg.
        return u"IMG_20240512_10%1%2.%3"_s.arg(minute, 2, 10, QChar(u'0'))
            .arg(second, 2, 10, QChar(u'0'))
            .arg(extension);
    }

    test::TempFolder m_folder;
};

} // namespace

TEST_F(PhotoSeriesTest, BurstsOfOneSceneFormSetsWithTheirSharpestShotBest)
{
    QList<FileUrl> files;
    QList<SimilarPhotos> expected;
    for (quint32 scene = 1; scene <= 3; ++scene) {
        const QImage view = test::scene(scene * 11);
        // The bursts start ten minutes apart, which is close enough in time to group, so it is the
        // difference between the scenes that must keep them separate.
        const int minute = int(scene) * 10;
        const QImage shot = test::framed(view, 0.8, 0.5, 0.5);
        // The blurred shot is the earliest of its burst, so the sharp one can't win just by coming
        // first.
        const FileUrl blurry = save(named(minute, 0), test::blurred(shot, 4));
        const FileUrl sharp = save(named(minute, 5), shot);
        const FileUrl moved = save(named(minute, 9), test::noised(test::framed(view, 0.78, 0.3, 0.6), 12, scene));
        const FileUrl dark = save(named(minute, 20, u"png"_s), test::exposed(shot, 0.3));
        files << blurry << sharp << moved << dark;
        // A different scene a minute later stands alone.
        files << save(named(minute + 1, 0), test::framed(test::scene(scene * 11 + 5), 0.8, 0.5, 0.5));
        // The others stay empty because only the best shot and the number of others are compared
        // below.
        expected.append(SimilarPhotos{sharp, {}});
        Q_UNUSED(blurry);
    }
    files << FileUrl::fromPath(m_folder.write(u"notes.txt"_s, "not a photo"));

    const QList<SimilarPhotos> sets = test::await(BestShot::sets(files, 800));
    // Stops the test here on a wrong count, because the loop indexes `expected` by the same
    // positions.
    ASSERT_EQ(sets.size(), 3);
    for (qsizetype index = 0; index < sets.size(); ++index) {
        EXPECT_EQ(sets[index].best, expected[index].best) << "set " << index;
        EXPECT_EQ(sets[index].others.size(), 3) << "set " << index;
    }
    // Three scenes of five photos each make 15; the text file is not measured.
    EXPECT_EQ(PhotoLooks::shared().made(), 15);

    // Asked again, nothing is measured anew.
    EXPECT_EQ(test::await(BestShot::sets(files, 800)), sets);
    EXPECT_EQ(PhotoLooks::shared().made(), 15);
    EXPECT_EQ(PhotoLooks::shared().reused(), 15);

    // Only the first photos up to the limit are looked at.
    EXPECT_EQ(test::await(BestShot::sets(files, 5)).size(), 1);
}

TEST_F(PhotoSeriesTest, UndatedCopiesGroupAndDifferentScenesDoNot)
{
    const QImage shot = test::framed(test::scene(7), 0.8, 0.5, 0.5);
    const FileUrl original = save(u"beach.jpg"_s, shot);
    // Cropped and encoded again, so the copy differs from the original in its bytes and its
    // framing but not in its scene.
    const FileUrl copy = save(u"beach copy.jpg"_s, test::reencoded(test::framed(shot, 0.94, 0.5, 0.5), 50));
    const FileUrl other = save(u"hills.jpg"_s, test::framed(test::scene(8), 0.8, 0.5, 0.5));
    const QList<SimilarPhotos> sets = test::await(BestShot::sets({copy, other, original}, 800));
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(sets[0].all().size(), 2);
    // Which of the two is best is left open; what matters is that they share a set and the hills
    // do not.
    EXPECT_TRUE(sets[0].all().contains(original) && sets[0].all().contains(copy));
}

TEST_F(PhotoSeriesTest, ACancelledSearchGivesNoSets)
{
    const QImage shot = test::framed(test::scene(3), 0.8, 0.5, 0.5);
    // The same picture twice, one second apart, would form a set, so an empty answer can be put
    // down to the cancelling.
    const QList<FileUrl> files{save(named(0, 0), shot), save(named(0, 1), shot)};
    const CancelToken cancel;
    // Cancelled before the search starts, so the outcome doesn't depend on timing.
    cancel.cancel();
    EXPECT_TRUE(test::await(BestShot::sets(files, 800, cancel)).isEmpty());
}

TEST_F(PhotoSeriesTest, TheBestPhotoOfAGroup)
{
    const QImage shot = test::framed(test::scene(4), 0.5, 0.5, 0.5, QSize(160, 120));
    // A plain white picture serves as the utility picture, which should be chosen only when no
    // other photo is there.
    QImage screen(160, 120, QImage::Format_RGB32);
    screen.fill(Qt::white);
    const FileUrl screenshot = save(u"screen.png"_s, screen);
    const FileUrl blurry = save(u"blurry.jpg"_s, test::blurred(shot, 4));
    const FileUrl sharp = save(u"sharp.jpg"_s, shot);
    const FileUrl text = FileUrl::fromPath(m_folder.write(u"notes.txt"_s, "words"));

    // The sharp photo is given last, so neither the position nor the text file in front may
    // decide.
    EXPECT_EQ(test::await(BestShot::best({text, screenshot, blurry, sharp})), sharp);
    // Only utility pictures: the first photo; no photo at all: nothing.
    EXPECT_EQ(test::await(BestShot::best({text, screenshot})), screenshot);
    EXPECT_EQ(test::await(BestShot::best({text})), std::nullopt);

    // A photo after the 60th is never looked at.
    QList<FileUrl> many;
    // Fills the 60 places with blurred shots, which the sharp photo beat above.
    for (int index = 0; index < 60; ++index)
        many << save(u"blurry-%1.jpg"_s.arg(index), test::blurred(shot, 4));
    many << sharp;
    // Sharp is the 61st photo, so it would win here if it were measured.
    EXPECT_NE(test::await(BestShot::best(many)), sharp);
}
