/*
 * Draws the Insights page, its spending page and each made-up card, light and dark, over figures
 * that are the same from run to run. The cards bypass the model: `take` hands InsightsPage its own
 * clock and a finding function that returns the table kept here. The spending page's payments do
 * go through the model, where `receipts` plants proposals and key details for the same files. Each
 * shot empties the model, builds a new page, waits for it to load if asked, and saves two
 * pictures. The folder states and detail cache found at the start are kept and put back after the
 * last shot.
 */
#include "Shell/InsightsShots.h"

#include "Model/AppModel.h"
#include "Model/FolderPages.h"
#include "Model/WidgetFeed.h"
#include "Screens/Insights/InsightsPage.h"
#include "Shell/ScreenParts.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QEventLoop>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimeZone>
#include <QTimer>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace pellam::InsightsShots {

namespace {

// `page` is required and comes in as an initial property; `look` is written by name from `save`.
// StudioCanvas is declared first so that it lies behind the view.
const char *frameQml = "import QtQuick\nimport Pellam.Look\nimport Pellam.Screens.Insights\n"
                       "Item { id: frame; required property QtObject page; property string look: 'light'\n"
                       "EnvironmentValues.animationsOff: true; EnvironmentValues.appearance: look\n"
                       "StudioCanvas { anchors.fill: parent }\n"
                       "InsightsView { anchors.fill: parent; page: frame.page } }";

// Both the cards' papers and the receipts are placed in this folder. Only urls are made from it;
// nothing here creates a file.
const FileUrl papers = FileUrl::fromPath(u"/home/you/Documents/Papers"_s);

// A row of a made-up card.
struct Line
{
    // The texts are UTF-8 literals holding signs such as € and –, so they have to be read with
    // `QString::fromUtf8`.
    const char *title;
    const char *detail;
    const char *value;
    double fraction; // below 0: none
    // How many made-up files `cards` gives the row; it isn't derived from `value`, so "212 photos"
    // can go with 3.
    int files;
    bool urgent;
};

// What a made-up card says.
struct Made
{
    InsightKind kind;
    const char *figure;
    const char *figureLabel;
    const char *line;
    // A money unit also needs a currency, which the table doesn't hold; `cards` makes it euros.
    Insight::MonthUnit::Unit unit;
    double scale; // the months' size; 0: no chart
    const char *section;
    QList<Line> rows;
};

const QList<Made> &made()
{
    using U = Insight::MonthUnit;
    // Built on the first call and kept, so references to its cards stay valid. The numbers are
    // matched by hand: the four bills, 84, 41, 39 and 148, add up to the €312 above them. A
    // fraction is a share of the total for tax (12 of 14 is 0.86) but is measured against the
    // largest row for studies (11 of 23 is 0.48), so changing one value means checking its
    // neighbours.
    static const QList<Made> cards{
        {InsightKind::bills,
         "€312",
         "due in the next 30 days",
         "Three bills are due this month; one is late.",
         U::money,
         140,
         "Coming up",
         {{"Lumen Energy", "overdue by 2 days", "€84", -1, 1, true},
          {"Acme Water", "due in 5 days", "€41", -1, 1, false},
          {"Fibre Net", "due in 12 days", "€39", -1, 2, false},
          {"City Council", "due in 26 days", "€148", -1, 1, false}}},
        {InsightKind::expiring,
         "2",
         "papers run out this year",
         "Your passport runs out in 4 months.",
         U::count,
         0,
         "Running out",
         {{"Passport", "expires 14 Jul 2026", "4 months", -1, 1, true},
          {"Car insurance", "expires 2 Nov 2026", "8 months", -1, 1, false}}},
        {InsightKind::trips,
         "3",
         "trips ahead",
         "Lisbon in 9 days, then Kyoto in May.",
         U::count,
         3,
         "Ahead",
         {{"Lisbon", "14–18 Mar", "4 papers", -1, 4, false}, {"Kyoto", "2–12 May", "6 papers", -1, 6, false}}},
        {InsightKind::tax,
         "14",
         "papers for 2025",
         "Salary slips, two donations and your pension letter.",
         U::count,
         4,
         "2025",
         {{"Salary slips", "", "12", 0.86, 12, false}, {"Donations", "", "2", 0.14, 2, false}}},
        {InsightKind::studies,
         "5",
         "subjects",
         "Most notes are on statistics.",
         U::count,
         6,
         "Subjects",
         {{"Statistics", "", "23 files", 1, 23, false}, {"Japanese", "", "11 files", 0.48, 11, false}}},
        {InsightKind::memories,
         "842",
         "photos this year",
         "Most were taken in August at the coast.",
         U::count,
         120,
         "Occasions",
         {{"Coast, August", "212 photos", "", -1, 3, false}, {"Anna's birthday", "64 photos", "", -1, 2, false}}},
        {InsightKind::screenshots,
         "311",
         "screenshots",
         "Half of them are older than a year.",
         U::count,
         30,
         "Oldest",
         {{"Screenshot 2023-01-04", "2.1 MB", "", -1, 1, false},
          {"Screenshot 2023-02-11", "1.4 MB", "", -1, 1, false}}},
        {InsightKind::videos,
         "48",
         "videos",
         "Twelve are longer than ten minutes.",
         U::count,
         5,
         "Longest",
         {{"Wedding film", "42 min", "3.1 GB", 1, 1, false}, {"Drone, coast", "18 min", "1.2 GB", 0.4, 1, false}}},
        {InsightKind::storage,
         "38 GB",
         "in your folders",
         "Videos take more than half of it.",
         U::bytes,
         0,
         "By kind",
         {{"Videos", "", "21 GB", 1, 2, false},
          {"Photos", "", "11 GB", 0.52, 2, false},
          {"Installers", "", "4 GB", 0.19, 2, false}}},
    };
    return cards;
}

// Turns the table into what the page expects from a finding function. `now` only decides which
// twelve months the charts cover.
QList<Insight> cards(const QDateTime &now)
{
    QList<Insight> made;
    // Counts on across rows and cards so that no two rows share a file: the bills take papers 1 to
    // 5, and the passport gets paper 6.
    int file = 0;
    // The qualified name is needed because the local list `made` hides the function.
    for (const Made &card : InsightsShots::made()) {
        Insight insight{.kind = card.kind,
                        .figure = QString::fromUtf8(card.figure),
                        .figureLabel = QString::fromUtf8(card.figureLabel),
                        .line = QString::fromUtf8(card.line)};
        insight.monthUnit = card.unit == Insight::MonthUnit::money ? Insight::MonthUnit::inMoney(u"EUR"_s)
                                                                   : Insight::MonthUnit(card.unit);
        // Counting from the first of the month keeps each chart entry at a month's start, whatever
        // day it is today.
        const QDate thisMonth(now.date().year(), now.date().month(), 1);
        // Runs from eleven months ago up to this month. The remainder jumps about between 0 and 9,
        // which gives uneven bars from nothing up to `scale`: for the bills, at 140, the first
        // month has 3 and so about 46.67, the ninth has 9 and so the full 140, and this month has
        // 0. A scale of 0 still gives twelve months, all zero.
        for (int month = 0; month < 12; ++month)
            insight.months.append({QDateTime(thisMonth.addMonths(month - 11), QTime(0, 0), QTimeZone::utc()),
                                   card.scale * double((month * 7 + 3) % 10) / 9});
        Insight::Section section{.title = QString::fromUtf8(card.section)};
        for (const Line &line : card.rows) {
            Insight::Row row{.title = QString::fromUtf8(line.title),
                             .detail = QString::fromUtf8(line.detail),
                             .value = QString::fromUtf8(line.value),
                             .fraction = line.fraction < 0 ? std::nullopt : std::optional(line.fraction),
                             .urgent = line.urgent};
            for (int n = 0; n < line.files; ++n)
                row.files.append(papers.appending(u"paper %1.pdf"_s.arg(++file)));
            section.rows.append(row);
        }
        insight.sections.append(section);
        // The bills alone get a second section, with rows that carry no files. Its fraction is
        // measured against the largest row: 592 of 1008 is 0.59.
        if (card.kind == InsightKind::bills)
            insight.sections.append({.title = u"Paid most to"_s,
                                     .note = u"past year"_s,
                                     .rows = {{.title = u"Lumen Energy"_s, .value = u"€1,008"_s, .fraction = 1},
                                              {.title = u"City Council"_s, .value = u"€592"_s, .fraction = 0.59}}});
        made.append(insight);
    }
    return made;
}

// Receipts waiting in the papers folder, euro and dollar, over the last months.
void receipts(AppModel &model, const QDateTime &now)
{
    struct Paid
    {
        const char *vendor;
        double value;
        const char *currency;
        int daysAgo;
    };
    // Some vendors come back in different months, so there is something to add up for each. Nine
    // receipts are in euros and two in dollars, which is what the two-currency picture needs.
    const Paid paid[] = {
        {"Lumen Café", 4.5, "EUR", 2},  {"Acme Hosting", 24, "EUR", 5},   {"Bahn", 89.9, "EUR", 12},
        {"Lumen Café", 6.2, "EUR", 33}, {"City Books", 31, "EUR", 41},    {"Acme Hosting", 24, "EUR", 64},
        {"Kiosk Nord", 3.1, "EUR", 70}, {"Bahn", 45, "EUR", 130},         {"Acme Hosting", 24, "EUR", 160},
        {"App Store", 9.99, "USD", 9},  {"Cloud Drive", 2.99, "USD", 40},
    };
    FolderState state;
    QHash<FileUrl, KeyDetails> details;
    int n = 0;
    for (const Paid &each : paid) {
        const QString vendor = QString::fromUtf8(each.vendor);
        // The same url goes into the proposal and serves as the key of its details, which is what
        // ties a waiting receipt to its amount. The "scan" names also keep clear of the cards'
        // "paper" names.
        const FileUrl file = papers.appending(u"scan %1.pdf"_s.arg(++n));
        state.proposals.append(Proposal(file, vendor + u" receipt.pdf"_s, std::nullopt, FileCategory::receipt, {},
                                        Proposal::Source::basicRules, std::nullopt));
        // The amount is given both as text and as a number, from one value, so the two can't
        // differ.
        details.insert(file, KeyDetails{.vendor = vendor,
                                        .amount = QString::number(each.value),
                                        .value = each.value,
                                        .currency = QString::fromUtf8(each.currency),
                                        .date = now.addDays(-each.daysAgo)});
    }
    // The details go in before the states, so that they are already there for whatever reads the
    // new proposals. Both calls replace what was set; they don't add to it.
    model.widgetFeed().setDetailCache(details);
    model.folderPages().setStates({{papers, state}});
}

void save(QQuickWindow &window, QQuickItem &item, const QString &file)
{
    // The look is taken from the file's name: one ending in "-dark.png" is drawn dark, any other
    // light. It is set before events are handled so that the change reaches the scene before the
    // grab.
    item.setProperty("look", file.endsWith(u"-dark.png"_s) ? u"dark"_s : u"light"_s);
    QCoreApplication::processEvents();
    const QImage picture = window.grabWindow();
    if (picture.isNull() || !picture.save(file))
        throw std::runtime_error("The picture " + file.toStdString() + " could not be drawn or written");
}

// One state of the page: the card open ("" for none), whether the receipts wait, whether to wait for the load.
struct Shot
{
    // The start of the file's name; the look and ".png" are added when it is drawn.
    QString name;
    QString open;
    bool receipts = false;
    bool loaded = true;
    // Size of both the window and the page in it, chosen per shot.
    QSize size;
};

} // namespace

