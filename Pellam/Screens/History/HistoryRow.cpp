// The changed part of a new name, found grapheme by grapheme.
#include "Screens/History/HistoryRow.h"

#include "Foundation/UnicodeText.h"

#include <QStringList>

#include <algorithm>

namespace pellam {

namespace {

QString joined(const QStringList &clusters, qsizetype first, qsizetype count)
{
    return clusters.mid(first, count).join(QString());
}

} // namespace

// From "scan 12.pdf" to "scan 152.pdf" the prefix is "scan 1" and the suffix "2.pdf", so only "5"
// is marked.
HistoryRow::Changed HistoryRow::changed(const QString &from, const QString &to, bool undone)
{
    const QStringList old = graphemes(from);
    const QStringList now = graphemes(to);
    const qsizetype shorter = std::min(old.size(), now.size());
    qsizetype prefix = 0;
    while (prefix < shorter && canonicallyEqual(old[prefix], now[prefix]))
        ++prefix;
    qsizetype suffix = 0;
    // The suffix may use only what the prefix left of the shorter name. From "a" to "aa" the
    // prefix takes the one old "a" and the suffix gets none, which marks the second "a"; equal
    // names would otherwise give the middle a negative length.
    while (suffix < shorter - prefix && canonicallyEqual(old[old.size() - 1 - suffix], now[now.size() - 1 - suffix]))
        ++suffix;
    return {joined(now, 0, prefix), joined(now, prefix, now.size() - prefix - suffix),
            joined(now, now.size() - suffix, suffix), !undone};
}

FileUrl HistoryRow::currentPlace(const HistoryEntry &entry)
{
    return entry.undone ? entry.from : entry.to;
}

} // namespace pellam
