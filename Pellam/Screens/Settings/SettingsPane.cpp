/*
 * Holds the fixed tables that tie each settings pane to its name, its tab and its place in a tab's
 * switcher. A tab is known by the pane it opens on, so tab() and the table in all() must agree:
 * the result of tab() has to be the value of the entry whose segments list that pane. shown() then
 * picks the segment for a tab, given the currently selected pane.
 */
#include "Screens/Settings/SettingsPane.h"

#include <algorithm>

namespace pellam {

using namespace Qt::Literals::StringLiterals;

const char *SettingsPane::rawName(Value value)
{
    switch (value) {
    case general:
        return "general";
    case naming:
        return "naming";
    case sorting:
        return "sorting";
    case folders:
        return "folders";
    case rules:
        return "rules";
    case search:
        return "search";
    case browser:
        return "browser";
    case notifications:
        return "notifications";
    case about:
        return "about";
    case privacy:
        return "privacy";
    }
    // Reached only by a value outside the enum. The switch has no default label, so a compiler can
    // warn when a new case has no name.
    return "general";
}

SettingsPane SettingsPane::tab() const
{
    // Panes that share a tab map to its first segment, so about gives privacy although the tab is
    // labelled About. A pane that is its own tab returns itself.
    switch (m_value) {
    case folders:
    case rules:
        return sorting;
    case browser:
        return search;
    case about:
        return privacy;
    default:
        return *this;
    }
}

namespace SettingsTabs {

const QList<SettingsTab> &all()
{
    // Built once, on the first call. The titles stay in English here and are translated by the
    // reader of the table.
    static const QList<SettingsTab> tabs = {
        {u"General"_s, u"gearshape"_s, SettingsPane::general, {}},
        {u"Naming"_s, u"character.cursor.ibeam"_s, SettingsPane::naming, {}},
        {u"Sorting"_s,
         u"tray.2"_s,
         SettingsPane::sorting,
         {{u"How"_s, SettingsPane::sorting},
          {u"Folders"_s, SettingsPane::folders},
          {u"Your Rules"_s, SettingsPane::rules}}},
        {u"Search"_s,
         u"magnifyingglass"_s,
         SettingsPane::search,
         {{u"Finding Files"_s, SettingsPane::search}, {u"All Files Browser"_s, SettingsPane::browser}}},
        {u"Notifications"_s, u"bell.badge"_s, SettingsPane::notifications, {}},
        {u"About"_s,
         u"seal"_s,
         SettingsPane::privacy,
         {{u"Privacy"_s, SettingsPane::privacy}, {u"About"_s, SettingsPane::about}}},
    };
    return tabs;
}

SettingsPane shown(const QList<SettingsSegment> &segments, SettingsPane pane)
{
    // With the segments search and browser, browser gives browser, while rules is not listed and
    // gives search.
    const bool listed =
        std::any_of(segments.cbegin(), segments.cend(), [pane](const SettingsSegment &s) { return s.pane == pane; });
    return listed ? pane : segments.first().pane;
}

} // namespace SettingsTabs

} // namespace pellam
