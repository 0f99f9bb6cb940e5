// The thumbnail cache over a generator that counts its requests: joined requests, failures, moves, changed files,
// the blank test, the cut of portrait pages, the kind symbols and the baked tiles.
#include "Look/FileIcon.h"
#include "Look/Thumbnails.h"

#include "Support/AsyncTest.h"
#include "Support/TempFolder.h"

#include <QIcon>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <mutex>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Answers from the global pool with whatever `answer` gives, or holds every request until release() when `holding`.
class CountingGenerator : public ThumbnailGenerator
{
public:
    // Twice as wide as high and far from white, so by default a picture is neither cut to its head
    // nor taken for a blank page. A side of 360 gives 360 × 180.
    std::function<QImage(const FileUrl &, int)> answer = [](const FileUrl &, int side) {
        QImage picture(side, side / 2, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::darkGreen);
        return picture;
    };
    bool holding = false;
    // Atomic because the tests read it without taking the lock.
    std::atomic<int> requests = 0;
    QList<int> sides;

    void generate(const FileUrl &url, int side, std::function<void(QImage)> done) override
    {
        ++requests;
        std::lock_guard lock(m_mutex);
        sides.append(side);
        // The url, side and callback are copied, but the generator is held by a bare `this`, so it
        // must outlive its jobs. `answer` is looked up when the job runs, not when it is asked
        // for: a test may replace it only while no job is under way.
        auto job = [this, url, side, done] { done(answer(url, side)); };
        if (holding)
            m_held.append(job);
        else
            QThreadPool::globalInstance()->start(job);
    }

    // Starts what was held until now. `holding` stays as it is, so while it is true later requests
    // wait for another release().
    void release()
    {
        std::lock_guard lock(m_mutex);
        for (const auto &job : std::as_const(m_held))
            QThreadPool::globalInstance()->start(job);
        m_held.clear();
    }

private:
    std::mutex m_mutex;
    QList<std::function<void()>> m_held;
};

class ThumbnailsTest : public testing::Test
{
protected:
    // The body runs before the fields are destroyed, so jobs still in the pool can use the
    // generator and the folder to their end.
    ~ThumbnailsTest() override { QThreadPool::globalInstance()->waitForDone(); }

    FileUrl file(const QString &name, const QByteArray &contents = "bytes") const
    {
        return FileUrl::fromPath(folder.write(name, contents));
    }

    test::TempFolder folder;
    std::shared_ptr<CountingGenerator> generator = std::make_shared<CountingGenerator>();
    // Declared last and so destroyed first, while the generator and the folder still exist.
    Thumbnails cache{generator};
};

QImage filled(QSize size, QColor color)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(color);
    return picture;
}

// A 24 × 24 white picture with `dark` black pixels.
QImage speckled(int dark)
{
    QImage picture = filled({24, 24}, Qt::white);
    // Blackens the pixels row by row from the top left: 15 takes the first 15 of the top row.
    // `dark` may be at most 576, the whole picture.
    for (int i = 0; i < dark; ++i)
        picture.setPixelColor(i % 24, i / 24, Qt::black);
    return picture;
}

// Pixels equal within a step of rounding.
bool near(QColor a, QColor b, int tolerance = 3)
{
    // Alpha is compared too, so a see-through pixel does not pass for an opaque one of the same
    // colour.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// The colour `tint` at 0.9 over `fill`.
QColor tinted(QColor tint, QColor fill)
{
    // For the red of 0x3E6B4E over 0xE6EFE7 that is 0.9 × 62 + 0.1 × 230, about 79. The result is
    // opaque.
    return QColor::fromRgbF(0.9f * tint.redF() + 0.1f * fill.redF(), 0.9f * tint.greenF() + 0.1f * fill.greenF(),
                            0.9f * tint.blueF() + 0.1f * fill.blueF());
}

bool contains(const QImage &picture, QColor color)
{
    // Looks through the whole picture, because the tests know a symbol's colour but not which
    // pixels it covers.
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (near(picture.pixelColor(x, y), color, 2))
                return true;
        }
    }
    return false;
}

