// A search that only keeps the delay of every index refresh the model asks for, and the folder of each refreshed
// alone.
#pragma once

#include "NoSearch.h"

#include <QList>

#include <chrono>

namespace pellam::test {

class IndexRefreshes final : public NoSearch
{
public:
    void refreshIndex(std::chrono::seconds delay) override { delays.append(delay.count()); }
    void refreshFolder(const FileUrl &folder, std::chrono::seconds delay) override
    {
        folders.append({folder, delay.count()});
    }
    QList<qint64> delays;
    // The folders refreshed alone, with their delays.
    QList<std::pair<FileUrl, qint64>> folders;
};

} // namespace pellam::test
