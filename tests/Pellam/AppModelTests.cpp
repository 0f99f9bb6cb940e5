#include "Model/AppModel.h"

#include "Look/Studio.h"

#include "Platform/ArgumentDomain.h"
#include "Platform/UserDefaults.h"

#include "Support/TempFolder.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// A model over a test profile in its own folder, with the stored values and launch arguments given.
struct Model
{
    explicit Model(const QVariantMap &stored = {}, const QStringList &arguments = {})
    {
        UserDefaults defaults(folder.filePath(u"Quillory.conf"_s));
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            defaults.set(it.key(), it.value());
        auto services = AppModel::Services::test(folder.path());
        services.arguments = LaunchArguments(ArgumentDomain::parse(arguments));
        model = std::make_unique<AppModel>(std::move(services));
    }
    UserDefaults &defaults() { return *model->profile().defaults; }

    test::TempFolder folder;
    std::unique_ptr<AppModel> model;
};

} // namespace

TEST(AppModelPreferences, NothingStoredGivesTheDefaults)
{
    Model made;
    const AppModel &model = *made.model;
    EXPECT_EQ(model.appearance(), Appearance::light);
    EXPECT_FALSE(model.aiNoticeDismissed());
    EXPECT_TRUE(model.showsIsland());
    EXPECT_TRUE(model.sendsNotifications());
    EXPECT_EQ(model.motion(), Motion::full);
    EXPECT_TRUE(model.playsSounds());
    EXPECT_EQ(model.soundVolume(), 0.7);
    EXPECT_EQ(model.textSize(), TextSize::standard);
    EXPECT_EQ(Studio::instance()->textScale(), 1.0);
    EXPECT_EQ(model.soundVoice(), SoundVoice::water);
    EXPECT_TRUE(model.islandShowsNames() && model.quietDuringFocus() && model.islandGlowsUntilSeen());
    EXPECT_TRUE(model.trackpadTaps() && model.offersCameraImport() && model.weeklyNote());
    EXPECT_EQ(model.importFolder(), std::nullopt);
    EXPECT_TRUE(model.importedFromCards().isEmpty());
    EXPECT_EQ(model.season(), Season::automatic);
    EXPECT_EQ(model.searchStyle(), SearchStyle::smart);
    EXPECT_TRUE(model.searchReadsInsides());
    EXPECT_TRUE(model.welcomed()); // a test profile counts as welcomed
    EXPECT_TRUE(model.folders().isEmpty());
    EXPECT_EQ(model.selection(), SidebarItem::page(SidebarItem::Page::history));
    EXPECT_EQ(model.waitingCount(), 0);
}

TEST(AppModelPreferences, StoredValuesOfTheWrongTypeOrCaseGiveTheDefault)
{
    struct Case
    {
        QString key;
        QVariant stored;
        std::function<bool(const AppModel &)> holds;
    };
    const Case cases[] = {
        {u"appearance"_s, u"System"_s, [](const AppModel &m) { return m.appearance() == Appearance::light; }},
        {u"appearance"_s, u"system"_s, [](const AppModel &m) { return m.appearance() == Appearance::system; }},
        {u"appearance"_s, true, [](const AppModel &m) { return m.appearance() == Appearance::light; }},
        {u"playsSounds"_s, u"false"_s, [](const AppModel &m) { return m.playsSounds(); }},
        {u"playsSounds"_s, false, [](const AppModel &m) { return !m.playsSounds(); }},
        {u"soundVolume"_s, u"0.2"_s, [](const AppModel &m) { return m.soundVolume() == 0.7; }},
        {u"soundVolume"_s, 0.2, [](const AppModel &m) { return m.soundVolume() == 0.2; }},
        {u"motion"_s, u"Off"_s, [](const AppModel &m) { return m.motion() == Motion::full; }},
        {u"searchStyle"_s, u"Classic"_s, [](const AppModel &m) { return m.searchStyle() == SearchStyle::smart; }},
        {u"searchStyle"_s, u"classic"_s, [](const AppModel &m) { return m.searchStyle() == SearchStyle::classic; }},
        {u"textSize"_s, u"huge"_s, [](const AppModel &m) { return m.textSize() == TextSize::standard; }},
        {u"soundVoice"_s, u"glass"_s, [](const AppModel &m) { return m.soundVoice() == SoundVoice::glass; }},
        {u"importFolder"_s, u"/media/ada/Imports"_s,
         [](const AppModel &m) { return m.importFolder() == FileUrl::fromPath(u"/media/ada/Imports"_s); }},
        {u"importedFromCards"_s, QStringList{u"a"_s, u"b"_s, u"a"_s},
         [](const AppModel &m) {
             return m.importedFromCards() == QSet<QString>{u"a"_s, u"b"_s};
         }},
        {u"aiNoticeDismissed"_s, 1.0, [](const AppModel &m) { return !m.aiNoticeDismissed(); }},
    };
    for (const auto &[key, stored, holds] : cases) {
        Model made({{key, stored}});
        EXPECT_TRUE(holds(*made.model)) << key.toStdString() << " = " << stored.toString().toStdString();
    }
}

