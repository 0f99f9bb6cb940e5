// What the model asks of a folder page's sorting stage: the pond of loose files, which of them are still unread, which
// have left it, and the flights of files to their cards and back.
#pragma once

#include "Foundation/FileUrl.h"
#include "Look/SceneryClock.h"
#include "Model/CardGeometry.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include <utility>

namespace pellam {

// What one card's flights have done: files of the card in the air now, and landings so far. Owned by its deck, which
// keeps it for its own life; main thread only.
class CardTally : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int airborne READ airborne NOTIFY changed)
    Q_PROPERTY(int landings READ landings NOTIFY changed)

public:
    int airborne() const { return m_airborne; }
    int landings() const { return m_landings; }
    // Files of the card take off, or land (fewer in the air, never below 0; more landings); `landAtOnce` counts
    // landings of files that never flew. `clear` starts the counts over.
    void takeOff(int files = 1);
    void land(int files = 1);
    void landAtOnce(int files);
    void clear();

signals:
    void changed();

private:
    int m_airborne = 0;
    int m_landings = 0;
};

// One deck per folder page, made by the model on demand and owned by it; main thread only. Nothing here fails. Besides
// the stage's own work it holds what the page's views tell it: where the pond and each card are in the page's
// "studio" space and how each card lays out its slots, so that a flight knows where to land. Its times are seconds
// on its clock, which the views read too, so that a flight is drawn on the time it lands by.
class FlightDeck : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QDateTime sphereEpoch READ sphereEpoch NOTIFY pondChanged)
    Q_PROPERTY(bool sphereIsEmpty READ sphereIsEmpty NOTIFY pondChanged)
    Q_PROPERTY(double looseness READ looseness NOTIFY pondChanged)
    Q_PROPERTY(QRectF sphereFrame READ sphereFrame WRITE setSphereFrame NOTIFY framesChanged)

public:
    using CardKind = CardGeometry::Kind;

    // `clock` outlives the deck.
    explicit FlightDeck(SceneryClock &clock = SceneryClock::steady()) : m_clock(&clock) {}
    ~FlightDeck() override = default;

    SceneryClock &clock() const { return *m_clock; }
    // When the pond last started over; invalid before the first start. The same moment on the deck's clock.
    QDateTime sphereEpoch() const { return m_epoch; }
    double sphereEpochTime() const { return m_epochTime; }
    // The pond held files and every one has left it.
    bool sphereIsEmpty() const;
    // The share of the pond's files that have left it, 0 to 1; 0 for an empty pond.
    double looseness() const;

    QRectF sphereFrame() const { return m_sphereFrame; }
    void setSphereFrame(const QRectF &frame);
    const QHash<QString, QRectF> &cardFrames() const { return m_cardFrames; }
    const QHash<QString, CardKind> &cardKinds() const { return m_cardKinds; }
    // A folder card tells where it is and how it lays out its slots.
    void placeCard(const QString &card, const QRectF &frame, CardKind kind);
    Q_INVOKABLE void placeCard(const QString &card, const QRectF &frame, bool grid)
    {
        placeCard(card, frame, grid ? CardKind::grid : CardKind::row);
    }

    // The card's tally, made with zeros on first use and kept while the deck lives.
    Q_INVOKABLE pellam::CardTally *tally(const QString &card);
    // The n-th slot of a card framed at `card`, in the same space.
    static QRectF slot(int n, const QRectF &card, CardKind kind) { return CardGeometry::slot(n, card, kind); }

    // Starts over with `files` floating in the pond; `sortedSoFar` counts the files already sorted per card.
    virtual void reset(const QList<FileUrl> &files, const QHash<QString, int> &sortedSoFar) = 0;
    virtual const QSet<FileUrl> &unread() const = 0;
    virtual void setUnread(const QSet<FileUrl> &files) = 0;
    // The files drawn in the pond, and those that have left it.
    virtual const QList<FileUrl> &sphereFiles() const = 0;
    virtual const QSet<FileUrl> &departed() const = 0;
    // The file dissolves out of the pond.
    virtual void dissolve(const FileUrl &file) = 0;

    // A file flying from its slot on a card back to the pond; `slot` counts from 0 per card.
    struct Flight
    {
        FileUrl url; // where the file was before its sort
        QString group;
        int slot = 0;

        friend bool operator==(const Flight &, const Flight &) = default;
    };
    // Seconds one flight takes; 0.95 when the deck is made.
    virtual double flightTime() const = 0;
    virtual void setFlightTime(double seconds) = 0;
    // Queues the file's flight from the pond to the card's next slot.
    virtual void launch(const FileUrl &file, const QString &group) = 0;
    // Flies each file from its slot on its card back to the pond.
    virtual void flyHome(const QList<Flight> &flights) = 0;

    // Where a file's tile floats now: its point relative to the pond frame's top left, its drawn size in points and
    // its tilt in degrees.
    struct Spot
    {
        QPointF point;
        double size = 0;
        double tilt = 0;
        QImage picture; // the tile as the pond draws it; null while it has none
    };
    // The pond answers where a file's tile is, or nothing when it has no tile for it; the pond installs it.
    using Locate = std::function<std::optional<Spot>(const FileUrl &file)>;
    const Locate &locate() const { return m_locate; }
    void setLocate(Locate locate) { m_locate = std::move(locate); }

    // One tile in the air between the pond and a card slot, in "studio" points; `start` on the deck's clock.
    struct Airborne
    {
        QUuid id;
        FileUrl url; // the file as it lay in the pond
        QString group;
        double start = 0;
        QPointF from;
        QPointF to;
        double fromSize = 0;
        double toSize = 0;
        double fromTilt = 0;
        double duration = 0;
        bool returning = false;
        // The tile as it left the pond: the file has moved by then, so its picture is no longer found by its old
        // place. Null when the pond had none to give, and for flights home.
        QImage picture;
    };
    // The flights in the air, oldest first.
    const QList<Airborne> &flights() const { return m_flights; }

