/*
 * Checks how the application's model reads its choices from the stored defaults, applies them and
 * writes them back. Most tests start a StoredModel over given keys, sometimes with launch
 * arguments, then change a value through the model and read the defaults directly, or drop the
 * model and start another over the same store. Long runs of similar checks are tables whose rows
 * carry a key and small functions. The text scale lives in the Studio singleton, which outlives
 * the models, so the tests that change it put it back to 1.0. The last two tests need no store:
 * they check the names of the enumerations and their values as QML sees them.
 */
#include "Model/AppModel.h"
#include "Model/FolderPages.h"
#include "Model/Navigation.h"
#include "Model/Preferences.h"
#include "Model/WatchedFolders.h"

#include "Look/Studio.h"

#include "Platform/UserDefaults.h"

#include "StoredModel.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QSignalSpy>

#include <gtest/gtest.h>

// Brings in the statically linked plugin of the Pellam QML module, which the last test needs for
// its "import Pellam".
Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

using Model = test::StoredModel;

// An assignment of the value a key holds already, and what it must leave stored.
template <typename Sender> struct Assignment
{
    QString key;
    // A pointer to the signal, handed to QSignalSpy. Its type names the class that sends it, which
    // is why the struct is a template: preferences, navigation and watched folders each need their
    // own.
    void (Sender::*changed)();
    std::function<void()> assign;
    // Compared with the raw stored object, so it is written in the stored form: u"light" for an
    // appearance, not the enumeration's value.
    QVariant stored;
};

} // namespace

TEST(Preferences, NothingStoredGivesTheDefaults)
{
    Model made;
    const AppModel &model = *made.model;
    EXPECT_EQ(model.preferences().appearance(), Appearance::light);
    EXPECT_FALSE(model.preferences().aiNoticeDismissed());
    EXPECT_TRUE(model.preferences().showsIsland());
    EXPECT_TRUE(model.preferences().sendsNotifications());
    EXPECT_EQ(model.preferences().motion(), Motion::full);
    EXPECT_TRUE(model.preferences().playsSounds());
    EXPECT_EQ(model.preferences().soundVolume(), 0.7);
    EXPECT_EQ(model.preferences().textSize(), TextSize::standard);
    // Read from the singleton and not from the model: the preference names a size, and the scale
    // is what that size amounts to.
    EXPECT_EQ(Studio::instance()->textScale(), 1.0);
    EXPECT_EQ(model.preferences().soundVoice(), SoundVoice::water);
    EXPECT_TRUE(model.preferences().islandShowsNames() && model.preferences().quietDuringFocus() &&
                model.preferences().islandGlowsUntilSeen());
    EXPECT_TRUE(model.preferences().trackpadTaps() && model.preferences().offersCameraImport() &&
                model.preferences().weeklyNote());
    // No folder chosen is an empty optional, not an empty path.
    EXPECT_EQ(model.preferences().importFolder(), std::nullopt);
    EXPECT_TRUE(model.preferences().importedFromCards().inOrder().isEmpty());
    EXPECT_EQ(model.preferences().season(), Season::automatic);
    EXPECT_EQ(model.preferences().searchStyle(), SearchStyle::smart);
    EXPECT_TRUE(model.preferences().searchReadsInsides());
    EXPECT_TRUE(model.preferences().welcomed()); // a test profile counts as welcomed
    EXPECT_TRUE(model.watchedFolders().folders().isEmpty());
    EXPECT_EQ(model.navigation().selection(), SidebarItem::page(SidebarItem::Page::history));
    EXPECT_EQ(model.folderPages().waitingCount(), 0);
}