TEST(AppModelPreferences, TextSizeSetsTheScale)
{
    Model made({{u"textSize"_s, u"large"_s}});
    EXPECT_DOUBLE_EQ(Studio::instance()->textScale(), 1.12);
    made.model->setTextSize(TextSize::small);
    EXPECT_DOUBLE_EQ(Studio::instance()->textScale(), 0.92);
    made.model->setTextSize(TextSize::standard);
    EXPECT_DOUBLE_EQ(Studio::instance()->textScale(), 1.0);
}

TEST(AppModelPreferences, LaunchArgumentsWinWithoutBeingStored)
{
    Model made({{u"season"_s, u"summer"_s}, {u"appearance"_s, u"dark"_s}},
               {u"-season"_s, u"winter"_s, u"-appearance"_s, u"purple"_s});
    EXPECT_EQ(made.model->season(), Season::winter);
    EXPECT_EQ(made.model->appearance(), Appearance::light); // an unknown case name falls back to the default
    EXPECT_EQ(made.defaults().string(u"season"_s), u"summer"_s);
    EXPECT_EQ(made.defaults().string(u"appearance"_s), u"dark"_s);
}

TEST(AppModelPreferences, TheIslandIsSwitchedOnOnce)
{
    Model first({{u"showsIsland"_s, false}});
    EXPECT_TRUE(first.model->showsIsland());
    EXPECT_EQ(first.defaults().boolean(u"showsIsland"_s), true);
    EXPECT_EQ(first.defaults().boolean(u"islandOnByDefault"_s), true);

    Model later({{u"showsIsland"_s, false}, {u"islandOnByDefault"_s, true}});
    EXPECT_FALSE(later.model->showsIsland());
}

TEST(AppModelPreferences, EveryAssignmentWritesItsKeyObserversHearOnlyChanges)
{
    Model made;
    AppModel &model = *made.model;
    struct Case
    {
        QString key;
        void (AppModel::*changed)();
        std::function<void()> assign;
        QVariant stored;
    };
    const Case cases[] = {
        {u"appearance"_s, &AppModel::appearanceChanged, [&] { model.setAppearance(Appearance::light); }, u"light"_s},
        {u"aiNoticeDismissed"_s, &AppModel::aiNoticeDismissedChanged, [&] { model.setAiNoticeDismissed(false); },
         false},
        {u"showsIsland"_s, &AppModel::showsIslandChanged, [&] { model.setShowsIsland(true); }, true},
        {u"sendsNotifications"_s, &AppModel::sendsNotificationsChanged, [&] { model.setSendsNotifications(true); },
         true},
        {u"motion"_s, &AppModel::motionChanged, [&] { model.setMotion(Motion::full); }, u"full"_s},
        {u"playsSounds"_s, &AppModel::playsSoundsChanged, [&] { model.setPlaysSounds(true); }, true},
        {u"soundVolume"_s, &AppModel::soundVolumeChanged, [&] { model.setSoundVolume(0.7); }, 0.7},
        {u"textSize"_s, &AppModel::textSizeChanged, [&] { model.setTextSize(TextSize::standard); }, u"standard"_s},
        {u"soundVoice"_s, &AppModel::soundVoiceChanged, [&] { model.setSoundVoice(SoundVoice::water); }, u"water"_s},
        {u"islandShowsNames"_s, &AppModel::islandShowsNamesChanged, [&] { model.setIslandShowsNames(true); }, true},
        {u"quietDuringFocus"_s, &AppModel::quietDuringFocusChanged, [&] { model.setQuietDuringFocus(true); }, true},
        {u"islandGlowsUntilSeen"_s, &AppModel::islandGlowsUntilSeenChanged,
         [&] { model.setIslandGlowsUntilSeen(true); }, true},
        {u"trackpadTaps"_s, &AppModel::trackpadTapsChanged, [&] { model.setTrackpadTaps(true); }, true},
        {u"offersCameraImport"_s, &AppModel::offersCameraImportChanged, [&] { model.setOffersCameraImport(true); },
         true},
        {u"season"_s, &AppModel::seasonChanged, [&] { model.setSeason(Season::automatic); }, u"automatic"_s},
        {u"weeklyNote"_s, &AppModel::weeklyNoteChanged, [&] { model.setWeeklyNote(true); }, true},
        {u"searchStyle"_s, &AppModel::searchStyleChanged, [&] { model.setSearchStyle(SearchStyle::smart); },
         u"smart"_s},
        {u"searchReadsInsides"_s, &AppModel::searchReadsInsidesChanged, [&] { model.setSearchReadsInsides(true); },
         true},
        {u"welcomed"_s, &AppModel::welcomedChanged, [&] { model.setWelcomed(true); }, true},
        {u"lastPage"_s, &AppModel::selectionChanged, [&] { model.setSelection(model.selection()); }, u"history"_s},
        {u"folders"_s, &AppModel::foldersChanged, [&] { model.setFolders({}); }, QStringList()},
        {u"importedFromCards"_s, &AppModel::importedFromCardsChanged, [&] { model.setImportedFromCards({}); },
         QStringList()},
    };
    for (const auto &[key, changed, assign, stored] : cases) {
        made.defaults().remove(key);
        QSignalSpy told(&model, changed);
        assign(); // equal to the current value
        EXPECT_EQ(told.size(), 0) << key.toStdString();
        EXPECT_EQ(made.defaults().object(key), stored) << key.toStdString();
    }

    QSignalSpy told(&model, &AppModel::motionChanged);
    model.setMotion(Motion::off);
    EXPECT_EQ(told.size(), 1);
    EXPECT_EQ(made.defaults().string(u"motion"_s), u"off"_s);
}

