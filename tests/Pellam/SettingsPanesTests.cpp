// The Naming, Sorting and Folders panes and the Learned section: their rules without a window, then the real QML
// panes drawn offscreen over a model on the test profile, switched, typed into and clicked, and drawn to PNGs.
#include "GalleryFolder.h"
#include "ItemTree.h"
#include "Look/EnvironmentValues.h"
#include "Model/AppModel.h"
#include "Model/Consent.h"
#include "Model/HistoryKeeping.h"
#include "Model/ImportDestination.h"
#include "Model/LanguageModelStatus.h"
#include "Model/LessonsKeeping.h"
#include "Model/Preferences.h"
#include "Model/SortingMarks.h"
#include "Screens/Settings/AboutRows.h"
#include "Screens/Settings/BrowserRows.h"
#include "Screens/Settings/FileManagerBadges.h"
#include "Screens/Settings/FolderRow.h"
#include "Screens/Settings/FoldersRows.h"
#include "Screens/Settings/GeneralRows.h"
#include "Screens/Settings/HearingRows.h"
#include "Screens/Settings/LearnedRows.h"
#include "Screens/Settings/LearnedSectionModel.h"
#include "Screens/Settings/ModelServerRow.h"
#include "Screens/Settings/NamingRows.h"
#include "Screens/Settings/NotificationsRows.h"
#include "Screens/Settings/PrivacyRows.h"
#include "Screens/Settings/SearchRows.h"
#include "Screens/Settings/SettingsViewModel.h"
#include "Screens/Settings/SortingRows.h"
#include "Shell/SceneWindows.h"

#include "LanguageModel/AppleIntelligence.h"
#include "Naming/LessonsFile.h"
#include "Platform/LoginItem.h"
#include "Platform/UserDefaults.h"
#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/ScopedVariable.h"
#include "Support/ScriptedModelServer.h"
#include "Support/TempFolder.h"

#include "PersonalFixture.h"
#include "SharedQuickEngine.h"

#include <QClipboard>
#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

// The panes come from a QML module linked into the test statically. This macro refers to its
// plugin class, so the linker keeps the plugin and the imports in the QML text of `show` can be
// resolved at run time.
Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Holds a download until opened. Its signal carries nothing: a signal of Qt's own passes a private tag as null, which
// awaiting it would bind to a reference.
class Gate : public QObject
{
    Q_OBJECT

signals:
    // Resumes the download that waits on this object. An emission before the wait has begun would
    // be lost, so the test first sees the progress bar at a quarter, which is reported just ahead
    // of the wait.
    void opened();
};

// ---- The rules, without a window.

TEST(FolderRowSave, StoresTheCleanedNameOrRemovesTheEntry)
{
    struct Case
    {
        const char *stored; // the Finance entry before; empty: none
        const char *typed;
        // Whether `save` is expected to hand back new settings. False means it hands back none,
        // and the caller has nothing to store.
        bool writes;
        const char *after; // the entry after; empty: none
        // What the field is expected to hold afterwards: the same as the entry after a write,
        // empty if that was removed, and the text exactly as typed when nothing was written.
        const char *draft;
    };
    // An entry is kept just for a name that differs from the default, so typing "Finance", nothing
    // or spaces over "Bills" takes the entry away. Slashes become hyphens, and outer spaces and a
    // final full stop are dropped before the comparison: " Bills. " becomes "Bills", equals the
    // stored name and causes no write.
    const Case cases[] = {
        {"", "Bills/2024", true, "Bills-2024", "Bills-2024"},
        {"", "  Money  ", true, "Money", "Money"},
        {"Bills", "Finance", true, "", ""},
        {"Bills", "", true, "", ""},
        {"Bills", "   ", true, "", ""},
        // The default name with no entry: the entry stays absent and the field empties.
        {"", "Finance", true, "", ""},
        // The stored name again, after cleaning: nothing is written and the draft stays as typed.
        {"Bills", "Bills", false, "Bills", "Bills"},
        {"Bills", " Bills. ", false, "Bills", " Bills. "},
        {"", "", false, "", ""},
    };
    for (const Case &c : cases) {
        PellamSettings settings;
        // No entry is made for an empty stored name. An entry with an empty value would be a
        // different starting point, and the `contains` check below tells the two apart.
        if (*c.stored)
            settings.folderNames.insert(u"Finance"_s, QString::fromUtf8(c.stored));
        settings.folderNames.insert(u"Travel"_s, u"Trips"_s);
        const FolderRow::Saved saved = FolderRow::save(settings, u"Finance"_s, QString::fromUtf8(c.typed));
        SCOPED_TRACE(std::string(c.stored) + " / " + c.typed);
        EXPECT_EQ(saved.settings.has_value(), c.writes);
        // Without a write the settings that went in are still the current ones, so the checks
        // below serve both outcomes.
        const PellamSettings after = saved.settings.value_or(settings);
        EXPECT_EQ(after.folderNames.value(u"Finance"_s), QString::fromUtf8(c.after));
        // `value` gives an empty string both for a missing key and for an empty entry. This check
        // makes sure that the entry is really gone and not just blank.
        EXPECT_EQ(after.folderNames.contains(u"Finance"_s), *c.after != 0);
        EXPECT_EQ(after.folderNames.value(u"Travel"_s), u"Trips"_s) << "other folders keep their names";
        EXPECT_EQ(saved.draft, QString::fromUtf8(c.draft));
    }
}

TEST(FolderRowSymbol, FollowsTheKindThatMakesTheFolder)
{
    // The first twelve rows are the built-in folders, each with a symbol of its own. The last two
    // fall back to the plain folder: "Receipts" is no built-in folder, and "finance" differs from
    // "Finance" in case.
    const std::pair<const char *, const char *> cases[] = {
        {"Finance", "dollarsign.circle.fill"},
        {"Documents", "doc.text.fill"},
        {"Personal", "person.text.rectangle.fill"},
        {"Travel", "airplane"},
        {"Screenshots", "camera.viewfinder"},
        {"Images", "photo.fill"},
        {"Books", "book.fill"},
        {"Installers", "shippingbox.fill"},
        {"Archives", "archivebox.fill"},
        {"Audio", "waveform"},
        {"Video", "play.rectangle.fill"},
        {"Code", "chevron.left.forwardslash.chevron.right"},
        {"Receipts", "folder.fill"},
        {"finance", "folder.fill"},
    };
    for (const auto &[folder, symbol] : cases)
        EXPECT_EQ(FolderRow::symbol(QString::fromUtf8(folder)), QString::fromUtf8(symbol)) << folder;
    // Ties the table to the list of folders. When a folder is added this count fails, a reminder
    // to give the new folder a symbol and a row above.
    EXPECT_EQ(PellamSettings::folders().size(), 12);
}

TEST(SortingRowsHome, OnlyALeadingHomeFolderBecomesATilde)
{
    // The home folder has to match whole path components at the start. "/home/u2/Imports" begins
    // with the characters of "/home/u" but lies outside it and stays as it is, as does a home path
    // further inside another path. A slash at the end of the home folder makes no difference, and
    // an empty home folder shortens nothing.
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"/home/u/Pictures/Quillory Imports", "/home/u", "~/Pictures/Quillory Imports"},
        {"/home/u", "/home/u", "~"},
        {"/home/u/", "/home/u", "~/"},
        {"/home/u2/Imports", "/home/u", "/home/u2/Imports"},
        {"/mnt/card/home/u/Imports", "/home/u", "/mnt/card/home/u/Imports"},
        {"/home/u/Imports/home/u", "/home/u", "~/Imports/home/u"},
        {"/home/u/Imports", "/home/u/", "~/Imports"},
        {"/srv/Imports", "", "/srv/Imports"},
    };
    for (const auto &[path, home, shown] : cases)
        EXPECT_EQ(ImportDestination::homeShortened(QString::fromUtf8(path), QString::fromUtf8(home)),
                  QString::fromUtf8(shown))
            << path << " in " << home;
}

TEST(SortingRowsHome, TheImportLineNamesTheChosenFolderElsePictures)
{
    // The place is found in three steps: the chosen folder, else "Quillory Imports" inside
    // Pictures, else "Quillory Imports" directly in the home folder when Pictures is unknown too.
    // Whichever is taken is then shortened against this home folder.
    const QString home = u"/home/u"_s;
    // Builds the full expected sentence round one place, so the cases below differ just in the
    // path.
    const auto line = [](const QString &place) {
        return u"When a card or camera with a DCIM folder is plugged in, its new photos and videos can be copied to "_s +
               place + u" and sorted. The card is never changed."_s;
    };
    EXPECT_EQ(SortingRows::importLine(std::nullopt, FileUrl::fromPath(u"/home/u/Pictures"_s), home),
              line(u"~/Pictures/Quillory Imports"_s));
    EXPECT_EQ(SortingRows::importLine(FileUrl::fromPath(u"/media/disk/Imports"_s),
                                      FileUrl::fromPath(u"/home/u/Pictures"_s), home),
              line(u"/media/disk/Imports"_s));
    EXPECT_EQ(SortingRows::importLine(FileUrl::fromPath(u"/home/u2/Imports"_s), std::nullopt, home),
              line(u"/home/u2/Imports"_s));
    EXPECT_EQ(SortingRows::importLine(std::nullopt, std::nullopt, home), line(u"~/Quillory Imports"_s));
}

