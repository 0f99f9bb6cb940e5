// The sorting stage on the real folder page: a sort flies the files from the pond into their cards' tallies, and an
// undo flies them home; drawn with twelve files in the pond and halfway through a sort of ten.
#include "FolderPageFixture.h"

#include "Look/Thumbnails.h"
#include "Model/FlightDeck.h"
#include "Model/SortRuns.h"
#include "Model/StageDeck.h"
#include "Model/Undoing.h"
#include "Screens/FolderView/Stage/FlightView.h"
#include "Screens/FolderView/Stage/PondView.h"

#include "../FakeSceneryClock.h"
#include "../GalleryFolder.h"
#include "../ItemTree.h"

#include <algorithm>

using namespace pellam;
using namespace pellam::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The page over the model's own stage deck, on the real clock.
class StagePage : public FolderPageWindow
{
protected:
    StagePage() : FolderPageWindow(DeckMaker()) {}

    QList<Proposal> tenBills(QList<FileUrl> &originals) const
    {
        QList<Proposal> chosen;
        for (int i = 0; i < 10; ++i) {
            chosen.append(waiting(u"bill-%1.pdf"_s.arg(i), i < 6 ? u"Finance"_s : u"Documents"_s));
            originals.append(chosen.last().original());
        }
        return chosen;
    }
};

// The stage's decks on a clock the pictures stop halfway through a flight; it outlives every deck.
FakeSceneryClock &pictureClock()
{
    static FakeSceneryClock clock;
    return clock;
}

class StagePictures : public FolderPageWindow
{
protected:
    StagePictures()
        : FolderPageWindow(DeckMaker([] {
              return std::make_unique<StageDeck>(
                  StageDeck::Services{.reduceMotion = [] { return false; }, .clock = &pictureClock()});
          }))
    {}
};

TEST_F(StagePage, SortingFliesTenFilesIntoTheirCardsAndUndoFliesThemHome)
{
    QList<FileUrl> originals;
    const QList<Proposal> chosen = tenBills(originals);
    show(folder, chosen);
    FlightDeck &deck = model->folderPages().deck(folder);
    ASSERT_TRUE(dynamic_cast<StageDeck *>(&deck));
    deck.reset(originals, {});
    open();
    environment()->setAnimationsOff(false);
    auto *pond = content->findChild<PondView *>(u"fileSphere"_s);
    auto *flights = content->findChild<FlightView *>(u"flights"_s);
    ASSERT_TRUE(pond);
    ASSERT_TRUE(flights);
    ASSERT_TRUE(soon([&] { return pond->tileCount() == 10 && deck.cardFrames().size() >= 2; }));
    ASSERT_TRUE(deck.locate());

    model->preferences().setMotion(Motion::full);
    // Launches come in batches as the moves complete: every file gets a flight of its own.
    QSet<QUuid> flown;
    QObject::connect(&deck, &FlightDeck::flightsChanged, [&] {
        for (const auto &flight : deck.flights())
            flown.insert(flight.id);
    });
    model->sortRuns().sort(chosen, folder);
    ASSERT_TRUE(soon([&] { return model->sortRuns().sortsFinished() == 1; }));
    ASSERT_TRUE(
        soon([&] { return deck.tally(u"Finance"_s)->landings() == 6 && deck.tally(u"Documents"_s)->landings() == 4; }));
    EXPECT_EQ(flown.size(), 10) << "every file flew";
    EXPECT_EQ(deck.tally(u"Finance"_s)->airborne(), 0);
    EXPECT_EQ(deck.departed().size(), 10);
    ASSERT_TRUE(soon([&] { return deck.flights().isEmpty(); }));

    model->undoing().undoLastSort(folder);
    ASSERT_TRUE(soon([&] { return !deck.flights().isEmpty(); }));
    EXPECT_EQ(deck.flights().size(), 10);
    EXPECT_TRUE(std::all_of(deck.flights().cbegin(), deck.flights().cend(),
                            [](const FlightDeck::Airborne &flight) { return flight.returning; }));
    const QRectF pondFrame = deck.sphereFrame();
    for (const auto &flight : deck.flights())
        EXPECT_TRUE(pondFrame.contains(flight.to)) << flight.url.fileName().toStdString();
    ASSERT_TRUE(soon([&] { return deck.flights().isEmpty(); }));
}