TEST(Preferences, StoredValuesOfTheWrongTypeOrCaseGiveTheDefault)
{
    struct Case
    {
        QString key;
        QVariant stored;
        // Asks the model and not the store, since the stored value stays as it is and only its
        // reading is in question.
        std::function<bool(const AppModel &)> holds;
    };
    // A value of the wrong kind is not converted but passed over: the text "false" leaves sounds
    // on, the text "0.2" leaves the volume at 0.7, and the number 1.0 does not count as true.
    // Names must match in case, so "System" gives light while "system" is taken. For several keys
    // a good value stands next to the bad one, which shows that the key is read at all.
    const Case cases[] = {
        {u"appearance"_s, u"System"_s,
         [](const AppModel &m) { return m.preferences().appearance() == Appearance::light; }},
        {u"appearance"_s, u"system"_s,
         [](const AppModel &m) { return m.preferences().appearance() == Appearance::system; }},
        {u"appearance"_s, true, [](const AppModel &m) { return m.preferences().appearance() == Appearance::light; }},
        {u"playsSounds"_s, u"false"_s, [](const AppModel &m) { return m.preferences().playsSounds(); }},
        {u"playsSounds"_s, false, [](const AppModel &m) { return !m.preferences().playsSounds(); }},
        {u"soundVolume"_s, u"0.2"_s, [](const AppModel &m) { return m.preferences().soundVolume() == 0.7; }},
        {u"soundVolume"_s, 0.2, [](const AppModel &m) { return m.preferences().soundVolume() == 0.2; }},
        {u"motion"_s, u"Off"_s, [](const AppModel &m) { return m.preferences().motion() == Motion::full; }},
        {u"searchStyle"_s, u"Classic"_s,
         [](const AppModel &m) { return m.preferences().searchStyle() == SearchStyle::smart; }},
        {u"searchStyle"_s, u"classic"_s,
         [](const AppModel &m) { return m.preferences().searchStyle() == SearchStyle::classic; }},
        {u"textSize"_s, u"huge"_s, [](const AppModel &m) { return m.preferences().textSize() == TextSize::standard; }},
        {u"soundVoice"_s, u"glass"_s,
         [](const AppModel &m) { return m.preferences().soundVoice() == SoundVoice::glass; }},
        {u"importFolder"_s, u"/media/ada/Imports"_s,
         [](const AppModel &m) {
             // Stored as a plain path and read back as a file address.
             return m.preferences().importFolder() == FileUrl::fromPath(u"/media/ada/Imports"_s);
         }},
        {u"importedFromCards"_s, QStringList{u"a"_s, u"b"_s, u"a"_s},
         [](const AppModel &m) {
             // A repeated key counts once and keeps its first place: a, b, a is read as a, b.
             return m.preferences().importedFromCards().inOrder() == QStringList{u"a"_s, u"b"_s};
         }},
        {u"aiNoticeDismissed"_s, 1.0, [](const AppModel &m) { return !m.preferences().aiNoticeDismissed(); }},
    };
    for (const auto &[key, stored, holds] : cases) {
        // The value is in the store before the model starts, so this tests the reading at start
        // and not a setter.
        Model made({{key, stored}});
        EXPECT_TRUE(holds(*made.model)) << key.toStdString() << " = " << stored.toString().toStdString();
    }
}

TEST(Preferences, TextSizeSetsTheScale)
{
    Model made({{u"textSize"_s, u"large"_s}});
    // Already set by starting the model with "large" stored; nothing has been assigned yet.
    EXPECT_DOUBLE_EQ(Studio::instance()->textScale(), 1.12);
    // From here the setter alone has to move the scale, without a restart.
    made.model->preferences().setTextSize(TextSize::small);
    EXPECT_DOUBLE_EQ(Studio::instance()->textScale(), 0.92);
    // Also leaves the shared scale at 1.0 for the tests that follow.
    made.model->preferences().setTextSize(TextSize::standard);
    EXPECT_DOUBLE_EQ(Studio::instance()->textScale(), 1.0);
}