TEST(LearnedRowsTexts, TaughtPlacedAndCounted)
{
    // Both lists are stored oldest first and shown the other way round: "podcast" is the last
    // lesson taught and becomes the first row. The "acme" lesson has no count at all, which has to
    // read like a count of one.
    Lessons lessons;
    lessons.taught = {{u"acme"_s, FileCategory::invoice, std::nullopt},
                      {u"boarding"_s, FileCategory::ticket, 1},
                      {u"podcast"_s, FileCategory::audio, 3}};
    lessons.placed = {{u"acme"_s, FileCategory::receipt, u"Bills"_s}, {u"uber"_s, FileCategory::receipt, u"Rides"_s}};
    const QList<LearnedRows::Row> rows = LearnedRows::rows(lessons);
    // The checks below index into the list, so a wrong size has to end the test here.
    ASSERT_EQ(rows.size(), 5);
    // Taught first, newest first; then placed, newest first.
    EXPECT_EQ(rows[0].title, u"\u201CPodcast\u201D files are audio"_s);
    EXPECT_EQ(rows[0].detail, u"You said so 3 times"_s);
    EXPECT_EQ(rows[1].title, u"\u201CBoarding\u201D files are tickets and bookings"_s);
    EXPECT_EQ(rows[1].detail, u"You said so once"_s);
    EXPECT_EQ(rows[2].title, u"\u201CAcme\u201D files are invoices"_s);
    EXPECT_EQ(rows[2].detail, u"You said so once"_s);
    EXPECT_EQ(rows[3].title, u"\u201CUber\u201D receipts go in Rides"_s);
    // The key holds the position in the stored list and not the row on screen: "uber" is row 3 but
    // second in `placed`, hence 1. Forgetting a placed lesson goes by this number.
    EXPECT_EQ(rows[3].key, u"place:1"_s);
    EXPECT_EQ(rows[4].title, u"\u201CAcme\u201D receipts go in Bills"_s);
    EXPECT_EQ(rows[4].detail, u"You moved one there yourself"_s);
    EXPECT_TRUE(rows[4].placed);

    // No count, zero and one all give the same words, so a lesson without a usable count still
    // reads sensibly. The number appears from two upwards.
    EXPECT_EQ(LearnedRows::said(std::nullopt), u"You said so once"_s);
    EXPECT_EQ(LearnedRows::said(1), u"You said so once"_s);
    EXPECT_EQ(LearnedRows::said(0), u"You said so once"_s);
    EXPECT_EQ(LearnedRows::said(2), u"You said so 2 times"_s);
    EXPECT_EQ(LearnedRows::namesChosen(0), QString());
    EXPECT_EQ(LearnedRows::namesChosen(1), u"1 name you chose, followed as your style"_s);
    EXPECT_EQ(LearnedRows::namesChosen(4), u"4 names you chose, followed as your style"_s);
    // The first letter of each word is raised and the rest lowered, so "ANNE's" becomes "Anne's"
    // and the letter after the apostrophe stays small. The two spaces before "school" are kept.
    EXPECT_EQ(LearnedRows::capitalized(u"st. ANNE's  school"_s), u"St. Anne's  School"_s);

    // The section shows as soon as one of the lists holds something. Renamed lessons alone are
    // enough for that although they give no row, as they appear just as the number of names
    // chosen.
    EXPECT_FALSE(LearnedRows::shows(Lessons()));
    Lessons renamedOnly;
    renamedOnly.renamed = {{FileCategory::invoice, u"Invoice"_s, u"Bill"_s}};
    EXPECT_TRUE(LearnedRows::shows(renamedOnly));
    EXPECT_TRUE(LearnedRows::rows(renamedOnly).isEmpty());
}

TEST(NamingRowsTexts, FiveStatusLinesAndTheKeptName)
{
    // One full sentence for each status. The pane tests compare the help text with `statusLine`
    // itself, so the wording is pinned down here.
    const std::pair<ModelStatus, QString> cases[] = {
        {ModelStatus::ready, u"The local language model is naming your files on this computer."_s},
        {ModelStatus::notEnabled, u"Turn on the local language model in Settings for smarter names. Until then "
                                  u"Quillory uses basic rules."_s},
        {ModelStatus::notSupported,
         u"This computer can\u2019t run the local language model, so Quillory names files with basic rules."_s},
        {ModelStatus::preparing, u"The local language model hasn\u2019t finished downloading its model on this "
                                 u"computer. Until it does, Quillory names files with basic rules."_s},
        {ModelStatus::unavailable,
         u"The local language model isn\u2019t available right now, so Quillory uses basic rules."_s},
    };
    for (const auto &[status, line] : cases)
        EXPECT_EQ(NamingRows::statusLine(status), line);
    const NameBuilder::Example example{u"receipt_8823.pdf"_s, u"Uber receipt 2026-10-14.pdf"_s};
    EXPECT_EQ(NamingRows::shownAfter(example, true), example.after);
    // With renaming off the sample's new name would be a false promise, so a fixed sentence stands
    // in its place and the `after` of the example is not used.
    EXPECT_EQ(NamingRows::shownAfter(example, false), u"Name kept, sorted into Finance"_s);
}

TEST(ModelServerRowTexts, WhatTheServerFoundAndItsSentence)
{
    using Found = ModelServerRow::Found;
    using Status = AppleIntelligence::Status;
    // The address is weighed first, then whether it could be set up, and the status last. An empty
    // address gives `noAddress` even beside a ready status, and an address that was not set up
    // gives `refused` before its status counts. The other three results then follow the status.
    const struct
    {
        QString address;
        bool setUp;
        Status status;
        Found found;
    } cases[] = {
        {QString(), false, Status::notEnabled, Found::noAddress},
        {QString(), true, Status::ready, Found::noAddress},
        {u"http://192.0.2.1:8080"_s, false, Status::notEnabled, Found::refused},
        {u"http://127.0.0.1:8080"_s, true, Status::ready, Found::ready},
        {u"http://127.0.0.1:8080"_s, true, Status::preparing, Found::loading},
        {u"http://127.0.0.1:8080"_s, true, Status::unavailable, Found::noAnswer},
    };
    for (const auto &each : cases)
        EXPECT_EQ(ModelServerRow::found(each.address, each.setUp, each.status), each.found)
            << each.address.toStdString() << " " << each.setUp << " " << int(Status::Value(each.status));

    // The model's name goes in quotation marks. When the server gave no name the sentence ends
    // before them, so that no empty pair of quotes is shown.
    EXPECT_EQ(ModelServerRow::statusLine(Found::ready, u"qwen3"_s), u"The server answers with \u201Cqwen3\u201D."_s);
    EXPECT_EQ(ModelServerRow::statusLine(Found::ready, QString()), u"The server answers."_s);
    EXPECT_EQ(ModelServerRow::statusLine(Found::noAnswer, u"qwen3"_s),
              u"The server doesn\u2019t answer at this address."_s);
    EXPECT_TRUE(ModelServerRow::statusLine(Found::refused, {}).startsWith(u"Only a server on this computer"_s));
}

TEST(SearchRowsStatus, CountsPlainlyAndSaysWhenTheIndexIsEmpty)
{
    // A default-constructed QLocale is a copy of the current default, kept to be put back at the
    // end. American English would write 1234 as "1,234", so the bare digits expected below show
    // that the line does not group them.
    const QLocale kept;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct
    {
        // A value means that reading is under way, and its line wins over the number of files
        // already indexed: the second row passes 40, and 40 does not appear in the text.
        std::optional<IndexProgress> indexing;
        int indexed;
        QString line;
    } cases[] = {
        {IndexProgress{3, 10}, 0, u"Reading 3 of 10 files\u2026"_s},
        {IndexProgress{1234, 56789}, 40, u"Reading 1234 of 56789 files\u2026"_s},
        {std::nullopt, 1, u"1 files in the index."_s},
        {std::nullopt, 1234567, u"1234567 files in the index."_s},
        {std::nullopt, 0, u"The index fills in while Quillory is open."_s},
    };
    for (const auto &each : cases)
        EXPECT_EQ(SearchRows::status(each.indexing, each.indexed), each.line) << each.line.toStdString();
    // The default locale belongs to the whole process, so a later test would inherit it. The
    // checks above are non-fatal and let a failing run get here as well.
    QLocale::setDefault(kept);
}

