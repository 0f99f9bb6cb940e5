// The summary file of the desktop widgets: what waits, what was sorted, and the bills and renewals coming up.
#include "Model/WidgetFeed.h"

#include "Async/Async.h"
#include "Files/FileInspector.h"
#include "Foundation/Logging.h"
#include "Reading/ContentReader.h"
#include "Understanding/DetailReader.h"

#include <QPointer>

#include <algorithm>

namespace pellam {
namespace {

// How many of the newest entries that are not undone may give coming-up items, and how many items are kept.
constexpr qsizetype itemsLookedAt = 400;
constexpr qsizetype itemsKept = 8;
// How many of the newest entries, undone ones included, have their papers read.
constexpr qsizetype papersLookedAt = 200;
// The shortest time between two updates after changes of the history.
constexpr qint64 soonGap = 1000;

bool isPaperwork(const std::optional<FileCategory> &category)
{
    return category && (*category == FileCategory::invoice || *category == FileCategory::receipt ||
                        *category == FileCategory::bankStatement || *category == FileCategory::taxDocument);
}

// The reminder's title up to its first " (", and of that up to its first ", ".
QString itemTitle(const QString &title)
{
    const QString head = title.left(title.indexOf(QLatin1String(" (")));
    return head.left(head.indexOf(QLatin1String(", ")));
}

} // namespace

WidgetFeed::WidgetFeed(Sources sources) : m_sources(std::move(sources))
{
    m_soon.setSingleShot(true);
    // A coarse timer may fire a few per cent early, which would write twice within the second.
    m_soon.setTimerType(Qt::PreciseTimer);
    connect(&m_soon, &QTimer::timeout, this, [this] {
        m_sinceSoon.start();
        updateWidgets();
    });
}

QCoro::Task<KeyDetails> WidgetFeed::details(FileUrl file)
{
    if (const auto cached = m_detailCache.constFind(file); cached != m_detailCache.constEnd())
        co_return *cached;
    const QPointer<WidgetFeed> feed(this);
    FileContent content;
    try {
        const FileFacts facts = co_await onPool([file] { return FileInspector::facts(file); });
        content = co_await ContentReader::read(facts, OperationContext{});
    } catch (const std::exception &error) {
        qCWarning(logReading) << "Key details read from the name alone:" << file.path() << error.what();
    }
    const KeyDetails found =
        co_await onPool([file, content] { return DetailReader::read(content.text, file.fileName()); });
    if (feed)
        feed->m_detailCache.insert(file, found);
    co_return found;
}

QCoro::Task<> WidgetFeed::readRecentPaperwork()
{
    const QPointer<WidgetFeed> feed(this);
    const QList<HistoryEntry> &history = m_sources.history();
    const QList<HistoryEntry> recent = history.mid(std::max<qsizetype>(0, history.size() - papersLookedAt));
    for (const HistoryEntry &entry : recent) {
        if (entry.undone || !isPaperwork(entry.category))
            continue;
        co_await feed->details(entry.to);
        if (!feed)
            co_return;
    }
    feed->updateWidgets();
}

void WidgetFeed::updateWidgets()
{
    updateWidgets(QDateTime::currentDateTimeUtc(), Reminders::Calendar::user());
}

void WidgetFeed::updateWidgets(const QDateTime &now, const Reminders::Calendar &calendar)
{
    const WidgetSnapshot snapshot = widgetSnapshot(now, calendar);
    if (WidgetSnapshot::load(m_sources.file) == snapshot)
        return;
    // No widget system to tell: the widgets program watches the file.
    snapshot.save(m_sources.file);
}

void WidgetFeed::updateWidgetsSoon()
{
    if (m_soon.isActive())
        return;
    if (m_sinceSoon.isValid() && m_sinceSoon.elapsed() < soonGap) {
        m_soon.start(int(soonGap - m_sinceSoon.elapsed()));
        return;
    }
    m_sinceSoon.start();
    updateWidgets();
}

WidgetSnapshot WidgetFeed::widgetSnapshot(const QDateTime &now, const Reminders::Calendar &calendar) const
{
    const QDate today = calendar.dayOf(now);
    const qint64 todayStart = today.startOfDay(calendar.zone).toMSecsSinceEpoch();
    const qint64 tomorrowStart = today.addDays(1).startOfDay(calendar.zone).toMSecsSinceEpoch();
    const qint64 weekStart = calendar.weekStart(now).toMSecsSinceEpoch();

    WidgetSnapshot snapshot{.waiting = m_sources.waiting()};
    QList<const HistoryEntry *> recent;
    const QList<HistoryEntry> &history = m_sources.history();
    for (auto entry = history.crbegin(); entry != history.crend(); ++entry) {
        if (entry->undone)
            continue;
        const qint64 date = entry->date.toMSecsSinceEpoch();
        snapshot.sortedToday += date >= todayStart && date < tomorrowStart;
        snapshot.sortedThisWeek += date >= weekStart;
        if (recent.size() < itemsLookedAt)
            recent.append(&*entry);
    }

    for (auto entry = recent.crbegin(); entry != recent.crend(); ++entry) {
        const auto details = m_detailCache.constFind((*entry)->to);
        if (details == m_detailCache.constEnd())
            continue;
        const auto reminder = Reminders::title(*details, (*entry)->to, now, calendar);
        if (!reminder)
            continue;
        // A bill carries its amount; a renewal's date and title are its own, even when a due date has passed.
        const bool bill = reminder->kind == Reminders::Reminder::Kind::pay;
        snapshot.comingUp.append(WidgetSnapshot::Due{.title = itemTitle(reminder->title),
                                                     .amount = bill ? details->amount : std::nullopt,
                                                     .date = reminder->date});
    }
    std::stable_sort(snapshot.comingUp.begin(), snapshot.comingUp.end(),
                     [](const auto &a, const auto &b) { return a.date < b.date; });
    snapshot.comingUp.resize(std::min(snapshot.comingUp.size(), itemsKept));
    return snapshot;
}

} // namespace pellam