// Ten waiters on the thread's event loop at once.
QList<QImage> tenAtOnce(Thumbnails &cache, const FileUrl &url, const std::function<void()> &whileWaiting)
{
    QList<QImage> answers;
    QEventLoop loop;
    for (int i = 0; i < 10; ++i) {
        // The lambda captures nothing on purpose. It is a temporary, gone at the end of the
        // statement, while the coroutine may still be waiting; what is passed as parameters lives
        // on in the coroutine's own frame. The references stay valid because this function returns
        // only once all ten have answered.
        [](Thumbnails &c, FileUrl u, QList<QImage> &into, QEventLoop &done) -> QCoro::Task<> {
            into.append(co_await c.thumbnail(u));
            if (into.size() == 10)
                done.quit();
        }(cache, url, answers, loop);
    }
    // Runs with all ten calls begun, before the event loop does.
    whileWaiting();
    // If all ten have answered by now, quit() was called on a loop not yet running and has no
    // effect; exec() would then never return.
    if (answers.size() < 10)
        loop.exec();
    return answers;
}

} // namespace

TEST_F(ThumbnailsTest, ConcurrentRequestsShareOneAndAllGetTheSameImage)
{
    const FileUrl url = file(u"invoice.pdf"_s);
    // Holding keeps the first request open until all ten have asked. Otherwise it might finish
    // early and the others would be served from the cache, which proves nothing about joining.
    generator->holding = true;
    const QList<QImage> answers = tenAtOnce(cache, url, [this] {
        EXPECT_EQ(generator->requests, 1);
        generator->release();
    });
    ASSERT_EQ(answers.size(), 10);
    // Copies of a QImage share their data and their cacheKey, so equal keys mean one and the same
    // picture, not merely equal pixels. The tests below rely on this throughout.
    for (const QImage &answer : answers)
        EXPECT_EQ(answer.cacheKey(), answers.front().cacheKey());
    EXPECT_EQ(generator->requests, 1);
    EXPECT_EQ(cache.cached(url).cacheKey(), answers.front().cacheKey());
}

TEST_F(ThumbnailsTest, RequestSizeFollowsTheKind)
{
    // Each is awaited before the next is asked for, so the sides are noted in this order. The
    // photo, despite its capital extension, and the film ask for 192; the PDF and the file without
    // an extension ask for 360.
    for (const QString &name : {u"photo.JPG"_s, u"clip.mp4"_s, u"letter.pdf"_s, u"notes"_s})
        test::await(cache.thumbnail(file(name)));
    EXPECT_EQ(generator->sides, (QList<int>{192, 192, 360, 360}));
}

TEST_F(ThumbnailsTest, FailureIsRememberedUntilRelease)
{
    generator->answer = [](const FileUrl &, int) { return QImage(); };
    const FileUrl url = file(u"broken.pdf"_s);
    EXPECT_TRUE(test::await(cache.thumbnail(url)).isNull());
    // The second null answer comes from memory: the count stays at 1.
    EXPECT_TRUE(test::await(cache.thumbnail(url)).isNull());
    EXPECT_EQ(generator->requests, 1);
    // Forgets failures along with pictures, so the next look asks the generator once more.
    cache.release();
    EXPECT_TRUE(test::await(cache.thumbnail(url)).isNull());
    EXPECT_EQ(generator->requests, 2);
}

TEST_F(ThumbnailsTest, MovesCarryPictureFlagAndTilesToTheNewPath)
{
    // White all over, so that there is a plain flag to carry along as well as a picture and a
    // tile.
    generator->answer = [](const FileUrl &, int) { return filled({300, 400}, Qt::white); };
    const FileUrl a = file(u"a.pdf"_s);
    const QImage picture = test::await(cache.thumbnail(a));
    const QImage tile = test::await(cache.tile(a, true));
    ASSERT_TRUE(cache.isPlain(a));
    ASSERT_FALSE(tile.isNull());

    // Two moves in a row, the second into another folder: what was carried to b must be carried on
    // to c. Each time the file is renamed first and the cache told afterwards.
    const FileUrl b = FileUrl::fromPath(folder.filePath(u"b.pdf"_s));
    const FileUrl c = FileUrl::fromPath(folder.filePath(u"sorted/c.pdf"_s));
    ASSERT_TRUE(QFile::rename(a.path(), b.path()));
    cache.moved(a, b);
    ASSERT_TRUE(QDir().mkpath(c.parent().path()) && QFile::rename(b.path(), c.path()));
    cache.moved(b, c);

    EXPECT_EQ(cache.cached(c).cacheKey(), picture.cacheKey());
    EXPECT_TRUE(cache.isPlain(c));
    EXPECT_EQ(cache.cachedTile(c, true).cacheKey(), tile.cacheKey());
    EXPECT_TRUE(cache.cachedTile(c, false).isNull()) << "light and dark are two tiles";
    // Asking in full, not just looking into the cache, must also accept the file at c as the one
    // already pictured.
    EXPECT_EQ(test::await(cache.thumbnail(c)).cacheKey(), picture.cacheKey());
    EXPECT_EQ(generator->requests, 1);

    cache.release();
    EXPECT_TRUE(cache.cached(c).isNull());
    test::await(cache.thumbnail(c));
    EXPECT_EQ(generator->requests, 2);
}