TEST(PrivacyRowsFigures, EachChangeCountsOnceAndUndoneOnesNowhere)
{
    // Makes one change from a pair of paths. Batch and date stay unset, so the figures expected
    // below rest on the two paths and the `undone` flag.
    const auto entry = [](const char *from, const char *to, bool undone = false) {
        HistoryEntry made;
        made.id = QUuid::createUuid();
        made.from = FileUrl::fromPath(QString::fromUtf8(from));
        made.to = FileUrl::fromPath(QString::fromUtf8(to));
        made.undone = undone;
        return made;
    };
    using Figures = PrivacyRows::Figures;
    const struct
    {
        const char *name;
        QList<HistoryEntry> history;
        // In the order changes, renamed, moved. One entry can count in the last two at once:
        // "/d/a.pdf" to "/d/Finance/Bill.pdf" has a new name and a new folder and gives 1, 1, 1.
        // The first figure is therefore not the sum of the others.
        Figures figures;
    } cases[] = {
        {"empty", {}, {0, 0, 0}},
        {"renamed in its folder", {entry("/d/a.pdf", "/d/Bill.pdf")}, {1, 1, 0}},
        {"moved, name kept", {entry("/d/a.pdf", "/d/Finance/a.pdf")}, {1, 0, 1}},
        {"both", {entry("/d/a.pdf", "/d/Finance/Bill.pdf")}, {1, 1, 1}},
        {"undone", {entry("/d/a.pdf", "/d/Finance/Bill.pdf", true)}, {0, 0, 0}},
        {"a name differing in case is another name", {entry("/d/a.pdf", "/d/A.pdf")}, {1, 1, 0}},
    };
    for (const auto &each : cases)
        EXPECT_EQ(PrivacyRows::count(each.history), each.figures) << each.name;

    // Here the grouping of digits is wanted, unlike in the line about the index: 1234 has to come
    // out as "1,234", which needs a locale with a known separator.
    const QLocale kept;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Three figures go in and four come out. The last, "sent anywhere", has no field in `Figures`
    // and is expected to read 0.
    const QVariantList shown = PrivacyRows::shown({1234, 1, 0});
    ASSERT_EQ(shown.size(), 4);
    const QStringList counts{u"1,234"_s, u"1"_s, u"0"_s, u"0"_s};
    const QStringList labels{u"changes, all on this computer"_s, u"renamed"_s, u"moved"_s, u"sent anywhere"_s};
    for (qsizetype index = 0; index < shown.size(); ++index) {
        EXPECT_EQ(shown.at(index).toMap().value(u"count"_s).toString(), counts.at(index));
        EXPECT_EQ(shown.at(index).toMap().value(u"label"_s).toString(), labels.at(index));
    }
    QLocale::setDefault(kept);
}

TEST(GeneralRowsTexts, TheSeasonOfTodayByRegionAndTheLinesOfEachValue)
{
    // Fixed days in the middle of winter and summer, so the result does not hang on the day the
    // tests are run.
    const QDateTime january(QDate(2026, 1, 15), QTime(12, 0));
    const QDateTime july(QDate(2026, 7, 15), QTime(12, 0));
    const struct
    {
        QDateTime on;
        // Turns the season round for the south: January is snow in DE and fireflies in AU. Without
        // a region the northern season is taken.
        std::optional<QString> region;
        QString first;
    } cases[] = {
        {january, u"DE"_s, u"Follow the calendar (now snow)"_s},
        {january, u"AU"_s, u"Follow the calendar (now fireflies)"_s},
        {january, std::nullopt, u"Follow the calendar (now snow)"_s},
        {july, u"US"_s, u"Follow the calendar (now fireflies)"_s},
    };
    for (const auto &each : cases) {
        const QVariantList items = GeneralRows::seasons(each.on, each.region);
        // Following the calendar comes first and the four seasons after it, with winter last. Just
        // the first label depends on the date and the region.
        ASSERT_EQ(items.size(), 5);
        EXPECT_EQ(items.first().toMap().value(u"label"_s).toString(), each.first);
        EXPECT_EQ(items.first().toMap().value(u"value"_s).toString(), u"automatic"_s);
        EXPECT_EQ(items.last().toMap().value(u"label"_s).toString(), u"Winter: snow"_s);
    }
    EXPECT_EQ(GeneralRows::motionHelp(Motion::quick), u"The same, in about a second."_s);
    EXPECT_EQ(GeneralRows::voiceHelp(SoundVoice::glass), u"A soft celesta, bell-like and clear."_s);
    EXPECT_EQ(GeneralRows::appearanceName(Appearance::system), u"Match System"_s);
}

TEST(AboutRowsTexts, TheVersionOfTheBuildElseOnePointNought)
{
    // A build that carries no version still has to show one, hence the fixed 1.0 for an empty
    // string.
    EXPECT_EQ(AboutRows::versionLine(QString()), u"Version 1.0"_s);
    EXPECT_EQ(AboutRows::versionLine(u"0.1.0"_s), u"Version 0.1.0"_s);
    EXPECT_EQ(AboutRows::supportLink(u"support@quillory.app"_s),
              QUrl(u"mailto:support@quillory.app?subject=Quillory"_s));
    // No address gives an empty URL and not a mail link without a recipient, so a caller can test
    // the link with `isEmpty`.
    EXPECT_TRUE(AboutRows::supportLink(QString()).isEmpty());
}

TEST(BrowserRowsCommands, OwnIdThenTheFirstOtherApplicationNeverRun)
{
    using Command = BrowserRows::Command;
    // The same command in all three cases: it is offered whether or not the application is listed
    // already.
    const QString use = u"xdg-mime default com.quillory.app.desktop inode/directory"_s;
    const struct
    {
        // The applications listed for folders, in order. The application's own entry is passed
        // over in the search for one to go back to, and the first other one ends it, so the third
        // case offers a single way back although two file managers are listed.
        QStringList listed;
        QList<Command> commands;
    } cases[] = {
        {{}, {{u"Use Quillory"_s, use}}},
        {{u"com.quillory.app.desktop"_s}, {{u"Use Quillory"_s, use}}},
        {{u"com.quillory.app.desktop"_s, u"org.gnome.Nautilus.desktop"_s, u"org.kde.dolphin.desktop"_s},
         {{u"Use Quillory"_s, use},
          {u"Go back to the file manager"_s, u"xdg-mime default org.gnome.Nautilus.desktop inode/directory"_s}}},
    };
    // The id is passed without the ".desktop" ending that the listed entries and the commands
    // carry.
    for (const auto &each : cases)
        EXPECT_EQ(BrowserRows::commands(u"com.quillory.app"_s, each.listed), each.commands)
            << each.listed.join(u',').toStdString();
}

// ---- The panes on the real QML, over a model on the test profile.

