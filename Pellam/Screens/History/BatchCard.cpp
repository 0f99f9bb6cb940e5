// The rules of one batch's card.
#include "Screens/History/BatchCard.h"

#include "Look/Localized.h"
#include "Look/RelativeDate.h"

#include "Foundation/UnicodeText.h"
#include "Look/CountWording.h"

#include <QLocale>

#include <unicode/datefmt.h>
#include <unicode/locid.h>

#include <memory>

#include <algorithm>

namespace pellam {

using namespace Qt::Literals::StringLiterals;

// Derives what a card shows from its entry count, its expanded state and the ids being put back,
// then words its date and count. The header's footer rule builds on the row limit here: 150
// entries show 12 rows collapsed and 100 expanded, so the footer stays even after expanding.
qsizetype BatchCard::rowsShown(qsizetype entries, bool expanded)
{
    return std::min(entries, expanded ? expandedRows : collapsedRows);
}

bool BatchCard::offersShowAll(qsizetype entries, bool expanded)
{
    // Exactly 12 entries already fit, so the offer starts at 13.
    return !expanded && entries > collapsedRows;
}

bool BatchCard::anyLeft(const HistoryKeeping::Batch &batch)
{
    return std::any_of(batch.entries.cbegin(), batch.entries.cend(),
                       [](const HistoryEntry &entry) { return !entry.undone; });
}

BatchCard::Slot BatchCard::slot(const HistoryKeeping::Batch &batch, const QSet<QUuid> &undoing)
{
    // Tested before the undoing ids, so a fully undone batch never shows the spinner. An empty
    // batch counts as undone too.
    if (!anyLeft(batch))
        return Slot::undone;
    const bool busy = std::any_of(batch.entries.cbegin(), batch.entries.cend(),
                                  [&](const HistoryEntry &entry) { return undoing.contains(entry.id); });
    return busy ? Slot::puttingBack : Slot::undo;
}

QString BatchCard::relativeDate(const QDateTime &date, const QDateTime &now)
{
    const QString said = pellam::relativeDate(date, now);
    // A whole grapheme is taken, so a letter and its combining marks stay together. The rest is
    // cut by the original length, since upper-casing may change the number of characters.
    const QString first = leadingGraphemes(said, 1);
    return QLocale().toUpper(first) + said.mid(first.size());
}

QString BatchCard::countLine(qsizetype entries, const QDateTime &date)
{
    const QString files = CountWording::counted(entries, u"%lld files"_s);
    // The abbreviated date and the short time ("Mar 1, 2026, 9:41 AM"), as the platform's formatter words them.
    // Made once per thread and locale: a page of cards asks for many dates at once.
    thread_local QString madeFor;
    thread_local std::unique_ptr<icu::DateFormat> format;
    // A change of the default locale replaces this thread's formatter at its next use.
    if (!format || madeFor != QLocale().name()) {
        madeFor = QLocale().name();
        format.reset(icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kShort,
                                                             icu::Locale(madeFor.toUtf8().constData())));
    }
    // ICU returns null when it cannot make a formatter; Qt's short format then stands in.
    if (!format)
        return files + u" \u00b7 "_s + QLocale().toString(date.toLocalTime(), QLocale::ShortFormat);
    icu::UnicodeString text;
    format->format(UDate(date.toMSecsSinceEpoch()), text);
    // Both strings are UTF-16, so the buffer is read as it is and copied before text goes away.
    return files + u" \u00b7 "_s + QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

} // namespace pellam
