// The History page's rules (the changed part of a name, the card limits, the titles), its cards and rows over a
// real model, and an undo from a card that puts the files back on disk.
#include "Screens/History/BatchCard.h"
#include "Screens/History/HistoryPage.h"
#include "Screens/History/HistoryRow.h"

#include "Look/ChangedName.h"
#include "Model/AppModel.h"
#include "Model/CloserLooks.h"
#include "Model/HistoryKeeping.h"
#include "Model/Navigation.h"
#include "Model/Undoing.h"
#include "Model/UserMessage.h"

#include "HistoryDesk.h"

#include "Support/InLocale.h"
#include "Support/Patience.h"

#include <QClipboard>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace pellam;
using test::HistoryDesk;
using namespace Qt::Literals::StringLiterals;

TEST(HistoryRules, TheChangedPartOfANewNameIsFoundByUserPerceivedCharacters)
{
    const struct
    {
        QString from;
        QString to;
        // The new name in three pieces, then whether the middle is accented: the start shared with
        // the old name, the part that differs, and the shared end. From "IMG_1234.jpg" to
        // "IMG_1234 Beach.jpg" the shared start is "IMG_1234" and the shared end ".jpg", which
        // leaves " Beach". The start is matched first and the end gets what is left: "abc" to
        // "abXbc" uses up "ab", so the end is "c", although both names end in "bc".
        HistoryRow::Changed changed;
    } cases[] = {
        {u"IMG_1234.jpg"_s, u"IMG_1234 Beach.jpg"_s, {u"IMG_1234"_s, u" Beach"_s, u".jpg"_s, true}},
        {u"scan.pdf"_s, u"Invoice 2025-03-01.pdf"_s, {QString(), u"Invoice 2025-03-01"_s, u".pdf"_s, true}},
        // Prefix and suffix never overlap within the shorter name.
        {u"abc"_s, u"abXbc"_s, {u"ab"_s, u"Xb"_s, u"c"_s, true}},
        {u"aaa"_s, u"aaaa"_s, {u"aaa"_s, u"a"_s, QString(), true}},
        {u"same.txt"_s, u"same.txt"_s, {u"same.txt"_s, QString(), QString(), true}},
        // A decomposed é equals a precomposed one; the pieces are the new name's own characters.
        {u"Cafe\u0301.pdf"_s, u"Caf\u00e9 menu.pdf"_s, {u"Caf\u00e9"_s, u" menu"_s, u".pdf"_s, true}},
        {u"Caf\u00e9 menu.pdf"_s, u"Cafe\u0301 bill.pdf"_s, {u"Cafe\u0301 "_s, u"bill"_s, u".pdf"_s, true}},
        {u"R\u00e9sum\u00e9.pdf"_s,
         u"Re\u0301sume\u0301.pdf"_s,
         {u"Re\u0301sume\u0301.pdf"_s, QString(), QString(), true}},
        // An accent is part of its letter: e and é differ as whole characters.
        {u"cafe.txt"_s, u"caf\u00e9.txt"_s, {u"caf"_s, u"\u00e9"_s, u".txt"_s, true}},
        // A family emoji is one character.
        {u"\U0001F468\u200D\U0001F469\u200D\U0001F467 a.jpg"_s,
         u"\U0001F468\u200D\U0001F469 a.jpg"_s,
         {QString(), u"\U0001F468\u200D\U0001F469"_s, u" a.jpg"_s, true}},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.to.toStdString());
        EXPECT_EQ(HistoryRow::changed(each.from, each.to, false), each.changed);
        // Putting a file back changes the accent alone; the three pieces must come out the same as
        // before.
        HistoryRow::Changed undone = each.changed;
        undone.accented = false;
        EXPECT_EQ(HistoryRow::changed(each.from, each.to, true), undone) << "no accent once put back";
    }
}

TEST(HistoryRules, CardsShowTwelveRowsCollapsedAndAHundredExpanded)
{
    const struct
    {
        qsizetype entries;
        bool expanded;
        // The rows drawn: up to 12 while collapsed and up to 100 once expanded, so 150 entries
        // give 12 and then 100.
        qsizetype rows;
        // Offered while a collapsed card hides something. At 150 expanded entries 50 are still
        // hidden, but there is no further step to offer.
        bool showAll;
        // True in just the cases where rows is smaller than entries: 13 entries lose the footer
        // when expanded, 150 keep it.
        bool footer;
    } cases[] = {
        {1, false, 1, false, false},   {12, false, 12, false, false},  {13, false, 12, true, true},
        {13, true, 13, false, false},  {100, true, 100, false, false}, {150, false, 12, true, true},
        {150, true, 100, false, true},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(std::to_string(each.entries) + (each.expanded ? " expanded" : " collapsed"));
        EXPECT_EQ(BatchCard::rowsShown(each.entries, each.expanded), each.rows);
        EXPECT_EQ(BatchCard::offersShowAll(each.entries, each.expanded), each.showAll);
        EXPECT_EQ(BatchCard::hasFooter(each.entries, each.expanded), each.footer);
    }
}