TEST(Preferences, LaunchArgumentsWinWithoutBeingStored)
{
    // One argument is valid and one is not. Winter beats the stored summer; purple is no
    // appearance, yet it still keeps the stored dark from being used, and the result is the
    // default light.
    Model made({{u"season"_s, u"summer"_s}, {u"appearance"_s, u"dark"_s}},
               {u"-season"_s, u"winter"_s, u"-appearance"_s, u"purple"_s});
    EXPECT_EQ(made.model->preferences().season(), Season::winter);
    EXPECT_EQ(made.model->preferences().appearance(),
              Appearance::light); // an unknown case name falls back to the default
    // The store keeps summer and dark, so a later start without arguments finds the user's own
    // choices again.
    EXPECT_EQ(made.defaults().string(u"season"_s), u"summer"_s);
    EXPECT_EQ(made.defaults().string(u"appearance"_s), u"dark"_s);
}

TEST(Preferences, TheIslandIsSwitchedOnOnce)
{
    // The island is stored as off but the mark islandOnByDefault is missing, so the start switches
    // it on and stores both the new value and the mark.
    Model first({{u"showsIsland"_s, false}});
    EXPECT_TRUE(first.model->preferences().showsIsland());
    EXPECT_EQ(first.defaults().boolean(u"showsIsland"_s), true);
    EXPECT_EQ(first.defaults().boolean(u"islandOnByDefault"_s), true);

    // With the mark present the stored false is taken as the user's choice and stays. Without the
    // mark, every start would switch the island on again.
    Model later({{u"showsIsland"_s, false}, {u"islandOnByDefault"_s, true}});
    EXPECT_FALSE(later.model->preferences().showsIsland());
}

