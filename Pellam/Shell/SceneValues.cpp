#include "Shell/SceneValues.h"

#include "Model/AppModel.h"

namespace pellam {

SceneValues::SceneValues(AppModel &model, Scene scene, std::function<QDateTime()> now, QObject *parent)
    : QObject(parent), m_model(model), m_scene(scene), m_now(std::move(now))
{
    connect(&model, &AppModel::motionChanged, this, &SceneValues::changed);
    connect(&model, &AppModel::appearanceChanged, this, &SceneValues::changed);
    connect(&model, &AppModel::seasonChanged, this, &SceneValues::changed);
}

bool SceneValues::animationsOff() const
{
    return m_model.motion() == Motion::off;
}

bool SceneValues::quickAnimations() const
{
    return m_scene == Scene::main && m_model.motion() == Motion::quick;
}

QString SceneValues::season() const
{
    return m_model.season().resolved(m_now(), Season::currentRegion()).rawValue();
}

QString SceneValues::appearance() const
{
    return m_model.appearance().rawValue();
}

} // namespace pellam
