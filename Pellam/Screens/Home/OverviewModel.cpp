/*
 * Turns the history, the watched folders, the folders' states and the waiting nudges into the maps
 * and lists the home page shows, and passes its buttons on to the model. Values are mostly worked
 * out when asked for; the model's signals are relayed as the page's own, so that bindings read
 * again. The week's digests are cached until the history or the day changes. What takes longer,
 * the rule suggestions and the sites files came from, is fetched by appeared() in a coroutine that
 * may outlive the page and therefore checks for it after each wait.
 */
#include "Screens/Home/OverviewModel.h"

#include "Async/Async.h"
#include "Files/FileInspector.h"
#include "Look/Localized.h"
#include "Model/CleanUp.h"
#include "Model/CloserLooks.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/Navigation.h"
#include "Model/NeedsYou.h"
#include "Model/Nudges.h"
#include "Model/Suggestions.h"
#include "Model/WatchedFolders.h"
#include "Screens/Home/FirstSteps.h"
#include "Screens/Home/WeekCard.h"

#include <QLocale>

#include <algorithm>

namespace pellam {

using namespace Qt::Literals::StringLiterals;

namespace {

QVariantMap figure(qsizetype value, const QString &label)
{
    return {{u"value"_s, WeekCard::grouped(value)}, {u"label"_s, label}};
}

// From six suggestions on, the first five are listed until all are asked for.
constexpr qsizetype nudgesListed = 5;

// Takes a fraction of one: 0.426 gives 43 and the locale's percent sign.
QString percentText(double fraction)
{
    const QLocale locale;
    return locale.toString(qRound(fraction * 100)) + locale.percent();
}

} // namespace

OverviewModel::OverviewModel(Parts parts, Services services, QObject *parent)
    : QObject(parent), m_parts(std::move(parts)), m_services(std::move(services))
{
    // Filled in only when the caller gave none, so a caller can supply origins without real files.
    if (!m_services.origins)
        m_services.origins = [](const FileUrl &file) { return FileInspector::origins(file); };
    // Qt runs slots in the order they were connected. The cache has to be dropped before the
    // relays below, or a binding that reads the week again on their signal would get the old
    // digests.
    connect(&m_parts.historyKeeping, &HistoryKeeping::historyChanged, this, [this] { m_digests.reset(); });
    for (auto changed : {&OverviewModel::historyChanged, &OverviewModel::weekChanged})
        connect(&m_parts.historyKeeping, &HistoryKeeping::historyChanged, this, changed);
    // The number of waiting files is one of the week's figures and also decides the first-run
    // card, so a change of states concerns both.
    for (auto changed : {&OverviewModel::weekChanged, &OverviewModel::waitingChanged})
        connect(&m_parts.folderPages, &FolderPages::statesChanged, this, changed);
    connect(&m_parts.watchedFolders, &WatchedFolders::foldersChanged, this, &OverviewModel::waitingChanged);
    connect(&m_parts.needsYou, &NeedsYou::changed, this, &OverviewModel::needsChanged);
    // First, so that the rows are in step before anything else hears of the change.
    connect(this, &OverviewModel::needsChanged, this, &OverviewModel::listNeeds);
    // Nudges that are already there send no signal, so the first rows are listed here.
    listNeeds();
}

OverviewModel::~OverviewModel() = default;

// The cache is keyed by the calendar's day as well as dropped with the history: digests made at
// 23:50 are made again when asked for at 00:05, though no file was sorted. Both spans are taken
// from one `now`, so they end together and week() may subtract one from the other. The reference
// holds until the next reset or rebuild.
const OverviewModel::Digests &OverviewModel::digests() const
{
    const QDateTime now = m_services.now();
    const Reminders::Calendar calendar = m_services.calendar();
    const QDate today = calendar.dayOf(now);
    if (!m_digests || m_digests->today != today) {
        const QList<HistoryEntry> &history = m_parts.historyKeeping.history();
        m_digests = Digests{today, Digest::of(history, 7, now, calendar), Digest::of(history, 14, now, calendar)};
    }
    return *m_digests;
}

// Not cached: the days are grouped afresh from the whole history on each call, for days() and
// openDay() alike.
QList<SideCards::Day> OverviewModel::recentDays() const
{
    return SideCards::days(m_parts.historyKeeping.history(), m_services.calendar());
}

bool OverviewModel::firstRun() const
{
    return m_parts.historyKeeping.history().isEmpty();
}

// With an empty history the page introduces itself and the digests aren't needed; afterwards the
// line is the week's own sentence.
QVariantMap OverviewModel::header() const
{
    const QString eyebrow = Digest::weekRange(m_services.now(), m_services.calendar());
    if (firstRun())
        return {{u"eyebrow"_s, eyebrow},
                {u"before"_s, u"Your first "_s},
                {u"accent"_s, u"sort"_s},
                {u"line"_s,
                 localized(u"This page fills in as Quillory sorts: what came in, from where, and what needs you."_s)}};
    return {{u"eyebrow"_s, eyebrow},
            {u"before"_s, u"Your week, "_s},
            {u"accent"_s, u"at a glance"_s},
            {u"line"_s, digests().week.sentence()}};
}

QVariantMap OverviewModel::week() const
{
    const Digest &thisWeek = digests().week;
    const qsizetype count = thisWeek.entries.size();
    // The week before is what the fortnight has beyond this week: 30 files in fourteen days and 18
    // in the last seven leave 12.
    const qsizetype before = digests().fortnight.entries.size() - count;
    // Stays an invalid QVariant when WeekCard has no change to tell, which the page sees as
    // undefined.
    QVariant change;
    if (const auto changed = WeekCard::change(int(count), int(before)))
        change = QVariantMap{{u"text"_s, changed->text}, {u"direction"_s, changed->direction}};
    QVariantList columns;
    for (const Digest::DayCount &day : thisWeek.perDay)
        columns.append(QVariantMap{{u"date"_s, day.day}, {u"value"_s, day.count}});
    const Reminders::Calendar calendar = m_services.calendar();
    // `today` is the moment the day starts in the calendar's zone, not the present time, so it
    // keeps its value all day.
    return {{u"value"_s, WeekCard::grouped(count)},
            {u"change"_s, change},
            {u"figures"_s,
             QVariantList{figure(thisWeek.renamed, u"renamed"_s), figure(thisWeek.duplicates, u"duplicates"_s),
                          figure(m_parts.folderPages.pendingCount(), u"waiting"_s)}},
            {u"busiest"_s, WeekCard::busiest(thisWeek.perDay, calendar)},
            {u"columns"_s, columns},
            {u"today"_s, calendar.dayOf(m_services.now()).startOfDay(calendar.zone)}};
}

QVariantList OverviewModel::shares() const
{
    QVariantList rows;
    // Despite its name `percent` is handed to percentText() as a fraction of one, while `fraction`
    // goes to the page as a bare number.
    for (const SideCards::Share &share : SideCards::shares(digests().week))
        rows.append(QVariantMap{{u"symbol"_s, share.symbol},
                                {u"name"_s, share.name},
                                {u"count"_s, WeekCard::grouped(share.count)},
                                {u"percent"_s, percentText(share.percent)},
                                {u"fraction"_s, share.fraction}});
    return rows;
}

QVariantList OverviewModel::days() const
{
    // Read once for the whole list, so the days' names are all judged from the same moment.
    const QDateTime now = m_services.now();
    const Reminders::Calendar calendar = m_services.calendar();
    QVariantList rows;
    for (const SideCards::Day &day : recentDays()) {
        QVariantList tiles;
        for (const FileUrl &file : SideCards::newestFiles(day.entries))
            tiles.append(QVariantMap{{u"url"_s, QUrl::fromLocalFile(file.path())}, {u"name"_s, file.fileName()}});
        // The key is the ISO date, such as "2025-04-30": unlike the name, it stays the same when
        // the day grows older.
        rows.append(QVariantMap{{u"key"_s, day.day.date().toString(Qt::ISODate)},
                                {u"name"_s, Digest::dayName(day.day, now, calendar)},
                                {u"breakdown"_s, SideCards::breakdown(day.entries)},
                                {u"tiles"_s, tiles},
                                {u"count"_s, WeekCard::grouped(day.entries.size())}});
    }
    return rows;
}

// Shows what the last finished tally in appear() left in m_sources; until then there are no rows.
QVariantList OverviewModel::sources() const
{
    QVariantList rows;
    for (const SideCards::SourceRow &row : SideCards::sourceRows(m_sources))
        rows.append(QVariantMap{{u"site"_s, row.site},
                                {u"host"_s, row.host},
                                {u"hosts"_s, row.hosts},
                                {u"count"_s, WeekCard::grouped(row.count)}});
    return rows;
}

// Works the card out with the same inputs as firstButton(), so the button's title and its action
// agree. Change both together.
QVariantMap OverviewModel::firstSteps() const
{
    const FirstSteps::Card card = FirstSteps::card(
        m_parts.folderPages.pendingCount(),
        FirstSteps::target(m_parts.watchedFolders.folders(), m_parts.folderPages.states()).has_value());
    return {{u"title"_s, card.title},
            {u"detail"_s, card.detail},
            {u"button"_s, FirstSteps::buttonTitle(card.first)},
            {u"lesson"_s, localized(u"Take the Lesson"_s)}};
}

// The model's nudges joined with the rule suggestions the page holds in m_rules; asked afresh on
// each call.
QList<Nudge> OverviewModel::nudges() const
{
    return m_parts.needsYou.nudges(m_rules);
}

// Five nudges are all listed; with six the list stops at five until toggleAll() asks for the rest.
// The rows are updated in the one list the page keeps.
void OverviewModel::listNeeds()
{
    const QList<Nudge> all = nudges();
    const qsizetype listed = m_allNudges || all.size() <= nudgesListed ? all.size() : nudgesListed;
    QList<QVariantMap> rows;
    for (const Nudge &nudge : all.first(listed))
        rows.append(Nudges::row(nudge));
    m_needs.update(rows);
}

// Counts the nudges that aren't listed too, so the note may say 8 above five rows. Empty, not "0",
// when nothing waits.
QString OverviewModel::needsNote() const
{
    const qsizetype count = nudges().size();
    return count > 0 ? WeekCard::grouped(count) : QString();
}

// Empty when everything fits, whatever m_allNudges says, since there is nothing to unfold or fold.
QString OverviewModel::showAllTitle() const
{
    if (nudges().size() <= nudgesListed)
        return {};
    return localized(m_allNudges ? u"Show Fewer"_s : u"Show All"_s);
}

// The key is looked up in the nudges as they are now; one that has gone since the row was drawn
// does nothing.
void OverviewModel::act(const QString &key)
{
    const QList<Nudge> all = nudges();
    const auto nudge = std::find_if(all.cbegin(), all.cend(), [&](const Nudge &each) { return each.id == key; });
    if (nudge == all.cend())
        return;
    // `nudge` points into the local list, so it stays valid even when acting changes the model's
    // nudges.
    m_parts.needsYou.act(*nudge);
    // Rule suggestions live in m_rules, which only appear() fetches. One that was acted on has to
    // be taken out here, or nudges() would go on passing it along until the page appears again.
    // Rules are matched by their text, so duplicates go together.
    if (nudge->kind == Nudge::Kind::rule && nudge->rule) {
        const QString text = nudge->rule->rule.text;
        m_rules.removeIf([&](const RuleSuggestion &rule) { return rule.rule.text == text; });
        emit needsChanged();
    }
}

void OverviewModel::toggleAll()
{
    m_allNudges = !m_allNudges;
    // The same signal as for new nudges: listNeeds() reads the flag and lists the rows again, and
    // the button's title follows.
    emit needsChanged();
}

QVariantList OverviewModel::steps()
{
    const auto step = [](const char *number, const QString &title, const QString &detail) {
        return QVariantMap{{u"number"_s, QString::fromLatin1(number)},
                           {u"title"_s, localized(title)},
                           {u"detail"_s, localized(detail)}};
    };
    return {step("1", u"Sort a folder"_s, u"Look the suggestions over, rename anything, then Sort."_s),
            step("2", u"Turn on auto-sort"_s, u"New downloads and screenshots are filed as they arrive."_s),
            step("3", u"Find files by what they are"_s,
                 u"\u201cthe lease\u201d, \u201ccoffee receipt\u201d: in the search field."_s)};
}

QVariantMap OverviewModel::texts()
{
    return {{u"sortedThisWeek"_s, u"Sorted this week"_s},
            {u"eachDay"_s, localized(u"Each day"_s)},
            {u"whatCameIn"_s, u"What came in"_s},
            {u"thisWeek"_s, localized(u"this week"_s)},
            {u"nothingYet"_s, localized(u"Nothing yet this week."_s)},
            {u"whereFrom"_s, u"Where they came from"_s},
            {u"pastMonth"_s, localized(u"past month"_s)},
            {u"noSources"_s, localized(u"Downloads say which site they came from; they'll be listed here."_s)},
            {u"lately"_s, u"Lately"_s},
            {u"allHistory"_s, localized(u"All of History"_s)},
            {u"noDays"_s, localized(u"When Quillory sorts files, each day appears here."_s)}};
}

QString OverviewModel::filesText(int count)
{
    return WeekCard::files(count);
}

// The folder is chosen at the click, so it is the one with proposals now; without watched folders
// nothing happens.
void OverviewModel::lookThemOver()
{
    if (const auto folder = FirstSteps::target(m_parts.watchedFolders.folders(), m_parts.folderPages.states()))
        m_parts.navigation.setSelection(SidebarItem::folderPage(*folder));
}

// Decides again at the click instead of trusting the card as drawn, as files may have been sorted
// since. A card without a first button does nothing.
void OverviewModel::firstButton()
{
    const FirstSteps::Card card = FirstSteps::card(
        m_parts.folderPages.pendingCount(),
        FirstSteps::target(m_parts.watchedFolders.folders(), m_parts.folderPages.states()).has_value());
    if (card.first == FirstSteps::Button::addFolder)
        m_parts.watchedFolders.addFolder();
    else if (card.first == FirstSteps::Button::lookThemOver)
        lookThemOver();
}

void OverviewModel::takeTheLesson()
{
    m_services.startTour();
}

void OverviewModel::showHistory()
{
    m_parts.navigation.setSelection(SidebarItem::page(SidebarItem::Page::history));
}

// The index counts the rows of days(), which come from the same recentDays(). The range check
// covers a history that got shorter after the rows were drawn.
void OverviewModel::openDay(int index)
{
    const QList<SideCards::Day> shown = recentDays();
    if (index < 0 || index >= shown.size())
        return;
    QList<FileUrl> among;
    for (const HistoryEntry &entry : shown[index].entries)
        among.append(entry.to);
    // The viewer gets the day's files at the places they were sorted to and starts with the last
    // of them. This relies on a day having at least one entry.
    m_parts.closerLooks.preview(among.last(), among);
}

// The page's handle and the coroutine share one token, so a run can be told to stop while it
// waits.
void OverviewModel::appeared()
{
    CancelToken stop;
    m_appearing = TaskHandle(stop);
    appear(QPointer<OverviewModel>(this), stop);
}

// Takes the page as a QPointer by value because the page may be deleted during a wait. After each
// co_await the pointer is checked before anything else is touched, `parts` included, since that
// reference leads into the page. Gathering comes first, then the rules, then the sources.
QCoro::Task<> OverviewModel::appear(QPointer<OverviewModel> page, CancelToken stop)
{
    // The parts outlive the page: while the page stands, so do they.
    Parts &parts = page->m_parts;
    co_await parts.needsYou.gather();
    if (!page || stop.isCancelled())
        co_return;
    const QList<RuleSuggestion> rules = co_await parts.suggestions.ruleSuggestions();
    if (!page || stop.isCancelled())
        co_return;
    // Signals only a real difference, so coming back to the page with the same rules doesn't list
    // the needs again.
    if (page->m_rules != rules) {
        page->m_rules = rules;
        emit page->needsChanged();
    }
    // The history and the clock are read here on the page's thread; the pool gets only the
    // resulting list.
    const QList<FileUrl> files = SideCards::originFiles(parts.historyKeeping.history(), page->m_services.now());
    // The lambda holds copies of the files and of the function, never the page, which may go while
    // the tally runs. `origins` is therefore called off the main thread and has to allow that.
    const QList<SideCards::Source> found =
        co_await onPool([files, origins = page->m_services.origins] { return SideCards::tally(files, origins); });
    if (!page || stop.isCancelled())
        co_return;
    if (page->m_sources != found) {
        page->m_sources = found;
        emit page->sourcesChanged();
    }
    // Sent only by a run that got to its end, whether or not anything changed; a stopped run
    // leaves without it.
    emit page->appearingDone();
}

} // namespace pellam
