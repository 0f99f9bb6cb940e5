// The insights page, a card's page and the spending page: the real QML over a test model whose insights engine gives
// the test's cards, in a window of their own, driven and drawn light and dark.
#include "GalleryFolder.h"
#include "ItemTree.h"
#include "Look/EnvironmentValues.h"
#include "Model/AppModel.h"
#include "Model/CloserLooks.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/InsightInputs.h"
#include "Model/UserMessage.h"
#include "Model/WatchedFolders.h"
#include "Model/WidgetFeed.h"
#include "Screens/Insights/InsightsPage.h"
#include "SharedQuickEngine.h"
#include "Shell/ScreenParts.h"

#include "Support/HistoryEntries.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// A card of `kind` with `rows` rows in its first section (one file each but the first, which has two), a second
// section of two rows, and a chart when `charted`.
Insight card(InsightKind kind, qsizetype rows = 3, bool charted = true, const QString &figure = u"12"_s)
{
    Insight made{.kind = kind};
    made.figure = figure;
    made.figureLabel = u"this month"_s;
    made.line = u"Three bills are due this week; one is late."_s;
    made.minis = {{u"€40"_s, u"last month"_s}, {u"€310"_s, u"past year"_s}};
    made.monthUnit = Insight::MonthUnit::inMoney(u"EUR"_s);
    for (int month = 0; month < 12; ++month)
        made.months.append({QDateTime(QDate(2025, 4, 1).addMonths(month), QTime(0, 0), QTimeZone::utc()),
                            charted ? double((month * 37) % 90) : 0});
    Insight::Section first{.title = u"Coming up"_s, .note = u"next 30 days"_s};
    for (qsizetype n = 0; n < rows; ++n) {
        Insight::Row row{.title = u"Electricity, flat %1"_s.arg(n + 1),
                         .detail = n == 0 ? u"due tomorrow"_s : u"due in %1 days"_s.arg(n + 3),
                         .value = u"€%1"_s.arg(40 + n),
                         .date = QDateTime(QDate(2026, 3, 3).addDays(n), QTime(9, 0), QTimeZone::utc()),
                         .urgent = n == 0};
        row.files = {FileUrl::fromPath(u"/papers/bill %1.pdf"_s.arg(n))};
        if (n == 0)
            row.files.append(FileUrl::fromPath(u"/papers/bill 0 copy.pdf"_s));
        first.rows.append(row);
    }
    made.sections.append(first);
    made.sections.append({.title = u"By payee"_s,
                          .rows = {{.title = u"Lumen Energy"_s, .value = u"€120"_s, .fraction = 1},
                                   {.title = u"Acme Water"_s, .value = u"€60"_s, .fraction = 0.5}}});
    return made;
}

