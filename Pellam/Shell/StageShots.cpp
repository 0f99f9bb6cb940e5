// The sorting stage drawn over twelve real files, so that its tiles carry the files' own pictures.
#include "Shell/StageShots.h"

#include "Shell/ShotTaking.h"

#include "Look/PondArt.h"
#include "Look/Thumbnails.h"
#include "Model/AppModel.h"
#include "Model/FlightDeck.h"
#include "Model/FolderPages.h"
#include "Model/Navigation.h"
#include "Model/Preferences.h"
#include "Model/WatchedFolders.h"
#include "Screens/FolderView/Stage/FlightView.h"
#include "Screens/FolderView/Stage/PondView.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace pellam::StageShots {

namespace {

// Must match the table in madeFiles(); draw() waits for exactly this many tiles.
constexpr int shownFiles = 12;
// Fewer than shownFiles, so two files still lie in the pond while the others fly.
constexpr int flyingFiles = 10;
constexpr double slowFlight = 3; // seconds: slow enough to be caught halfway...
// 600 of 3000 ms is a fifth of the flight's time.
constexpr int halfway = 600;     // ...at this many milliseconds, the arcs being quick at first

// Runs the event loop until `done` or five seconds have passed; whether it came.
bool waitFor(const std::function<bool()> &done)
{
    return ShotTaking::waitFor(done, 5000);
}

// The first visible item of type `T` named `name` in the tree under `item`.
template <typename T> T *shownItem(QQuickItem *item, const QString &name)
{
    // The type is tested along with the name, so an item of another type with the same name is
    // passed over and its children are searched.
    if (auto *found = qobject_cast<T *>(item); found && item->objectName() == name && item->isVisible())
        return found;
    for (QQuickItem *child : item->childItems())
        if (T *found = shownItem<T>(child, name))
            return found;
    return nullptr;
}

void save(const QImage &picture, const QString &file)
{
    if (picture.isNull() || !picture.save(file))
        throw std::runtime_error("The picture " + file.toStdString() + " could not be drawn or written");
}

// A photo-like picture: a sky over a hill in the colours of `hue`.
QImage landscape(int hue)
{
    QImage image(320, 240, QImage::Format_RGB32);
    QPainter painter(&image);
    // The remainder keeps the hue within 0 to 359. madeFiles() passes 90, 160 and 230, which gives
    // hills of 210, 280 and 350.
    painter.fillRect(image.rect(), QColor::fromHsv(hue % 360, 90, 235));
    painter.setBrush(QColor::fromHsv((hue + 120) % 360, 150, 150));
    painter.setPen(Qt::NoPen);
    // The ellipse runs from y 140 to 360 and from x -80 to 400, past the 320 by 240 image on three
    // sides, so just its upper part shows, as a hill.
    painter.drawEllipse(QRectF(-80, 140, 480, 220));
    return image;
}

bool writeNote(const QString &path)
{
    QFile file(path);
    // The same line of text goes into each file that is no picture, whatever its suffix. An open
    // or a write that fails gives false, which madeFiles() turns into an exception.
    return file.open(QIODevice::WriteOnly) && file.write("Total due 12.40 EUR\n") > 0;
}

// The files of the pond, made in `into`, each with the card it is sorted into.
QList<Proposal> madeFiles(const QDir &into)
{
    // The table names four different cards, which is why draw() waits for at least four card
    // frames. The first ten rows, the ones that fly, already reach all four; the last two stay
    // behind, one for Documents and one for Images.
    const struct
    {
        QString name;
        QString card;
    } files[shownFiles] = {
        {u"scan0041.pdf"_s, u"Finance"_s}, {u"IMG_2231.jpg"_s, u"Images"_s},  {u"lecture 4.docx"_s, u"Documents"_s},
        {u"DSC_0192.jpg"_s, u"Images"_s},  {u"receipt.pdf"_s, u"Finance"_s},  {u"boarding.pdf"_s, u"Travel"_s},
        {u"notes.txt"_s, u"Documents"_s},  {u"budget.xlsx"_s, u"Finance"_s},  {u"song.mp3"_s, u"Documents"_s},
        {u"clip.mp4"_s, u"Images"_s},      {u"report.pdf"_s, u"Documents"_s}, {u"photo.png"_s, u"Images"_s},
    };
    QList<Proposal> made;
    int hue = 20;
    for (const auto &[name, card] : files) {
        const QString path = into.filePath(name);
        const bool picture = name.endsWith(u".jpg"_s) || name.endsWith(u".png"_s);
        // The hue moves on by 70 for pictures alone, so each of the three gets colours of its own.
        if (!(picture ? landscape(hue += 70).save(path) : writeNote(path)))
            throw std::runtime_error("The file " + path.toStdString() + " could not be made");
        made.append(Proposal(FileUrl::fromPath(path), name, FileUrl::fromPath(u"/home/you/"_s + card),
                             FileCategory::invoice, QString(), Proposal::Source::basicRules, std::nullopt));
    }
    return made;
}

// The page's state with `files` waiting in the pond and the first `sorted` of them gone to their cards.
FolderState pondOf(FolderPages &pages, const QList<Proposal> &files, int sorted = 0)
{
    FolderState state;
    // Splits the files by position. With `sorted` at 10, files 0 to 9 become sorted entries, and
    // files 10 and 11 stay in the proposals, the sphere and the groups, which must name the same
    // files. With 0, all twelve wait.
    for (int i = 0; i < files.size(); ++i) {
        const Proposal &file = files[i];
        const QString group = pages.group(file.destinationFolder);
        if (i < sorted) {
            state.sorted.append({file.target(), file.original(), group});
            continue;
        }
        state.proposals.append(file);
        state.sphere.append(file.original());
        state.groups.insert(file.original(), group);
    }
    return state;
}

// Both looks' tiles drawn ahead, so that every picture shows every tile.
void bakeTiles(const QList<Proposal> &files)
{
    for (const bool dark : {false, true}) {
        // Asks for all the tiles of a look before waiting for the first, so the waits overlap
        // instead of adding up.
        for (const Proposal &file : files)
            Thumbnails::shared().tile(file.original(), dark);
        for (const Proposal &file : files)
            if (!waitFor([&] { return !Thumbnails::shared().cachedTile(file.original(), dark).isNull(); }))
                throw std::runtime_error("No tile for " + file.original().path().toStdString());
    }
}

// The folder page's stage over the made files, and how to draw it.
struct Stage
{
    // `pond` and `flights` stay null until take() has found them on the page; draw() and launch()
    // need both.
    AppModel &model;
    QQuickWindow &main;
    QList<Proposal> files;
    FileUrl shown;
    FlightDeck &deck;
    PondView *pond = nullptr;
    FlightView *flights = nullptr;

