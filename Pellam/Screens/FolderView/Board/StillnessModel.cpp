// The quiet page's list of recent changes.
#include "Screens/FolderView/Board/StillnessModel.h"
#include "Model/HistoryKeeping.h"

#include "Look/AppLogging.h"
#include "Look/FileIcon.h"
#include "Look/IcuLocale.h"
#include "Look/Localized.h"

#include <QDir>
#include <QLocale>
#include <QLoggingCategory>

#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace pellam {
namespace {

using namespace Qt::Literals::StringLiterals;

// The largest unit the distance fills at least once, "now" under a minute.
std::pair<double, URelativeDateTimeUnit> unitOf(qint64 seconds)
{
    // The order matters, since the loop takes the first unit that fits. Years count 365 days and
    // months 30, so 360 days come out as 12 months and 28 days as 4 weeks.
    const struct
    {
        qint64 length;
        URelativeDateTimeUnit unit;
    } units[] = {{365 * 86400, UDAT_REL_UNIT_YEAR}, {30 * 86400, UDAT_REL_UNIT_MONTH}, {7 * 86400, UDAT_REL_UNIT_WEEK},
                 {86400, UDAT_REL_UNIT_DAY},        {3600, UDAT_REL_UNIT_HOUR},        {60, UDAT_REL_UNIT_MINUTE}};
    for (const auto &each : units) {
        // The size is compared without its sign, but the division keeps it and drops the
        // remainder: -7000 seconds become -1 hour.
        if (std::abs(seconds) >= each.length)
            return {double(seconds / each.length), each.unit};
    }
    return {0, UDAT_REL_UNIT_SECOND};
}

} // namespace

QList<HistoryEntry> StillnessModel::lately(const QList<HistoryEntry> &history, const FileUrl &folder)
{
    // Both paths are cleaned, so a trailing slash or a ".." doesn't prevent a match. Only the
    // direct parent counts: a file moved out of a subfolder is not listed.
    const QString path = QDir::cleanPath(folder.path());
    QList<HistoryEntry> entries;
    for (const HistoryEntry &entry : history) {
        if (!entry.undone && QDir::cleanPath(entry.from.parent().path()) == path)
            entries.append(entry);
    }
    // Sorting comes before the cut, so the history may arrive in any order and the newest entries
    // still survive. With fewer than three, mid returns them all.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const HistoryEntry &a, const HistoryEntry &b) { return a.date > b.date; });
    return entries.mid(0, shown);
}

QString StillnessModel::relativeDate(const QDateTime &date, const QDateTime &now)
{
    // Counting from now to the date makes the past negative, as ICU expects: two hours ago is
    // -7200 seconds, or -2 hours. Days are elapsed time, not calendar days, so 20 hours ago stays
    // in hours even across midnight.
    const auto [offset, unit] = unitOf(now.secsTo(date));
    UErrorCode status = U_ZERO_ERROR;
    const icu::RelativeDateTimeFormatter formatter(icuLocale(), nullptr, UDAT_STYLE_LONG, UDISPCTX_CAPITALIZATION_NONE,
                                                   status);
    icu::UnicodeString text;
    formatter.format(offset, unit, text, status);
    // ICU calls do nothing once the status holds a failure, so this one check covers both building
    // the formatter and formatting.
    if (U_FAILURE(status)) {
        qCWarning(logScreens) << "relative date of" << date << "not formatted:" << u_errorName(status);
        return QLocale().toString(date, QLocale::ShortFormat);
    }
    std::string utf8;
    return QString::fromStdString(text.toUTF8String(utf8));
}

QString StillnessModel::detail(const HistoryEntry &entry, const QDateTime &now)
{
    // Both values go into a single arg call, so a folder whose name contains "%2" is shown as it
    // is; chained calls would replace that text with the date.
    return localized(u"%1 \u00b7 %2"_s).arg(entry.to.parent().fileName(), relativeDate(entry.date, now));
}

StillnessModel::StillnessModel(QObject *parent) : QObject(parent) {}

void StillnessModel::setPage(FolderViewModel *page)
{
    // The rows come from the history and the error from the page's state, so either signal must
    // refresh the view.
    const bool repointed = m_page.repoint(page, [this](FolderViewModel &now) {
        return QList{connect(&now, &FolderViewModel::changed, this, &StillnessModel::changed),
                     connect(&now.historyKeeping(), &HistoryKeeping::historyChanged, this, &StillnessModel::changed)};
    });
    if (repointed)
        emit changed();
}

QString StillnessModel::sentence() const
{
    return failed() ? localized(u"Check that Quillory is allowed to open this folder, then read it again."_s)
                    : localized(u"New files that land here fly into the pond, and the folders they'll go into "
                                u"appear beside it."_s);
}

QVariantList StillnessModel::lately() const
{
    if (!m_page || failed())
        return {};
    // The time is read once, so all rows are dated against the same moment.
    const QDateTime now = m_page->services().now();
    QVariantList rows;
    for (const HistoryEntry &entry : lately(m_page->historyKeeping().history(), m_page->folder()))
        rows.append(QVariantMap{{u"id"_s, entry.id.toString()},
                                {u"name"_s, entry.to.baseName()},
                                {u"path"_s, entry.to.path()},
                                {u"icon"_s, FileIcon::source(entry.to)},
                                {u"detail"_s, detail(entry, now)}});
    return rows;
}

void StillnessModel::show(const QString &path) const
{
    // The path is the plain one from a row's "path"; fromLocalFile keeps characters such as "#"
    // part of the file's name instead of reading them as URL syntax.
    if (m_page)
        FileManager::showItem(QUrl::fromLocalFile(path), m_page->services().fileManager);
}

} // namespace pellam