TEST(Preferences, EveryAssignmentWritesItsKeyObserversHearOnlyChanges)
{
    Model made;
    AppModel &model = *made.model;
    Preferences &preferences = model.preferences();
    // Each row assigns the value a fresh model already has, so a default that changes must change
    // here too, or its row would count a signal.
    const Assignment<Preferences> cases[] = {
        {u"appearance"_s, &Preferences::appearanceChanged,
         [&] { model.preferences().setAppearance(Appearance::light); }, u"light"_s},
        {u"aiNoticeDismissed"_s, &Preferences::aiNoticeDismissedChanged,
         [&] { model.preferences().setAiNoticeDismissed(false); }, false},
        {u"showsIsland"_s, &Preferences::showsIslandChanged, [&] { model.preferences().setShowsIsland(true); }, true},
        {u"sendsNotifications"_s, &Preferences::sendsNotificationsChanged,
         [&] { model.preferences().setSendsNotifications(true); }, true},
        {u"motion"_s, &Preferences::motionChanged, [&] { model.preferences().setMotion(Motion::full); }, u"full"_s},
        {u"playsSounds"_s, &Preferences::playsSoundsChanged, [&] { model.preferences().setPlaysSounds(true); }, true},
        {u"soundVolume"_s, &Preferences::soundVolumeChanged, [&] { model.preferences().setSoundVolume(0.7); }, 0.7},
        {u"textSize"_s, &Preferences::textSizeChanged, [&] { model.preferences().setTextSize(TextSize::standard); },
         u"standard"_s},
        {u"soundVoice"_s, &Preferences::soundVoiceChanged,
         [&] { model.preferences().setSoundVoice(SoundVoice::water); }, u"water"_s},
        {u"islandShowsNames"_s, &Preferences::islandShowsNamesChanged,
         [&] { model.preferences().setIslandShowsNames(true); }, true},
        {u"quietDuringFocus"_s, &Preferences::quietDuringFocusChanged,
         [&] { model.preferences().setQuietDuringFocus(true); }, true},
        {u"islandGlowsUntilSeen"_s, &Preferences::islandGlowsUntilSeenChanged,
         [&] { model.preferences().setIslandGlowsUntilSeen(true); }, true},
        {u"trackpadTaps"_s, &Preferences::trackpadTapsChanged, [&] { model.preferences().setTrackpadTaps(true); },
         true},
        {u"offersCameraImport"_s, &Preferences::offersCameraImportChanged,
         [&] { model.preferences().setOffersCameraImport(true); }, true},
        {u"season"_s, &Preferences::seasonChanged, [&] { model.preferences().setSeason(Season::automatic); },
         u"automatic"_s},
        {u"weeklyNote"_s, &Preferences::weeklyNoteChanged, [&] { model.preferences().setWeeklyNote(true); }, true},
        {u"searchStyle"_s, &Preferences::searchStyleChanged,
         [&] { model.preferences().setSearchStyle(SearchStyle::smart); }, u"smart"_s},
        {u"searchReadsInsides"_s, &Preferences::searchReadsInsidesChanged,
         [&] { model.preferences().setSearchReadsInsides(true); }, true},
        {u"welcomed"_s, &Preferences::welcomedChanged, [&] { model.preferences().setWelcomed(true); }, true},
        {u"importedFromCards"_s, &Preferences::importedFromCardsChanged,
         [&] { model.preferences().setImportedFromCards(ImportKeys()); }, QStringList()},
    };
    // Tables of their own, because the signals belong to other classes than Preferences.
    const Assignment<Navigation> pages[] = {
        {u"lastPage"_s, &Navigation::selectionChanged,
         [&] { model.navigation().setSelection(model.navigation().selection()); }, u"history"_s},
    };
    const Assignment<WatchedFolders> folders[] = {
        {u"folders"_s, &WatchedFolders::foldersChanged, [&] { model.watchedFolders().setFolders({}); }, QStringList()},
    };
    // Generic in sender and table, so that the three tables go through the same steps.
    const auto check = [&](auto &sender, const auto &assignments) {
        for (const auto &[key, changed, assign, stored] : assignments) {
            // With the key gone, a value found afterwards can only come from this assignment. The
            // model holds its value in memory, so removing the key does not make the assignment a
            // change.
            made.defaults().remove(key);
            QSignalSpy told(&sender, changed);
            assign(); // equal to the current value
            EXPECT_EQ(told.size(), 0) << key.toStdString();
            EXPECT_EQ(made.defaults().object(key), stored) << key.toStdString();
        }
    };
    check(preferences, cases);
    check(model.navigation(), pages);
    check(model.watchedFolders(), folders);

    // The other half of the rule: a real change is told exactly once, and stored as well.
    QSignalSpy told(&preferences, &Preferences::motionChanged);
    model.preferences().setMotion(Motion::off);
    EXPECT_EQ(told.size(), 1);
    EXPECT_EQ(made.defaults().string(u"motion"_s), u"off"_s);
}

TEST(Preferences, ImportFolderAndCardKeys)
{
    Model made;
    AppModel &model = *made.model;
    model.preferences().setImportFolder(FileUrl::fromPath(made.folder.filePath(u"Imports"_s)));
    // Stored as the path alone, the form in which it is read at the next start.
    EXPECT_EQ(made.defaults().string(u"importFolder"_s), made.folder.filePath(u"Imports"_s));
    model.preferences().setImportFolder(std::nullopt);
    // Clearing the folder takes the key out of the store: an invalid QVariant means nothing is
    // there, not an empty text.
    EXPECT_EQ(made.defaults().object(u"importFolder"_s), QVariant());

    // The newest keys are the ones stored, in the order they were imported, so a restart never offers them again.
    QStringList many;
    // Runs up to and including importedKept, which makes one key more than the store keeps: 0, 1,
    // 2 and so on.
    for (int index = 0; index <= Preferences::importedKept; ++index)
        many.append(QString::number(index));
    model.preferences().setImportedFromCards(ImportKeys(many));
    // "0" is known already, so it is not added again and does not move to the end; only "newest"
    // joins. That makes importedKept + 2 keys in memory.
    model.preferences().setImportedFromCards(model.preferences().importedFromCards().adding({u"newest"_s, u"0"_s}));
    const QStringList stored = made.defaults().strings(u"importedFromCards"_s).value_or(QStringList());
    // The store takes the last importedKept of them, which drops the two oldest, 0 and 1. Were the
    // limit 3, the keys 0, 1, 2, 3, newest would be stored as 2, 3, newest. ASSERT, because the
    // lines below read the first and last entries.
    ASSERT_EQ(stored.size(), Preferences::importedKept);
    EXPECT_EQ(stored.constFirst(), u"2"_s);
    EXPECT_EQ(stored.constLast(), u"newest"_s);
    EXPECT_EQ(stored.at(stored.size() - 2), QString::number(Preferences::importedKept));
    // The limit holds for the store only: in memory all the keys remain, so "0" is still
    // recognised until the model is gone.
    EXPECT_EQ(model.preferences().importedFromCards().inOrder().size(), Preferences::importedKept + 2);
    EXPECT_TRUE(model.preferences().importedFromCards().contains(u"0"_s));
}