TEST_F(ThumbnailsTest, AChangedFileAtTheSamePathIsPicturedAfresh)
{
    const FileUrl url = file(u"Downloads/invoice.pdf"_s, "first invoice");
    const QImage first = test::await(cache.thumbnail(url));
    const QImage firstTile = test::await(cache.tile(url, false));
    ASSERT_FALSE(firstTile.isNull());

    // The next download of the same name: another file at the path.
    const QString next = folder.write(u"next.pdf"_s, "second invoice");
    // QFile::rename does not replace an existing file, so the old one has to be removed first.
    ASSERT_TRUE(QFile::remove(url.path()) && QFile::rename(next, url.path()));
    // Only the tile is asked for. It has to notice the new file by itself and have a new thumbnail
    // made, which the look into the cache below then finds.
    const QImage secondTile = test::await(cache.tile(url, false));
    EXPECT_NE(secondTile.cacheKey(), firstTile.cacheKey());
    const QImage second = cache.cached(url);
    EXPECT_NE(second.cacheKey(), first.cacheKey());
    EXPECT_EQ(test::await(cache.thumbnail(url)).cacheKey(), second.cacheKey());
    // One request for each of the two files: the second tile and the thumbnail after it share one
    // picture.
    EXPECT_EQ(generator->requests, 2);

    // Edited in place: same inode, new contents and time.
    QFile edited(url.path());
    ASSERT_TRUE(edited.open(QIODevice::Append));
    edited.write(" and an appendix");
    edited.close();
    // The inode alone would not tell this change.
    EXPECT_NE(test::await(cache.thumbnail(url)).cacheKey(), second.cacheKey());
    // The tile was baked from the picture just replaced, so it must go with it.
    EXPECT_TRUE(cache.cachedTile(url, false).isNull());
    EXPECT_EQ(generator->requests, 3);
}

TEST_F(ThumbnailsTest, AFileMovedAwayKeepsItsPicturesWhenANewOneTakesItsName)
{
    const FileUrl downloaded = file(u"invoice.pdf"_s, "the March invoice");
    const QImage march = test::await(cache.thumbnail(downloaded));
    const QImage marchTile = test::await(cache.tile(downloaded, false));
    const FileUrl sorted = FileUrl::fromPath(folder.filePath(u"Finance/invoice.pdf"_s));
    ASSERT_TRUE(QDir().mkpath(sorted.parent().path()) && QFile::rename(downloaded.path(), sorted.path()));
    // Told before a new file takes the old name, so the pictures already belong to the sorted
    // place when the old path is asked about again.
    cache.moved(downloaded, sorted);

    folder.write(u"invoice.pdf"_s, "the April invoice, a new file");
    const QImage april = test::await(cache.thumbnail(downloaded));
    EXPECT_NE(april.cacheKey(), march.cacheKey());
    // Picturing the new file must leave the entries under the sorted path untouched, and from here
    // on each path answers with its own picture.
    EXPECT_EQ(cache.cached(sorted).cacheKey(), march.cacheKey());
    EXPECT_EQ(cache.cachedTile(sorted, false).cacheKey(), marchTile.cacheKey());
    EXPECT_EQ(test::await(cache.thumbnail(sorted)).cacheKey(), march.cacheKey());
    EXPECT_EQ(test::await(cache.thumbnail(downloaded)).cacheKey(), april.cacheKey());
    // Two files, two requests, although five thumbnails and a tile were asked for.
    EXPECT_EQ(generator->requests, 2);
}

