// The settings window's panes: the names other code asks for them by, the tab each is shown in and the segments of
// the tabs that switch between two or three panes.
#pragma once

#include "Foundation/EnumCases.h"

#include <QList>
#include <QString>

#include <optional>

namespace pellam {

struct SettingsPaneCases
{
    // Declaration order is the order of allCases(); the raw value of each case is its name.
    enum Value : quint8 { general, naming, sorting, folders, rules, search, browser, notifications, about, privacy };
};

// Pure values and tables; safe from any thread.
class SettingsPane : public EnumCases<SettingsPane, SettingsPaneCases, 10>
{
public:
    using EnumCases::EnumCases;
    static const char *rawName(Value value);

    // The pane whose name is exactly `raw` (compared case by case), or nothing.
    static std::optional<SettingsPane> named(QStringView raw) { return fromRawValue(raw); }
    // The value of the tab that shows this pane: the first pane of its tab.
    SettingsPane tab() const;
};

// One segment of a tab's switcher: its English title and the pane it stands for.
struct SettingsSegment
{
    QString title;
    SettingsPane pane;
};

// One tab: its English label, its symbol, the pane it opens on (its value) and its segments (none for a tab of one
// pane).
struct SettingsTab
{
    QString label;
    QString symbol;
    SettingsPane value;
    QList<SettingsSegment> segments;
};

namespace SettingsTabs {
// The six tabs in order.
const QList<SettingsTab> &all();
// The pane a switcher over `segments` (never empty) shows: `pane` when a segment has it, else the first segment's.
SettingsPane shown(const QList<SettingsSegment> &segments, SettingsPane pane);
} // namespace SettingsTabs

} // namespace pellam