signals:
    // The pond's files, departures, unread files or epoch changed.
    void pondChanged();
    void framesChanged();
    void flightsChanged();

protected:
    // A deck starting its pond over marks the time.
    void startPond(const QDateTime &when);
    void setFlights(QList<Airborne> flights);
    // Every tally made so far starts its counts over; the tallies stay.
    void clearTallies();

private:
    SceneryClock *m_clock;
    QDateTime m_epoch;
    double m_epochTime = 0;
    Locate m_locate;
    QList<Airborne> m_flights;
    QRectF m_sphereFrame;
    QHash<QString, QRectF> m_cardFrames;
    QHash<QString, CardKind> m_cardKinds;
    std::unordered_map<QString, std::unique_ptr<CardTally>> m_tallies;
};

// Until the sorting stage lands: a deck that only keeps what it was told, for the model and its tests.
class RecordingDeck final : public FlightDeck
{
public:
    void reset(const QList<FileUrl> &files, const QHash<QString, int> &sortedSoFar) override
    {
        m_sphere = files;
        m_departed.clear();
        m_unread.clear();
        sorted = sortedSoFar;
        ++resets;
        startPond(QDateTime::currentDateTimeUtc());
    }
    const QSet<FileUrl> &unread() const override { return m_unread; }
    void setUnread(const QSet<FileUrl> &files) override
    {
        m_unread = files;
        emit pondChanged();
    }
    const QList<FileUrl> &sphereFiles() const override { return m_sphere; }
    const QSet<FileUrl> &departed() const override { return m_departed; }
    void dissolve(const FileUrl &file) override
    {
        m_departed.insert(file);
        dissolved.append(file);
        emit pondChanged();
    }
    double flightTime() const override { return m_flightTime; }
    void setFlightTime(double seconds) override { m_flightTime = seconds; }
    void launch(const FileUrl &file, const QString &group) override { launched.append({file, group}); }
    void flyHome(const QList<Flight> &flights) override { flownHome.append(flights); }

    QHash<QString, int> sorted;
    QList<FileUrl> dissolved;
    int resets = 0;
    QList<std::pair<FileUrl, QString>> launched;
    QList<QList<Flight>> flownHome;

private:
    QList<FileUrl> m_sphere;
    QSet<FileUrl> m_departed;
    QSet<FileUrl> m_unread;
    double m_flightTime = 0.95;
};

} // namespace pellam