// A mover tells the cache once the file has moved: a look-up at the old place meanwhile finds no file there, not
// another one, and the pictures stay for the place the file went.
TEST_F(ThumbnailsTest, ALookUpBetweenAMoveAndItsNoticeKeepsThePictures)
{
    const FileUrl downloaded = file(u"receipt.pdf"_s);
    const QImage picture = test::await(cache.thumbnail(downloaded));
    const QImage tile = test::await(cache.tile(downloaded, false));
    const FileUrl sorted = FileUrl::fromPath(folder.filePath(u"Finance/receipt.pdf"_s));
    ASSERT_TRUE(QDir().mkpath(sorted.parent().path()) && QFile::rename(downloaded.path(), sorted.path()));
    // Nothing lies at the old path at this moment. The kept tile and picture are handed out, and
    // the generator is not asked about a missing file.
    EXPECT_EQ(test::await(cache.tile(downloaded, false)).cacheKey(), tile.cacheKey());
    EXPECT_EQ(test::await(cache.thumbnail(downloaded)).cacheKey(), picture.cacheKey());

    cache.moved(downloaded, sorted);
    EXPECT_EQ(cache.cachedTile(sorted, false).cacheKey(), tile.cacheKey());
    EXPECT_EQ(test::await(cache.thumbnail(sorted)).cacheKey(), picture.cacheKey());
    // Neither the look-ups at the empty place nor the move cost a further request.
    EXPECT_EQ(generator->requests, 1);
}

// Only a file with pictures, made or on their way, is followed when it moves: a file never pictured takes no one
// else's picture when a new file is pictured at the path it left.
TEST_F(ThumbnailsTest, AMoveIsFollowedOnlyForAFileWithPictures)
{
    const FileUrl unseen = file(u"scan.pdf"_s, "never pictured");
    const FileUrl sorted = FileUrl::fromPath(folder.filePath(u"Scans/scan.pdf"_s));
    ASSERT_TRUE(QDir().mkpath(sorted.parent().path()) && QFile::rename(unseen.path(), sorted.path()));
    // The cache has nothing for this file, so there must be no trace of the move left to lead the
    // next picture to the sorted path.
    cache.moved(unseen, sorted);
    folder.write(u"scan.pdf"_s, "the next scan");
    ASSERT_FALSE(test::await(cache.thumbnail(unseen)).isNull());
    EXPECT_TRUE(cache.cached(sorted).isNull()) << "the next scan's picture is not the sorted one's";

    // Moved while its picture is being made: found under the new path once made.
    const FileUrl pending = file(u"photo.jpg"_s, "a photo");
    const FileUrl renamed = FileUrl::fromPath(folder.filePath(u"Photos/photo.jpg"_s));
    // Set only now, since the await above would never end with its request held.
    generator->holding = true;
    // A QCoro task starts running when it is called, so the request is already held by the
    // generator when the file moves.
    QCoro::Task<QImage> making = cache.thumbnail(pending);
    ASSERT_TRUE(QDir().mkpath(renamed.parent().path()) && QFile::rename(pending.path(), renamed.path()));
    cache.moved(pending, renamed);
    generator->release();
    const QImage made = test::await(std::move(making));
    ASSERT_FALSE(made.isNull());
    // The job was started with the old url, so its result has to be filed under the path the file
    // has meanwhile gone to.
    EXPECT_EQ(cache.cached(renamed).cacheKey(), made.cacheKey());
}

TEST(ThumbnailsOverOwnThumbnailer, AFileReplacedAtItsPathGetsANewThumbnail)
{
    const test::TempFolder folder;
    // The real thumbnailer in place of the counting one: the colours come from the files on disk,
    // so a stale picture shows at once.
    Thumbnails cache(std::make_shared<OwnThumbnailer>(2, ThumbnailLimits{}, QString()));
    const QString path = folder.filePath(u"scan.png"_s);
    ASSERT_TRUE(filled({64, 64}, Qt::red).save(path));
    const FileUrl url = FileUrl::fromPath(path);
    EXPECT_EQ(test::await(cache.thumbnail(url)).pixelColor(32, 32), QColor(Qt::red));

    const QString next = folder.filePath(u"next.png"_s);
    ASSERT_TRUE(filled({64, 64}, Qt::blue).save(next));
    // The system's own rename replaces the target in one step, which QFile::rename refuses to do.
    // The path never lacks a file, so the cache cannot learn of the change from a gap.
    ASSERT_EQ(::rename(QFile::encodeName(next).constData(), QFile::encodeName(path).constData()), 0);
    EXPECT_EQ(test::await(cache.thumbnail(url)).pixelColor(32, 32), QColor(Qt::blue));
}

