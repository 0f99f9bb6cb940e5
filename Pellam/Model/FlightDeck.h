// What the model asks of a folder page's sorting stage: the pond of loose files, which of them are still unread, which
// have left it, and the flights of files to their cards and back.
#pragma once

#include "Foundation/FileUrl.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <utility>

namespace pellam {

// One deck per folder page, made by the model on demand and owned by it; main thread only. Nothing here fails.
class FlightDeck
{
public:
    virtual ~FlightDeck() = default;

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
    }
    const QSet<FileUrl> &unread() const override { return m_unread; }
    void setUnread(const QSet<FileUrl> &files) override { m_unread = files; }
    const QList<FileUrl> &sphereFiles() const override { return m_sphere; }
    const QSet<FileUrl> &departed() const override { return m_departed; }
    void dissolve(const FileUrl &file) override
    {
        m_departed.insert(file);
        dissolved.append(file);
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
