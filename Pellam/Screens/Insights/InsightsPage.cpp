/*
 * Finds insights in the user's files and serves them as cards, with one of them opened in detail.
 * m_loads is given the call to load(), which fetches the files twice, without and then with
 * details; find() turns each batch into insights, apply() drops outdated results and show() stores
 * the others, refills the row lists and signals the change. The getters read m_insights and
 * m_open: m_open names the wanted kind, which may be set before an insight of that kind exists.
 * Clicks and menu actions find their row by its section and position in the opened insight.
 */
#include "Screens/Insights/InsightsPage.h"

#include "Model/CloserLooks.h"
#include "Model/Deadlines.h"
#include "Model/FileTags.h"
#include "Model/FolderPages.h"
#include "Model/InsightInputs.h"
#include "Model/WatchedFolders.h"

#include "Async/Async.h"
#include "Insights/Insights.h"
#include "Insights/TextRules.h"
#include "Insights/Wording.h"

#include <QLocale>
#include <QUrl>

#include <algorithm>

#include <cmath>

namespace pellam {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

QVariantList minisOf(const Insight &insight)
{
    QVariantList minis;
    for (const Insight::Mini &mini : insight.minis)
        minis.append(QVariantMap{{u"value"_s, mini.value}, {u"label"_s, mini.label}});
    return minis;
}

QVariantList columnsOf(const Insight &insight)
{
    QVariantList columns;
    for (const Insight::Month &month : insight.months)
        columns.append(QVariantMap{{u"date"_s, month.start}, {u"value"_s, month.value}});
    return columns;
}

// A chart needs at least one month above zero; callers hand out an empty column list otherwise, so
// that no flat chart is drawn.
bool charted(const Insight &insight)
{
    return std::any_of(insight.months.cbegin(), insight.months.cend(),
                       [](const Insight::Month &month) { return month.value > 0; });
}

// Makes the values of one row for both the cards and the opened sections. A fraction of -1 stands
// for "none", and the tile is a file's URL only when the row has exactly one file, else an empty
// string.
QVariantMap rowOf(const Insight::Row &row)
{
    QVariantList files;
    for (const FileUrl &file : row.files)
        files.append(QUrl::fromLocalFile(file.path()));
    const qsizetype count = row.files.size();
    return {{u"key"_s, row.id()},
            {u"title"_s, row.title},
            {u"detail"_s, row.detail},
            {u"value"_s, row.value},
            {u"fraction"_s, row.fraction.value_or(-1)},
            {u"urgent"_s, row.urgent},
            {u"files"_s, files},
            {u"tile"_s, count == 1 ? files.first() : QVariant(QString())},
            {u"help"_s, count == 1  ? u"Click to look at it"_s
                        : count > 1 ? u"Click to look through them"_s
                                    : QString()}};
}

// The same in what a card says: kinds in order, figures, lines and sections.
bool saysTheSame(const QList<Insight> &a, const QList<Insight> &b)
{
    // With both ends given, std::equal also finds lists of different lengths unequal, so a card
    // that came or went counts as a change.
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const Insight &x, const Insight &y) {
        return x.kind == y.kind && x.figure == y.figure && x.line == y.line && x.sections == y.sections;
    });
}

} // namespace

// The initialisers read m_parts because `parts` has been moved from by then; m_parts must
// therefore be declared ahead of m_loads in the class.
InsightsPage::InsightsPage(Parts parts, Services services, QObject *parent)
    : QObject(parent), m_parts(std::move(parts)), m_services(std::move(services)),
      m_loads(m_parts.loads, [this](int sequence) {
          CancelToken stop;
          m_task = TaskHandle(stop);
          load(QPointer<InsightsPage>(this), stop, sequence);
      })
{
    // Filled in here when the caller gave none, because load() calls it unchecked and
    // spendingPage() hands it on.
    if (!m_services.pause)
        m_services.pause = [](std::chrono::milliseconds duration, CancelToken token) { return sleep(duration, token); };
    // body() depends on the folders' scanning as well as on the cards, so both changes have to
    // announce it.
    connect(&m_parts.loads.folderPages, &FolderPages::statesChanged, this, &InsightsPage::bodyChanged);
    connect(this, &InsightsPage::cardsChanged, this, &InsightsPage::bodyChanged);
}

