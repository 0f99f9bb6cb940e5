// The symbols and lead-ins of the kinds of reason.
#include "Look/WhyLines.h"

#include "Look/Localized.h"

#include <QVariantMap>

#include <algorithm>
#include <array>

namespace pellam {
namespace {

struct KindLook
{
    const char *symbol;
    const char *leadIn;
};

// In the order of Reason's kinds.
constexpr std::array<KindLook, 6> looks{{
    {"waveform", "Heard in it: "},
    {"eye", "Seen in it: "},
    {"text.alignleft", "Written in it: "},
    {"globe", "Came from "},
    {"video", "Made with "},
    {"graduationcap", "You taught this: "},
}};

} // namespace

QString WhyLines::symbol(Reason::Kind kind)
{
    // The kind's number is the index into `looks`, so the table must follow the enum; `at` throws
    // for a number past its end.
    return QString::fromLatin1(looks.at(kind).symbol);
}

QString WhyLines::leadIn(Reason::Kind kind)
{
    // The English lead-in is itself the text handed to the lookup, with its trailing space,
    // because `lines` joins the reason directly to it.
    return localized(QString::fromUtf8(looks.at(kind).leadIn));
}

QList<WhyLine> WhyLines::lines(const QList<Reason> &reasons, int limit)
{
    QList<WhyLine> shown;
    // `first` needs a count within the list, hence the clamp: with three reasons, a limit of 10
    // gives 3 and -1 gives 0.
    for (const Reason &reason : reasons.first(std::clamp<qsizetype>(limit, 0, reasons.size())))
        shown.append({symbol(reason.kind), reason.text, leadIn(reason.kind) + reason.text});
    return shown;
}

QVariantList WhyLines::rows(const QList<Reason> &reasons, int limit)
{
    QVariantList rows;
    for (const WhyLine &line : lines(reasons, limit))
        rows.append(QVariantMap{{QStringLiteral("symbol"), line.symbol},
                                {QStringLiteral("text"), line.text},
                                {QStringLiteral("help"), line.help}});
    return rows;
}

} // namespace pellam
