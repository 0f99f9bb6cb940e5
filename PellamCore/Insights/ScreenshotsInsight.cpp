// The screenshots card: captures grouped by the app their title begins with, and those older than three months.
#include "Insights/ScreenshotsInsight.h"

#include "Insights/DayLine.h"
#include "Insights/FileGroups.h"
#include "Insights/Insights.h"
#include "Insights/TextRules.h"
#include "Insights/Wording.h"
#include "Naming/ScreenApps.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Insights {
namespace {

constexpr qsizetype fewestScreenshots = 10;
// Limits the rows only: with 200 old screenshots the 60 oldest are listed, while the section's
// note, the sentence and the small figure still cover all 200.
constexpr qsizetype mostOldRows = 60;

using App = FileGroup<QString>;

const QString &otherApp()
{
    static const QString other = u"Other"_s;
    return other;
}

// The app names in table order, each with its lower-case form.
const QList<std::pair<QString, QString>> &appNames()
{
    static const QList<std::pair<QString, QString>> names = [] {
        QList<std::pair<QString, QString>> made;
        for (const QString &name : ScreenApps::apps())
            made.append({name, name.toLower()});
        return made;
    }();
    return names;
}

// The first name in table order that the title begins with wins, so a longer name that starts with
// a shorter one is found only if it stands earlier in the table. Both sides are in lower case, so
// letter case does not matter.
QString appOf(const QString &title)
{
    const QString lowered = title.toLower();
    for (const auto &[name, lower] : appNames()) {
        if (lowered.startsWith(lower))
            return name;
    }
    return otherApp();
}

// "Other" last; the rest more screenshots first, equal counts by name.
QList<App> apps(const Context &context, const QList<const InsightFile *> &shots)
{
    QList<App> groups = grouped<QString>(shots, [&](const InsightFile &file) { return appOf(context.title(file)); });
    std::stable_sort(groups.begin(), groups.end(), [](const App &a, const App &b) {
        // When just one of the two is "Other", a comes first exactly if b is that one, whatever
        // the counts; only then do size and name decide.
        const bool aOther = a.key == otherApp();
        const bool bOther = b.key == otherApp();
        if (aOther != bOther)
            return bOther;
        if (a.files.size() != b.files.size())
            return a.files.size() > b.files.size();
        return inPlainOrder(a.key, b.key);
    });
    return groups;
}

Insight::Section appSection(const QList<App> &groups)
{
    // The largest count has to be searched for, as "Other" stands last even when it is the biggest
    // group. With 10 from one app and 30 in "Other" the top is 30, and the app's bar is a third;
    // dividing by the first group would give "Other" a bar of 3.
    qsizetype top = 0;
    for (const App &group : groups)
        top = std::max(top, group.files.size());
    Insight::Section section{u"By app"_s, u"from their names"_s, {}};
    for (const App &group : groups) {
        section.rows.append({.title = group.key,
                             .detail = byteText(group.bytes),
                             .value = QString::number(group.files.size()),
                             .fraction = double(group.files.size()) / double(top),
                             .files = urlsLatestFirst(group.files)});
    }
    return section;
}

Insight::Section oldSection(const Context &context, QList<const InsightFile *> old, qint64 oldBytes)
{
    Insight::Section section{u"Older than three months"_s, byteText(oldBytes), {}};
    const auto older = [](const InsightFile &a, const InsightFile &b) { return a.date < b.date; };
    // Oldest first. firstOf() settles equal dates by address, so the pointers must all lead into
    // one list of files.
    for (const InsightFile *file : firstOf(std::move(old), mostOldRows, older)) {
        section.rows.append(
            {.title = context.title(*file), .value = day(file->date), .date = file->date, .files = {file->url}});
    }
    return section;
}

} // namespace

std::optional<Insight> screenshots(const Context &context)
{
    const QList<const InsightFile *> shots = context.of({FileCategory::screenshot});
    if (shots.size() < fewestScreenshots)
        return std::nullopt;
    const QList<App> groups = apps(context, shots);

    const DayLine threeMonthsAgo(context, -90);
    // If the calendar gives no start of the month, now takes its place, and only screenshots dated
    // now or later count for this month.
    const QDateTime monthStart = context.calendar().startOfMonth(context.now()).value_or(context.now());
    QList<const InsightFile *> old;
    qint64 oldBytes = 0;
    qsizetype thisMonth = 0;
    for (const InsightFile *file : shots) {
        // The bytes are summed here over every old screenshot, because oldSection() sees the full
        // list but shows only part of it.
        if (!threeMonthsAgo.reaches(file->date)) {
            old.append(file);
            oldBytes += file->size;
        }
        if (file->date >= monthStart)
            ++thisMonth;
    }

    Insight card{.kind = InsightKind::screenshots};
    card.sections.append(appSection(groups));
    if (!old.isEmpty())
        card.sections.append(oldSection(context, old, oldBytes));

    // There is a first group, since at least ten screenshots got this far and appOf() gives each
    // of them a key.
    const App &first = groups.first();
    // "Other" sorts last, so it comes first only when no title begins with a known app; the
    // sentence then gives the total instead.
    card.line = first.key != otherApp()
                    ? u"Most from "_s + first.key + u" ("_s + QString::number(first.files.size()) + u")."_s
                    : plural(shots.size(), u"screenshot"_s, u"screenshots"_s) + u" in your folders."_s;
    // With no old screenshots nothing is added, in step with the section left out above.
    if (old.size() == 1)
        card.line += u" One is older than three months."_s;
    else if (old.size() > 1)
        card.line += u" "_s + QString::number(old.size()) + u" are older than three months."_s;

    card.figure = QString::number(thisMonth);
    card.figureLabel = thisMonth == 1 ? u"screenshot this month"_s : u"screenshots this month"_s;
    // Each screenshot adds 0.0025 up to a limit of 0.2: 10 give 0.325, and from 80 on it stays at
    // 0.5.
    card.relevance = 0.3 + std::min(double(shots.size()) / 400, 0.2);
    card.months = context.months(shots);
    card.files = urlsOf(shots);
    return with(card,
                {{QString::number(shots.size()), u"in all"_s}, {byteText(oldBytes), u"older than three months"_s}});
}

} // namespace pellam::Insights