TEST(AppModelPreferences, ImportFolderAndCardKeys)
{
    Model made;
    AppModel &model = *made.model;
    model.setImportFolder(FileUrl::fromPath(made.folder.filePath(u"Imports"_s)));
    EXPECT_EQ(made.defaults().string(u"importFolder"_s), made.folder.filePath(u"Imports"_s));
    model.setImportFolder(std::nullopt);
    EXPECT_EQ(made.defaults().object(u"importFolder"_s), QVariant());

    QSet<QString> many;
    for (int index = 0; index <= AppModel::importedKept; ++index)
        many.insert(QString::number(index));
    model.setImportedFromCards(many);
    EXPECT_EQ(made.defaults().strings(u"importedFromCards"_s)->size(), AppModel::importedKept);
    EXPECT_EQ(model.importedFromCards().size(), AppModel::importedKept + 1);
}

TEST(AppModelPages, AChangeOfPageClosesTheOpenCard)
{
    Model made;
    AppModel &model = *made.model;
    model.setOpenGroup(u"Finance"_s);
    model.setFocusedCard(u"Finance"_s);
    model.setSelection(SidebarItem::page(SidebarItem::Page::history)); // the same page
    EXPECT_EQ(model.openGroup(), u"Finance"_s);
    EXPECT_EQ(model.focusedCard(), u"Finance"_s);

    QSignalSpy pages(&model, &AppModel::selectionChanged);
    model.setSelection(SidebarItem::page(SidebarItem::Page::browse));
    EXPECT_EQ(pages.size(), 1);
    EXPECT_EQ(model.openGroup(), std::nullopt);
    EXPECT_EQ(model.focusedCard(), std::nullopt);
    EXPECT_EQ(made.defaults().string(u"lastPage"_s), u"browse"_s);
}

TEST(AppModelPages, FoldersAndTheLastPageAtStart)
{
    const test::TempFolder other;
    const QString inbox = other.filePath(u"Inbox"_s);
    {
        Model made({{u"folders"_s, QStringList{u"~/Scans"_s, inbox}}, {u"lastPage"_s, u"folder:"_s + inbox}});
        EXPECT_EQ(made.model->folders(),
                  (QList<FileUrl>{FileUrl::fromPath(QDir::homePath() + u"/Scans"_s), FileUrl::fromPath(inbox)}));
        EXPECT_EQ(made.model->selection(), SidebarItem::folderPage(FileUrl::fromPath(inbox)));
    }
    {
        Model made({{u"folders"_s, QStringList{inbox}}, {u"lastPage"_s, u"folder:/gone"_s}},
                   {u"-folders"_s, u"~/In"_s});
        EXPECT_EQ(made.model->folders(), QList<FileUrl>{FileUrl::fromPath(QDir::homePath() + u"/In"_s)});
        EXPECT_EQ(made.model->selection(), SidebarItem::folderPage(made.model->folders().first()));
        EXPECT_EQ(made.defaults().strings(u"folders"_s), QStringList{inbox}); // not written back
    }
}

TEST(AppModelPages, AssigningTheFoldersReArmsTheWatcher)
{
    Model made;
    const test::TempFolder watched;
    const auto folder = FileUrl::fromPath(watched.path());
    QSignalSpy reports(made.model.get(), &AppModel::folderReported);
    made.model->setFolders({folder});
    made.model->setFolders({folder}); // an equal list still re-arms
    // The watcher is re-armed on its own queue: a file written before that lands is not seen, so write until one is.
    for (int attempt = 0; reports.isEmpty() && attempt < 20; ++attempt) {
        watched.write(u"scan %1.pdf"_s.arg(attempt), "%PDF");
        reports.wait(1000);
    }
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.first().first().value<FileUrl>(), folder);
    EXPECT_EQ(made.defaults().strings(u"folders"_s), QStringList{watched.path()});
    // The report's quiet wait ends with the model, once the event loop hears of it.
    made.model.reset();
    QCoreApplication::processEvents();
}

