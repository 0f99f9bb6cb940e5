// A search that only keeps the delay of every index refresh the model asks for.
#pragma once

#include "NoSearch.h"

#include <QList>

#include <chrono>

namespace pellam::test {

class IndexRefreshes final : public NoSearch
{
public:
    void refreshIndex(std::chrono::seconds delay) override { delays.append(delay.count()); }
    QList<qint64> delays;
};

} // namespace pellam::test