class InsightsViewTest : public testing::Test
{
protected:
    InsightsViewTest()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Ireland));
        model = std::make_unique<AppModel>(AppModel::Services::test(home.path()));
        model->watchedFolders().setFolders({});
    }
    ~InsightsViewTest() override
    {
        if (window)
            test::waitForImages(window->contentItem());
        window.reset();
        page.reset();
        QLocale::setDefault(QLocale::c());
    }
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    void make(std::optional<QString> insight = std::nullopt)
    {
        InsightsPage::Parts parts = ScreenParts::insights(*model);
        parts.insight = std::move(insight);
        InsightsPage::Services services;
        services.now = [this] { return now; };
        services.calendar = [] { return Insights::Calendar(u"UTC"_s); };
        services.pause = [](std::chrono::milliseconds, CancelToken) -> QCoro::Task<bool> { co_return true; };
        services.found = [this](const QList<InsightFile> &, const QSet<QString> &, const QDateTime &,
                                const Insights::Calendar &) {
            ++computed;
            return cards;
        };
        page = std::make_unique<InsightsPage>(parts, services);
    }
    // The page `width` points wide, shown and loaded (both passes).
    void show(int width = 1000, std::optional<QString> insight = std::nullopt)
    {
        if (!page)
            make(std::move(insight));
        window = std::make_unique<QQuickWindow>();
        QQmlComponent component(&test::SharedQuickEngine::get());
        // On the window's canvas, as the main view shows it, so that the dark pictures are dark.
        component.setData("import QtQuick\nimport Pellam.Look\nimport Pellam.Screens.Insights\n"
                          "Rectangle { id: frame; required property InsightsPage page\n"
                          "color: EnvironmentValues.palette.canvasBottom\n"
                          "InsightsView { anchors.fill: parent; page: frame.page } }",
                          QUrl(u"qrc:/insights-test.qml"_s));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        const int before = computed;
        view = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"page"_s, QVariant::fromValue<QObject *>(page.get())}}));
        ASSERT_TRUE(view) << component.errorString().toStdString();
        view->setParent(window.get());
        view->setParentItem(window->contentItem());
        test::environmentOf(view)->setAnimationsOff(true);
        window->resize(width, 1100);
        view->setSize(window->size());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test::patience()));
        settle(before);
    }
    // Waits until the load that started after `before` computations made both passes.
    void settle(int before)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return computed >= before + 2; }, test::patience()));
        QCoreApplication::processEvents();
    }
    // A change the page reloads on, and its two passes.
    void reload()
    {
        const int before = computed;
        model->insightInputs().addBillingName(u"someone"_s);
        settle(before);
    }
    QQuickItem *find(const QString &name) const { return test::firstShownNamed(window->contentItem(), name); }
    QList<QQuickItem *> all(const QString &name) const { return test::shownNamed(window->contentItem(), name); }
    QString text(const QString &name) const
    {
        const QQuickItem *shown = find(name);
        return shown ? shown->property("text").toString() : QString();
    }
    void click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton)
    {
        ASSERT_TRUE(item);
        QTest::mouseClick(window.get(), button, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    void pictures(const QString &name) { test::drawInBothLooks(*window, *test::environmentOf(view), name); }

    test::TempFolder home;
    QDateTime now{QDate(2026, 3, 2), QTime(10, 0), QTimeZone::utc()};
    std::unique_ptr<AppModel> model;
    QList<Insight> cards;
    int computed = 0;
    std::unique_ptr<InsightsPage> page;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *view = nullptr;
};

} // namespace

// Waiting while a folder is read and nothing is shown; nothing to say once it is read; cards as the engine orders
// them, three or two to a row, the closing note up to three cards.
TEST_F(InsightsViewTest, TheBodiesAtNineHundredAndNineHundredAndOnePoints)
{
    const FileUrl inbox = FileUrl::fromPath(home.filePath(u"Inbox"_s));
    QDir().mkpath(inbox.path());
    FolderState reading;
    reading.scanning = true;
    model->folderPages().setStates({{inbox, reading}});
    model->watchedFolders().setFolders({inbox});
    model->folderPages().setStates({{inbox, reading}});
    show(1000);
    EXPECT_EQ(page->body(), u"waiting"_s);
    EXPECT_TRUE(find(u"waitingBody"_s));
    EXPECT_EQ(all(u"placeholderCell"_s).size(), 3);
    pictures(u"insights-waiting"_s);

    model->folderPages().setStates({{inbox, FolderState{}}});
    QCoreApplication::processEvents();
    EXPECT_EQ(page->body(), u"nothing"_s);
    EXPECT_EQ(text(u"nothingTitle"_s), u"Nothing to say yet"_s);
    pictures(u"insights-nothing"_s);

    const QList<InsightKind> kinds{InsightKind::bills, InsightKind::trips, InsightKind::storage, InsightKind::tax};
    for (const qsizetype count : {1, 3, 4}) {
        cards.clear();
        for (qsizetype n = 0; n < count; ++n)
            cards.append(card(kinds[n]));
        reload();
        for (const auto &[width, wide] : {std::pair{900, false}, std::pair{901, true}}) {
            window->resize(width, 1100);
            view->setSize(window->size());
            QCoreApplication::processEvents();
            EXPECT_EQ(all(u"leadCard"_s).size(), 1);
            EXPECT_EQ(all(u"gridCard"_s).size(), count - 1) << count;
            EXPECT_EQ(bool(find(u"closingNote"_s)), count <= 3) << count;
            const QQuickItem *grid = find(u"cardGrid"_s);
            if (count > 1) {
                ASSERT_TRUE(grid);
                EXPECT_EQ(grid->property("columns").toInt(), wide ? 3 : 2);
            }
            const QQuickItem *chart = find(u"leadChart"_s);
            ASSERT_TRUE(chart);
            const QQuickItem *figure = find(u"leadFigure"_s);
            EXPECT_EQ(chart->mapToScene({}).x() > figure->mapToScene({}).x() + 100, wide) << width;
            if (count == 4)
                pictures(wide ? u"insights-wide"_s : u"insights-narrow"_s);
        }
    }
}