class SettingsPaneTest : public testing::Test
{
protected:
    // The QML engine is shared by the tests of this suite and let go once, after the last of them.
    // By then each test's destructor has taken down its window and its view.
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    // Each test starts from American English, whose wording and number format the expected texts
    // use, and from a model over a temporary folder of its own.
    SettingsPaneTest()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        remakeModel([](AppModel::Services &) {});
    }
    // The model again over the test services as `edit` leaves them, and the window's model over it.
    void remakeModel(const std::function<void(AppModel::Services &)> &edit)
    {
        // Taken down from the outside in: the items in the window use the view, and the view is
        // made over parts of the model. Dropping the model first would leave both pointing at
        // something gone.
        window.reset();
        view.reset();
        model.reset();
        AppModel::Services services = AppModel::Services::test(folder.path());
        // Reads the fixture's field at each call, so a test can change `status` later and call
        // `refresh` on the model. It is set before `edit` runs, which may therefore replace it.
        services.modelStatus = [this] { return status; };
        edit(services);
        model = std::make_unique<AppModel>(std::move(services));
        // Ends with a plain view over the new model. A test that needs to change both services and
        // parts has to call `remakeModel` first, since this step discards an earlier `remakeView`.
        remakeView([](SettingsViewModel::Parts &) {});
    }
    // The window's model again over the model's parts as `edit` leaves them.
    void remakeView(const std::function<void(SettingsViewModel::Parts &)> &edit)
    {
        // The old view is destroyed by the assignment at the end, so the window whose items are
        // bound to it has to go before. For the same reason `show` must be called again
        // afterwards.
        window.reset();
        SettingsViewModel::Parts parts = SceneWindows::settingsParts(*model);
        // Counts the demonstrations instead of playing them. Set before `edit`, so a test may
        // still put its own function here.
        parts.previewSounds = [this] { ++previews; };
        edit(parts);
        view = std::make_unique<SettingsViewModel>(std::move(parts));
    }
    ~SettingsPaneTest() override
    {
        // Window and view go first. The remaining members then follow in reverse order of
        // declaration, so the model is gone before `status`, which its services read, and before
        // the temporary folder that holds its files.
        window.reset();
        view.reset();
        QLocale::setDefault(QLocale::c());
    }

    // The pane `type` over the window's model on the window's paper, 700 points wide in its own window, as tall as it
    // wants; a section (`inset`) sits within the margins a pane keeps. Gives the pane.
    QQuickItem *show(const QString &type, bool inset = false)
    {
        // The inset gives different margins across and down. With 20 the section starts at x = 20
        // * 1.4 = 28 and y = 20, is 700 - 2 * 28 = 644 wide, and the paper is 40 taller than the
        // section. With 0 the pane fills the paper.
        const QString margin = inset ? u"20"_s : u"0"_s;
        // The paper takes its height from the pane, while the pane takes its width from the paper.
        // The alias `pane` is how the C++ side gets hold of the pane at the end of this method.
        const QString qml =
            u"import QtQuick\nimport Pellam.Look\nimport Pellam.Screens.Settings\n"
            u"Rectangle {\n id: paper\n required property SettingsViewModel paneView\n"
            u" property alias pane: shown\n color: EnvironmentValues.palette.canvasTop\n"
            u" implicitHeight: shown.implicitHeight + 2 * %1\n"
            u" %2 { id: shown; x: %1 * 1.4; y: %1; width: paper.width - 2 * x; view: paper.paneView }\n}"_s.arg(margin,
                                                                                                                type);
        QQmlComponent component(&test::SharedQuickEngine::get());
        // The text is compiled from memory, so it has no location of its own. This URL stands in
        // as the name in error messages and the base for relative names.
        component.setData(qml.toUtf8(), QUrl(u"qrc:/settings-pane-test.qml"_s));
        if (!component.isReady()) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        window = std::make_unique<QQuickWindow>();
        // `paneView` is a required property and has to be given while the object is created: set
        // afterwards it would come too late and creation would fail. The cast also gives null if
        // the root were not a visual item.
        auto *paper = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"paneView"_s, QVariant::fromValue<QObject *>(view.get())}}));
        if (!paper) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        // Two different parents are needed. The object parent makes the window own the paper, so
        // that resetting the window deletes it. The item parent puts the paper into the scene,
        // without which nothing would be drawn or clickable, but gives no ownership.
        paper->setParent(window.get());
        paper->setParentItem(window->contentItem());
        paper->setWidth(700);
        // With animations off a change takes its final value at once, so checks made right after a
        // click do not meet a value still on its way.
        test::environmentOf(paper)->setAnimationsOff(true);
        // Keeps the whole pane inside the window, because a click is sent to a point in the window
        // and a row below its edge could not be reached. The lower bound of 1 avoids an empty
        // window when a pane has no height yet.
        const auto fit = [this, paper] { window->resize(700, std::max(1, int(paper->implicitHeight()))); };
        fit();
        // Rows that come and go change the height after the window is up, as when the other
        // languages are listed. With the window as context the connection ends together with it.
        QObject::connect(paper, &QQuickItem::implicitHeightChanged, window.get(), fit);
        window->show();
        // The pane is laid out and frames are drawn once the window is exposed. Waiting here
        // spares the tests a wait of their own before the first click.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get(), test::patience()));
        return paper->property("pane").value<QQuickItem *>();
    }

    QQuickItem *find(const QString &name) const
    {
        // `value(0)` gives null for an empty list, where indexing would be out of range. A missing
        // item is recorded as a failure and null is returned, so a test that needs to look for
        // something that may be absent uses `firstShownNamed` instead. `show` must have run, as
        // the window is used unchecked.
        QQuickItem *item = test::itemsUnder(window->contentItem(), [&](const QQuickItem *each) {
                               return each->objectName() == name;
                           }).value(0);
        if (!item)
            ADD_FAILURE() << "no item " << name.toStdString();
        return item;
    }
    // The item named `name` under the row named `row`.
    QQuickItem *under(const QString &row, const QString &name) const
    {
        // Names such as "switch", "help" and "title" occur in many rows, so a search from the top
        // of the window could give another row's item. The search therefore starts at the row.
        QQuickItem *item =
            test::itemsUnder(find(row), [&](const QQuickItem *each) { return each->objectName() == name; }).value(0);
        if (!item)
            ADD_FAILURE() << "no item " << name.toStdString() << " in " << row.toStdString();
        return item;
    }
    // Waits for the window's next frame, by which rows that came are laid out where a click finds them.
    void drawn()
    {
        bool swapped = false;
        // The handler writes to a local variable, so it has to be disconnected before this method
        // returns. A later frame would otherwise write to a variable that no longer exists.
        const QMetaObject::Connection frame =
            QObject::connect(window.get(), &QQuickWindow::frameSwapped, window.get(), [&swapped] { swapped = true; });
        // Asks for a frame even if nothing has changed. In a window at rest no frame might come,
        // and the wait would run to its limit.
        window->update();
        EXPECT_TRUE(QTest::qWaitFor([&swapped] { return swapped; }, test::patience()));
        QObject::disconnect(frame);
    }
    void click(QQuickItem *item)
    {
        // Ends just this helper, not the test that called it, and the test goes on with the
        // failure recorded.
        ASSERT_TRUE(item);
        // The click goes through the window to whatever lies at the centre of the item, as a real
        // one would. A disabled item therefore does not react, which the test of the sample button
        // relies on.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
    }
    // Flips the switch of the row `row` and checks that the record was written exactly once.
    void flip(const QString &row)
    {
        // The spy is made here, so writes from before do not count. This helper is for switches
        // kept in the settings record. Those kept elsewhere, such as the camera import or the
        // login entry, are clicked directly, since they are not expected to announce a settings
        // change.
        QSignalSpy told(view.get(), &SettingsViewModel::settingsChanged);
        click(under(row, u"switch"_s));
        EXPECT_EQ(told.size(), 1) << row.toStdString();
    }
    // `isEnabled` takes the parents into account, so a row also counts as disabled when something
    // around it is.
    bool enabled(const QString &row) const { return find(row)->isEnabled(); }
    // The switch's own state, independent of whether the row is enabled. The tests use the two
    // together to show that a dimmed row keeps its value.
    bool checked(const QString &row) const { return under(row, u"switch"_s)->property("checked").toBool(); }
    // Read from the model and not from the view, so a check on it shows that a change made in the
    // pane has got all the way through.
    PellamSettings settings() const { return model->preferences().settings(); }

    // Writes the settings as the window does, once.
    void write(const std::function<void(SettingsRecord &)> &edit)
    {
        // Works on a copy and hands it back in one call, so an edit of several fields still makes
        // one write.
        SettingsRecord record = view->settings();
        edit(record);
        view->setSettings(record);
    }

    // Declared before the model so that it is destroyed after it.
    test::TempFolder folder;
    // What the model is told about the language model. Tests call `refresh` on the model's status
    // after changing it.
    ModelStatus status = ModelStatus::notEnabled;
    // Demonstrations asked for so far. Making the model or the view again does not set it back.
    int previews = 0;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<SettingsViewModel> view;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(SettingsPaneTest, NamingFollowsRenamingAndTheModelStatus)
{
    // Brings the status up to date before the pane is made, so that its help line is right from
    // the first look.
    model->modelStatus().refresh();
    show(u"NamingPane"_s);
    // The old name is struck out while files are renamed, and has to lose the line when they are
    // not.
    EXPECT_TRUE(under(u"preview"_s, u"before"_s)->property("font").value<QFont>().strikeOut());
    EXPECT_EQ(under(u"preview"_s, u"after"_s)->property("text").toString(), NameBuilder::example(settings()).after);
    EXPECT_EQ(under(u"useAppleIntelligence"_s, u"help"_s)->property("text").toString(),
              NamingRows::statusLine(ModelStatus::notEnabled));

    flip(u"renameFiles"_s);
    EXPECT_FALSE(settings().renameFiles);
    EXPECT_FALSE(enabled(u"whichFiles"_s));
    EXPECT_FALSE(enabled(u"nameStyle"_s));
    EXPECT_TRUE(checked(u"onlyUnclearNames"_s)) << "a dimmed row keeps its value";
    EXPECT_FALSE(under(u"preview"_s, u"before"_s)->property("font").value<QFont>().strikeOut());
    EXPECT_EQ(under(u"preview"_s, u"after"_s)->property("text").toString(), u"Name kept, sorted into Finance"_s);
    test::drawInBothLooks(*window, *test::environmentOf(window->contentItem()), u"settings-naming-renaming-off"_s);

    // Turned on again because the steps on the date and the separator need the rows to be enabled.
    flip(u"renameFiles"_s);
    EXPECT_TRUE(enabled(u"nameStyle"_s));
    // The status line tells the model's availability, whatever the switch says: off here, with no server.
    EXPECT_FALSE(checked(u"useAppleIntelligence"_s));
    status = ModelStatus::ready;
    // The pane that is already open has to follow the new status. It is not made again.
    model->modelStatus().refresh();
    EXPECT_EQ(under(u"useAppleIntelligence"_s, u"help"_s)->property("text").toString(),
              NamingRows::statusLine(ModelStatus::ready));

    // No date dims where it goes, which keeps its choice; a segment writes once and the preview follows.
    QSignalSpy told(view.get(), &SettingsViewModel::settingsChanged);
    write([](SettingsRecord &record) { record.dateStyle = PellamSettings::DateStyle::none; });
    EXPECT_FALSE(enabled(u"datePosition"_s));
    EXPECT_EQ(settings().datePosition, PellamSettings::DatePosition::end);
    write([](SettingsRecord &record) { record.dateStyle = PellamSettings::DateStyle::day; });
    EXPECT_TRUE(enabled(u"datePosition"_s));
    click(under(u"separator"_s, u"segment-underscore"_s));
    // Two calls of `write` and one click on a segment make three. A segment that wrote twice, or a
    // dimmed row that reset its value with a write of its own, would show up here.
    EXPECT_EQ(told.size(), 3);
    EXPECT_EQ(settings().separator, PellamSettings::Separator::underscore);
    EXPECT_EQ(under(u"preview"_s, u"after"_s)->property("text").toString(), NameBuilder::example(settings()).after);
    // The pane and the line above both take their text from `NameBuilder`, so they could agree on
    // a wrong name. The underscore shows that the new separator has really been used.
    EXPECT_TRUE(under(u"preview"_s, u"after"_s)->property("text").toString().contains(u'_'));
}