    QString shoot(const QDir &folder, const QString &name) const
    {
        // The badge may still hold back a count after the state was changed, so it is settled
        // before each picture.
        ShotTaking::settleBadge(model.needsYou());
        // This is the `save` above for a finished image; the look was already set through the
        // model's preferences in draw().
        save(main.grabWindow(), folder.filePath(name));
        return folder.filePath(name);
    }

    void fill() const
    {
        FolderPages &pages = model.folderPages();
        // Replaces the states of all folder pages with this single one; take() keeps the earlier
        // states and puts them back.
        pages.setStates({{shown, pondOf(pages, files)}});
        QList<FileUrl> originals;
        for (const Proposal &file : files)
            originals.append(file.original());
        // Starts the deck afresh with the twelve files, since the look drawn before has flown ten
        // of them away.
        deck.reset(originals, {});
    }

    // Ten files launched towards their cards, the page as a sort leaves it meanwhile.
    void launch() const
    {
        FolderPages &pages = model.folderPages();
        // Each file flies to the group of its destination folder, the same key that pondOf()
        // stores for it.
        for (int i = 0; i < flyingFiles; ++i)
            deck.launch(files[i].original(), pages.group(files[i].destinationFolder));
        // The page's state changes only once all ten flights are on the screen. Done earlier, the
        // files would leave the pond before they were seen to take off.
        if (!waitFor([&] { return flights->shownCount() == flyingFiles; }))
            throw std::runtime_error("The files did not take off for stage-flights-halfway");
        pages.setStates({{shown, pondOf(pages, files, flyingFiles)}});
    }

