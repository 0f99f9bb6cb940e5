// Version markers: the marker table tried on an old base name, and the marker added to a new name.
#include "Naming/Versions.h"

#include "Foundation/Regex.h"

#include <QList>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Versions {
namespace {

struct MarkerRow
{
    Regex expression;
    QString label;
};

// Tried in this order; the labels come out in it, whatever their order in the name.
const QList<MarkerRow> &markerTable()
{
    // Each row searches the whole name afresh, so two neighbouring words can share one separator:
    // "merged_signed" gives both labels, though each expression takes the underscore as its own
    // edge.
    static const QList<MarkerRow> rows{
        {Regex(u"(?i)(^|[ _-])compress(ed)?([ _-]|$)"_s), u"compressed"_s},
        {Regex(u"(?i)(^|[ _-])merged?([ _-]|$)"_s), u"merged"_s},
        {Regex(u"(?i)(^|[ _-])split([ _-]|$)"_s), u"split"_s},
        {Regex(u"(?i)(^|[ _-])rotated([ _-]|$)"_s), u"rotated"_s},
        {Regex(u"(?i)(^|[ _-])signed([ _-]|$)"_s), u"signed"_s},
        {Regex(u"(?i)(^|[ _-])watermark(ed)?([ _-]|$)"_s), u"watermarked"_s},
        {Regex(u"(?i)(^|[ _-])(unlocked|decrypted)([ _-]|$)"_s), u"unlocked"_s},
        {Regex(u"(?i)(^|[ _-])(protected|encrypted)([ _-]|$)"_s), u"protected"_s},
        {Regex(u"(?i)(^|[ _-])cropped([ _-]|$)"_s), u"cropped"_s},
    };
    return rows;
}

const Regex &pageExpression()
{
    // The digits must follow "page" directly or after one separator, and "page" itself must start
    // the name or follow a separator, so "homepage 3" has no page number.
    static const Regex expression(uR"((?i)(?:^|[ _-])page[ _-]?(\d+))"_s);
    return expression;
}

} // namespace

std::optional<QString> marker(const QString &baseName)
{
    QStringList labels;
    for (const MarkerRow &row : markerTable()) {
        if (row.expression.contains(baseName))
            labels.append(row.label);
    }
    if (const auto page = pageExpression().firstMatch(baseName)) {
        // Filtering by digit leaves just the number of the captured text. Going by whole code
        // points keeps a digit stored as a surrogate pair in one piece.
        QString digits;
        for (const char32_t codePoint : page->captured(baseName).toUcs4()) {
            if (QChar::isDigit(codePoint))
                digits.append(QString::fromUcs4(&codePoint, 1));
        }
        labels.append("page "_L1 + digits);
    }
    if (labels.isEmpty())
        return std::nullopt;
    // For "scan_signed_merged page 3" this gives "merged, signed, page 3".
    return labels.join(", "_L1);
}

QString marked(const QString &newName, const QString &baseName)
{
    const std::optional<QString> found = marker(baseName);
    // The joined marker is looked for as one piece: "Lease signed" with the marker "merged,
    // signed" becomes "Lease signed (merged, signed)". Marking that result again with the same
    // base name changes nothing.
    if (!found || newName.toLower().contains(found->toLower()))
        return newName;
    return newName + " ("_L1 + *found + u')';
}

} // namespace pellam::Versions