TEST(HistoryRules, TitlesSayTheDateRelativeToNowWithACapital)
{
    const test::InLocale english(u"en_US"_s);
    // A fixed moment handed to relativeDate, so that the titles don't depend on the day the test
    // runs.
    const QDateTime now(QDate(2026, 12, 16), QTime(10, 0));
    // Units are counted whole and rounded down. Three hours and five seconds are "3 hours ago";
    // five months back and one day forward is 17 July, four full months before 16 December.
    const struct
    {
        QDateTime date;
        QString title;
    } cases[] = {
        {now, u"Now"_s},
        {now.addSecs(-3 * 3600 - 5), u"3 hours ago"_s},
        {now.addDays(-1), u"Yesterday"_s},
        {now.addDays(-8), u"Last week"_s},
        {now.addMonths(-5).addDays(1), u"4 months ago"_s},
    };
    for (const auto &each : cases)
        EXPECT_EQ(BatchCard::relativeDate(each.date, now), each.title) << each.title.toStdString();
    // Declared inside the scope of the English locale and so destroyed before it. The German word
    // shows that the text comes from the locale and isn't a translated English one.
    const test::InLocale german(u"de_DE"_s);
    EXPECT_EQ(BatchCard::relativeDate(now.addDays(-1), now), u"Gestern"_s);
}

// The C locale, which ICU doesn't know, says one minute and one hour in the singular, in English.
TEST(HistoryRules, TheCLocaleSaysOneInTheSingular)
{
    const test::InLocale c(u"C"_s);
    const QDateTime now(QDate(2026, 12, 16), QTime(10, 0));
    // The limits belong to the larger unit: exactly 60 seconds is already a minute, and exactly
    // 3600 is an hour rather than 60 minutes.
    EXPECT_EQ(BatchCard::relativeDate(now.addSecs(-60), now), u"1 minute ago"_s);
    EXPECT_EQ(BatchCard::relativeDate(now.addSecs(-3600), now), u"1 hour ago"_s);
    EXPECT_EQ(BatchCard::relativeDate(now.addSecs(-120), now), u"2 minutes ago"_s);
}

TEST(HistoryRules, TheCountLineSaysFileOrFilesAndTheShortDate)
{
    const test::InLocale english(u"en_US"_s);
    const QDateTime date(QDate(2026, 3, 1), QTime(9, 41));
    // Checked at both ends and not as a whole, because the space between the time and "AM" differs
    // between versions of the locale data.
    const QString one = BatchCard::countLine(1, date);
    EXPECT_TRUE(one.startsWith(u"1 file \u00b7 Mar 1, 2026, 9:41"_s)) << one.toStdString();
    EXPECT_TRUE(one.endsWith(u"AM"_s)) << one.toStdString();
    EXPECT_TRUE(BatchCard::countLine(3, date).startsWith(u"3 files \u00b7 Mar 1, 2026, 9:41"_s));
}

TEST(HistoryRules, ALongNameLosesItsMiddleAndTheMarkFollows)
{
    // The system font differs between machines, so the shortened text is tested by its properties
    // and not against a fixed string.
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const QString before = u"Invoice "_s, marked = u"Northwind Traders 2025-03-01 paid in full"_s, after = u".pdf"_s;
    // Far wider than the name needs, so nothing is cut: the mark covers the middle piece exactly,
    // and a cut of -1 says there is no "…".
    const ChangedName::Shortened whole = ChangedName::shorten(before, marked, after, font, 10000);
    EXPECT_EQ(whole.text, before + marked + after);
    EXPECT_EQ(whole.markStart, before.size());
    EXPECT_EQ(whole.markLength, marked.size());
    EXPECT_EQ(whole.cut, -1);

    // Too narrow for the whole name. Its start and its extension must survive, so the characters
    // are taken out of the marked middle.
    const ChangedName::Shortened cut = ChangedName::shorten(before, marked, after, font, 120);
    ASSERT_GE(cut.cut, 0);
    // The cut is the index of the "…" in the shortened text, not in the full name.
    EXPECT_EQ(cut.text.mid(cut.cut, 1), u"\u2026"_s);
    EXPECT_TRUE(cut.text.startsWith(u"Invoice"_s)) << cut.text.toStdString();
    EXPECT_TRUE(cut.text.endsWith(u".pdf"_s)) << cut.text.toStdString();
    EXPECT_LE(QFontMetricsF(font).horizontalAdvance(cut.text), 120);
    EXPECT_TRUE(cut.cutMarked);
    // The marked run is the shown marked characters with the "…" among them.
    EXPECT_EQ(cut.markStart, before.size());
    // What follows the mark is as long as the last piece, here the four characters of ".pdf". So
    // the mark reaches right up to the extension and has shrunk along with the text.
    EXPECT_EQ(cut.text.mid(cut.markStart + cut.markLength), cut.text.mid(cut.text.size() - after.size()));
}