InsightsPage::~InsightsPage() = default;

QVariantMap InsightsPage::texts()
{
    return {{u"eyebrow"_s, u"Insights"_s},
            {u"before"_s, u"What your files "_s},
            {u"accent"_s, u"say"_s},
            {u"line"_s, u"Chosen from what's in your folders, read on this computer. A card appears once there's "
                        u"enough to say something."_s},
            {u"looking"_s, u"Looking through your files\u2026"_s},
            {u"nothingTitle"_s, u"Nothing to say yet"_s},
            {u"nothingLine"_s, u"Insights appear once your folders hold a few bills, receipts, tickets, notes, papers "
                               u"or photos. As Quillory reads them, cards show up here."_s},
            {u"more"_s, u"More cards appear as your folders fill: bills, trips, tax papers, subjects, memories and "
                        u"more."_s},
            {u"back"_s, u"Insights"_s},
            {u"backHelp"_s, u"Back to Insights"_s},
            {u"eachMonth"_s, u"Each month"_s}};
}

// Cards win over everything else: once there are some, a new scan doesn't bring the waiting text
// back. Without cards, one watched folder still being scanned is enough to wait rather than say
// there is nothing.
QString InsightsPage::body() const
{
    if (!m_insights.isEmpty())
        return u"cards"_s;
    const auto &states = m_parts.loads.folderPages.states();
    bool scanning = false;
    for (const FileUrl &folder : m_parts.loads.watchedFolders.folders())
        scanning = scanning || states.value(folder).scanning;
    return m_loading || scanning ? u"waiting"_s : u"nothing"_s;
}

QString InsightsPage::shown() const
{
    // Spending is answered from m_open alone, without an insight in the list. Another kind counts
    // as open only when opened() finds it, so a kind asked for before the first load shows the
    // overview until its insight arrives.
    if (m_open == InsightKind::spending)
        return u"spending"_s;
    return opened() ? u"detail"_s : u"overview"_s;
}

// The pointer leads into m_insights and is good only until show() replaces that list. Null when
// nothing is open or the open kind has no insight now.
const Insight *InsightsPage::opened() const
{
    if (!m_open)
        return nullptr;
    for (const Insight &insight : m_insights)
        if (insight.kind == *m_open)
            return &insight;
    return nullptr;
}

// The title in two pieces, the second being the accent; the blank between them belongs to the
// first. A kind without its own wording gets an empty first piece and its plain title as the
// accent.
std::pair<QString, QString> InsightsPage::heading(InsightKind kind)
{
    switch (kind) {
    case InsightKind::bills:
        return {u"What's "_s, u"due"_s};
    case InsightKind::expiring:
        return {u"What runs "_s, u"out"_s};
    case InsightKind::trips:
        return {u"Where you're "_s, u"going"_s};
    case InsightKind::tax:
        return {u"Your tax "_s, u"papers"_s};
    case InsightKind::studies:
        return {u"What you're "_s, u"studying"_s};
    case InsightKind::memories:
        return {u"What you "_s, u"photograph"_s};
    case InsightKind::screenshots:
        return {u"What you "_s, u"capture"_s};
    case InsightKind::videos:
        return {u"Your "_s, u"videos"_s};
    case InsightKind::storage:
        return {u"What takes the "_s, u"space"_s};
    default:
        return {QString(), kind.title()};
    }
}

// Money and counts are rounded to whole numbers, so 12.6 becomes 13, while bytes lose their
// fraction before byteText() words them.
QString InsightsPage::describe(const Insight::MonthUnit &unit, double value)
{
    switch (unit.unit) {
    case Insight::MonthUnit::money:
        return Insights::money(std::round(value), unit.currency);
    case Insight::MonthUnit::bytes:
        return Insights::byteText(qint64(value));
    case Insight::MonthUnit::count:
        break;
    }
    return QLocale().toString(qint64(std::round(value)));
}

