// Occasion covers for tests of the model: it only keeps what it was asked.
#pragma once

#include "Model/OccasionCovers.h"

namespace pellam::test {

// Main thread only, like the model that calls it.
class RecordingCovers final : public OccasionCovers
{
public:
    void cover(const QSet<FileUrl> &folders) override { covered.append(folders); }
    void uncover(const QList<HistoryEntry> &entries) override { uncovered.append(entries); }

    QList<QSet<FileUrl>> covered;
    QList<QList<HistoryEntry>> uncovered;
};

} // namespace pellam::test