// The model's switch is on only when it is wanted and a server was taken; the address is checked as it is entered,
// and what the server said shows under it.
TEST_F(SettingsPaneTest, TheModelIsOnOnlyWithAServerItsAddressTakes)
{
    using Found = ModelServerRow::Found;
    // Whatever happens here, the process's model is off again after.
    struct Off
    {
        // Being a destructor, this also runs when an ASSERT leaves the test early. It runs after
        // the scripted server is gone, as that is declared later.
        ~Off() { static_cast<void>(AppleIntelligence::setServer(QString())); }
    } off;
    test::ScriptedModelServer server;
    server.setModel(u"qwen3"_s);
    QQuickItem *pane = show(u"NamingPane"_s);
    ASSERT_TRUE(pane);
    // The object behind the server row. Its `checking` property tells the loop below when an
    // answer has come.
    const QObject *row = pane->property("server").value<QObject *>();
    ASSERT_TRUE(row);
    // Looks the help line up afresh at each call, so it gives the text of the moment.
    const auto line = [this] { return under(u"languageModelServer"_s, u"help"_s)->property("text").toString(); };
    // The setting is on while the switch shows off and is dimmed: what the switch shows is the
    // wish combined with a server that was taken, and at the start there is no server.
    EXPECT_TRUE(settings().useAppleIntelligence) << "wanted from the start";
    EXPECT_FALSE(checked(u"useAppleIntelligence"_s));
    EXPECT_FALSE(enabled(u"useAppleIntelligence"_s));
    EXPECT_EQ(line(), ModelServerRow::statusLine(Found::noAddress, {}));

    // The order matters, as each case types over what the last one left. The working server comes
    // first, so the refused address has to switch the model off again, and the spaces then have to
    // clear a stored address.
    const struct
    {
        QString typed;
        // What the defaults hold afterwards. A refused address is stored as typed, so the user can
        // see and correct it, while spaces alone remove the entry.
        std::optional<QString> stored;
        Found found;
    } cases[] = {
        {server.url().toString(), server.url().toString(), Found::ready},
        {u"http://192.0.2.1:8080"_s, u"http://192.0.2.1:8080"_s, Found::refused},
        {u"  "_s, std::nullopt, Found::noAddress},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.typed.toStdString());
        click(under(u"languageModelServer"_s, u"field"_s));
        // Selects the address from the case before, so that typing replaces it and does not add to
        // it.
        QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
        for (const QChar character : each.typed)
            QTest::keyClick(window.get(), character.toLatin1());
        QTest::keyClick(window.get(), Qt::Key_Return);
        // The server is asked in the background. Before `checking` is false again the row may
        // still show the result of the previous address, so running out of time ends the test.
        ASSERT_TRUE(QTest::qWaitFor([row] { return !row->property("checking").toBool(); }, test::patience()));
        EXPECT_EQ(model->profile().defaults->string(QString::fromLatin1(AppleIntelligence::serverKey)), each.stored);
        EXPECT_EQ(line(), ModelServerRow::statusLine(each.found, u"qwen3"_s));
        const bool taken = each.found == Found::ready;
        EXPECT_EQ(checked(u"useAppleIntelligence"_s), taken);
        EXPECT_EQ(enabled(u"useAppleIntelligence"_s), taken);
        if (taken) {
            // With a server, the switch says what the user wants.
            flip(u"useAppleIntelligence"_s);
            EXPECT_FALSE(settings().useAppleIntelligence);
            EXPECT_FALSE(checked(u"useAppleIntelligence"_s));
            // Leaves the wish on for the cases that follow. Their switch then shows off because no
            // server was taken, and not because the user turned it off.
            flip(u"useAppleIntelligence"_s);
            EXPECT_TRUE(checked(u"useAppleIntelligence"_s));
        }
    }
}

TEST_F(SettingsPaneTest, SortingDimsWhatDependsOnASwitch)
{
    show(u"SortingPane"_s);
    test::drawInBothLooks(*window, *test::environmentOf(window->contentItem()), u"settings-sorting"_s);
    // Timing depends on automatic sorting, which is off in new settings.
    EXPECT_FALSE(enabled(u"timing"_s));

    flip(u"sortIntoFolders"_s);
    // These three rows need sorting into folders, which has just been switched off.
    for (const char *row : {"sortByTheme", "gathersEvents", "gatherDuplicates"}) {
        EXPECT_FALSE(enabled(QString::fromLatin1(row))) << row;
        EXPECT_TRUE(checked(QString::fromLatin1(row))) << row << " keeps its value";
    }
    // These rows stay enabled. The calendar and cover rows hang on the value of "gathersEvents",
    // and that is still on although its own row is dimmed now.
    for (const char *row : {"namesFromCalendar", "coversEvents", "offersCameraImport", "tagsFiles", "automatic"})
        EXPECT_TRUE(enabled(QString::fromLatin1(row))) << row;

    // Back on, so that the rows tested next can be clicked.
    flip(u"sortIntoFolders"_s);
    // The calendar row goes through the model's own call, which asks nothing on a test profile.
    flip(u"namesFromCalendar"_s);
    EXPECT_TRUE(settings().namesFromCalendar);
    EXPECT_TRUE(checked(u"namesFromCalendar"_s));
    // Now the value itself goes off, and the two rows that build on gathered events dim. Sorting
    // by theme depends on the folders alone and stays.
    flip(u"gathersEvents"_s);
    EXPECT_FALSE(enabled(u"namesFromCalendar"_s));
    EXPECT_FALSE(enabled(u"coversEvents"_s));
    EXPECT_TRUE(enabled(u"sortByTheme"_s));

    flip(u"automatic"_s);
    EXPECT_TRUE(enabled(u"timing"_s));
    // Switching automatic sorting on also records the moment from which it counts, and switching
    // it off clears that mark. Both happen through the one write that `flip` checks for.
    EXPECT_TRUE(model->sortingMarks().automaticSince().has_value());
    flip(u"automatic"_s);
    EXPECT_FALSE(enabled(u"timing"_s));
    EXPECT_FALSE(model->sortingMarks().automaticSince().has_value());

    // The camera-card switch is a preference, not a setting.
    QSignalSpy told(view.get(), &SettingsViewModel::settingsChanged);
    // Clicked directly and not through `flip`, which would expect the settings record to be
    // written.
    click(under(u"offersCameraImport"_s, u"switch"_s));
    EXPECT_FALSE(model->preferences().offersCameraImport());
    EXPECT_TRUE(told.isEmpty());
    model->preferences().setImportFolder(FileUrl::fromPath(u"/media/disk/Imports"_s));
    // The folder was set on the model and not in the pane, so the sentence has to follow a change
    // from outside. The space before the path and the words after it show that the path stands in
    // full, without a tilde.
    EXPECT_TRUE(under(u"offersCameraImport"_s, u"help"_s)
                    ->property("text")
                    .toString()
                    .contains(u" /media/disk/Imports and sorted."_s));
}

TEST_F(SettingsPaneTest, FoldersStoreNamesAndSwitches)
{
    QQuickItem *pane = show(u"FoldersPane"_s);
    // The rows object lives somewhere below the pane and is found by its type. Its list holds the
    // twelve built-in folders.
    auto *rows = pane->findChild<FoldersRows *>();
    ASSERT_TRUE(rows);
    EXPECT_FALSE(find(u"places"_s)->isVisible()) << "no extra places on this platform";
    EXPECT_EQ(rows->folders()->count(), 12);

    QQuickItem *field = under(u"folder-Finance"_s, u"name"_s);
    field->forceActiveFocus();
    QSignalSpy told(view.get(), &SettingsViewModel::settingsChanged);
    // The view over the text leaves out the null character at the end of the literal. Looping over
    // the literal itself would send that as a key as well.
    for (const char key : std::string_view("Bills/2024"))
        QTest::keyClick(window.get(), key);
    QTest::keyClick(window.get(), Qt::Key_Return);
    // Typing ten characters writes nothing; the Return key writes once.
    EXPECT_EQ(told.size(), 1);
    EXPECT_EQ(settings().folderNames.value(u"Finance"_s), u"Bills-2024"_s);
    // The field takes over the name as it was stored, with a hyphen for the slash, so what is
    // shown is what the folder will be called.
    EXPECT_EQ(field->property("text").toString(), u"Bills-2024"_s);
    // Leaving the field saves again and finds nothing to write.
    under(u"folder-Travel"_s, u"name"_s)->forceActiveFocus();
    EXPECT_EQ(told.size(), 1);
    test::drawInBothLooks(*window, *test::environmentOf(window->contentItem()), u"settings-folders"_s);

    flip(u"folder-Finance"_s);
    // The list of unsorted folders holds the built-in name, not the name chosen by the user, so a
    // later renaming does not lose the entry.
    EXPECT_TRUE(settings().unsortedFolders.contains(u"Finance"_s));
    EXPECT_FALSE(field->isEnabled());
    EXPECT_EQ(settings().folderNames.value(u"Finance"_s), u"Bills-2024"_s) << "a folder off keeps its name";
    flip(u"folder-Finance"_s);
    EXPECT_TRUE(field->isEnabled());

    // Changed on the model and not in the pane, to show that the rows follow from outside. With
    // sorting off altogether both the folder's switch and its name dim, even though the folder
    // itself is on.
    PellamSettings off = settings();
    off.sortIntoFolders = false;
    model->preferences().setSettings(off);
    EXPECT_FALSE(under(u"folder-Finance"_s, u"switch"_s)->isEnabled());
    EXPECT_FALSE(field->isEnabled());
}