// The unit comes from the insight of that kind; a kind not in the list gets a plain rounded
// number.
QString InsightsPage::describe(const QString &kind, double value) const
{
    for (const Insight &insight : m_insights)
        if (insight.kind.rawValue() == kind)
            return describe(insight.monthUnit, value);
    return QLocale().toString(qint64(std::round(value)));
}

QString InsightsPage::peak(const Insight &insight)
{
    const Insight::Month *most = nullptr;
    // The strict comparison keeps the earliest of equal months: of 40, 75 and 75 the second is
    // named.
    for (const Insight::Month &month : insight.months)
        if (!most || month.value > most->value)
            most = &month;
    if (!most || most->value <= 0)
        return {};
    // Both values go into one arg() call, so a percent sign in the first can't be taken for a
    // placeholder of the second.
    return u"Most: %1, %2"_s.arg(Insights::monthName(most->start), describe(insight.monthUnit, most->value));
}

// Makes a tag from a row's title. Line breaks become blanks and commas go; the trimming comes last
// because the cut at 40 may leave a blank at the end. menu() and act() both use it, so the name
// offered is the name applied.
QString InsightsPage::tagName(const QString &title)
{
    QString name = title;
    name.replace(u'\n', u' ');
    name.remove(u',');
    name = name.left(40);
    return Insights::trimmedOfBlanks(name);
}

QVariantMap InsightsPage::detail() const
{
    const Insight *insight = opened();
    if (!insight)
        return {};
    const auto [before, accent] = heading(insight->kind);
    return {{u"kind"_s, insight->kind.rawValue()},
            {u"title"_s, insight->title()},
            {u"before"_s, before},
            {u"accent"_s, accent},
            {u"line"_s, insight->line},
            {u"figure"_s, insight->figure},
            {u"figureLabel"_s, insight->figureLabel},
            {u"minis"_s, minisOf(*insight)},
            {u"columns"_s, charted(*insight) ? columnsOf(*insight) : QVariantList()},
            {u"peak"_s, peak(*insight)}};
}

// Rebuilds the cards and the opened insight's sections from m_insights and m_open. It has to run
// after either was changed and before the change is signalled, so that listeners find the new
// rows.
void InsightsPage::fill()
{
    QList<QVariantMap> cards;
    for (const Insight &insight : std::as_const(m_insights)) {
        QVariantList rows;
        const Insight::Section *first = insight.sections.isEmpty() ? nullptr : &insight.sections.first();
        // A card previews only its first section, four rows at most; the same section's title and
        // note go with them.
        if (first)
            for (const Insight::Row &row : first->rows.mid(0, 4))
                rows.append(rowOf(row));
        cards.append({{u"key"_s, insight.kind.rawValue()},
                      {u"title"_s, insight.title()},
                      {u"symbol"_s, insight.symbol()},
                      {u"figure"_s, insight.figure},
                      {u"figureLabel"_s, insight.figureLabel},
                      {u"line"_s, insight.line},
                      {u"minis"_s, minisOf(insight)},
                      {u"columns"_s, charted(insight) ? columnsOf(insight) : QVariantList()},
                      {u"peak"_s, peak(insight)},
                      {u"rows"_s, rows},
                      {u"sectionTitle"_s, first ? first->title : QString()},
                      {u"sectionNote"_s, first ? first->note.value_or(QString()) : QString()}});
    }
    m_cards.update(cards);
    // Stays empty when nothing is opened, which clears the sections of the insight shown before.
    QList<QVariantMap> sections;
    if (const Insight *insight = opened()) {
        for (const Insight::Section &section : insight->sections) {
            QVariantList rows;
            for (const Insight::Row &row : section.rows.mid(0, rowsShown))
                rows.append(rowOf(row));
            // Zero or below when all rows fit, and then there is no "more" text; three rows over
            // the limit give "And 3 more".
            const qsizetype left = section.rows.size() - rowsShown;
            sections.append({{u"key"_s, section.id()},
                             {u"title"_s, section.title},
                             {u"note"_s, section.note.value_or(QString())},
                             {u"rows"_s, rows},
                             {u"more"_s, left > 0 ? u"And %1 more"_s.arg(left) : QString()}});
        }
    }
    m_sections.update(sections);
    emit detailChanged();
}

