// What a window's root takes from the model: the motion switches, the season and the appearance.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

namespace pellam {

class AppModel;

// One per window, made by the shell beside the window and handed to its root, which sets them as its environment
// values. Follows the model's motion, appearance and season; the season is resolved again for the current date and
// the locale's region on every change. Main thread only.
class SceneValues : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool animationsOff READ animationsOff NOTIFY changed)
    Q_PROPERTY(bool quickAnimations READ quickAnimations NOTIFY changed)
    Q_PROPERTY(QString season READ season NOTIFY changed)
    Q_PROPERTY(QString appearance READ appearance NOTIFY changed)

public:
    // Only the main window shortens its motion for "quick".
    enum class Scene { main, settings, panel };

    SceneValues(AppModel &model, Scene scene, std::function<QDateTime()> now = &QDateTime::currentDateTime,
                QObject *parent = nullptr);

    bool animationsOff() const;
    bool quickAnimations() const;
    // The resolved season's case name.
    QString season() const;
    // "system", "light" or "dark".
    QString appearance() const;

signals:
    void changed();

private:
    AppModel &m_model;
    Scene m_scene;
    std::function<QDateTime()> m_now;
};

} // namespace pellam
