// The sorting stage's own deck: files leave the pond for their cards' slots in batches, land on a clock with a
// sound, and fly home on undo.
#pragma once

#include "Model/FlightDeck.h"
#include "Model/SoundPlayer.h"

#include <functional>
#include <memory>

namespace pellam {

// Main thread only; owned by the model's folder pages. Nothing fails: a file that cannot fly (motion off, too many in
// the air, no card frame, not a pond file) lands at once and still counts.
//
// A launch queues (file, card, next slot of the card); the first launch of a batch asks the clock for a publish
// 0.033 s later, so every launch within that span departs together: `departed`, `flights` and the tallies change
// once per batch. While flights are in the air a landing clock ticks every 0.05 s and removes the finished ones,
// counting the outgoing ones as landed and playing one `land` cue per tick. Waits go through the deck's clock and end
// without effect once the deck is gone.
class StageDeck final : public FlightDeck
{
    Q_OBJECT

public:
    struct Services
    {
        // Where landings sound; the model's player.
        std::shared_ptr<SoundPlayer> sounds = std::make_shared<NoSounds>();
        // The desktop asks for less motion: nothing flies.
        std::function<bool()> reduceMotion;
        // Not owned; outlives the deck.
        SceneryClock *clock = &SceneryClock::steady();
    };

    static constexpr double publishDelay = 0.033;
    static constexpr double landingTick = 0.05;
    static constexpr int mostAirborne = 48;
    static constexpr int mostHome = 48;
    static constexpr double homeStagger = 0.035;
    static constexpr double homeShare = 0.85;
    static constexpr double homeSize = 30;

    explicit StageDeck(Services services);
    StageDeck();

    void reset(const QList<FileUrl> &files, const QHash<QString, int> &sortedSoFar) override;
    const QSet<FileUrl> &unread() const override { return m_unread; }
    void setUnread(const QSet<FileUrl> &files) override;
    const QList<FileUrl> &sphereFiles() const override { return m_sphere; }
    const QSet<FileUrl> &departed() const override { return m_departed; }
    void dissolve(const FileUrl &file) override;
    double flightTime() const override { return m_flightTime; }
    void setFlightTime(double seconds) override { m_flightTime = seconds; }
    void launch(const FileUrl &file, const QString &group) override;
    void flyHome(const QList<Flight> &flights) override;

    // Where the pond's layout puts the tile of pond index `index` now, in "studio" points, when the pond cannot say.
    Spot estimate(int index) const;

private:
    struct Waiting
    {
        FileUrl url;
        QString group;
        int slot;
    };

    bool animated() const;
    void publish();
    void scheduleLandings();
    void tick();
    // The centre and side of a card's slot.
    std::pair<QPointF, double> target(const QString &group, int slot) const;

    Services m_services;
    QList<FileUrl> m_sphere;
    QSet<FileUrl> m_departed;
    QSet<FileUrl> m_unread;
    double m_flightTime = 0.95;
    QHash<QString, int> m_reserved;
    QList<Waiting> m_waiting;
    bool m_publishing = false;
    bool m_landingClock = false;
};

} // namespace pellam