TEST(Preferences, EveryRowStoresItsFormAndComesBackAtTheNextStart)
{
    struct Case
    {
        QString key;
        std::function<void(Preferences &)> change;
        QVariant stored;
        std::function<bool(const Preferences &)> holds;
    };
    // Lives outside the loop, as the import folder's row uses the same address in its change and
    // in its check, across two models.
    test::TempFolder elsewhere;
    const FileUrl imports = FileUrl::fromPath(elsewhere.filePath(u"Imports"_s));
    // Apart from welcomed, each row sets something other than the default, so a value that was
    // lost on the way could not pass for one that came back. The island's row also relies on the
    // mark from the first start: without it, the stored false would be switched on again.
    const Case cases[] = {
        {u"appearance"_s, [](Preferences &p) { p.setAppearance(Appearance::dark); }, u"dark"_s,
         [](const Preferences &p) { return p.appearance() == Appearance::dark; }},
        {u"aiNoticeDismissed"_s, [](Preferences &p) { p.setAiNoticeDismissed(true); }, true,
         [](const Preferences &p) { return p.aiNoticeDismissed(); }},
        {u"showsIsland"_s, [](Preferences &p) { p.setShowsIsland(false); }, false,
         [](const Preferences &p) { return !p.showsIsland(); }},
        {u"sendsNotifications"_s, [](Preferences &p) { p.setSendsNotifications(false); }, false,
         [](const Preferences &p) { return !p.sendsNotifications(); }},
        {u"motion"_s, [](Preferences &p) { p.setMotion(Motion::quick); }, u"quick"_s,
         [](const Preferences &p) { return p.motion() == Motion::quick; }},
        {u"playsSounds"_s, [](Preferences &p) { p.setPlaysSounds(false); }, false,
         [](const Preferences &p) { return !p.playsSounds(); }},
        {u"soundVolume"_s, [](Preferences &p) { p.setSoundVolume(0.25); }, 0.25,
         [](const Preferences &p) { return p.soundVolume() == 0.25; }},
        {u"textSize"_s, [](Preferences &p) { p.setTextSize(TextSize::large); }, u"large"_s,
         [](const Preferences &p) { return p.textSize() == TextSize::large; }},
        {u"soundVoice"_s, [](Preferences &p) { p.setSoundVoice(SoundVoice::mallet); }, u"mallet"_s,
         [](const Preferences &p) { return p.soundVoice() == SoundVoice::mallet; }},
        {u"islandShowsNames"_s, [](Preferences &p) { p.setIslandShowsNames(false); }, false,
         [](const Preferences &p) { return !p.islandShowsNames(); }},
        {u"quietDuringFocus"_s, [](Preferences &p) { p.setQuietDuringFocus(false); }, false,
         [](const Preferences &p) { return !p.quietDuringFocus(); }},
        {u"islandGlowsUntilSeen"_s, [](Preferences &p) { p.setIslandGlowsUntilSeen(false); }, false,
         [](const Preferences &p) { return !p.islandGlowsUntilSeen(); }},
        {u"trackpadTaps"_s, [](Preferences &p) { p.setTrackpadTaps(false); }, false,
         [](const Preferences &p) { return !p.trackpadTaps(); }},
        {u"offersCameraImport"_s, [](Preferences &p) { p.setOffersCameraImport(false); }, false,
         [](const Preferences &p) { return !p.offersCameraImport(); }},
        {u"importFolder"_s, [&](Preferences &p) { p.setImportFolder(imports); }, imports.path(),
         [&](const Preferences &p) { return p.importFolder() == imports; }},
        {u"importedFromCards"_s,
         [](Preferences &p) {
             // Deliberately not in alphabetical order, so that sorting the keys on the way in or
             // out would show.
             p.setImportedFromCards(ImportKeys({u"DCIM/IMG_0002.JPG"_s, u"DCIM/IMG_0001.JPG"_s}));
         },
         QStringList{u"DCIM/IMG_0002.JPG"_s, u"DCIM/IMG_0001.JPG"_s},
         [](const Preferences &p) {
             return p.importedFromCards().inOrder() == QStringList{u"DCIM/IMG_0002.JPG"_s, u"DCIM/IMG_0001.JPG"_s};
         }},
        {u"season"_s, [](Preferences &p) { p.setSeason(Season::autumn); }, u"autumn"_s,
         [](const Preferences &p) { return p.season() == Season::autumn; }},
        {u"weeklyNote"_s, [](Preferences &p) { p.setWeeklyNote(false); }, false,
         [](const Preferences &p) { return !p.weeklyNote(); }},
        {u"searchStyle"_s, [](Preferences &p) { p.setSearchStyle(SearchStyle::classic); }, u"classic"_s,
         [](const Preferences &p) { return p.searchStyle() == SearchStyle::classic; }},
        {u"searchReadsInsides"_s, [](Preferences &p) { p.setSearchReadsInsides(false); }, false,
         [](const Preferences &p) { return !p.searchReadsInsides(); }},
        // A test profile counts as welcomed whatever is stored.
        {u"welcomed"_s, [](Preferences &p) { p.setWelcomed(false); }, false,
         [](const Preferences &p) { return p.welcomed(); }},
    };
    for (const auto &[key, change, stored, holds] : cases) {
        // A fresh store for each row, so that only this row's change can be found at the next
        // start.
        Model made;
        change(made.model->preferences());
        EXPECT_EQ(made.defaults().object(key), stored) << key.toStdString();
        // The first model is gone before the second one starts over the same store, as with a real
        // restart; nothing can be carried over in memory.
        made.model.reset();
        EXPECT_TRUE(holds(made.again()->preferences())) << key.toStdString();
    }
    // The Studio singleton outlives the models made here, so the scale is put back by hand for the
    // tests that follow.
    Studio::instance()->setTextScale(1.0);
}

