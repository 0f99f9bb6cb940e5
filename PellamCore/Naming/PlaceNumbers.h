// What one run of moves has learnt of the numbered places ("stem n.extension") it chose, so that files wanting the
// same few names cost what a new name costs instead of looking at every number again.
#pragma once

#include "Foundation/FileUrl.h"

#include <QHash>

#include <optional>

namespace pellam {

// Owned by the run (one thread); a plain value. For each wanted place, the number below which every place was taken
// when it was last looked at. A place left by the run lowers the number of the wanted place it is numbered from, so
// the first free number is still the one chosen. A place freed by someone else is missed: the name is then a higher
// number, still free.
class PlaceNumbers
{
public:
    // The first number worth trying for `wanted`: 1 when nothing is known.
    qint64 firstToTry(const FileUrl &wanted) const;
    // Every place below `number` for `wanted` was found taken.
    void takenBelow(const FileUrl &wanted, qint64 number);
    // `place` is free again.
    void left(const FileUrl &place);

    // The number `place` has among the places for `wanted` (1 for `wanted` itself), if it is one of them.
    static std::optional<qint64> numberOf(const FileUrl &place, const FileUrl &wanted);

private:
    QHash<FileUrl, qint64> m_firstToTry;
};

} // namespace pellam