TEST_F(SettingsPaneTest, LearnedListsForgetsAndConfirms)
{
    // The word "acme" is used in a taught lesson and in three placed ones, two of which are alike.
    // This lets the steps below show how far one "forget" reaches.
    Lessons lessons;
    lessons.taught = {{u"boarding"_s, FileCategory::ticket, 3}, {u"acme"_s, FileCategory::invoice, std::nullopt}};
    lessons.placed = {{u"acme"_s, FileCategory::receipt, u"Bills"_s},
                      {u"acme"_s, FileCategory::receipt, u"Old"_s},
                      {u"acme"_s, FileCategory::receipt, u"Bills"_s}};
    lessons.renamed = {{FileCategory::invoice, u"Invoice"_s, u"Bill"_s}, {FileCategory::receipt, u"R"_s, u"S"_s}};
    // Stored before the section is made. Without lessons it would be hidden and have no rows to
    // click.
    model->lessonsKeeping().setLessons(lessons);
    QQuickItem *section = show(u"LearnedSection"_s, true);
    // A taught lesson is named by its word, a placed one by its position, because the same word
    // can be placed more than once.
    EXPECT_EQ(under(u"lesson-kind:acme"_s, u"title"_s)->property("text").toString(),
              u"\u201CAcme\u201D files are invoices"_s);
    EXPECT_EQ(find(u"namesChosen"_s)->property("text").toString(), u"2 names you chose, followed as your style"_s);
    test::drawInBothLooks(*window, *test::environmentOf(window->contentItem()), u"settings-learned"_s);

    // Forgetting a chosen folder takes its duplicates too and leaves the other folder of the word.
    click(under(u"lesson-place:2"_s, u"forget"_s));
    // Position 2 is the second lesson for "Bills". The one at position 0 has the same word,
    // category and folder and goes with it, while position 1 names the folder "Old" and stays.
    // Three lessons become one.
    ASSERT_EQ(model->lessonsKeeping().lessons().placed.size(), 1);
    EXPECT_EQ(model->lessonsKeeping().lessons().placed[0].folder, u"Old"_s);
    // Reads the file again from disk, since the list in memory would look right even if nothing
    // had been saved.
    EXPECT_EQ(LessonsFile::load(LessonsFile::location(model->profile().supportFolder())).placed.size(), 1)
        << "saved at once";
    click(under(u"lesson-kind:boarding"_s, u"forget"_s));
    ASSERT_EQ(model->lessonsKeeping().lessons().taught.size(), 1);
    EXPECT_EQ(model->lessonsKeeping().lessons().taught[0].word, u"acme"_s);

    // Cancel changes nothing; Forget Everything empties all three lists and leaves the rules.
    PellamSettings ruled = settings();
    // A rule the user has set, which lives in the settings and not among the lessons. It is there
    // to show that forgetting the lessons does not reach it.
    ruled.rules.append(Rule(u"Put tax papers in Finance/Tax"_s, {FileCategory::taxDocument}, {}, {}, {},
                            Rule::Action::move, u"Finance/Tax"_s));
    model->preferences().setSettings(ruled);
    click(find(u"forgetEverything"_s));
    // The first click just asks. Nothing is removed until the second button is pressed.
    EXPECT_TRUE(section->property("confirming").toBool());
    click(find(u"cancel"_s));
    EXPECT_FALSE(section->property("confirming").toBool());
    // One taught lesson was left after "boarding" went, and it has to survive the cancelled
    // attempt.
    EXPECT_EQ(model->lessonsKeeping().lessons().taught.size(), 1);
    click(find(u"forgetEverything"_s));
    click(find(u"forgetAll"_s));
    // Compared with empty lessons as a whole, which covers the taught, placed and renamed lists at
    // once.
    EXPECT_EQ(model->lessonsKeeping().lessons(), Lessons());
    EXPECT_EQ(settings().rules.size(), 1);
    EXPECT_FALSE(section->isVisible()) << "nothing shows without lessons";
}

// The General pane over a model whose login entry is the desktop's, in the test's temporary configuration folder.
TEST_F(SettingsPaneTest, GeneralEditsTheLookTheSoundsAndTheLoginEntry)
{
    // The test will create and delete this entry on disk, so the two conditions below end it
    // before any write if the path lies outside the home folder or the entry is there already. A
    // leftover entry would also make the switch start on.
    const QString entry = LoginItem::standardEntry().path();
    ASSERT_TRUE(entry.startsWith(QDir::homePath())) << "the test's own home";
    ASSERT_FALSE(QFile::exists(entry));
    // Has to come before `show`, since making the model again takes the window down.
    remakeModel([](AppModel::Services &services) { services.loginEntry = LoginItem::standardEntry(); });
    show(u"GeneralPane"_s);
    // Whether the segment for a value is the chosen one in its row. Segments are named after the
    // raw value, as in "segment-full".
    const auto picked = [this](const QString &row, const QString &value) {
        return under(row, u"segment-"_s + value)->property("picked").toBool();
    };
    // A new installation.
    EXPECT_TRUE(find(u"tile-light"_s)->property("selected").toBool());
    EXPECT_TRUE(picked(u"motion"_s, u"full"_s));
    EXPECT_TRUE(picked(u"textSize"_s, u"standard"_s));
    EXPECT_TRUE(picked(u"soundVoice"_s, u"water"_s));
    EXPECT_DOUBLE_EQ(find(u"volumeSlider"_s)->property("value").toDouble(), 0.7);
    EXPECT_EQ(find(u"volumeSlider"_s)->property("from").toDouble(), 0.1);
    EXPECT_TRUE(checked(u"trackpadTaps"_s));
    EXPECT_TRUE(checked(u"checksForUpdates"_s));
    EXPECT_FALSE(checked(u"opensAtLogin"_s));
    test::drawInBothLooks(*window, *test::environmentOf(window->contentItem()), u"settings-general"_s);

    // The choice has to reach the model's preferences and come back to the tile, so both ends are
    // checked.
    click(find(u"tile-dark"_s));
    EXPECT_EQ(model->preferences().appearance(), Appearance::dark);
    EXPECT_TRUE(find(u"tile-dark"_s)->property("selected").toBool());
    click(under(u"motion"_s, u"segment-off"_s));
    EXPECT_EQ(under(u"motion"_s, u"help"_s)->property("text").toString(),
              u"Nothing flies or turns. Files simply appear in their folders."_s);

    // A new voice plays the demonstration once; the same voice again plays nothing; Play plays it.
    click(under(u"soundVoice"_s, u"segment-glass"_s));
    click(under(u"soundVoice"_s, u"segment-glass"_s));
    EXPECT_EQ(model->preferences().soundVoice(), SoundVoice::glass);
    EXPECT_EQ(previews, 1);
    click(find(u"play"_s));
    EXPECT_EQ(previews, 2);
    // Without sounds the rows for voice and volume are hidden, not dimmed like dependent rows in
    // the other panes.
    click(under(u"playsSounds"_s, u"switch"_s));
    EXPECT_FALSE(find(u"soundVoice"_s)->isVisible());
    EXPECT_FALSE(find(u"soundVolume"_s)->isVisible());

    click(under(u"checksForUpdates"_s, u"switch"_s));
    // Read from the profile's defaults under the key itself, to show that the switch stores its
    // value where it can be found by that key.
    EXPECT_EQ(model->profile().defaults->boolean(QString::fromLatin1(GeneralRows::updatesKey)), false);

    // The login switch writes the autostart entry and shows what the disk holds.
    click(under(u"opensAtLogin"_s, u"switch"_s));
    // The file is checked as well as the switch, in both directions: a switch that just remembered
    // the click would pass the second check and fail this one.
    EXPECT_TRUE(QFile::exists(entry));
    EXPECT_TRUE(checked(u"opensAtLogin"_s));
    click(under(u"opensAtLogin"_s, u"switch"_s));
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_FALSE(checked(u"opensAtLogin"_s));
}

TEST_F(SettingsPaneTest, AboutShowsTheVersionElseOnePointNought)
{
    // The version is emptied so that the result does not depend on the build under test. This
    // makes the view again and has to come before `show`.
    remakeView([](SettingsViewModel::Parts &parts) { parts.version.clear(); });
    show(u"AboutPane"_s);
    EXPECT_EQ(find(u"version"_s)->property("text").toString(), u"Version 1.0"_s);
    EXPECT_EQ(find(u"emailSupport"_s)->property("text").toString(), u"Email Support"_s);
    test::drawInBothLooks(*window, *test::environmentOf(window->contentItem()), u"settings-about"_s);
}