TEST(Preferences, SettingsAndTheFieldsChosenComeBackAtTheNextStart)
{
    Model made;
    Preferences &preferences = made.model->preferences();
    PellamSettings settings = preferences.settings();
    // Has to differ from the default, or the first assignment below would tell nobody.
    settings.timing = PellamSettings::Timing::evening;
    QSignalSpy told(&preferences, &Preferences::settingsChanged);
    preferences.setSettings(settings);
    EXPECT_EQ(told.size(), 1);
    preferences.setSettings(settings);
    EXPECT_EQ(told.size(), 1) << "the same settings tell nobody";
    made.model.reset();
    // Held in a variable, since both checks below read the same restarted model.
    const auto again = made.again();
    EXPECT_EQ(again->preferences().settings().timing, PellamSettings::Timing::evening);
    // Only the field that was changed counts as chosen, although the settings were assigned as a
    // whole. The others are not recorded as choices of the user.
    EXPECT_EQ(again->preferences().chosenSettings(), QSet<QString>{u"timing"_s});
}

// Every enumeration stored or shown by its case name, through the one helper.
TEST(EnumCases, EveryCaseComesBackFromItsNameAndNothingElseDoes)
{
    // Hides the enumeration's type behind two functions, so that one table can hold different
    // enumerations.
    struct Case
    {
        const char *type;
        QStringList names;
        std::function<QStringList()> rawValues;
        std::function<bool(const QString &)> parses;
    };
    // The last parameter has no name and its value is not used: it only tells the compiler which
    // enumeration E is. Any case of the type would do.
    const auto cases = []<typename E>(const char *type, QStringList names, E) {
        return Case{type, std::move(names),
                    [] {
                        QStringList raw;
                        for (const E value : E::allCases())
                            raw.append(value.rawValue());
                        return raw;
                    },
                    [](const QString &text) {
                        const auto value = E::fromRawValue(text);
                        // An unknown name gives an empty optional and so false. A known one must
                        // also give the same text back, so a name read as the wrong case fails
                        // too.
                        return value && value->rawValue() == text;
                    }};
    };
    const Case table[] = {
        cases("Appearance", {u"system"_s, u"light"_s, u"dark"_s}, Appearance(Appearance::light)),
        cases("Motion", {u"full"_s, u"quick"_s, u"off"_s}, Motion(Motion::full)),
        cases("Season", {u"automatic"_s, u"spring"_s, u"summer"_s, u"autumn"_s, u"winter"_s},
              Season(Season::automatic)),
        cases("TextSize", {u"small"_s, u"standard"_s, u"large"_s}, TextSize(TextSize::standard)),
        cases("SoundVoice", {u"mallet"_s, u"glass"_s, u"water"_s}, SoundVoice(SoundVoice::water)),
        cases("SearchStyle", {u"smart"_s, u"classic"_s}, SearchStyle(SearchStyle::smart)),
        cases("SidebarItem::Page",
              {u"folder"_s, u"browse"_s, u"insights"_s, u"overview"_s, u"history"_s, u"fileMap"_s, u"cleanup"_s},
              SidebarItem::Page(SidebarItem::Page::history)),
    };
    for (const auto &[type, names, rawValues, parses] : table) {
        // Compares the whole list in order, so a case that is added, renamed or moved has to be
        // entered in the table as well.
        EXPECT_EQ(rawValues(), names) << type;
        for (const QString &name : names)
            EXPECT_TRUE(parses(name)) << type << " " << name.toStdString();
        // Near misses: no text at all, a capital letter, a trailing space and a plain unknown.
        // Each is tried on every type, so "Light" must fail for Appearance and "history " for the
        // pages.
        for (const QString &other : {QString(), u"Light"_s, u"history "_s, u"unknown"_s})
            EXPECT_FALSE(parses(other)) << type << " " << other.toStdString();
    }
}

TEST(SidebarPage, QmlSeesEveryPageKindAsItsEnumValue)
{
    QQmlEngine engine;
    // The module's files are compiled into the program as resources, and this is where the engine
    // is to look for them.
    engine.addImportPath(u"qrc:/qt/qml"_s);
    for (const SidebarItem::Page page : SidebarItem::Page::allCases()) {
        QQmlComponent component(&engine);
        // Writes a tiny QML document for each page, for example one whose kind is
        // SidebarPage.history, so the name is resolved by QML itself. A page missing from the QML
        // side is found without a list to keep up here.
        component.setData("import QtQml\nimport Pellam\nQtObject { property int kind: SidebarPage." +
                              page.rawValue().toLatin1() + " }",
                          QUrl());
        const std::unique_ptr<QObject> object(component.create());
        // ASSERT, because property() below needs an object; the component's own error text tells
        // why none was made.
        ASSERT_TRUE(object) << component.errorString().toStdString();
        // The numbers must agree, not just the names, since QML and C++ hand the page to each
        // other as a number.
        EXPECT_EQ(object->property("kind").toInt(), int(page)) << page.rawValue().toStdString();
    }
}
