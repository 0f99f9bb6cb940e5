/*
 * Makes the main and the settings window the first time each is asked for and gives the same one
 * afterwards. For each, a view model is built from the model's parts and then handed, with the
 * scene values, to a small QML document whose root is the window. Making a window doesn't show it
 * here; only a question of consent brings the main window up. While this object lives, its file
 * browser is what the model uses to reveal items.
 */
#include "Shell/SceneWindows.h"

#include "Look/AppLogging.h"
#include "Model/AppModel.h"
#include "Model/BrowserItem.h"
#include "Model/Consent.h"
#include "Model/IndexedSearch.h"
#include "Model/Lesson.h"
#include "Model/Revealing.h"
#include "Outside/FocusStatus.h"
#include "Outside/Sounds.h"
#include "Platform/DefaultApp.h"
#include "Platform/UserDefaults.h"
#include "Shell/Project.h"
#include "Shell/ScreenParts.h"

#include <QDir>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace pellam {
namespace {

// The document that makes a window of `type`.
QByteArray document(const char *type)
{
    // For "MainWindow" this is "import Pellam", a line break and "MainWindow {}".
    return QByteArrayLiteral("import Pellam\n") + type + " {}";
}

QUrl documentUrl()
{
    // The text is handed over directly, so nothing is loaded from this address; it names the
    // document in error messages.
    return QUrl(QStringLiteral("qrc:/scene.qml"));
}

} // namespace

SceneWindows::SceneWindows(AppModel &model, QQmlEngine &engine, AppCommands::Services commands, QObject *parent)
    : QObject(parent), m_model(model), m_engine(engine),
      m_browser(FolderUrls::fromPath(QDir::homePath(), true), model.profile().defaults),
      m_commands(model, std::move(commands)), m_mainScene(model, SceneValues::Scene::main),
      m_settingsScene(model, SceneValues::Scene::settings)
{
    // The model holds a bare pointer to a member of this object, which is why the destructor takes
    // it back.
    model.revealing().setRevealer(&m_browser);
    connect(&model.consent(), &Consent::askingChanged, this, &SceneWindows::showQuestion);
}

SceneWindows::~SceneWindows()
{
    m_model.revealing().setRevealer(nullptr);
}

void SceneWindows::loadTypes(QQmlEngine &engine)
{
    // The engine keeps the component, and with it the loaded types, for its life.
    auto *component = new QQmlComponent(&engine, &engine);
    component->setData(document("MainWindow"), documentUrl());
    // A failure is only logged, since no window is needed yet; the same failure in `make` stops
    // the program.
    if (component->isError())
        qCWarning(logShell) << "The main window's types did not load ahead:" << component->errorString();
}

SettingsViewModel::Parts SceneWindows::settingsParts(AppModel &model)
{
    // Much of this refers to the model or captures it by reference, so the model must outlive the
    // view model built from it. `index` is null when the model's search is not an IndexedSearch.
    // The island is captured as its own value, unlike the model in `rebuildIndex`.
    return {
        .preferences = model.preferences(),
        .suggestions = model.suggestions(),
        .navigation = model.navigation(),
        .watchedFolders = model.watchedFolders(),
        .lessonsKeeping = model.lessonsKeeping(),
        .modelStatus = model.modelStatus(),
        .defaults = model.profile().defaults,
        .historyKeeping = model.historyKeeping(),
        .consent = model.consent(),
        .loginStart = model.loginStart(),
        .fileManager = *model.services().fileManager,
        .index = dynamic_cast<IndexedSearch *>(&model.searchBody()),
        .rebuildIndex = [&model] { model.rebuildSearchIndex(); },
        .supportFolder = model.profile().supportFolder(),
        .showItem = model.services().showItem,
        .showSample = [island = model.services().island] { island->showSample(); },
        .previewSounds = [] { Sounds::shared().preview(); },
        .focusReadable = [] { return FocusStatus::shared().answers(); },
        .languages = &SpeechLanguages::all,
        .download = &SpeechLanguages::download,
        .folderApplications = &DefaultApp::folderApplications,
        .version = QString::fromLatin1(Project::version),
        .supportAddress = QString::fromLatin1(Project::supportAddress),
    };
}

QQuickWindow &SceneWindows::main()
{
    // Later calls skip all of this and return the window at once, with the state it has.
    if (!m_main) {
        MainViewModel::Services services;
        services.viewer = ScreenParts::viewer(m_model);
        services.markSeen = [&model = m_model] { model.services().island->markSeen(); };
        services.startTour = [this] { m_commands.takeTheTour(); };
        services.resumeTour = [&model = m_model] { model.lesson().resumeTour(); };
        // The view model comes first, as the window takes a pointer to it while being made.
        m_mainView = std::make_unique<MainViewModel>(ScreenParts::main(m_model), m_browser, std::move(services));
        m_main = make("MainWindow", {{QStringLiteral("commands"), QVariant::fromValue<QObject *>(&m_commands)},
                                     {QStringLiteral("scene"), QVariant::fromValue<QObject *>(&m_mainScene)},
                                     {QStringLiteral("view"), QVariant::fromValue<QObject *>(m_mainView.get())}});
    }
    return *m_main;
}

QQuickWindow &SceneWindows::settings()
{
    // Made on demand like the main window, so a session that never opens the settings doesn't pay
    // for them.
    if (!m_settings) {
        m_settingsView = std::make_unique<SettingsViewModel>(settingsParts(m_model));
        m_settings =
            make("SettingsView", {{QStringLiteral("scene"), QVariant::fromValue<QObject *>(&m_settingsScene)},
                                  {QStringLiteral("view"), QVariant::fromValue<QObject *>(m_settingsView.get())}});
    }
    return *m_settings;
}

SettingsViewModel &SceneWindows::settingsView()
{
    // Called for its effect: it makes the view model if there is none, so the pointer below is
    // never null. The window is made along with it but stays as it was, shown or not.
    settings();
    return *m_settingsView;
}

// The question is a sheet on the main window: with only the tray icon up, it would wait unseen.
void SceneWindows::showQuestion()
{
    // The signal also comes when a question has gone; an empty one must not bring the window
    // forward.
    if (m_model.consent().asking().isEmpty())
        return;
    // This may be the first use of the main window, which is then made here.
    QQuickWindow &window = main();
    window.show();
    window.raise();
    window.requestActivate();
}

std::unique_ptr<QQuickWindow> SceneWindows::make(const char *type, const QVariantMap &properties)
{
    // The component is needed only for the making; the window lives on without it and belongs to
    // the caller.
    QQmlComponent component(&m_engine);
    component.setData(document(type), documentUrl());
    std::unique_ptr<QQuickWindow> window(
        qobject_cast<QQuickWindow *>(component.createWithInitialProperties(properties)));
    // Null when the document fails and also when its root is not a window. Because the program
    // stops here, callers can use the result without a check.
    if (!window)
        qFatal("%s can't be made: %s", type, qPrintable(component.errorString()));
    return window;
}

} // namespace pellam
