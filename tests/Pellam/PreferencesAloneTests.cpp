// The preferences on their own, over a preferences file, launch arguments and a calendar the test holds: no
// application model, only what they announce.
#include "Model/LaunchArguments.h"
#include "Model/PersonalCalendar.h"
#include "Model/Preferences.h"

#include "Platform/UserDefaults.h"

#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// A calendar that refuses its leave and counts the asks.
class RefusingCalendar final : public PersonalCalendar
{
public:
    bool granted() const override { return false; }
    QCoro::Task<bool> requestAccess() override
    {
        // Counted when the request runs, so the test can tell one ask from none or several.
        ++asks;
        co_return false;
    }
    QCoro::Task<OccasionContext> around(QList<Occasion>) override { co_return OccasionContext{}; }

    int asks = 0;
};

// Preferences over a file in a temporary folder; `make` reads them afresh with the arguments and calendar given.
struct Alone
{
    // Builds new preferences over the same defaults, so they read whatever the earlier ones
    // stored. The earlier ones are destroyed by the assignment: references taken from them no
    // longer hold, and a spy must be set up again.
    void make(const QVariantMap &arguments = {}, std::shared_ptr<PersonalCalendar> calendar = nullptr)
    {
        preferences = std::make_unique<Preferences>(defaults, LaunchArguments(arguments), std::move(calendar));
    }

    // The order of these three matters: defaults takes its path from home, so home has to be made
    // first. Destruction runs the other way, preferences first and the folder last.
    test::TempFolder home;
    std::shared_ptr<UserDefaults> defaults = std::make_shared<UserDefaults>(home.filePath(u"Quillory.conf"_s));
    std::unique_ptr<Preferences> preferences;
};

} // namespace

TEST(PreferencesAlone, ReadTheirFileWithTheArgumentsWinningForAppearance)
{
    Alone alone;
    // Stored before make(), because the preferences here are to find the values when they are
    // built.
    alone.defaults->set(u"appearance"_s, u"dark"_s);
    alone.defaults->set(u"soundVolume"_s, 0.25);
    alone.make({{u"appearance"_s, u"system"_s}});
    EXPECT_EQ(alone.preferences->appearance(), Appearance::system);
    EXPECT_DOUBLE_EQ(alone.preferences->soundVolume(), 0.25);

    // The same file without the argument gives dark, so the argument won for that one run and did
    // not overwrite what was stored.
    alone.make();
    EXPECT_EQ(alone.preferences->appearance(), Appearance::dark);
}

TEST(PreferencesAlone, TheSearchEffectsAreAnnouncedAtEveryAssignmentEqualOrNot)
{
    Alone alone;
    alone.make();
    Preferences &preferences = *alone.preferences;
    QSignalSpy styleAssigned(&preferences, &Preferences::searchStyleAssigned);
    QSignalSpy styleChanged(&preferences, &Preferences::searchStyleChanged);
    QSignalSpy insidesAssigned(&preferences, &Preferences::searchReadsInsidesAssigned);
    // The current value assigned again: searchStyleAssigned is sent, searchStyleChanged is not.
    // The next line really changes the style and sends both, which makes two assignments and one
    // change.
    preferences.setSearchStyle(preferences.searchStyle());
    preferences.setSearchStyle(SearchStyle::classic);
    preferences.setSearchReadsInsides(preferences.searchReadsInsides());
    EXPECT_EQ(styleAssigned.size(), 2);
    EXPECT_EQ(styleChanged.size(), 1);
    EXPECT_EQ(insidesAssigned.size(), 1);
    EXPECT_EQ(alone.defaults->string(u"searchStyle"_s), u"classic"_s);
}

TEST(PreferencesAlone, ASettingsChangeAnnouncesAutomaticSortingAndNamingApart)
{
    struct Case
    {
        const char *name;
        std::function<void(PellamSettings &)> change;
        // The arguments of each automaticSwitched expected, one list for each time it is sent:
        // {QVariantList{true}} is a single signal carrying true, {} is none.
        QList<QVariantList> switched;
        int naming;
    };
    const QList<Case> cases{
        {"automatic sorting on", [](PellamSettings &s) { s.automatic = true; }, {QVariantList{true}}, 0},
        {"a naming setting", [](PellamSettings &s) { s.renameFiles = !s.renameFiles; }, {}, 1},
        {"tags only", [](PellamSettings &s) { s.tagsFiles = !s.tagsFiles; }, {}, 0},
        {"nothing", [](PellamSettings &) {}, {}, 0},
    };
    for (const Case &each : cases) {
        // Fresh preferences for each case, so a change made by one row is not the starting point
        // of the next.
        Alone alone;
        alone.make();
        Preferences &preferences = *alone.preferences;
        QSignalSpy switched(&preferences, &Preferences::automaticSwitched);
        QSignalSpy naming(&preferences, &Preferences::namingChanged);
        // A copy is changed and handed back whole, so the preferences have to work out for
        // themselves which part differs and whom to tell.
        PellamSettings settings = preferences.settings();
        each.change(settings);
        preferences.setSettings(settings);
        // A spy is itself a list of argument lists, so this compares the number of signals and
        // their values at once.
        EXPECT_EQ(QList<QVariantList>(switched), each.switched) << each.name;
        EXPECT_EQ(naming.size(), each.naming) << each.name;
    }
}

TEST(PreferencesAlone, NamesFromTheCalendarAskLeaveAndARefusalIsToldAndUndone)
{
    Alone alone;
    const auto calendar = std::make_shared<RefusingCalendar>();
    alone.make({}, calendar);
    // Listening before the setting is switched on, so a refusal told straight away is caught as
    // well.
    QSignalSpy refused(alone.preferences.get(), &Preferences::refused);
    alone.preferences->setNamesFromCalendar(true);
    // The answer comes through a coroutine, so the event loop may have to run first. ASSERT,
    // because first() below needs a signal to read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !refused.isEmpty(); }, test::patience()));
    EXPECT_EQ(calendar->asks, 1);
    EXPECT_TRUE(refused.first().first().toString().startsWith(u"Quillory wasn\u2019t allowed to read Calendar"_s));
    EXPECT_FALSE(alone.preferences->settings().namesFromCalendar);

    // Without a calendar (a test profile) nothing is asked and the setting stays.
    alone.make();
    // A new spy, as the one above watched preferences that make() has since replaced.
    QSignalSpy told(alone.preferences.get(), &Preferences::refused);
    alone.preferences->setNamesFromCalendar(true);
    EXPECT_TRUE(alone.preferences->settings().namesFromCalendar);
    EXPECT_TRUE(told.isEmpty());
}