TEST(HistoryPageModel, AnEmptyHistoryShowsTheEmptyState)
{
    HistoryDesk desk;
    EXPECT_TRUE(desk.page->empty());
    EXPECT_EQ(desk.page->cards()->count(), 0);
    // The page follows the model by itself: no call to the page is needed for the card to appear.
    desk.model->historyKeeping().setHistory(desk.batch(1));
    EXPECT_FALSE(desk.page->empty());
    desk.page->clearHistory();
    EXPECT_TRUE(desk.page->empty());
    EXPECT_EQ(desk.page->cards()->count(), 0);
}

TEST(HistoryPageModel, SixtyOneBatchesShowTheSixtyNewest)
{
    HistoryDesk desk;
    QList<HistoryEntry> history;
    for (int n = 61; n >= 1; --n)
        history += desk.batch(1, n); // the oldest first, as the history keeps them
    desk.model->historyKeeping().setHistory(history);
    ASSERT_EQ(desk.page->cards()->count(), 60);
    // Cards run the other way round from the history: the newest batch is last in the list and
    // first on the page. A card's key is its batch id written without braces, and the same form is
    // needed wherever a card is looked up.
    EXPECT_EQ(desk.card(0).value(u"key"_s).toString(), history.last().batch.toString(QUuid::WithoutBraces));
    // The 61st batch, the oldest, must be missing altogether and not just be out of first place.
    for (const QVariantMap &card : desk.page->cards()->rows())
        EXPECT_NE(card.value(u"key"_s).toString(), history.first().batch.toString(QUuid::WithoutBraces));
}

TEST(HistoryPageModel, ShowAllOpensACardOnceUpToAHundredRows)
{
    const struct
    {
        int entries;
        int collapsed;
        bool showAll;
        int expanded;
        bool footerAfter;
    } cases[] = {{12, 12, false, 12, false}, {13, 12, true, 13, false}, {150, 12, true, 100, true}};
    for (const auto &each : cases) {
        SCOPED_TRACE(each.entries);
        HistoryDesk desk;
        desk.model->historyKeeping().setHistory(desk.batch(each.entries));
        // Kept across showAll() to check that the card goes on using the same row list, so that a
        // view bound to it sees rows added rather than a new model.
        RowList *rows = desk.rowsOf(0);
        ASSERT_TRUE(rows);
        EXPECT_EQ(rows->count(), each.collapsed);
        EXPECT_EQ(desk.card(0).value(u"showAll"_s).toBool(), each.showAll);
        EXPECT_EQ(desk.card(0).value(u"footer"_s).toBool(), each.entries > 12);
        // The count covers the entire batch, including entries that have no row.
        EXPECT_EQ(desk.card(0).value(u"count"_s).toInt(), each.entries);
        desk.page->showAll(desk.card(0).value(u"key"_s).toString());
        EXPECT_EQ(desk.rowsOf(0), rows) << "the same rows, grown";
        EXPECT_EQ(rows->count(), each.expanded);
        // The offer is gone after one use, also for 150 entries, where the footer stays because 50
        // rows remain hidden.
        EXPECT_FALSE(desk.card(0).value(u"showAll"_s).toBool());
        EXPECT_EQ(desk.card(0).value(u"footer"_s).toBool(), each.footerAfter);
    }
}

