/*
 * Remembers, for each wanted place, the number at which a search for a free name can start.
 * takenBelow() stores what a search found and firstToTry() hands it to the next one. left() lowers
 * it again when a place is vacated, using numberedFrom() to work back from the finished name to
 * its wanted place.
 */
#include "Naming/PlaceNumbers.h"

#include "Naming/NameBuilder.h"

#include <algorithm>

namespace pellam {

namespace {

// The wanted place a name "stem n.extension" is numbered from, and n, read back; nothing when the name has no number.
// (The place is also number 1 of its own.)
std::optional<std::pair<FileUrl, qint64>> numberedFrom(const FileUrl &place)
{
    const QString base = place.baseName();
    const qsizetype space = base.lastIndexOf(u' ');
    bool isNumber = false;
    const qint64 number = space > 0 ? base.sliced(space + 1).toLongLong(&isNumber) : 0;
    if (!isNumber || number < 2)
        return std::nullopt;
    QString name = base.first(space);
    if (const QString extension = place.pathExtension(); !extension.isEmpty())
        name += u'.' + extension;
    const FileUrl wanted = place.parent().appending(name);
    // Building the name again and comparing rejects endings that parse as a number but are written
    // differently: "Report 02" parses as 2, yet isn't "Report 2".
    if (NameBuilder::numbered(wanted, number) != place)
        return std::nullopt;
    return std::pair{wanted, number};
}

} // namespace

qint64 PlaceNumbers::firstToTry(const FileUrl &wanted) const
{
    return m_firstToTry.value(wanted, 1);
}

void PlaceNumbers::takenBelow(const FileUrl &wanted, qint64 number)
{
    m_firstToTry.insert(wanted, std::max(number, qint64(1)));
}

void PlaceNumbers::left(const FileUrl &place)
{
    const auto lower = [this](const FileUrl &wanted, qint64 number) {
        // A wanted place without an entry already starts at 1, so there is nothing to lower.
        // Leaving "Report 3.pdf" takes a known 7 for "Report.pdf" down to 3.
        if (const auto known = m_firstToTry.find(wanted); known != m_firstToTry.end())
            *known = std::min(*known, number);
    };
    lower(place, 1);
    if (const auto from = numberedFrom(place))
        lower(from->first, from->second);
}

std::optional<qint64> PlaceNumbers::numberOf(const FileUrl &place, const FileUrl &wanted)
{
    if (place == wanted)
        return 1;
    if (const auto from = numberedFrom(place); from && from->first == wanted)
        return from->second;
    return std::nullopt;
}

} // namespace pellam
