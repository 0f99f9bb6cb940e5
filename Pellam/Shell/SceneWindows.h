// The application's titled windows: the main window and Settings.
#pragma once

#include "Screens/Main/MainViewModel.h"
#include "Screens/Settings/SettingsViewModel.h"
#include "Shell/AppCommands.h"
#include "Shell/SceneValues.h"

#include <QObject>

#include <memory>

class QQmlEngine;
class QQuickWindow;

namespace pellam {

class AppModel;

// Made by main() over the model and the application's QML engine, both of which must outlive it; each window is made
// on first use and kept until the object goes (closing a window hides it). It holds the file browser, at the home
// folder and listing nothing until shown, where the model reveals files meanwhile. A question of the model's consent
// shows and raises the main window, where its sheet is. Main thread only. A window the
// engine can't make is a programming error (the module is built into the application): it stops the program with the
// engine's errors.
class SceneWindows : public QObject
{
    Q_OBJECT

public:
    SceneWindows(AppModel &model, QQmlEngine &engine, AppCommands::Services commands, QObject *parent = nullptr);
    ~SceneWindows() override;

    // Loads the main window's QML types into `engine`, which keeps them, without making the window: a start calls it
    // while the history loads, before the model is made, so that the window is then only made. Types that don't
    // load leave one line; making the window then stops with the engine's errors as ever.
    static void loadTypes(QQmlEngine &engine);
    // The parts of the model the Settings window reads.
    static SettingsViewModel::Parts settingsParts(AppModel &model);

    QQuickWindow &main();
    QQuickWindow &settings();
    // The Settings window's rules, made with the window.
    SettingsViewModel &settingsView();
    QQmlEngine &engine() const { return m_engine; }

private:
    void showQuestion();
    std::unique_ptr<QQuickWindow> make(const char *type, const QVariantMap &properties);

    AppModel &m_model;
    QQmlEngine &m_engine;
    Browser m_browser;
    AppCommands m_commands;
    SceneValues m_mainScene;
    SceneValues m_settingsScene;
    // Made with the main window, before it, and gone after it.
    std::unique_ptr<MainViewModel> m_mainView;
    std::unique_ptr<QQuickWindow> m_main;
    // Made with the Settings window, before it, and gone after it.
    std::unique_ptr<SettingsViewModel> m_settingsView;
    std::unique_ptr<QQuickWindow> m_settings;
};

} // namespace pellam
