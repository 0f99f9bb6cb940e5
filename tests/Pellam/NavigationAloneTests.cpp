// The window's navigation on its own, over a preferences file the test holds: what each ask announces and writes.
#include "Model/Navigation.h"

#include "Platform/UserDefaults.h"

#include "Support/TempFolder.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Each test drives a new Navigation over a preferences file in its own temporary folder, then
// checks the signals heard, the state read back and, for pages, the stored "lastPage". The members
// are built in the order declared and each needs the one before: the folder gives the file its
// path, and the file is handed to the navigation. No application model or window takes part.
struct Alone
{
    test::TempFolder home;
    std::shared_ptr<UserDefaults> defaults = std::make_shared<UserDefaults>(home.filePath(u"Quillory.conf"_s));
    Navigation navigation{defaults};
};

} // namespace

TEST(NavigationAlone, AnotherPageIsLeftFirstAndEveryAssignmentWritesIt)
{
    Alone alone;
    const SidebarItem folder = SidebarItem::folderPage(FileUrl::fromPath(alone.home.filePath(u"Inbox"_s)));
    QStringList heard;
    // Both handlers read the selection while the signal is being sent, so the text shows which
    // page was current at that moment: still history on leaving, already the folder on showing.
    QObject::connect(&alone.navigation, &Navigation::leavingPage,
                     [&] { heard.append(u"left "_s + alone.navigation.selection().textForm()); });
    QObject::connect(&alone.navigation, &Navigation::selectionChanged,
                     [&] { heard.append(u"shows "_s + alone.navigation.selection().textForm()); });

    alone.navigation.setSelection(folder);
    EXPECT_EQ(heard, QStringList({u"left history"_s, u"shows "_s + folder.textForm()}));
    EXPECT_EQ(alone.defaults->string(u"lastPage"_s), folder.textForm());

    heard.clear();
    // With the stored page removed, only a fresh write can bring it back; this shows that choosing
    // the same page again is silent but still saves it.
    alone.defaults->remove(u"lastPage"_s);
    alone.navigation.setSelection(folder);
    EXPECT_TRUE(heard.isEmpty());
    EXPECT_EQ(alone.defaults->string(u"lastPage"_s), folder.textForm());
}

TEST(NavigationAlone, TheStartPageIsTakenQuietly)
{
    Alone alone;
    QSignalSpy shown(&alone.navigation, &Navigation::selectionChanged);
    alone.navigation.startOn(SidebarItem::page(SidebarItem::Page::browse));
    EXPECT_EQ(alone.navigation.selection(), SidebarItem::page(SidebarItem::Page::browse));
    EXPECT_EQ(shown.size(), 0);
    // The start page is not written, so the key is still absent after startOn.
    EXPECT_FALSE(alone.defaults->string(u"lastPage"_s));
}

TEST(NavigationAlone, EachAskForAWindowCountsOnce)
{
    Alone alone;
    QSignalSpy windows(&alone.navigation, &Navigation::windowRequestsChanged);
    QSignalSpy settings(&alone.navigation, &Navigation::settingsRequestsChanged);

    alone.navigation.showWindow(std::nullopt);
    alone.navigation.showWindow(SidebarItem::page(SidebarItem::Page::browse));
    // A request counts with or without a page, so two calls give 2.
    EXPECT_EQ(alone.navigation.windowRequests(), 2);
    EXPECT_EQ(windows.size(), 2);
    EXPECT_EQ(alone.navigation.selection(), SidebarItem::page(SidebarItem::Page::browse));

    alone.navigation.showSettings(u"naming"_s);
    EXPECT_EQ(alone.navigation.settingsPane(), u"naming"_s);
    alone.navigation.clearSettingsPane();
    // Asked for without a pane after the clearing, so the pane stays empty. Clearing is no
    // request: the count is 2, from the two showSettings calls.
    alone.navigation.showSettings(std::nullopt);
    EXPECT_EQ(alone.navigation.settingsRequests(), 2);
    EXPECT_EQ(settings.size(), 2);
    EXPECT_EQ(alone.navigation.settingsPane(), std::nullopt);
}

TEST(NavigationAlone, TheCommandBarTellsOnlyOfAChange)
{
    Alone alone;
    QSignalSpy told(&alone.navigation, &Navigation::commandBarShownChanged);
    alone.navigation.setCommandBarShown(true);
    // Repeats the value already set and so must stay silent; the first and third calls make the
    // two signals.
    alone.navigation.setCommandBarShown(true);
    alone.navigation.setCommandBarShown(false);
    EXPECT_EQ(told.size(), 2);
    EXPECT_FALSE(alone.navigation.commandBarShown());
}
