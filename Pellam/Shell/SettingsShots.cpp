/*
 * Takes the Settings window through a series of states and hands each one to the caller's `shoot`
 * under its own name. The plain panes come first, then the states that need made-up rules, a
 * sentence typed into the rules pane, renaming turned off or made-up lessons. Those states are
 * reached by writing to the live model, so the settings and lessons are copied before they are
 * changed and written back afterwards.
 */
#include "Shell/SettingsShots.h"

#include "Model/AppModel.h"
#include "Model/LessonsKeeping.h"
#include "Model/Preferences.h"
#include "Screens/Settings/RulesPaneModel.h"
#include "Screens/Settings/SettingsViewModel.h"
#include "Shell/SceneWindows.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>

namespace pellam::SettingsShots {

using namespace Qt::Literals::StringLiterals;

namespace {

// The first visible item named `name` under `item`, depth first.
QQuickItem *shownNamed(QQuickItem *item, const QString &name)
{
    // A hidden item ends the search for its whole subtree, as Qt Quick counts the children of a
    // hidden item as hidden too.
    if (!item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = shownNamed(child, name))
            return found;
    }
    return nullptr;
}

QList<Rule> madeUpRules()
{
    Rule rides(u"Put Uber receipts in Finance/Rides"_s, {FileCategory::receipt}, {u"Uber"_s}, {}, {},
               Rule::Action::move, u"Finance/Rides"_s);
    Rule screenshots(u"Don't rename screenshots"_s, {FileCategory::screenshot}, {}, {}, {}, Rule::Action::keepName, {});
    // One rule is on and one off, so the list shows both states.
    screenshots.isOn = false;
    return {rides, screenshots};
}

Lessons madeUpLessons()
{
    Lessons lessons;
    lessons.taught = {{u"boarding"_s, FileCategory::ticket, 3}, {u"acme"_s, FileCategory::invoice, std::nullopt}};
    lessons.placed = {{u"uber"_s, FileCategory::receipt, u"Rides"_s}};
    lessons.renamed = {{FileCategory::invoice, u"Invoice"_s, u"Bill"_s}};
    return lessons;
}

} // namespace

void take(AppModel &model, SceneWindows &windows, const QString &tail,
          const std::function<void(QQuickWindow &, const QString &)> &shoot)
{
    QQuickWindow &window = windows.settings();
    SettingsViewModel &view = windows.settingsView();
    window.show();
    for (const SettingsPane pane : SettingsPane::allCases()) {
        if (pane == SettingsPane::general)
            continue; // drawn as the window opens, "settings"
        view.setPane(pane);
        shoot(window, u"settings-"_s + pane.rawValue() + tail);
    }

    const PellamSettings kept = model.preferences().settings();
    PellamSettings withRules = kept;
    withRules.rules = madeUpRules();
    model.preferences().setSettings(withRules);
    // Going by way of another pane makes the step to the rules a real change, even if the loop
    // above ended there.
    view.setPane(SettingsPane::sorting);
    view.setPane(SettingsPane::rules);
    // Emits the button's signal directly, so no mouse position is needed; with several rules, the
    // first visible button is taken.
    if (QQuickItem *edit = shownNamed(window.contentItem(), u"editRule"_s))
        QMetaObject::invokeMethod(edit, "clicked");
    shoot(window, u"settings-rules-editing"_s + tail);

    view.setPane(SettingsPane::sorting);
    view.setPane(SettingsPane::rules);
    if (QQuickItem *pane = shownNamed(window.contentItem(), u"settingsPane"_s)) {
        // findChild follows QObject ownership, not the visual tree that shownNamed walks, so it
        // can reach a model that is no item.
        auto *rules = pane->property("item").value<QQuickItem *>()->findChild<RulesPaneModel *>(u"rulesPaneModel"_s);
        rules->setDraft(u"Make everything nicer"_s);
        rules->add();
        // The sentence is read while the event loop runs; without this wait the picture could come
        // before the answer.
        while (rules->reading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    shoot(window, u"settings-rules-problem"_s + tail);

    // Naming with renaming off, and what was learned under the rules.
    PellamSettings plain = kept;
    // Starts from `kept`, not `withRules`, so the made-up rules are gone from here on.
    plain.renameFiles = false;
    model.preferences().setSettings(plain);
    view.setPane(SettingsPane::naming);
    shoot(window, u"settings-naming-renaming-off"_s + tail);
    const Lessons learned = model.lessonsKeeping().lessons();
    model.lessonsKeeping().setLessons(madeUpLessons());
    view.setPane(SettingsPane::sorting);
    view.setPane(SettingsPane::rules);
    shoot(window, u"settings-rules-learned"_s + tail);
    model.lessonsKeeping().setLessons(learned);

    model.preferences().setSettings(kept);
    view.setPane(SettingsPane::general);
    window.hide();
}

} // namespace pellam::SettingsShots
