// The pond of a folder page's stage: the folder's loose files as tiles circling on painted water where two koi swim.
#pragma once

#include "Foundation/FileUrl.h"
#include "Model/FlightDeck.h"
#include "Screens/FolderView/Stage/PondClock.h"
#include "Screens/FolderView/Stage/PondMotion.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <optional>

namespace pellam {

class EnvironmentValues;
class FrameTicker;
class PictureItem;
class SceneryClock;

// Drawn in the deck's pond frame (the item's own rectangle; tiles, ripples and koi may spill over it) from the deck's
// pond files, departures, unread files, looseness and epoch, in the appearance and motion of its EnvironmentValues.
// Installs the deck's `locate`. Every pose is a function of the pond's clock (PondMotion), which stands while motion is
// off or `running` is false and goes on from where it stood; the poses are applied about 30 times a second while
// something moves and the pond is shown, never while all is still or it is hidden. The tiles are rebuilt only for a new
// epoch, file list or look; their pictures come from the thumbnail cache, at once when baked, else fading in over
// 0.35 s. Takes no clicks, hidden from accessibility. Main thread; owns its items; the deck outlives it or is dropped
// first.
class PondView : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(pellam::FlightDeck *deck READ deck WRITE setDeck NOTIFY deckChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)

public:
    explicit PondView(QQuickItem *parent = nullptr);
    ~PondView() override;

    FlightDeck *deck() const { return m_deck; }
    void setDeck(FlightDeck *deck);
    bool running() const { return m_running; }
    void setRunning(bool running);

    // Where a file's tile is drawn now, relative to the item's top left; nothing without a tile.
    std::optional<FlightDeck::Spot> spot(const FileUrl &file) const;
    // For tests: the clock, the koi's pace, the tiles waiting to fly in, a tile's item.
    const PondClock &clock() const { return m_clock; }
    double koiPace() const { return m_clock.pace(); }
    int tileCount() const { return int(m_tiles.size()); }
    QQuickItem *tile(const FileUrl &file) const;
    QQuickItem *koi(int index) const { return m_koi[size_t(index)].item; }
    // For tests: a clock of their own, outliving the item, and the hour the koi's pace reads.
    void setClock(const SceneryClock &clock);
    void setHour(std::optional<int> hour) { m_hour = hour; }
    // Applies the poses of this moment (the frame ticker's work).
    void applyPose();
    // For tests: whether it asks for frames now.
    bool ticking() const;

signals:
    void deckChanged();
    void runningChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    struct Tile
    {
        QQuickItem *item = nullptr;
        PictureItem *picture = nullptr;
        PictureItem *ripple = nullptr;
        int index = 0;
        bool gone = false;
        double goneAt = 0;
        // Its fly-in: position among the arrivals, begin on the pond clock, whether it flies.
        std::optional<PondMotion::Arrival> arrival;
        int arrivalPosition = 0;
        double arrivalAt = 0;
        double fadeFrom = 0;
        std::optional<double> pictureAt;
        double dim = 1;
    };
    struct Koi
    {
        QQuickItem *item = nullptr;
        QList<PictureItem *> frames;
    };

    void refresh();
    // Every tile of the deck's files anew, but for those in `left`.
    void rebuildTiles(const QSet<FileUrl> &left);
    void build();
    void flyIn();
    void leave(Tile &tile);
    QCoro::Task<> loadPicture(FileUrl file, bool dark);
    void refreshTicker();
    double sinceEpoch() const;
    bool moving() const;
    bool dark() const;
    PondMotion::Pond pond() const;

    QPointer<FlightDeck> m_deck;
    bool m_running = true;
    bool m_complete = false;
    const SceneryClock *m_source;
    PondClock m_clock;
    FrameTicker *m_ticker;
    EnvironmentValues *m_environment = nullptr;
    std::optional<int> m_hour;

    QQuickItem *m_world;
    PictureItem *m_water;
    std::array<PictureItem *, 2> m_glints{};
    // Where each glint's painted part lies among its points, before it drifts.
    std::array<QRectF, 2> m_glintParts{};
    std::array<Koi, 2> m_koi;
    QQuickItem *m_tilesLayer;
    QHash<FileUrl, Tile> m_tiles;
    QList<FileUrl> m_order;
    // The pond time of the epoch.
    double m_epochAt = 0;
    double m_epochTime = 0;
    bool m_seen = false;
    bool m_dark = false;
    bool m_moving = true;
    QSizeF m_built;
    std::optional<bool> m_builtDark;
    QSet<FileUrl> m_shownUnread;
    QSet<FileUrl> m_shownDeparted;
    double m_spread = 1;
    double m_spreadFrom = 1;
    double m_spreadAt = -10;
    QList<FileUrl> m_arriving;
    double m_greetAt = -10;
    quint64 m_generation = 0;
};

} // namespace pellam
