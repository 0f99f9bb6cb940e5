// Names, headings and symbols of the insight kinds.
#include "Insights/InsightKind.h"

#include <array>

namespace pellam {
namespace {

// One row of the table below, which the case's number indexes: bills is 0 and reads the first row.
// Moving a case in InsightKindCases without moving its row would give kinds each other's names,
// and the compiler would not notice.
struct KindNames
{
    const char *raw;
    const char16_t *title;
    const char16_t *symbol;
};

// By case, in declaration order.
constexpr std::array<KindNames, InsightKind::count> names{{
    {"bills", u"Bills", u"doc.text"},
    {"expiring", u"IDs & expiry dates", u"hourglass"},
    {"spending", u"Spending", u"chart.bar.xaxis"},
    {"trips", u"Trips", u"airplane"},
    {"tax", u"Tax papers", u"building.columns"},
    {"studies", u"Studies", u"book"},
    {"memories", u"Memories", u"photo.on.rectangle"},
    {"screenshots", u"Screenshots", u"camera.viewfinder"},
    {"videos", u"Videos", u"film"},
    {"storage", u"Storage", u"internaldrive"},
}};

} // namespace

const char *InsightKind::rawName(Value value)
{
    return names[value].raw;
}

QString InsightKind::title() const
{
    // Reads up to the literal's closing zero and copies the text, so every call makes a new
    // string.
    return QString::fromUtf16(names[m_value].title);
}

QString InsightKind::symbol() const
{
    return QString::fromUtf16(names[m_value].symbol);
}

} // namespace pellam
