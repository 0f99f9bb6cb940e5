/*
 * Answers a window's questions about motion, season and appearance straight from the preferences,
 * keeping no copy. Three signals of the preferences are joined into one `changed`, so each of them
 * makes bindings read all four values again.
 */
#include "Shell/SceneValues.h"

#include "Model/AppModel.h"
#include "Model/Preferences.h"

namespace pellam {

SceneValues::SceneValues(AppModel &model, Scene scene, std::function<QDateTime()> now, QObject *parent)
    : QObject(parent), m_model(model), m_scene(scene), m_now(std::move(now))
{
    for (const auto signal :
         {&Preferences::motionChanged, &Preferences::appearanceChanged, &Preferences::seasonChanged})
        connect(&model.preferences(), signal, this, &SceneValues::changed);
}

bool SceneValues::animationsOff() const
{
    return m_model.preferences().motion() == Motion::off;
}

bool SceneValues::quickAnimations() const
{
    // False in the settings and panel scenes even for quick motion; switching motion off holds in
    // every scene.
    return m_scene == Scene::main && m_model.preferences().motion() == Motion::quick;
}

QString SceneValues::season() const
{
    return m_model.preferences().season().resolved(m_now(), Season::currentRegion()).rawValue();
}

QString SceneValues::appearance() const
{
    return m_model.preferences().appearance().rawValue();
}

} // namespace pellam