TEST_F(ThumbnailsTest, AnIncompleteDownloadIsAskedAgainOnceItGrows)
{
    generator->answer = [](const FileUrl &url, int) {
        // Judged by the size on disk when the job runs: the 4 bytes of "%PDF" give no picture, the
        // 27 written later do.
        return QFileInfo(url.path()).size() < 10 ? QImage() : filled({200, 100}, Qt::blue);
    };
    const FileUrl url = file(u"report.pdf"_s, "%PDF");
    EXPECT_TRUE(test::await(cache.thumbnail(url)).isNull());
    // The file has not changed since, so the failure still stands and nothing is asked.
    EXPECT_TRUE(test::await(cache.thumbnail(url)).isNull());
    EXPECT_EQ(generator->requests, 1);
    folder.write(u"report.pdf"_s, "%PDF-1.4 the whole document");
    EXPECT_FALSE(test::await(cache.thumbnail(url)).isNull());
    EXPECT_EQ(generator->requests, 2);
}

TEST_F(ThumbnailsTest, PortraitPagesShowTheirHeadAndPhotosStayWhole)
{
    struct Case
    {
        const char *name;
        QSize given;
        QSize stored;
        bool plain;
    };
    // The portrait page keeps a square of 152 from its top left corner, where the red mark must
    // still be. The wide page stays whole. The image and the film have the portrait page's shape
    // and whiteness, yet they are neither cut nor called plain.
    const Case cases[] = {{"page.pdf", {200, 400}, {152, 152}, true},
                          {"wide.pdf", {400, 200}, {400, 200}, true},
                          {"white.png", {200, 400}, {200, 400}, false},
                          {"white.mov", {200, 400}, {200, 400}, false}};
    for (const Case &c : cases) {
        // Holds `c` by reference, which is fine because the request is awaited within the same
        // pass of the loop.
        generator->answer = [&c](const FileUrl &, int) {
            QImage page = filled(c.given, Qt::white);
            // One coloured pixel must not keep a white page from counting as plain.
            page.setPixelColor(0, 0, Qt::red); // marks the top left
            return page;
        };
        const FileUrl url = file(QString::fromLatin1(c.name));
        const QImage stored = test::await(cache.thumbnail(url));
        EXPECT_EQ(stored.size(), c.stored) << c.name;
        EXPECT_EQ(stored.pixelColor(0, 0), QColor(Qt::red)) << c.name;
        EXPECT_EQ(cache.isPlain(url), c.plain) << c.name;
    }
}

TEST(ThumbnailTiles, BlankTestCountsNearWhitePixels)
{
    // 0.975 × 576 is 561.6, so 562 near-white pixels are enough and 561 are not.
    EXPECT_TRUE(Thumbnails::isAllButBlank(speckled(14), 0.975)) << "562 of 576 near-white";
    EXPECT_FALSE(Thumbnails::isAllButBlank(speckled(15), 0.975)) << "561 of 576";
    // 233 in every channel still counts as near white, while 232 in a single one does not, even
    // with the other two full.
    EXPECT_TRUE(Thumbnails::isAllButBlank(filled({48, 48}, QColor(233, 233, 233)), 0.975));
    EXPECT_FALSE(Thumbnails::isAllButBlank(filled({48, 48}, QColor(232, 255, 255)), 0.975));
    // Transparent pixels count as blank. A null image has no pixels to judge and is not blank.
    EXPECT_TRUE(Thumbnails::isAllButBlank(filled({30, 90}, Qt::transparent), 0.975));
    EXPECT_FALSE(Thumbnails::isAllButBlank(QImage(), 0.975));
}