// The figures follow the history as it changes; a consent switched off here is a denial, and the calendar is no
// longer read.
TEST_F(SettingsPaneTest, PrivacyCountsTheHistoryAndAConsentSwitchedOffReadsNothing)
{
    // Set up over the profile's own defaults before access to the calendar is granted. The check
    // that events are found confirms that there is something to read.
    const test::PersonalFixture personal(model->profile().defaults);
    Consent &consent = model->consent();
    consent.setAllowed(Consent::Store::calendar, true);
    // Asks for a whole century, so the dates of the sample events do not matter. The same question
    // is put before and after the consent is withdrawn.
    const auto events = [&consent] {
        return test::await(consent.stores().events(QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC),
                                                   QDateTime(QDate(2100, 1, 1), QTime(0, 0), Qt::UTC)));
    };
    ASSERT_EQ(consent.state(Consent::Store::calendar), Consent::State::authorised);
    // Needed for the last check of the test: if there were no events to begin with, finding none
    // at the end would prove nothing.
    ASSERT_FALSE(events().isEmpty());
    QList<QUrl> shown;
    // Records the addresses the pane asks to show instead of opening a file manager.
    remakeView(
        [&shown](SettingsViewModel::Parts &parts) { parts.showItem = [&shown](const QUrl &url) { shown << url; }; });
    show(u"PrivacyPane"_s);
    const auto count = [this](int figure) {
        return under(u"figure-"_s + QString::number(figure), u"count"_s)->property("text").toString();
    };
    // The starting point, so the 1 seen below can come just from the entry recorded in between.
    EXPECT_EQ(count(0), u"0"_s);

    HistoryEntry moved;
    moved.id = QUuid::createUuid();
    moved.batch = QUuid::createUuid();
    moved.date = QDateTime::currentDateTimeUtc();
    // The new path differs in both folder and name, so this one entry counts as a change, as
    // renamed and as moved, and the figures go from 0 to 1, 1, 1.
    moved.from = FileUrl::fromPath(folder.filePath(u"scan.pdf"_s));
    moved.to = FileUrl::fromPath(folder.filePath(u"Finance/Bill.pdf"_s));
    model->historyKeeping().record({moved});
    // The pane is open already and is neither made again nor asked to refresh. The figures have to
    // follow the history by themselves.
    EXPECT_EQ(count(0), u"1"_s);
    EXPECT_EQ(count(1), u"1"_s);
    EXPECT_EQ(count(2), u"1"_s);
    EXPECT_EQ(count(3), u"0"_s);
    test::drawInBothLooks(*window, *test::environmentOf(window->contentItem()), u"settings-privacy"_s);

    click(find(u"showFolder"_s));
    EXPECT_EQ(shown, QList<QUrl>{QUrl::fromLocalFile(model->profile().supportFolder().path())});

    EXPECT_TRUE(checked(u"consent-calendar"_s));
    EXPECT_FALSE(checked(u"consent-contacts"_s));
    click(under(u"consent-calendar"_s, u"switch"_s));
    EXPECT_FALSE(checked(u"consent-calendar"_s));
    EXPECT_EQ(consent.state(Consent::Store::calendar), Consent::State::denied);
    // Three levels are checked: the consent says denied, the calendar behind it no longer counts
    // as granted, and a reading comes back empty. The switch alone could look right while events
    // were still read.
    EXPECT_FALSE(model->services().calendar->granted());
    EXPECT_TRUE(events().isEmpty());
}

// The warning follows the switch and what the desktop tells; the rows that need the island dim without losing their
// values; "Turn On" switches automatic sorting on in one write, at the timing chosen before.
TEST_F(SettingsPaneTest, NotificationsWarnByStateAndTurnOnKeepsTheTiming)
{
    // Captured by reference, so the test can change the desktop's answer while the pane is open.
    bool desktopTells = false;
    remakeView([&desktopTells](SettingsViewModel::Parts &parts) {
        parts.focusReadable = [&desktopTells] { return desktopTells; };
    });
    // A timing is chosen while automatic sorting is still off. The last step needs it to show that
    // "Turn On" leaves the timing as it is.
    PellamSettings hourly = settings();
    hourly.timing = PellamSettings::Timing::hourly;
    model->preferences().setSettings(hourly);
    show(u"NotificationsPane"_s);
    for (const char *row : {"showsIsland", "quietDuringFocus", "islandGlowsUntilSeen", "islandShowsNames", "weeklyNote",
                            "sendsNotifications"})
        EXPECT_TRUE(checked(QString::fromLatin1(row))) << row;
    EXPECT_TRUE(find(u"focusWarning"_s)->isVisible());
    EXPECT_TRUE(find(u"automaticOffer"_s)->isVisible());
    test::drawInBothLooks(*window, *test::environmentOf(window->contentItem()), u"settings-notifications"_s);

    click(under(u"quietDuringFocus"_s, u"switch"_s));
    EXPECT_FALSE(model->preferences().quietDuringFocus());
    EXPECT_FALSE(find(u"focusWarning"_s)->isVisible());
    // Changed while the switch is off and no warning shows, so the warning is judged anew when the
    // switch goes on again.
    desktopTells = true;
    click(under(u"quietDuringFocus"_s, u"switch"_s));
    EXPECT_TRUE(model->preferences().quietDuringFocus());
    EXPECT_FALSE(find(u"focusWarning"_s)->isVisible()) << "the desktop tells";

    // The test services hold an island that counts what it is asked to do. The cast gives null for
    // another kind, and the test then ends before using it.
    auto island = std::dynamic_pointer_cast<RecordingIsland>(model->services().island);
    ASSERT_TRUE(island);
    click(find(u"showSample"_s));
    EXPECT_EQ(island->samples, 1);
    click(under(u"showsIsland"_s, u"switch"_s));
    EXPECT_FALSE(enabled(u"islandGlowsUntilSeen"_s));
    EXPECT_FALSE(enabled(u"islandShowsNames"_s));
    EXPECT_FALSE(enabled(u"sampleRow"_s));
    EXPECT_TRUE(checked(u"islandGlowsUntilSeen"_s)) << "a dimmed row keeps its value";
    // The button is in a dimmed row now, so the click must have no effect and the count has to
    // stay at one.
    click(find(u"showSample"_s));
    EXPECT_EQ(island->samples, 1);

    QSignalSpy told(view.get(), &SettingsViewModel::settingsChanged);
    // The offer is a shortcut to a switch in the Sorting pane. It goes away once automatic sorting
    // is on, having nothing left to offer.
    click(find(u"turnOnAutomatic"_s));
    EXPECT_EQ(told.size(), 1);
    EXPECT_TRUE(settings().automatic);
    EXPECT_EQ(settings().timing, PellamSettings::Timing::hourly);
    EXPECT_FALSE(find(u"automaticOffer"_s)->isVisible());
}