QStringList take(AppModel &model, QQmlEngine &engine, const QDir &folder)
{
    // Copies of what the shots overwrite, for putting back at the end.
    const QHash<FileUrl, FolderState> states = model.folderPages().states();
    const QHash<FileUrl, KeyDetails> details = model.widgetFeed().detailCache();
    // Read once and used for the page's clock, the charts' months and the receipts' dates, so that
    // a run that passes midnight still agrees with itself. It is in UTC, as the month starts are.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<Shot> shots{
        {u"insights-wide"_s, {}, false, true, {1180, 1200}},
        {u"insights-narrow"_s, {}, false, true, {820, 1700}},
        {u"spending-loading"_s, u"spending"_s, false, false, {1180, 900}},
        {u"spending-empty"_s, u"spending"_s, false, true, {1180, 700}},
        {u"spending-two-currencies"_s, u"spending"_s, true, true, {1180, 1500}},
    };
    // The kind's raw value serves both as part of the file name and as the card to open, so a card
    // added to the table gets its own picture without a change here.
    for (const Made &card : made())
        shots.append({u"insight-"_s + card.kind.rawValue(), card.kind.rawValue(), false, true, {1180, 1100}});
    QQmlComponent component(&engine);
    component.setData(frameQml, QUrl(u"qrc:/insights-shots.qml"_s));
    QStringList written;
    for (const Shot &shot : shots) {
        // Shots share one model, so the receipts planted for the two-currency shot would otherwise
        // show up in the cards' shots after it.
        model.folderPages().setStates({});
        model.widgetFeed().setDetailCache({});
        if (shot.receipts)
            receipts(model, now);
        InsightsPage::Parts parts = ScreenParts::insights(model);
        parts.insight = shot.open.isEmpty() ? std::nullopt : std::optional(shot.open);
        // Counts the calls of the finding function for the wait below. It is declared before the
        // page because that function holds a reference to it.
        int computed = 0;
        // The finding function ignores the files, set and calendar it is given, so the cards are
        // the same whatever the model holds.
        InsightsPage page(parts, {.now = [now] { return now; },
                                  .found =
                                      [&](const QList<InsightFile> &, const QSet<QString> &, const QDateTime &,
                                          const Insights::Calendar &) {
                                          ++computed;
                                          return cards(now);
                                      }});
        // Declared after the page it points to, so it is destroyed first when the shot ends.
        std::unique_ptr<QObject> frame(
            component.createWithInitialProperties({{u"page"_s, QVariant::fromValue<QObject *>(&page)}}));
        auto *item = qobject_cast<QQuickItem *>(frame.get());
        if (!item)
            throw std::runtime_error("The insights page could not be made: " + component.errorString().toStdString());
        // The "spending-loading" shot skips this wait, so that the page can be drawn before its
        // payments are in.
        if (shot.loaded) {
            // Both passes of the cards, and the spending page's payments when it shows.
            QEventLoop loop;
            QTimer poll;
            // The spending page is looked up on each tick, as it may not exist at the first one.
            // Where there is none, two passes of the cards are enough; where there is one, its
            // body must also have moved on from "loading".
            QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
                auto *spending = page.findChild<SpendingPage *>();
                if (computed >= 2 && (!spending || spending->body() != u"loading"_s))
                    loop.quit();
            });
            poll.start(20);
            // After ten seconds the picture is taken as the page stands, so a load that never ends
            // doesn't stop the run. With `loop` as its context, the timer lapses if the loop is
            // gone before it fires.
            QTimer::singleShot(10000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        QQuickWindow window;
        item->setParentItem(window.contentItem());
        item->setSize(shot.size);
        window.resize(shot.size);
        window.show();
        // The display's pointer away from the cards, so that no card's tooltip is drawn.
        QCursor::setPos(window.screen(), 0, 0);
        for (const QString &look : {u"light"_s, u"dark"_s}) {
            written.append(folder.filePath(shot.name + u"-"_s + look + u".png"_s));
            save(window, *item, written.last());
        }
        window.hide();
        // The frame is taken out of the window before the window goes at the end of the pass; the
        // unique_ptr then deletes it.
        item->setParentItem(nullptr);
    }
    model.folderPages().setStates(states);
    model.widgetFeed().setDetailCache(details);
    return written;
}

} // namespace pellam::InsightsShots