    QStringList draw(const QDir &folder, Appearance look) const
    {
        model.preferences().setAppearance(look);
        // The pond is drawn with motion off, so that it is a still picture.
        model.preferences().setMotion(Motion::off);
        fill();
        // Both are needed before going on: the twelve tiles for the picture, and the card frames
        // as places for the flights to go.
        if (!waitFor([&] { return pond->tileCount() == shownFiles && deck.cardFrames().size() >= 4; }))
            throw std::runtime_error("The pond did not fill for stage-pond-" + look.rawValue().toStdString());
        QStringList written{shoot(folder, u"stage-pond-"_s + look.rawValue() + u".png"_s)};

        // The flights need motion, so it is turned on only after the pond has been drawn.
        model.preferences().setMotion(Motion::full);
        const double flightTime = deck.flightTime();
        deck.setFlightTime(slowFlight);
        launch();
        QElapsedTimer flying;
        flying.start();
        // Here the wait is just a pause that keeps the event loop running. It counts from the end
        // of launch(), so the flights are a little further on than 600 ms.
        waitFor([&] { return flying.hasExpired(halfway); });
        written.append(shoot(folder, u"stage-flights-halfway-"_s + look.rawValue() + u".png"_s));
        // Lets the flights land before the flight time is put back, so the next look starts with
        // none in the air. About 2.4 s are left of the 3 s, within the five-second limit.
        waitFor([&] { return deck.flights().isEmpty(); });
        deck.setFlightTime(flightTime);
        return written;
    }
};

} // namespace

QStringList take(AppModel &model, QQuickWindow &main, const QDir &folder)
{
    // Lives until the end of the function and then removes the made files, so they exist for as
    // long as the pictures need them.
    QTemporaryDir made;
    if (!made.isValid())
        throw std::runtime_error("No temporary folder for the stage's files");
    const FileUrl shown = model.watchedFolders().folders().value(0);
    Stage stage{model, main, madeFiles(QDir(made.path())), shown, model.folderPages().deck(shown)};
    bakeTiles(stage.files);
    // Copied before fill(), which overwrites the page states; draw() changes the motion and the
    // lines below change the selection.
    const QHash<FileUrl, FolderState> before = model.folderPages().states();
    const Motion motion = model.preferences().motion();
    const SidebarItem selection = model.navigation().selection();
    stage.fill();
    model.navigation().setSelection(SidebarItem::folderPage(shown));
    main.show();
    // The page's items are made while events run after the selection changes, so the search is
    // repeated until both are there; each try stores what it found in `stage`.
    if (!waitFor([&] {
            stage.pond = shownItem<PondView>(main.contentItem(), u"fileSphere"_s);
            stage.flights = shownItem<FlightView>(main.contentItem(), u"flights"_s);
            return stage.pond && stage.flights;
        }))
        throw std::runtime_error("The folder page shows no stage");
    QStringList written;
    for (const Appearance look : {Appearance::light, Appearance::dark})
        written += stage.draw(folder, look);
    main.hide();
    model.navigation().setSelection(selection);
    model.preferences().setMotion(motion);
    model.folderPages().setStates(before);
    // One sheet holds the frames for both looks, so it is drawn once, outside the loop.
    save(PondArt::koiSheet(), folder.filePath(u"stage-koi-frames.png"_s));
    written.append(folder.filePath(u"stage-koi-frames.png"_s));
    return written;
}

} // namespace pellam::StageShots