// Flights leave from the pond and land on the cards where they are drawn now: scrolling the page moves the frames the
// deck keeps with them, though the cards and the pond stay put in their own parents.
TEST_F(StagePage, TheFramesFollowThePageAsItScrolls)
{
    QList<FileUrl> originals;
    show(folder, tenBills(originals));
    FlightDeck &deck = model->folderPages().deck(folder);
    deck.reset(originals, {});
    open({1280, 420});
    QQuickItem *card = nullptr;
    ASSERT_TRUE(soon([&] {
        card = test::firstShownNamed(content, u"card:Finance"_s);
        return card && deck.cardFrames().contains(u"Finance"_s) && !deck.sphereFrame().isEmpty();
    }));
    auto *scroll = content->findChild<QQuickItem *>(u"scroll"_s);
    auto *pond = content->findChild<QQuickItem *>(u"fileSphere"_s);
    ASSERT_TRUE(scroll);
    ASSERT_TRUE(pond);
    ASSERT_GT(scroll->property("contentHeight").toReal(), scroll->height() + 60) << "the page scrolls";
    const auto drawn = [&](QQuickItem *item) {
        return item->mapRectToItem(view(), QRectF(0, 0, item->width(), item->height()));
    };

    scroll->setProperty("contentY", 60);
    EXPECT_EQ(deck.cardFrames().value(u"Finance"_s), drawn(card));
    EXPECT_EQ(deck.sphereFrame(), drawn(pond));
}

TEST_F(StagePictures, ThePondAndFlightsHalfway)
{
    QList<Proposal> chosen;
    QList<FileUrl> originals;
    const char *names[] = {"scan0041.pdf", "IMG_2231.jpg", "lecture 4.docx", "DSC_0192.jpg",
                           "receipt.pdf",  "boarding.pdf", "notes.txt",      "budget.xlsx",
                           "song.mp3",     "clip.mp4",     "report.pdf",     "photo.png"};
    const char *cards[] = {"Finance", "Images", "Documents", "Images", "Finance", "Travel"};
    for (int i = 0; i < 12; ++i) {
        chosen.append(waiting(QString::fromLatin1(names[i]), QString::fromLatin1(cards[i % 6])));
        originals.append(chosen.last().original());
    }
    show(folder, chosen);
    FlightDeck &deck = model->folderPages().deck(folder);
    deck.reset(originals, {});
    // An old pond: its tiles float in place rather than flying in.
    pictureClock().advance(6);
    open({1280, 900});
    // Both looks' tiles baked, so that the pictures show every tile and every flight.
    for (const bool dark : {false, true}) {
        for (const FileUrl &file : originals)
            Thumbnails::shared().tile(file, dark);
        for (const FileUrl &file : originals)
            ASSERT_TRUE(soon([&] { return !Thumbnails::shared().cachedTile(file, dark).isNull(); }));
    }
    auto *pond = content->findChild<PondView *>(u"fileSphere"_s);
    ASSERT_TRUE(pond);
    ASSERT_TRUE(soon([&] { return pond->tileCount() == 12 && deck.cardFrames().size() >= 4; }));
    pictures(u"pond"_s);

    model->preferences().setMotion(Motion::full);
    model->sortRuns().sort(chosen.mid(0, 10), folder);
    ASSERT_TRUE(soon([&] { return model->sortRuns().sortsFinished() == 1; }));
    // The milestone of the thousandth file goes, so that it does not cover the pond.
    clock.tick();
    pictureClock().advance(0.04);
    ASSERT_EQ(deck.flights().size(), 10);
    auto *flights = content->findChild<FlightView *>(u"flights"_s);
    ASSERT_TRUE(flights);
    EXPECT_EQ(flights->shownCount(), 10) << "every flight has its tile's picture, though its file has moved";
    pictureClock().advance(0.44);
    // The frame ticker's work, at the moment the pictures hold.
    flights->applyPose();
    pictures(u"flights-halfway"_s);
    pictureClock().advance(1);
    EXPECT_TRUE(deck.flights().isEmpty());
}

} // namespace