TEST(ThumbnailTiles, KindSymbolComesFromTheType)
{
    // Capitals make no difference. An image, an unknown extension and a name without one all fall
    // back to "doc". None of these files has to exist, since the name alone decides.
    const QList<std::pair<QString, QString>> cases{
        {u"a.pdf"_s, u"doc.richtext"_s},
        {u"a.PDF"_s, u"doc.richtext"_s},
        {u"a.csv"_s, u"tablecells"_s},
        {u"a.xlsx"_s, u"tablecells"_s},
        {u"a.ods"_s, u"tablecells"_s},
        {u"a.pptx"_s, u"rectangle.on.rectangle"_s},
        {u"a.json"_s, u"chevron.left.forwardslash.chevron.right"_s},
        {u"a.xml"_s, u"chevron.left.forwardslash.chevron.right"_s},
        {u"a.py"_s, u"chevron.left.forwardslash.chevron.right"_s},
        {u"a.cpp"_s, u"chevron.left.forwardslash.chevron.right"_s},
        {u"a.txt"_s, u"doc.text"_s},
        {u"a.md"_s, u"doc.text"_s},
        {u"a.png"_s, u"doc"_s},
        {u"a.qqqzz"_s, u"doc"_s},
        {u"Makefile"_s, u"doc"_s},
    };
    for (const auto &[name, glyph] : cases)
        EXPECT_EQ(Thumbnails::glyph(FileUrl::fromPath(u"/tmp/"_s + name)), glyph) << name.toStdString();
    // The key is 1 for dark or 0 for light, followed by the path, so the two looks of one file
    // never share a tile.
    EXPECT_EQ(Thumbnails::tileKey(FileUrl::fromPath(u"/tmp/a.pdf"_s), true), u"1/tmp/a.pdf"_s);
    EXPECT_EQ(Thumbnails::tileKey(FileUrl::fromPath(u"/tmp/a.pdf"_s), false), u"0/tmp/a.pdf"_s);
}

TEST(ThumbnailTiles, BakedTileHasItsCardShadowAndPicture)
{
    const QImage tile = Thumbnails::bake(filled({50, 100}, Qt::red), false, std::nullopt, std::nullopt, 96);
    // The margin is 13.44 on each side of a card of 96: 122.88 in all, cut to 122 whole pixels.
    ASSERT_EQ(tile.size(), QSize(122, 122));
    const QColor card = QColor::fromRgbF(0.984f, 0.976f, 0.957f);
    // The card spans 13.44 … 109.44 and the picture fills the inner square from 20.16.
    EXPECT_TRUE(near(tile.pixelColor(16, 61), card));
    EXPECT_TRUE(near(tile.pixelColor(105, 61), card));
    EXPECT_TRUE(near(tile.pixelColor(21, 61), Qt::red));
    EXPECT_TRUE(near(tile.pixelColor(61, 101), Qt::red));
    EXPECT_TRUE(near(tile.pixelColor(61, 106), card));
    // Outside the card only the soft shadow, stronger below than above.
    EXPECT_EQ(tile.pixelColor(1, 1).alpha(), 0);
    // 112 is just below the card and 10 just above it, both outside, so their alpha is the
    // shadow's alone.
    EXPECT_GT(tile.pixelColor(61, 112).alpha(), tile.pixelColor(61, 10).alpha());
    EXPECT_LT(tile.pixelColor(61, 112).alpha(), 60);
    // Corners of the inner area are rounded (radius 13.44): its very corner shows the card.
    EXPECT_TRUE(near(tile.pixelColor(21, 21), card, 40));

    // The same rim in the dark look, which has its own card colour.
    const QImage dark = Thumbnails::bake(filled({100, 100}, Qt::red), true, std::nullopt, std::nullopt, 96);
    EXPECT_TRUE(near(dark.pixelColor(16, 61), QColor::fromRgbF(0.149f, 0.137f, 0.122f)));
}

TEST(ThumbnailTiles, PlainTilesShowTheTintedKindSymbol)
{
    struct Case
    {
        const char *glyph;
        std::optional<QString> extension;
        bool dark;
        QColor fill;
        QColor tint;
    };
    // Six digits are enough: QColor ignores the alpha of a plain RGB number and makes the colour
    // opaque. The fill and the tint both change with the kind and the look.
    const Case cases[] = {{"tablecells", u"csv"_s, false, QColor(0xE6EFE7), QColor(0x3E6B4E)},
                          {"tablecells", u"csv"_s, true, QColor(0x24302A), QColor(0xA9D3B5)},
                          {"doc", std::nullopt, false, QColor(0xF1E8D8), QColor(0x8E561F)},
                          {"doc.richtext", u"pdf"_s, true, QColor(0x2E2820), QColor(0xE2B47A)},
                          {"rectangle.on.rectangle", u"key"_s, false, QColor(0xF6E8DD), QColor(0x8A5A33)}};
    for (const Case &c : cases) {
        const QImage tile =
            Thumbnails::bake(filled({10, 10}, Qt::white), c.dark, QString::fromLatin1(c.glyph), c.extension, 96);
        ASSERT_EQ(tile.size(), QSize(122, 122));
        // Pixel 24 is just inside the inner square, which starts at 20.16, and left of the symbol,
        // so it shows the bare fill.
        EXPECT_TRUE(near(tile.pixelColor(24, 61), c.fill)) << c.glyph;
        EXPECT_TRUE(contains(tile, tinted(c.tint, c.fill))) << c.glyph;
    }
    // A symbol the look kit can't draw leaves the picture.
    const QImage unknown = Thumbnails::bake(filled({10, 10}, Qt::red), false, u"no.such.symbol"_s, u"csv"_s, 96);
    EXPECT_TRUE(near(unknown.pixelColor(61, 61), Qt::red));
}

