// The History page's exports over a real model: the Tax Pack menu and its names, and both save flows to the file
// written and revealed, cancelled or failed.
#include "Screens/History/HistoryExports.h"

#include "Model/AppModel.h"
#include "Model/HistoryKeeping.h"
#include "Model/UserMessage.h"

#include "HistoryDesk.h"

#include "Support/Patience.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace pellam;
using TaxPack::Period;
using test::HistoryDesk;
using namespace Qt::Literals::StringLiterals;

namespace {

// A real paper filed as `category` under `name` in Documents, at `filed`.
HistoryEntry filed(const HistoryDesk &desk, const QString &name, FileCategory category, const QDateTime &when)
{
    // Opening a QFile for writing doesn't create missing folders, so Documents has to exist first.
    QDir().mkpath(desk.home.filePath(u"Documents"_s));
    QFile file(desk.home.filePath(u"Documents/"_s + name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Total 12.00 EUR\n");
    // Only the `to` side exists on disk; the Downloads path is a name without a file. The text
    // written above reaches the disk at the latest when `file` closes on return, before a caller
    // can use the entry.
    return {.id = QUuid::createUuid(),
            .batch = QUuid::createUuid(),
            .date = when,
            .from = FileUrl::fromPath(desk.home.filePath(u"Downloads/"_s + name)),
            .to = FileUrl::fromPath(file.fileName()),
            .category = category};
}

// Dividers are the items without a period, and come out as a dash, so one list comparison checks
// order and grouping together.
QStringList texts(const QList<HistoryExports::Item> &items)
{
    QStringList all;
    for (const auto &item : items)
        all.append(item.period ? item.text : u"—"_s);
    return all;
}

} // namespace

TEST(HistoryExportsRules, TheMenuListsMonthsThenFinancialThenCalendarYears)
{
    // The menu is worked out from the history and clock passed to it; the desk only lends its
    // folder for the papers.
    HistoryDesk desk;
    const QDateTime now(QDate(2026, 12, 16), QTime(10, 0));
    const QList<HistoryEntry> history{
        filed(desk, u"Invoice 2024-05-02.pdf"_s, FileCategory::invoice, now.addYears(-2)),
        filed(desk, u"Statement 2026-02-01.pdf"_s, FileCategory::bankStatement, now.addMonths(-10)),
        filed(desk, u"Receipt 2026-12-03.pdf"_s, FileCategory::receipt, now),
        filed(desk, u"Notes 2026-11-03.pdf"_s, FileCategory::document, now),
    };
    // The receipt gives December 2026, FY 2026–27 and 2026. The February statement is too old for
    // a month item, but falls in FY 2025–26 and shares the calendar year 2026, which is listed
    // once. The 2024 invoice gives the oldest item of both year groups. Nothing is dated 2025, so
    // that calendar year is left out.
    EXPECT_EQ(
        texts(HistoryExports::menu(history, now)),
        (QStringList{u"Receipts for December 2026…"_s, u"—"_s, u"Tax Pack FY 2026–27…"_s, u"Tax Pack FY 2025–26…"_s,
                     u"Tax Pack FY 2024–25…"_s, u"—"_s, u"Tax Pack 2026…"_s, u"Tax Pack 2024…"_s}));
    const auto items = HistoryExports::menu(history, now);
    // Index 1 is the divider, so the financial years begin at 2. A financial period is named by
    // the year it starts in: 2026 stands for FY 2026–27.
    EXPECT_EQ(items[0].period, Period::month(2026, 12));
    EXPECT_EQ(items[2].period, Period::financial(2026));
    EXPECT_EQ(items.last().period, Period::calendar(2024));

    // Nothing this month or last: the menu starts with the divider; no papers at all: the divider alone.
    EXPECT_EQ(texts(HistoryExports::menu(history.first(1), now)),
              (QStringList{u"—"_s, u"Tax Pack FY 2024–25…"_s, u"—"_s, u"Tax Pack 2024…"_s}));
    // The one entry left is the notes, and a plain document doesn't count as a paper for a pack.
    EXPECT_EQ(texts(HistoryExports::menu(history.last(1), now)), QStringList{u"—"_s});
}

TEST(HistoryExportsRules, NamesAndKeys)
{
    EXPECT_EQ(HistoryExports::packFileName(Period::calendar(2025)), u"Tax pack 2025.zip"_s);
    // The closing year is cut to two digits, so 2099 is followed by 00, not 100.
    EXPECT_EQ(HistoryExports::packFileName(Period::financial(2099)), u"Tax pack FY 2099–00.zip"_s);
    EXPECT_EQ(HistoryExports::packFileName(Period::month(2025, 4)), u"Receipts April 2025.zip"_s);
    EXPECT_EQ(HistoryExports::packMessage(Period::financial(2024)),
              u"Copies of FY 2024–25’s invoices, receipts, statements and tax papers, with a summary: totals, month by "
              "month, and who was paid most. The originals stay where they are."_s);
    // Shortly after midnight east of Greenwich it is still the day before there.
    EXPECT_EQ(HistoryExports::receiptsFileName(QDateTime(QDate(2026, 3, 1), QTime(0, 30), QTimeZone("Asia/Tokyo"))),
              u"Receipts 2026-02-28.csv"_s);

    // A key must turn back into the very period it was made from, as the menu hands out keys and
    // `makeTaxPack` takes one.
    for (const Period &period : {Period::calendar(2025), Period::financial(2099), Period::month(2026, 12)})
        EXPECT_EQ(HistoryExports::period(HistoryExports::key(period)), period);
    // Among these are a missing or unreadable year, a thirteenth month, a month without its
    // number, an unknown kind and a number too many. Each must give no period, not a guessed one.
    for (const QString &bad : {u""_s, u"calendar"_s, u"calendar x"_s, u"month 2025 13"_s, u"month 2025"_s,
                               u"weekly 2025"_s, u"financial 2025 4"_s})
        EXPECT_FALSE(HistoryExports::period(bad)) << bad.toStdString();
}

TEST(HistoryExportsFlows, TheMenuFollowsTheHistory)
{
    HistoryDesk desk;
    HistoryExports &exports = *desk.page->exports();
    EXPECT_FALSE(exports.packEnabled());
    EXPECT_EQ(exports.packHelp(),
              u"Once Quillory has filed invoices or receipts, you can bundle a year’s for your accountant"_s);
    // The spy has to be in place before the append, as it records only what is emitted after it is
    // made.
    QSignalSpy changed(&exports, &HistoryExports::historyChanged);
    desk.model->historyKeeping().append({filed(desk, u"Invoice 2025-06-01.pdf"_s, FileCategory::invoice, desk.now)});
    EXPECT_GE(changed.size(), 1);
    EXPECT_TRUE(exports.packEnabled());
    EXPECT_EQ(exports.packHelp(), u"A year’s invoices, receipts, statements and tax papers in one zip, with a "
                                  "spreadsheet and a summary of the totals"_s);
    // The invoice is filed in December 2026 but named 2025-06-01, and the year offered is the one
    // in its name.
    EXPECT_EQ(exports.packItems().last().toMap().value(u"key"_s), u"calendar 2025"_s);
}

TEST(HistoryExportsFlows, ReceiptsAreWrittenWhereChosenAndRevealed)
{
    HistoryDesk desk;
    desk.model->historyKeeping().append(
        {filed(desk, u"Receipt 2026-12-03 12.00 EUR.pdf"_s, FileCategory::receipt, desk.now)});
    HistoryExports &exports = *desk.page->exports();

    exports.exportReceipts();
    // The saver has no answer yet, so this first export is a cancelled one. The wait runs the
    // event loop until the dialog is asked for, and the assert keeps `asked[0]` below from reading
    // an empty list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desk.saver->asked.isEmpty(); }, test::patience()));
    EXPECT_EQ(desk.saver->asked[0].proposedName, u"Receipts 2026-12-16.csv"_s);
    EXPECT_EQ(desk.saver->asked[0].title, u"Every invoice and receipt Quillory has filed, with its date and total."_s);
    // One more turn of the event loop gives a reveal wrongly queued after the cancel its chance to
    // show up.
    QTest::qWait(0);
    EXPECT_TRUE(desk.shown.isEmpty());

    const QString place = desk.home.filePath(u"Receipts.csv"_s);
    // The saver reads `answer` when it is asked, so it must be set before the export starts.
    desk.saver->answer = FileUrl::fromPath(place);
    exports.exportReceipts();
    // The file is read right after this wait, so the test also relies on the reveal coming only
    // once the writing is done.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desk.shown.isEmpty(); }, test::patience()));
    EXPECT_EQ(desk.shown, QList<QUrl>{QUrl::fromLocalFile(place)});
    QFile written(place);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    // The rows are the engine's: here, the one receipt.
    EXPECT_TRUE(text.startsWith("Date,Description,Amount,Currency,Kind,File\n")) << text.toStdString();
    // Two line ends: the header's and the single receipt's.
    EXPECT_EQ(text.count('\n'), 2);
    EXPECT_TRUE(text.contains("Receipt 2026-12-03 12.00 EUR.pdf"));

    // Nothing creates the folder `gone`, so the save fails after a place was chosen.
    desk.saver->answer = FileUrl::fromPath(desk.home.filePath(u"gone/Receipts.csv"_s));
    exports.exportReceipts();
    ASSERT_TRUE(QTest::qWaitFor([&] { return desk.model->userMessage().message().has_value(); }, test::patience()));
    EXPECT_FALSE(desk.model->userMessage().message()->startsWith(u"Quillory"_s));
    // The one reveal is still that of the successful export; a failed one adds none.
    EXPECT_EQ(desk.shown.size(), 1);
}

TEST(HistoryExportsFlows, ATaxPackIsMadeOffTheWindowAndRevealed)
{
    HistoryDesk desk;
    desk.model->historyKeeping().append({filed(desk, u"Invoice 2025-06-01.pdf"_s, FileCategory::invoice, desk.now)});
    const QString place = desk.home.filePath(u"Tax pack 2025.zip"_s);
    desk.saver->answer = FileUrl::fromPath(place);

    // The key has the form the menu items carry, and the name proposed below is made from the
    // period it stands for.
    desk.page->exports()->makeTaxPack(u"calendar 2025"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desk.shown.isEmpty(); }, test::patience()));
    EXPECT_EQ(desk.saver->asked[0].proposedName, u"Tax pack 2025.zip"_s);
    EXPECT_EQ(desk.shown, QList<QUrl>{QUrl::fromLocalFile(place)});
    EXPECT_TRUE(QFile::exists(place));

    desk.saver->answer = FileUrl::fromPath(desk.home.filePath(u"gone/Tax pack 2025.zip"_s));
    desk.page->exports()->makeTaxPack(u"calendar 2025"_s);
    // No message was set by the first pack, or this wait would end at once without the failure
    // having happened.
    ASSERT_TRUE(QTest::qWaitFor([&] { return desk.model->userMessage().message().has_value(); }, test::patience()));
    // Unlike a failed receipts export, whose message doesn't open with the app's name, this one
    // says what was being made before the reason.
    EXPECT_TRUE(desk.model->userMessage().message()->startsWith(u"Quillory couldn’t make the tax pack: "_s));
    EXPECT_EQ(desk.shown.size(), 1);
}