void InsightsPage::show(const QList<Insight> &insights)
{
    // An unchanged result is dropped so that the lists and their listeners are left alone. While
    // m_loading is set even an empty result goes through, since body() has to leave "waiting".
    if (!m_loading && saysTheSame(insights, m_insights))
        return;
    // Taken before the insights are replaced: the open kind may gain or lose its insight, which
    // switches between overview and detail without open() or close() being called.
    const QString before = shown();
    m_insights = insights;
    m_loading = false;
    fill();
    emit cardsChanged();
    if (shown() != before)
        emit openChanged();
}

// Results of a load that m_loads no longer wants shown are dropped here, whichever order the loads
// finish in.
void InsightsPage::apply(int sequence, const QList<Insight> &insights)
{
    if (m_loads.shows(sequence))
        show(insights);
}

void InsightsPage::appeared()
{
    // A kind handed in with the parts is opened only when none is open yet, and a name that can't
    // be parsed leaves the overview.
    if (m_parts.insight && !m_open) {
        if (const auto kind = InsightKind::fromRawValue(*m_parts.insight)) {
            m_open = *kind;
            emit openChanged();
        }
    }
    m_loads.appeared();
}

SpendingPage *InsightsPage::spendingPage(QObject *owner)
{
    if (!owner)
        return nullptr;
    // The new page is a child of this one and is also deleted once `owner` is destroyed, so it
    // outlives neither of them.
    auto *page =
        new SpendingPage({m_parts.loads, m_parts.closerLooks},
                         {.now = m_services.now, .calendar = m_services.calendar, .pause = m_services.pause}, this);
    connect(owner, &QObject::destroyed, page, &QObject::deleteLater);
    return page;
}

void InsightsPage::open(const QString &kind)
{
    const auto parsed = InsightKind::fromRawValue(kind);
    // An unknown kind, or the one already open, changes nothing and signals nothing.
    if (!parsed || parsed == m_open)
        return;
    m_open = *parsed;
    fill();
    emit openChanged();
}

void InsightsPage::close()
{
    if (!m_open)
        return;
    m_open.reset();
    fill();
    emit openChanged();
}

// Design: a cancelled pause still goes on to load, so quick reloads are delayed, not merged; the sequence number
// keeps an older load's results from replacing a newer one's.
QCoro::Task<> InsightsPage::load(QPointer<InsightsPage> page, CancelToken stop, int sequence)
{
    // The first load starts at once; with cards already on screen a reload waits a second first.
    if (!page->m_insights.isEmpty())
        co_await page->m_services.pause(1s, stop);
    // The pass without details can fill the page before the pass with details is done. Both carry
    // the same sequence number, so the second result may replace the first.
    for (const bool withDetails : {false, true}) {
        if (!page)
            co_return;
        InsightInputs &inputs = page->m_parts.loads.inputs;
        const QList<InsightFile> files = co_await inputs.insightFiles(withDetails);
        // The page may have been deleted while the files were awaited, so it is tested again after
        // the wait and before it is used.
        if (!page)
            co_return;
        page->find(sequence, files);
    }
}

// Out of the coroutine on purpose: built inside load(), the list of cards was kept in a stack slot that the
// coroutine's resumption had already given up, and destroying it crashed.
void InsightsPage::find(int sequence, const QList<InsightFile> &files)
{
    // Billing names, time and calendar are read after the files have arrived, so a name added
    // during the wait already counts.
    apply(sequence,
          m_services.found(files, m_parts.loads.inputs.billingNames(), m_services.now(), m_services.calendar()));
}