// A lead card without a chart lists its first section's first four rows.
TEST_F(InsightsViewTest, ALeadWithoutAChartListsItsFirstRows)
{
    cards = {card(InsightKind::expiring, 6, false)};
    show(1000);
    EXPECT_FALSE(find(u"leadChart"_s));
    ASSERT_TRUE(find(u"leadRows"_s));
    EXPECT_EQ(page->cards()->rows().first().value(u"rows"_s).toList().size(), 4);
}

// A result that differs only in its figures' labels changes nothing; one with another figure does.
TEST_F(InsightsViewTest, ShowPassesOverAChangeOfLabelsOnly)
{
    make();
    page->show({card(InsightKind::bills)});
    QSignalSpy changed(page.get(), &InsightsPage::cardsChanged);
    Insight relabelled = card(InsightKind::bills);
    relabelled.figureLabel = u"due soon"_s;
    relabelled.relevance = 9;
    page->show({relabelled});
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(page->insights().first().figureLabel, u"this month"_s);
    page->show({card(InsightKind::bills, 3, true, u"13"_s)});
    EXPECT_EQ(changed.count(), 1);
}

// The open card stays open through reloads and follows the new value; back (the pill, Ctrl+[) shows the overview.
TEST_F(InsightsViewTest, AnOpenCardSurvivesReloadsAndGoesBackWithTheKeys)
{
    cards = {card(InsightKind::bills), card(InsightKind::trips)};
    show(1000);
    click(find(u"openLead"_s));
    EXPECT_EQ(page->shown(), u"detail"_s);
    EXPECT_EQ(page->openKind(), u"bills"_s);
    cards = {card(InsightKind::trips), card(InsightKind::bills, 3, true, u"99"_s)};
    reload();
    EXPECT_EQ(page->openKind(), u"bills"_s);
    EXPECT_EQ(find(u"detailFigure"_s)->property("value").toString(), u"99"_s);

    QTest::keyClick(window.get(), Qt::Key_BracketLeft, Qt::ControlModifier);
    EXPECT_EQ(page->shown(), u"overview"_s);
    ASSERT_EQ(all(u"gridCard"_s).size(), 1);
    click(all(u"gridCard"_s).first());
    EXPECT_EQ(page->openKind(), u"bills"_s);
    click(find(u"backPill"_s));
    EXPECT_EQ(page->shown(), u"overview"_s);
}

