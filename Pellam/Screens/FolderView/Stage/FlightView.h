// The flights of a folder's deck drawn over its page: tiles rising out of the pond with a ripple, arcing into their
// card slots with a shadow and two fading copies, landing with a glint, and flying back on undo.
#pragma once

#include "Model/FlightDeck.h"
#include "Screens/FolderView/Stage/PondMotion.h"

#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace pellam {

class EnvironmentValues;
class FrameTicker;
class PictureItem;

// Covers the page from its top left, in the deck's "studio" points. A flight gets its items at the first showing of
// the deck's flights that finds a picture for its tile: its file's baked tile in the look shown, else the one the pond
// gave (a flight without either is tried again at the next showing; it still lands). A new look pictures the tiles in
// the air anew where their files have one baked. The items go at the first showing after the deck dropped the flight,
// its glint half a second after its landing. Each item's pose is a function of the flight's progress on the deck's
// clock (its arc sampled 33 times), applied every frame while something flies, never while nothing does. Takes no
// clicks, hidden from accessibility. Main thread; owns its items.
class FlightView : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(pellam::FlightDeck *deck READ deck WRITE setDeck NOTIFY deckChanged)

public:
    explicit FlightView(QQuickItem *parent = nullptr);

    FlightDeck *deck() const { return m_deck; }
    void setDeck(FlightDeck *deck);

    // For tests: the flights drawn now, and a flight's tile item.
    int shownCount() const { return int(m_flying.size()); }
    QQuickItem *tile(const QUuid &flight) const;
    int glintCount() const { return int(m_glints.size()); }
    // Applies the poses of this moment (the frame ticker's work).
    void applyPose();

signals:
    void deckChanged();

protected:
    void componentComplete() override;

private:
    struct Host
    {
        FlightDeck::Airborne flight;
        PondMotion::FlightPath path;
        QQuickItem *host = nullptr;
        PictureItem *tile = nullptr;
        PictureItem *shadow = nullptr;
        std::array<PictureItem *, 2> echoes{};
        std::array<PictureItem *, 2> rings{};
    };
    struct Glint
    {
        QQuickItem *item = nullptr;
        double begin = 0;
        double ends = 0;
    };

    void show();
    void relook();
    void launch(const FlightDeck::Airborne &flight, const QImage &tile);
    bool dark() const;

    QPointer<FlightDeck> m_deck;
    bool m_complete = false;
    FrameTicker *m_ticker;
    EnvironmentValues *m_environment = nullptr;
    // The look the tiles in the air are pictured in.
    bool m_shownDark = false;
    QHash<QUuid, Host> m_flying;
    QList<Glint> m_glints;
};

} // namespace pellam