TEST(AppModelPages, WaitingCountSumsTheReadPages)
{
    Model made;
    const Proposal proposal(FileUrl::fromPath(u"/a/scan.pdf"_s), u"Scan.pdf"_s, std::nullopt, FileCategory::other,
                            QString(), Proposal::Source::unchanged, std::nullopt);
    FolderState one;
    one.proposals = {proposal, proposal};
    FolderState two;
    two.proposals = {proposal, proposal, proposal};
    QSignalSpy told(made.model.get(), &AppModel::statesChanged);
    made.model->setStates({{FileUrl::fromPath(u"/a"_s), one}, {FileUrl::fromPath(u"/b"_s), two}});
    made.model->setStates(made.model->states());
    EXPECT_EQ(told.size(), 2); // states tell on every assignment
    EXPECT_EQ(made.model->waitingCount(), 5);
    EXPECT_EQ(made.model->pendingCount(), 5);
    EXPECT_TRUE(made.model->state(FileUrl::fromPath(u"/c"_s)).proposals.isEmpty());
    EXPECT_EQ(made.model->states().size(), 2);
}

TEST(AppModelSystem, EasyGoingFollowsTheFactsAndHoldsTheIndexBack)
{
    Model made;
    AppModel &model = *made.model;
    EXPECT_FALSE(model.easyGoing()); // nothing known is not easy-going
    model.setFolders({});
    EXPECT_FALSE(model.indexWaitsForPower());

    made.folder.write(u"sys/power/BAT0/type"_s, "Battery\n");
    made.folder.write(u"sys/power/BAT0/status"_s, "Discharging\n");
    EXPECT_TRUE(model.easyGoing()); // noticed at the next read
    model.setFolders({});
    EXPECT_TRUE(model.indexWaitsForPower());

    made.folder.write(u"sys/power/AC/type"_s, "Mains\n");
    made.folder.write(u"sys/power/AC/online"_s, "1\n");
    EXPECT_FALSE(model.easyGoing());
    made.folder.write(u"sys/thermal/thermal_zone0/temp"_s, "95000\n");
    made.folder.write(u"sys/thermal/thermal_zone0/trip_point_0_type"_s, "critical\n");
    made.folder.write(u"sys/thermal/thermal_zone0/trip_point_0_temp"_s, "95000\n");
    EXPECT_TRUE(model.easyGoing());
}

TEST(AppModelSystem, TheLoginItemFollowsTheEntry)
{
    Model made;
    AppModel &model = *made.model;
    const QString entry = made.folder.filePath(u"autostart/com.quillory.app.desktop"_s);
    EXPECT_FALSE(model.opensAtLogin());

    QSignalSpy told(&model, &AppModel::opensAtLoginChanged);
    model.setOpensAtLogin(true);
    EXPECT_TRUE(model.opensAtLogin());
    EXPECT_TRUE(QFile::exists(entry));
    EXPECT_FALSE(model.loginItemNeedsApproval());
    model.setOpensAtLogin(true);
    EXPECT_EQ(told.size(), 1);
    model.setOpensAtLogin(false);
    EXPECT_FALSE(model.opensAtLogin());
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_EQ(model.message(), std::nullopt);
}

TEST(AppModelSystem, AFailingLoginSwitchSaysSoAndShowsTheRealState)
{
    Model made;
    AppModel &model = *made.model;
    // A file where the autostart folder should be: the entry can't be written.
    made.folder.write(u"autostart"_s, "not a folder");
    model.setOpensAtLogin(true);
    ASSERT_TRUE(model.message().has_value());
    EXPECT_TRUE(model.message()->startsWith(u"Quillory couldn’t change its login setting: "_s))
        << model.message()->toStdString();
    EXPECT_GT(model.message()->size(), u"Quillory couldn’t change its login setting: "_s.size());
    EXPECT_FALSE(model.opensAtLogin());
}

TEST(AppModelSystem, DefaultFoldersComeFromTheUsersFolders)
{
    const auto folders = AppModel::defaultFolders();
    ASSERT_GE(folders.size(), 2);
    EXPECT_TRUE(folders[0].path().endsWith(u"/Downloads"_s)) << folders[0].path().toStdString();
    EXPECT_TRUE(folders[1].path().endsWith(u"/Desktop"_s)) << folders[1].path().toStdString();
    EXPECT_TRUE(AppModel::extraPlaces().isEmpty());
}