TEST_F(ThumbnailsTest, TileOfAFileWithoutThumbnailIsItsTypeIcon)
{
    // A null image is how the generator reports failure, so the tile has to be made without a
    // picture.
    generator->answer = [](const FileUrl &, int) { return QImage(); };
    const FileUrl url = file(u"archive.zip"_s);
    const QImage tile = test::await(cache.tile(url, false));
    ASSERT_EQ(tile.size(), QSize(122, 122));
    // Having no thumbnail is not the same as having a blank one.
    EXPECT_FALSE(cache.isPlain(url));
    // The icon tile is kept like any other, and it took a single failed request to get there.
    EXPECT_EQ(cache.cachedTile(url, false).cacheKey(), tile.cacheKey());
    EXPECT_EQ(generator->requests, 1);
}

// With no icon theme to ask, a file without a thumbnail bakes its kind symbol in the look's colours, as its tile
// draws it, instead of a grey document on an empty card.
TEST_F(ThumbnailsTest, TileOfAFileTheIconThemeLacksIsItsKindSymbol)
{
    // The icon theme belongs to the whole process, so it is saved here and put back for the tests
    // that follow.
    const QString theme = QIcon::themeName();
    const QStringList paths = QIcon::themeSearchPaths();
    QIcon::setThemeSearchPaths({});
    QIcon::setThemeName(QString());
    generator->answer = [](const FileUrl &, int) { return QImage(); };
    const FileUrl url = file(u"notes.txt"_s);
    // Makes sure the setup worked: with a themed icon still found, the tile below would show that
    // instead.
    EXPECT_FALSE(FileIcon::themed(url));
    const QImage tile = test::await(cache.tile(url, false));
    // Put back before the first ASSERT, which could leave the test early and let the empty theme
    // leak into others.
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(theme);
    ASSERT_EQ(tile.size(), QSize(122, 122));
    // The fill and tint a "doc" tile has in the light look, at the same bare spot left of the
    // symbol.
    EXPECT_TRUE(near(tile.pixelColor(24, 61), QColor(0xF1E8D8)));
    EXPECT_TRUE(contains(tile, tinted(QColor(0x8E561F), QColor(0xF1E8D8))));
}

TEST(FileIcon, ExtensionsShareOneIconWhateverTheirCase)
{
    // Neither file exists: the icon goes by the extension alone, and the equal keys below show one
    // kept image rather than two alike.
    const QImage upper = FileIcon::image(FileUrl::fromPath(u"/tmp/a.PDF"_s), 256);
    const QImage lower = FileIcon::image(FileUrl::fromPath(u"/tmp/b.pdf"_s), 256);
    ASSERT_FALSE(upper.isNull());
    EXPECT_EQ(upper.cacheKey(), lower.cacheKey());
    // Names without an extension share a single icon in the same way.
    const QImage bare = FileIcon::image(FileUrl::fromPath(u"/tmp/README"_s), 256);
    EXPECT_EQ(bare.cacheKey(), FileIcon::image(FileUrl::fromPath(u"/tmp/Makefile"_s), 256).cacheKey());
    EXPECT_EQ(FileIcon::image(FileUrl::fromPath(u"/tmp/c.pdf"_s), 32).size(), QSize(32, 32));
    // The address carries only the extension with its dot, not the path, so all files of a type
    // lead to one image.
    EXPECT_EQ(FileIcon::source(FileUrl::fromPath(u"/tmp/c.pdf"_s)), u"image://fileicon/.pdf"_s);
}