// "-insight spending" opens the spending page at once, "-insight trips" the trips page once a trips card comes.
TEST_F(InsightsViewTest, TheLaunchArgumentOpensItsCard)
{
    show(1000, u"spending"_s);
    EXPECT_EQ(page->shown(), u"spending"_s);
    EXPECT_TRUE(find(u"spendingHeader"_s));
    click(find(u"backPill"_s));
    EXPECT_EQ(page->shown(), u"overview"_s);

    window.reset();
    page.reset();
    cards = {card(InsightKind::bills)};
    show(1000, u"trips"_s);
    EXPECT_EQ(page->shown(), u"overview"_s);
    EXPECT_EQ(page->openKind(), u"trips"_s);
    cards = {card(InsightKind::bills), card(InsightKind::trips)};
    reload();
    EXPECT_EQ(page->shown(), u"detail"_s);
    ASSERT_TRUE(find(u"detailHeader"_s));
    EXPECT_EQ(find(u"detailHeader"_s)->property("accent").toString(), u"going"_s);
}

TEST_F(InsightsViewTest, EveryKindHasItsHeading)
{
    const QList<std::tuple<InsightKind, QString, QString>> headings{
        {InsightKind::bills, u"What's "_s, u"due"_s},
        {InsightKind::expiring, u"What runs "_s, u"out"_s},
        {InsightKind::trips, u"Where you're "_s, u"going"_s},
        {InsightKind::tax, u"Your tax "_s, u"papers"_s},
        {InsightKind::studies, u"What you're "_s, u"studying"_s},
        {InsightKind::memories, u"What you "_s, u"photograph"_s},
        {InsightKind::screenshots, u"What you "_s, u"capture"_s},
        {InsightKind::videos, u"Your "_s, u"videos"_s},
        {InsightKind::storage, u"What takes the "_s, u"space"_s},
        {InsightKind::spending, QString(), u"Spending"_s},
    };
    for (const auto &[kind, before, accent] : headings)
        EXPECT_EQ(InsightsPage::heading(kind), std::pair(before, accent)) << kind.rawValue().toStdString();
}

// Each of the nine card pages, drawn with its rows; eighty rows and the count of the rest; clicks and hover help.
TEST_F(InsightsViewTest, TheCardPagesListTheirRowsAndOpenTheirFiles)
{
    for (const InsightKind kind : InsightKind::allCases())
        if (kind != InsightKind::spending)
            cards.append(card(kind, 5, kind != InsightKind::storage));
    cards.first() = card(InsightKind::bills, 81);
    show(1000);
    for (const Insight &each : std::as_const(cards)) {
        page->open(each.kind.rawValue());
        QCoreApplication::processEvents();
        EXPECT_EQ(find(u"detailHeader"_s)->property("eyebrow").toString(), each.title());
        EXPECT_EQ(bool(find(u"detailChart"_s)), each.kind != InsightKind::storage);
        pictures(u"insight-"_s + each.kind.rawValue());
        page->close();
    }

    page->open(u"bills"_s);
    QCoreApplication::processEvents();
    const QVariantList rows = page->sections()->rows().first().value(u"rows"_s).toList();
    EXPECT_EQ(rows.size(), 80);
    EXPECT_EQ(text(u"moreRows"_s), u"And 1 more"_s);
    EXPECT_EQ(rows[0].toMap().value(u"help"_s), u"Click to look through them"_s);
    EXPECT_EQ(rows[1].toMap().value(u"help"_s), u"Click to look at it"_s);
    EXPECT_EQ(page->sections()->rows()[1].value(u"rows"_s).toList()[0].toMap().value(u"help"_s), QString());

    // One file: that file among the section's; several: the first among the row's own.
    page->click(0, 1);
    ASSERT_TRUE(model->closerLooks().previewing());
    EXPECT_EQ(model->closerLooks().previewing()->url.fileName(), u"bill 1.pdf"_s);
    EXPECT_EQ(model->closerLooks().previewing()->among.size(), 82);
    model->closerLooks().closePreview();
    page->click(0, 0);
    EXPECT_EQ(model->closerLooks().previewing()->among.size(), 2);
    model->closerLooks().closePreview();
    page->click(1, 0);
    EXPECT_FALSE(model->closerLooks().previewing()) << "a row without files does nothing";
}

