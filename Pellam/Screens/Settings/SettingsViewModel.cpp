/*
 * Stands between the settings window and the application model: it tracks the selected pane, turns
 * the settings and rules into values QML can bind to, and writes edits back. Rule edits build a
 * new list and pass through writeRules() to write(), the same road a whole record takes from
 * setSettings(). Changes made elsewhere arrive through passOnOutsideChange() instead. Both roads
 * refill the rows and update m_announced before settingsChanged goes out, so a slot finds the new
 * state in place and gets the old one as its argument.
 */
#include "Screens/Settings/SettingsViewModel.h"

#include "Screens/Settings/RuleRow.h"

#include "Look/Localized.h"
#include "Model/Navigation.h"
#include "Model/Preferences.h"
#include "Model/Suggestions.h"

#include <algorithm>

namespace pellam {

using namespace Qt::Literals::StringLiterals;

namespace {

QVariantMap rowOf(const Rule &rule)
{
    QStringList kinds;
    // Walks the fixed list of kinds and not the rule's own set, so the names come out in the same
    // order for every rule.
    for (const FileCategory kind : FileCategory::allCases()) {
        if (rule.kinds.contains(kind))
            kinds.append(kind.rawValue());
    }
    return {{u"ruleId"_s, rule.id.toString(QUuid::WithoutBraces)},
            {u"text"_s, rule.text},
            {u"isOn"_s, rule.isOn},
            {u"summary"_s, RuleRow::summary(rule)},
            {u"kinds"_s, kinds},
            {u"kindsTitle"_s, RuleRow::kindsTitle(rule.kinds)},
            {u"action"_s, rule.action.rawValue()},
            {u"folder"_s, rule.folder}};
}

} // namespace

// m_suggested and m_announced are built from m_parts, not from `parts`, which has been moved from.
// This needs m_parts to stay declared before them in the class, since members are built in
// declaration order.
SettingsViewModel::SettingsViewModel(Parts parts, QObject *parent)
    : QObject(parent), m_parts(std::move(parts)),
      m_rules({"ruleId", "text", "isOn", "summary", "kinds", "kindsTitle", "action", "folder"}),
      m_suggested(m_parts.suggestions), m_announced(m_parts.preferences.settings())
{
    fillRules();
    connect(&m_parts.preferences, &Preferences::settingsChanged, this, &SettingsViewModel::passOnOutsideChange);
    connect(&m_parts.navigation, &Navigation::settingsRequestsChanged, this, &SettingsViewModel::honourRequest);
    // A request may have been made before this object existed, and no signal would come for it
    // now.
    honourRequest();
}

int SettingsViewModel::openingHeight(int wanted, int screen)
{
    // With 900 wanted on a screen of 768, the room is 708 and the window opens at 708. On a screen
    // of 300 the room is 240, and the lower bound lifts it to 320.
    const int room = screen > 0 ? screen - screenMargin : wanted;
    return std::max(shortest, std::min(wanted, room));
}

void SettingsViewModel::setPane(SettingsPane pane)
{
    if (pane == m_pane)
        return;
    m_pane = pane;
    emit paneChanged();
}

void SettingsViewModel::setPaneName(const QString &name)
{
    if (const auto pane = SettingsPane::named(name))
        setPane(*pane);
}

QVariantList SettingsViewModel::tabs() const
{
    QVariantList tabs;
    for (const SettingsTab &tab : SettingsTabs::all()) {
        QVariantList segments;
        for (const SettingsSegment &segment : tab.segments)
            segments.append(QVariantMap{{u"title"_s, localized(segment.title)}, {u"pane"_s, segment.pane.rawValue()}});
        tabs.append(QVariantMap{{u"label"_s, localized(tab.label)},
                                {u"symbol"_s, tab.symbol},
                                {u"value"_s, tab.value.rawValue()},
                                {u"segments"_s, segments}});
    }
    return tabs;
}

SettingsRecord SettingsViewModel::settings() const
{
    return SettingsRecord(m_parts.preferences.settings());
}

void SettingsViewModel::setSettings(const SettingsRecord &value)
{
    write(value);
}

QVariantList SettingsViewModel::ruleKinds() const
{
    QVariantList kinds;
    for (const FileCategory kind : FileCategory::allCases()) {
        if (kind != FileCategory::other)
            kinds.append(QVariantMap{{u"value"_s, kind.rawValue()}, {u"label"_s, localized(kind.label())}});
    }
    return kinds;
}

void SettingsViewModel::honourRequest()
{
    const std::optional<QString> &request = m_parts.navigation.settingsPane();
    if (!request)
        return;
    // A name that is no pane leaves the request standing. If clearing sets off the request signal
    // again, the nested run finds no request and returns.
    if (const auto pane = SettingsPane::named(*request)) {
        setPane(*pane);
        m_parts.navigation.clearSettingsPane();
    }
}

QString SettingsViewModel::shownIn(const QString &tab) const
{
    for (const SettingsTab &each : SettingsTabs::all()) {
        // A tab without segments has one pane, whose name is the tab's value. This test also keeps
        // the empty list away from shown(), which needs a first segment. A name that is no tab
        // comes back unchanged.
        if (each.value.rawValue() == tab)
            return each.segments.isEmpty() ? tab : SettingsTabs::shown(each.segments, m_pane).rawValue();
    }
    return tab;
}

void SettingsViewModel::appendRule(const Rule &rule)
{
    QList<Rule> rules = m_parts.preferences.settings().rules;
    rules.append(rule);
    writeRules(rules);
}

// Splits the list into moved and kept rules, then puts the moved ones back as a block. `before`
// counts the kept rules ahead of `to`, because taking rules out shifts the target. For A, B, C, D
// with offsets 0 and 2 and `to` 3, the kept rules are B and D, `before` is 1, and the result is B,
// A, C, D.
void SettingsViewModel::moveRules(const QList<int> &offsets, int to)
{
    const QList<Rule> &rules = m_parts.preferences.settings().rules;
    QList<Rule> moved;
    QList<Rule> kept;
    int before = 0;
    for (qsizetype index = 0; index < rules.size(); ++index) {
        if (offsets.contains(int(index))) {
            moved.append(rules.at(index));
        } else {
            kept.append(rules.at(index));
            if (index < to)
                ++before;
        }
    }
    for (qsizetype index = 0; index < moved.size(); ++index)
        kept.insert(before + index, moved.at(index));
    writeRules(kept);
}

void SettingsViewModel::removeRules(const QString &id)
{
    const QUuid gone(id);
    QList<Rule> rules = m_parts.preferences.settings().rules;
    rules.removeIf([&gone](const Rule &rule) { return rule.id == gone; });
    writeRules(rules);
}

void SettingsViewModel::replaceRule(const Rule &rule)
{
    QList<Rule> rules = m_parts.preferences.settings().rules;
    const auto found =
        std::find_if(rules.begin(), rules.end(), [&rule](const Rule &each) { return each.id == rule.id; });
    if (found == rules.end())
        return;
    *found = rule;
    writeRules(rules);
}

void SettingsViewModel::changeRule(const QUuid &id, const std::function<void(Rule &)> &edit)
{
    const QList<Rule> &rules = m_parts.preferences.settings().rules;
    // No result means there is nothing to write. The edited rule is looked up again by `id`, so an
    // edit must leave the rule's id alone.
    if (const auto changed = RuleRow::change(rules, id, edit)) {
        const auto found =
            std::find_if(changed->cbegin(), changed->cend(), [&id](const Rule &rule) { return rule.id == id; });
        replaceRule(*found);
    }
}

void SettingsViewModel::setRuleOn(const QString &id, bool on)
{
    changeRule(QUuid(id), [on](Rule &rule) { rule.isOn = on; });
}

void SettingsViewModel::setRuleKind(const QString &id, const QString &kind, bool chosen)
{
    const auto category = FileCategory::fromRawValue(kind);
    if (!category)
        return;
    // Works on a set, so choosing a kind the rule has, or removing one it lacks, leaves the rule
    // equal and changeRule() writes nothing.
    changeRule(QUuid(id), [category, chosen](Rule &rule) {
        if (chosen)
            rule.kinds.insert(*category);
        else
            rule.kinds.remove(*category);
    });
}

void SettingsViewModel::setRuleAction(const QString &id, const QString &action)
{
    if (const auto chosen = Rule::Action::fromRawValue(action))
        changeRule(QUuid(id), [chosen](Rule &rule) { rule.action = *chosen; });
}

void SettingsViewModel::saveRule(const QString &id, const QString &words, const QString &extensions,
                                 const QString &places, const QString &folder)
{
    const RuleRow::Fields fields{words, extensions, places, folder};
    changeRule(QUuid(id), [&fields](Rule &rule) { RuleRow::save(fields, rule); });
}

QVariantMap SettingsViewModel::loadRule(const QString &id) const
{
    const QUuid wanted(id);
    const QList<Rule> &rules = m_parts.preferences.settings().rules;
    const auto found =
        std::find_if(rules.cbegin(), rules.cend(), [&wanted](const Rule &rule) { return rule.id == wanted; });
    // A missing rule gives default fields, so the editor gets the same four keys either way.
    const RuleRow::Fields fields = found == rules.cend() ? RuleRow::Fields{} : RuleRow::load(*found);
    return {{u"words"_s, fields.words},
            {u"extensions"_s, fields.extensions},
            {u"places"_s, fields.places},
            {u"folder"_s, fields.folder}};
}

void SettingsViewModel::write(const PellamSettings &value)
{
    Preferences &preferences = m_parts.preferences;
    // Copied before the write, because it serves both the comparison below and the signal at the
    // end, when the preferences already hold the new settings.
    const PellamSettings previous = preferences.settings();
    // `previous` with only the calendar naming switched on. If `value` equals it, that switch is
    // the sole change and takes its own call; if another field changed as well, the whole record
    // goes through setSettings().
    PellamSettings switchedOn = previous;
    switchedOn.namesFromCalendar = true;
    // The preferences can signal settingsChanged during the write. The flag makes
    // passOnOutsideChange() ignore that, so the change is announced once, below.
    m_writing = true;
    if (!previous.namesFromCalendar && value == switchedOn)
        preferences.setNamesFromCalendar(true);
    else
        preferences.setSettings(value);
    m_writing = false;
    fillRules();
    // Read back from the preferences and not taken from `value`, so the next outside change is
    // compared with what is really stored.
    m_announced = preferences.settings();
    emit settingsChanged(SettingsRecord(previous));
}

void SettingsViewModel::writeRules(const QList<Rule> &rules)
{
    // Starts from the current record, so replacing the rules leaves the other settings as they
    // are.
    PellamSettings value = m_parts.preferences.settings();
    value.rules = rules;
    write(value);
}

void SettingsViewModel::passOnOutsideChange()
{
    if (m_writing)
        return;
    // By now the preferences hold the new settings, so the old ones can come only from
    // m_announced, and must be copied before the next line overwrites it.
    const PellamSettings previous = m_announced;
    m_announced = m_parts.preferences.settings();
    fillRules();
    emit settingsChanged(SettingsRecord(previous));
}

void SettingsViewModel::fillRules()
{
    // Rows are rebuilt for the whole list and handed over in one update, in the order of the
    // stored rules.
    QList<QVariantMap> rows;
    for (const Rule &rule : m_parts.preferences.settings().rules)
        rows.append(rowOf(rule));
    m_rules.update(rows);
}

} // namespace pellam