TEST(HistoryPageModel, RowsSayWhatChangedAndWhereTheFileIsNow)
{
    HistoryDesk desk;
    // Three entries of one batch, each changed below into a different kind of row. Entries are
    // plain values here: no file has to exist for the page to describe them.
    QList<HistoryEntry> entries = desk.batch(3);
    // Renamed in its folder; moved under its name; renamed and moved, then put back.
    entries[0].to = entries[0].from.parent().appending(u"Invoice.pdf"_s);
    entries[1].to = FileUrl::fromPath(desk.home.filePath(u"Documents/file 1.pdf"_s));
    entries[2].to = FileUrl::fromPath(desk.home.filePath(u"Receipts/Receipt.pdf"_s));
    entries[2].undone = true;
    desk.model->historyKeeping().setHistory(entries);
    const QList<QVariantMap> rows = desk.rowsOf(0)->rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[0].value(u"nameChanged"_s).toBool());
    EXPECT_FALSE(rows[0].value(u"moved"_s).toBool());
    EXPECT_EQ(rows[0].value(u"marked"_s).toString(), u"Invoice"_s);
    // The picture is taken from where the file is now: the destination while the move stands, the
    // original place once it is undone, as in the third row.
    EXPECT_EQ(rows[0].value(u"tile"_s).toUrl(), QUrl::fromLocalFile(entries[0].to.path()));
    EXPECT_EQ(rows[0].value(u"undoHelp"_s).toString(), u"Put this file back where it was, as \u201cfile 0.pdf\u201d"_s);
    EXPECT_FALSE(rows[1].value(u"nameChanged"_s).toBool());
    EXPECT_TRUE(rows[1].value(u"moved"_s).toBool());
    EXPECT_EQ(rows[1].value(u"folder"_s).toString(), u"Documents"_s);
    EXPECT_TRUE(rows[2].value(u"undone"_s).toBool());
    EXPECT_FALSE(rows[2].value(u"accented"_s).toBool());
    EXPECT_EQ(rows[2].value(u"folder"_s).toString(), u"Receipts"_s) << "the destination, also after an undo";
    EXPECT_EQ(rows[2].value(u"tile"_s).toUrl(), QUrl::fromLocalFile(entries[2].from.path())) << "back where it was";
    // Two of the three entries aren't undone, so the card still has something to put back and
    // keeps its Undo button.
    EXPECT_EQ(desk.card(0).value(u"anyLeft"_s).toBool(), true);
    EXPECT_EQ(desk.card(0).value(u"slot"_s).toString(), u"undo"_s);

    // Look opens the current place alone; Copy Name copies the current name.
    desk.page->look(entries[2].id.toString());
    ASSERT_TRUE(desk.model->closerLooks().previewing());
    // The entry is undone, so the preview opens the original place and has just that file to leaf
    // through.
    EXPECT_EQ(desk.model->closerLooks().previewing()->url, entries[2].from);
    EXPECT_EQ(desk.model->closerLooks().previewing()->among, QList<FileUrl>{entries[2].from});
    desk.page->copyName(entries[2].id.toString());
    // The current name again: "file 2.pdf" and not "Receipt.pdf", because the file was put back.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"file 2.pdf"_s);
    desk.page->showFileMap();
    EXPECT_EQ(desk.model->navigation().selection(), SidebarItem::page(SidebarItem::Page::fileMap));
}

TEST(HistoryPageModel, UndoOfACardPutsItsFilesBackThroughPuttingBackToUndone)
{
    HistoryDesk desk;
    const QUuid batch = QUuid::createUuid();
    // One file renamed within its folder and one moved under its own name, both in one batch and
    // so on one card.
    const QList<HistoryEntry> entries{
        desk.moved(u"Inbox"_s, u"scan.pdf"_s, u"Inbox"_s, u"Invoice 2025-03-01.pdf"_s, batch),
        desk.moved(u"Inbox"_s, u"notes.txt"_s, u"Inbox/Documents"_s, u"notes.txt"_s, batch),
    };
    desk.model->historyKeeping().setHistory(entries);
    const QString key = desk.card(0).value(u"key"_s).toString();
    // Collects the card's state at each change of the model, so that a state which passes quickly
    // isn't missed.
    QStringList shown;
    QObject::connect(desk.page->cards(), &QAbstractItemModel::dataChanged,
                     [&] { shown.append(desk.card(0).value(u"slot"_s).toString()); });

    desk.page->undoBatch(key);
    // Read before any event is processed: the state changes inside the call, while the files are
    // put back later.
    EXPECT_EQ(desk.card(0).value(u"slot"_s).toString(), u"puttingBack"_s) << "at once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return desk.card(0).value(u"slot"_s) == u"undone"_s; }, test::patience()));

    for (const HistoryEntry &entry : entries) {
        EXPECT_TRUE(QFile::exists(entry.from.path())) << entry.from.path().toStdString();
        EXPECT_FALSE(QFile::exists(entry.to.path())) << entry.to.path().toStdString();
    }
    EXPECT_FALSE(desk.card(0).value(u"anyLeft"_s).toBool());
    // The first and last states are compared rather than the entire list, since other changes to
    // the card may repeat a state in between.
    EXPECT_EQ(shown.first(), u"puttingBack"_s);
    EXPECT_EQ(shown.last(), u"undone"_s);
    // An undo that succeeds shows on the card itself and leaves no message.
    EXPECT_EQ(desk.model->userMessage().message(), std::nullopt);
    for (const QVariantMap &row : desk.rowsOf(0)->rows())
        EXPECT_TRUE(row.value(u"undone"_s).toBool());
}