// The context menu offers "I sent this" for bills with files, a reminder only until 24 hours after the date, and the
// tags of a row with several files, named without commas or line feeds, in 40 characters.
TEST_F(InsightsViewTest, TheRowMenusHoldWhatFitsTheRow)
{
    Insight bills = card(InsightKind::bills, 2);
    bills.sections[0].rows[0].title = u"Lumen, Energy\nand Water for the whole flat, monthly"_s;
    bills.sections[0].rows[0].date = now.addSecs(-3600 * 23);
    bills.sections[0].rows[1].date = now.addSecs(-3600 * 25);
    Insight storage = card(InsightKind::storage, 2);
    cards = {bills, storage};
    show(1000);
    page->open(u"bills"_s);
    const auto titles = [&](int section, int row) {
        QStringList found;
        for (const QVariant &item : page->menu(section, row))
            found.append(item.toMap().value(u"title"_s).toString());
        return found;
    };
    EXPECT_EQ(InsightsPage::tagName(bills.sections[0].rows[0].title), u"Lumen Energy and Water for the whole fla"_s);
    EXPECT_EQ(titles(0, 0), (QStringList{u"I Sent This: It's Not a Bill"_s, u"Remind Me Before It's Due"_s,
                                         u"Tag These 2 Files \u201cLumen Energy and Water for the whole fla\u201d"_s,
                                         u"Remove the Tag \u201cLumen Energy and Water for the whole fla\u201d"_s}));
    EXPECT_EQ(titles(0, 1), (QStringList{u"I Sent This: It's Not a Bill"_s}));
    EXPECT_TRUE(titles(1, 0).isEmpty());

    // "I sent this" keeps the name and reloads; a reminder in a test profile is only described.
    const int before = computed;
    page->act(0, 1, u"sent"_s);
    settle(before);
    EXPECT_TRUE(model->insightInputs().billingNames().contains(u"electricity, flat 2"_s));
    QSignalSpy told(&model->userMessage(), &UserMessage::messageChanged);
    page->act(0, 0, u"remind"_s);
    ASSERT_TRUE(told.size() > 0 || told.wait(test::patience()));
    EXPECT_FALSE(model->userMessage().message().value_or(QString()).isEmpty());

    page->close();
    page->open(u"storage"_s);
    EXPECT_EQ(titles(0, 0).size(), 2) << "tags only";
    EXPECT_EQ(InsightsPage::tagName(u"  Short  "_s), u"Short"_s);
}

namespace {

// Papers waiting in a folder page with their key details known: `currencies` gives each one's currency.
void waitingPapers(AppModel &model, const FileUrl &folder, const QStringList &currencies, const QDateTime &now)
{
    FolderState state;
    QHash<FileUrl, KeyDetails> details = model.widgetFeed().detailCache();
    const QStringList vendors{u"Lumen Café"_s, u"Acme Hosting"_s, u"Kiosk Nord"_s, u"Bahn"_s};
    for (qsizetype n = 0; n < currencies.size(); ++n) {
        const FileUrl file = folder.appending(u"receipt %1.pdf"_s.arg(n));
        state.proposals.append(Proposal(file, u"%1 receipt.pdf"_s.arg(vendors[n % vendors.size()]), std::nullopt,
                                        FileCategory::receipt, {}, Proposal::Source::basicRules, std::nullopt));
        const double value = 12.5 * double(n + 1);
        details.insert(file, KeyDetails{.vendor = vendors[n % vendors.size()],
                                        .amount = QString::number(value),
                                        .value = value,
                                        .currency = currencies[n],
                                        .date = now.addDays(-20 * n)});
    }
    model.widgetFeed().setDetailCache(details);
    QHash<FileUrl, FolderState> states = model.folderPages().states();
    states.insert(folder, state);
    model.folderPages().setStates(states);
}

} // namespace

