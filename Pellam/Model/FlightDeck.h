// What the model asks of a folder page's sorting stage: the pond of loose files, which of them are still unread, and
// which have left it.
#pragma once

#include "Foundation/FileUrl.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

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

    QHash<QString, int> sorted;
    QList<FileUrl> dissolved;
    int resets = 0;

private:
    QList<FileUrl> m_sphere;
    QSet<FileUrl> m_departed;
    QSet<FileUrl> m_unread;
};

} // namespace pellam