// The languages and their download are the test's: those installed, then every one after "More Languages…"; a
// download shows its bar, ends installed, and a report that comes after it ends brings no bar back; one that can't
// be had says why.
TEST_F(SettingsPaneTest, FindingFilesHearsTheLanguagesItIsGiven)
{
    using Language = SpeechLanguages::Language;
    // One language installed and two not: German will download, and French will be refused.
    QList<Language> languages{{u"en-US"_s, u"English (United States)"_s, true},
                              {u"de-DE"_s, u"German (Germany)"_s, false},
                              {u"fr-FR"_s, u"French (France)"_s, false}};
    // Keeps the German download open for as long as the test wants to look at the progress bar.
    Gate gate;
    // The progress function given to the download, kept so that the test can call it after the
    // download has ended.
    std::function<void(double)> report;
    // Pointers copied into the coroutines, which outlive the lambda that makes them.
    const QList<Language> *listed = &languages;
    Gate *done = &gate;
    std::function<void(double)> *reported = &report;
    remakeView([listed, done, reported](SettingsViewModel::Parts &parts) {
        // Copies the list as it is at the moment of asking, so a language marked installed later
        // shows up the next time the list is read.
        parts.languages = [listed]() -> QCoro::Task<QList<Language>> { co_return *listed; };
        parts.download = [done, reported](QString locale, std::function<void(double)> progress) -> QCoro::Task<> {
            // Thrown inside a coroutine, the exception is kept in its task and reaches whoever
            // awaits it. It does not escape from the call itself.
            if (locale == u"fr-FR"_s)
                throw SpeechLanguages::Unavailable("Speech in French (France) comes from your package manager.");
            *reported = progress;
            // A quarter can be held exactly in a double, so the test may compare the value on the
            // bar with `==`.
            progress(0.25);
            co_await qCoro(done, &Gate::opened);
        };
    });
    show(u"SearchPane"_s);
    // Uses `firstShownNamed` and not `find`, as being absent is a valid answer here and must not
    // be recorded as a failure. Gives false if either the row or the part of it is not shown.
    const auto shownIn = [this](const QString &row, const QString &state) {
        QQuickItem *line = test::firstShownNamed(window->contentItem(), row);
        return line && test::firstShownNamed(line, state) != nullptr;
    };
    // The list comes from a coroutine, so the rows may appear some time after the pane does.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownIn(u"language-en-US"_s, u"installed"_s); }, test::patience()));
    EXPECT_FALSE(test::firstShownNamed(window->contentItem(), u"language-de-DE"_s));
    EXPECT_EQ(find(u"indexStatus"_s)->property("text").toString(), u"The index fills in while Quillory is open."_s);
    test::drawInBothLooks(*window, *test::environmentOf(window->contentItem()), u"settings-search"_s);

    click(find(u"moreLanguages"_s));
    EXPECT_FALSE(find(u"moreLanguages"_s)->isVisible());
    // The new rows exist now but may not have their places yet, and a click sent by position could
    // land on another row.
    drawn();
    ASSERT_TRUE(shownIn(u"language-de-DE"_s, u"download"_s));
    click(under(u"language-de-DE"_s, u"download"_s));
    // Waits for the first report to reach the bar. The download then stands at the gate.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return under(u"language-de-DE"_s, u"progress"_s)->property("value").toDouble() == 0.25; },
                        test::patience()));
    EXPECT_TRUE(shownIn(u"language-de-DE"_s, u"progress"_s));
    // Installed by the package manager meanwhile.
    languages[1].installed = true;
    // The list was changed before this, so when the download goes on and ends, a new reading finds
    // German installed. The other order could show the old state.
    emit gate.opened();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownIn(u"language-de-DE"_s, u"installed"_s); }, test::patience()));
    report(0.5);
    // Gives anything the late report may have queued the chance to run, so that the two checks
    // below do not pass just by being too early.
    QCoreApplication::processEvents();
    EXPECT_TRUE(shownIn(u"language-de-DE"_s, u"installed"_s)) << "a late report brings no bar back";
    EXPECT_FALSE(shownIn(u"language-de-DE"_s, u"progress"_s));

    click(under(u"language-fr-FR"_s, u"download"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(u"problem"_s)->isVisible(); }, test::patience()));
    // The text of the exception has to arrive word for word, since it tells the user where the
    // language can be had.
    EXPECT_EQ(find(u"problem"_s)->property("text").toString(),
              u"Speech in French (France) comes from your package manager."_s);
    // A failed download leaves the button in place, so it can be tried again.
    EXPECT_TRUE(shownIn(u"language-fr-FR"_s, u"download"_s));
    test::drawInBothLooks(*window, *test::environmentOf(window->contentItem()), u"settings-search-languages"_s);

    click(under(u"searchStyle"_s, u"segment-classic"_s));
    EXPECT_EQ(model->preferences().searchStyle(), SearchStyle::classic);
    EXPECT_TRUE(under(u"searchStyle"_s, u"help"_s)->property("text").toString().startsWith(u"Like the file manager"_s));
}

// The status follows the desktop's default for folders, read from mimeapps.list under temporary folders; the
// commands are shown exactly, and each copy button copies its own.
TEST_F(SettingsPaneTest, TheBrowserPaneFollowsTheFolderDefaultAndCopiesItsCommands)
{
    // Declared ahead of the variables that point into it, so the folder is removed after they are
    // gone.
    const test::TempFolder desktop;
    // The lookup of default applications goes through user and system folders for both
    // configuration and data. All four are redirected, or a setting on the machine running the
    // test could decide the result.
    const test::ScopedVariable configHome("XDG_CONFIG_HOME", desktop.filePath(u"config"_s).toUtf8());
    const test::ScopedVariable configDirs("XDG_CONFIG_DIRS", desktop.filePath(u"etc"_s).toUtf8());
    const test::ScopedVariable dataHome("XDG_DATA_HOME", desktop.filePath(u"data"_s).toUtf8());
    const test::ScopedVariable dataDirs("XDG_DATA_DIRS", desktop.filePath(u"usr"_s).toUtf8());
    // With a desktop name set, a list made for that desktop would be read ahead of the plain
    // `mimeapps.list` the cases write.
    const test::ScopedVariable current("XDG_CURRENT_DESKTOP", std::nullopt);
    remakeView([](SettingsViewModel::Parts &parts) {
        // A fixed list, with the application itself first and one other file manager, which gives
        // exactly the two commands checked below.
        parts.folderApplications = [] {
            return QStringList{u"com.quillory.app.desktop"_s, u"org.kde.dolphin.desktop"_s};
        };
    });
    QQuickItem *pane = show(u"BrowserPane"_s);
    ASSERT_TRUE(pane);
    // The object behind the pane. The test asks it directly to read the state again and later
    // watches its answer.
    auto *rules = qobject_cast<BrowserRows *>(pane->property("rules").value<QObject *>());
    ASSERT_TRUE(rules);
    const struct
    {
        const char *name;
        QByteArray list; // none when empty
        bool quillory;
    } cases[] = {
        {"none", {}, false},
        {"own id", "[Default Applications]\ninode/directory=com.quillory.app.desktop;\n", true},
        {"other id", "[Default Applications]\ninode/directory=org.kde.dolphin.desktop;\n", false},
        {"own id in other case", "[Default Applications]\ninode/directory=Com.Quillory.App.desktop;\n", false},
    };
    for (const auto &each : cases) {
        // Removed in each round, so the first case really has no list and a later one cannot see
        // what the round before left.
        QFile::remove(desktop.filePath(u"config/mimeapps.list"_s));
        if (!each.list.isEmpty())
            desktop.write(u"config/mimeapps.list"_s, each.list);
        // Reads the state at once, so the cases do not each have to wait for the next poll.
        rules->refresh();
        EXPECT_EQ(find(u"symbol"_s)->property("name").toString(),
                  each.quillory ? u"checkmark.seal.fill"_s : u"macwindow"_s)
            << each.name;
        EXPECT_EQ(find(u"headline"_s)->property("text").toString(),
                  each.quillory ? u"Quillory opens \u201CShow in File Manager\u201D"_s
                                : u"The file manager opens \u201CShow in File Manager\u201D"_s)
            << each.name;
    }
    // Polled: a change made in a terminal shows within about two seconds, without being asked.
    desktop.write(u"config/mimeapps.list"_s, "[Default Applications]\ninode/directory=com.quillory.app.desktop;\n");
    // The last case left the answer at no and `refresh` is not called here, so a yes can come just
    // from the polling. Two intervals and half a second leave room for a poll that has only just
    // passed when the file is written.
    EXPECT_TRUE(QTest::qWaitFor([&] { return rules->answering(); }, 2 * BrowserRows::pollMilliseconds + 500));
    test::drawInBothLooks(*window, *test::environmentOf(window->contentItem()), u"settings-browser"_s);

    EXPECT_EQ(under(u"command-0"_s, u"command"_s)->property("text").toString(),
              u"xdg-mime default com.quillory.app.desktop inode/directory"_s);
    EXPECT_EQ(under(u"command-1"_s, u"command"_s)->property("text").toString(),
              u"xdg-mime default org.kde.dolphin.desktop inode/directory"_s);
    click(under(u"command-0"_s, u"copy"_s));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"xdg-mime default com.quillory.app.desktop inode/directory"_s);
    // Just the button that was pressed changes its label; the other one still offers to copy.
    EXPECT_EQ(under(u"command-0"_s, u"copy"_s)->property("text").toString(), u"Copied"_s);
    EXPECT_EQ(under(u"command-1"_s, u"copy"_s)->property("text").toString(), u"Copy"_s);
    click(under(u"command-1"_s, u"copy"_s));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"xdg-mime default org.kde.dolphin.desktop inode/directory"_s);
}

// The row reads the file manager's state as it is made and again when the application becomes active.
TEST_F(SettingsPaneTest, TheFileManagerRowTurnsOnThenManages)
{
    // The test services hold a file manager that counts the calls made to it. Without it the
    // counts below could not be read, so the test ends here if the cast gives null.
    auto reach = std::dynamic_pointer_cast<RecordingFileManager>(model->services().fileManager);
    ASSERT_TRUE(reach);
    show(u"SortingPane"_s);
    // One button serves both purposes, and its text shows which of them a click will have.
    const auto button = [this] { return under(u"finderBadges"_s, u"badgesButton"_s)->property("text").toString(); };
    EXPECT_EQ(button(), u"Turn On\u2026"_s);
    EXPECT_EQ(under(u"finderBadges"_s, u"help"_s)->property("text").toString(), FileManagerBadges::detail(false));
    click(under(u"finderBadges"_s, u"badgesButton"_s));
    EXPECT_EQ(reach->turnedOn, 1);
    EXPECT_EQ(button(), u"Manage\u2026"_s);
    // The same button again, but the badges are on by now, so this click has to open the settings
    // for them and must not turn them on a second time.
    click(under(u"finderBadges"_s, u"badgesButton"_s));
    EXPECT_EQ(reach->managed, 1);
    EXPECT_EQ(reach->turnedOn, 1);

    // Changes the state behind the row's back, as a user would in the file manager itself. The row
    // keeps its old text until it has a reason to look again.
    reach->on = false;
    EXPECT_EQ(button(), u"Manage\u2026"_s) << "no timer";
    // The signal is sent by hand, since the test does not really switch between applications. It
    // stands for the user coming back from the file manager.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(button(), u"Turn On\u2026"_s);
}

} // namespace

#include "SettingsPanesTests.moc"