// The spending page: placeholders, then no payments, then two currencies with the most used first; a picked currency
// stays picked when its payments go, and the page shows zeros and no selection.
TEST_F(InsightsViewTest, SpendingShowsOneCurrencyAtATime)
{
    show(1000, u"spending"_s);
    SpendingPage *spending = view->findChild<SpendingPage *>();
    if (!spending)
        spending = page->findChild<SpendingPage *>();
    ASSERT_TRUE(spending);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spending->body() != u"loading"_s; }, test::patience()));
    EXPECT_EQ(spending->body(), u"empty"_s);
    pictures(u"spending-empty"_s);

    const FileUrl inbox = FileUrl::fromPath(home.filePath(u"Inbox"_s));
    QSignalSpy loaded(spending, &SpendingPage::paymentsChanged);
    waitingPapers(*model, inbox, {u"EUR"_s, u"USD"_s, u"EUR"_s, u"EUR"_s}, now);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spending->payments().size() == 4; }, test::patience()));
    QCoreApplication::processEvents();
    EXPECT_EQ(spending->currencies(), (QStringList{u"EUR"_s, u"USD"_s}));
    EXPECT_EQ(spending->chosen(), u"EUR"_s);
    ASSERT_TRUE(find(u"currencyPicker"_s));
    EXPECT_EQ(find(u"currencyPicker"_s)->property("currentIndex").toInt(), 0);
    EXPECT_EQ(spending->ledger()->count(), 2) << "March, and two in January";
    EXPECT_EQ(spending->count(), u"3"_s);
    pictures(u"spending-two-currencies"_s);

    click(find(u"currency_USD"_s));
    EXPECT_EQ(spending->chosen(), u"USD"_s);
    EXPECT_EQ(spending->count(), u"1"_s);
    EXPECT_EQ(find(u"currencyPicker"_s)->property("currentIndex").toInt(), 1);

    const qsizetype before = loaded.size();
    waitingPapers(*model, inbox, {u"EUR"_s, u"EUR"_s}, now);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return loaded.size() > before && spending->payments().size() == 2; }, test::patience()));
    EXPECT_EQ(spending->chosen(), u"USD"_s);
    EXPECT_EQ(spending->count(), u"0"_s);
    EXPECT_EQ(spending->ledger()->count(), 0);
    EXPECT_EQ(spending->vendors()->count(), 0);
    EXPECT_EQ(spending->hero().value(u"columns"_s).toList().size(), 12);
    EXPECT_FALSE(find(u"currencyPicker"_s)) << "one currency left: no picker";
}

// Sorting three waiting invoices takes three from the waiting count and adds three entries to the history: the sum
// stays, but the page loads again all the same, as the spending page does.
TEST_F(InsightsViewTest, SortingWaitingPapersLoadsBothPagesAgain)
{
    const FileUrl inbox = FileUrl::fromPath(home.filePath(u"Inbox"_s));
    waitingPapers(*model, inbox, {u"EUR"_s, u"EUR"_s, u"EUR"_s}, now);
    cards = {card(InsightKind::bills)};
    show(1000);
    page->open(u"spending"_s);
    QCoreApplication::processEvents();
    auto *spending = page->findChild<SpendingPage *>();
    ASSERT_TRUE(spending);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spending->payments().size() == 3; }, test::patience()));
    QSignalSpy reloaded(spending, &SpendingPage::paymentsChanged);

    const int computedBefore = computed;
    QList<HistoryEntry> sorted = test::makeEntries(3);
    for (qsizetype n = 0; n < sorted.size(); ++n) {
        sorted[n].from = inbox.appending(u"receipt %1.pdf"_s.arg(n));
        sorted[n].category = FileCategory::invoice;
    }
    model->historyKeeping().setHistory(sorted);
    model->folderPages().setStates({{inbox, FolderState{}}});
    settle(computedBefore);
    EXPECT_GE(computed, computedBefore + 2);
    // Until the index reads the sorted files again, the page has only what waits: nothing.
    ASSERT_TRUE(reloaded.size() > 0 || reloaded.wait(test::patience()));
}