// The message is told whether or not the page is still shown; the consent is the model's and outlives it.
QCoro::Task<> InsightsPage::remind(std::function<void(const QString &)> tell, Consent &consent, Insight::Row row,
                                   InsightKind kind, bool testing)
{
    // The date is read without a test: the caller must pass a row that has one, as act() does. The
    // row is the coroutine's own copy, so new insights arriving during the wait don't touch it.
    tell(co_await Deadlines::remind(row, kind, *row.date, testing, consent));
}

// Turns a position on screen into a row, or null when either index is out of range. Rows past
// rowsShown are refused too, since they aren't listed. The pointer is good until show() replaces
// the insights.
const Insight::Row *InsightsPage::rowAt(int section, int row) const
{
    const Insight *insight = opened();
    if (!insight || section < 0 || section >= insight->sections.size())
        return nullptr;
    const QList<Insight::Row> &rows = insight->sections[section].rows;
    return row >= 0 && row < rows.size() && row < rowsShown ? &rows[row] : nullptr;
}

void InsightsPage::click(int section, int row)
{
    const Insight::Row *found = rowAt(section, row);
    if (!found || found->files.isEmpty())
        return;
    QList<FileUrl> among = found->files;
    // A row with one file is looked at among the files of its whole section, a row with several
    // among its own. With rows {a}, {b, c} and {d}, a click on the first goes through a, b, c, d,
    // and one on the second through b, c.
    if (found->files.size() == 1) {
        among.clear();
        for (const Insight::Row &each : opened()->sections[section].rows)
            among.append(each.files);
    }
    m_parts.closerLooks.preview(found->files.first(), among);
}

QVariantList InsightsPage::menu(int section, int row) const
{
    const Insight::Row *found = rowAt(section, row);
    if (!found)
        return {};
    // opened() can't be null here, because rowAt() found the row in it.
    const InsightKind kind = opened()->kind;
    const auto item = [](const QString &title, const char *action) {
        return QVariantMap{{u"title"_s, title}, {u"action"_s, QString::fromLatin1(action)}};
    };
    QVariantList items;
    if (kind == InsightKind::bills && !found->files.isEmpty())
        items.append(item(u"I Sent This: It's Not a Bill"_s, "sent"));
    // The limit is 24 hours back, not now: at noon, a date of six the evening before still offers
    // the reminder, one two days old doesn't.
    if ((kind == InsightKind::bills || kind == InsightKind::expiring) && found->date &&
        *found->date > m_services.now().addSecs(-86400))
        items.append(item(
            kind == InsightKind::bills ? u"Remind Me Before It's Due"_s : u"Remind Me Before It Expires"_s, "remind"));
    // Tagging is offered only for a group, from two files on.
    if (found->files.size() >= 2) {
        const QString name = tagName(found->title);
        // The name is filled in last, so a percent sign and number in it can't be taken for a
        // placeholder.
        items.append(item(u"Tag These %1 Files \u201c%2\u201d"_s.arg(found->files.size()).arg(name), "tag"));
        items.append(item(u"Remove the Tag \u201c%1\u201d"_s.arg(name), "untag"));
    }
    return items;
}

void InsightsPage::act(int section, int row, const QString &action)
{
    const Insight::Row *found = rowAt(section, row);
    if (!found)
        return;
    // Copied because the found row belongs to m_insights, which may be replaced once an action
    // sets off other work.
    const Insight::Row chosen = *found;
    const InsightKind kind = opened()->kind;
    // The names are those menu() hands out; any other does nothing, and so does "remind" for a row
    // without a date. "sent" passes the row's title on as a billing name, which find() reads at
    // its next run.
    if (action == u"sent"_s) {
        m_parts.loads.inputs.addBillingName(chosen.title);
    } else if (action == u"remind"_s && chosen.date) {
        remind(m_parts.tell, m_parts.consent, chosen, kind, m_parts.testing);
    } else if (action == u"tag"_s) {
        m_parts.fileTags.tag(chosen.files, tagName(chosen.title));
    } else if (action == u"untag"_s) {
        m_parts.fileTags.untag(chosen.files, tagName(chosen.title));
    }
}

} // namespace pellam
