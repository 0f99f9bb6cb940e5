// Quillory's entry: reads the command line, becomes the session's one Quillory or hands the request to it, then
// puts the model, the delegate and the doors together.
#include "Look/AppLogging.h"
#include "Screens/Panel/MenuBarPanel.h"
#include "Shell/AppBus.h"
#include "Shell/AppDelegate.h"
#include "Shell/AppDoors.h"
#include "Shell/AppService.h"
#include "Shell/CommandLine.h"
#include "Shell/DesktopIsland.h"
#include "Shell/FileManagerService.h"
#include "Shell/Intents.h"
#include "Shell/MenuBarLabel.h"
#include "Shell/PanelWindow.h"
#include "Shell/RemoteStart.h"
#include "Shell/SceneWindows.h"
#include "Shell/Screenshots.h"
#include "Shell/StopSignals.h"

#include "History/HistoryStore.h"
#include "Look/EnvironmentValues.h"
#include "Model/AppModel.h"
#include "Model/Navigation.h"
#include "Outside/FileManagerIntegration.h"
#include "Outside/Notifier.h"
#include "Outside/Sounds.h"
#include "Screens/Island/IslandWindow.h"
#include "Screens/Rename/RenameReview.h"
#include "Screens/Rename/RenameWindow.h"

#include <QApplication>
#include <QDir>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <unistd.h>

Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

void print(FILE *stream, const QString &text)
{
    if (text.isEmpty())
        return;
    std::fputs(qPrintable(text.endsWith(u'\n') ? text : text + u'\n'), stream);
    std::fflush(stream);
}

// The windows, the tray icon and its panel over the application's QML engine; made once the model is, kept until
// the event loop ends.
struct Scenes
{
    Scenes(AppModel &model, QQmlEngine &engine)
        : windows(model, engine, AppCommands::Services::standard(model)), panel(PanelWindow::panelParts(model), {}),
          panelWindow(panel, engine), panelScene(model, SceneValues::Scene::panel), renameReview(model.renameInPlace()),
          renameWindow(renameReview, engine, model.profile().isTest),
          label(model, MenuBarLabel::Services::standard([this]() -> QWindow * { return &windows.main(); },
                                                        [this]() -> QWindow * { return &windows.settings(); }))
    {
        label.setPanel(&panelWindow);
        dressPanel();
        QObject::connect(&panelScene, &SceneValues::changed, [this] { dressPanel(); });
    }

    // The tray panel and the rename review follow the same look.
    void dressPanel()
    {
        for (EnvironmentValues *values : {panelWindow.environment(), renameWindow.environment()}) {
            values->setAnimationsOff(panelScene.animationsOff());
            values->setSeason(panelScene.season());
            values->setAppearance(panelScene.appearance());
        }
    }

    SceneWindows windows;
    MenuBarPanel panel;
    PanelWindow panelWindow;
    SceneValues panelScene;
    RenameReview renameReview;
    RenameWindow renameWindow;
    MenuBarLabel label;
};

// Draws the pictures of the windows over a throw-away profile, without the bus, and ends.
int takeScreenshots(const QString &folder)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    const QTemporaryDir profile;
    AppModel::Services services = AppModel::Services::test(profile.path());
    // The application's own sorting stage, so that its pictures fly.
    services.makeDeck = {};
    AppModel model(std::move(services));
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);
    Scenes scenes(model, engine);
    try {
        for (const QString &file : Screenshots::take(model, scenes.panelWindow, scenes.windows, folder))
            print(stdout, file);
    } catch (const std::exception &error) {
        print(stderr, QString::fromUtf8(error.what()));
        return 1;
    }
    return 0;
}

QCoro::Task<> performVerb(CommandLine line, AppModel &model)
{
    try {
        IntentResult result;
        if (line.verb == CommandLine::Verb::sortFolder)
            result = co_await SortFolderIntent{FileUrl::fromPath(line.folder)}.perform(model);
        else if (line.verb == CommandLine::Verb::sortDownloads)
            result = co_await SortDownloadsIntent().perform(model);
        else
            result = co_await FindFilesIntent{line.text}.perform(model);
        print(stdout, result.dialog);
    } catch (const std::exception &error) {
        print(stderr, QString::fromUtf8(error.what()));
    }
}

// The standard services with the desktop's sound cues (traced in a test profile), `island`, notifications and the file
// manager's commands; a test profile keeps the recording island, notices and file manager.
AppModel::Services desktopServices(const DesktopIsland &island)
{
    AppModel::Services services = AppModel::Services::standard();
    // The application object owns the player.
    services.sounds = std::shared_ptr<SoundPlayer>(&Sounds::shared(), [](SoundPlayer *) {});
    if (!services.profile.isTest) {
        services.island = island.island;
        // The application object owns the notifier.
        services.notices = std::shared_ptr<Notices>(&Notifier::shared(), [](Notices *) {});
        services.fileManager = std::make_shared<FileManagerIntegration>(FileManagerIntegration::Places::standard());
    }
    return services;
}

bool anyWindowShown()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.cbegin(), windows.cend(),
                       [](const QWindow *window) { return window->isVisible() && window->type() == Qt::Window; });
}

// This process's own request, as a second start would have handed it over: whoever started this process sent it.
void handOwnRequest(const CommandLine &line, AppDoors &doors, AppModel &model, const AppDelegate &delegate)
{
    if (line.verb)
        performVerb(line, model);
    else if (line.service) {
        if (const auto refused = doors.service(*line.service, line.paths, AppDoors::senderOf(::getpid())))
            print(stderr, *refused);
    } else if (!line.links.isEmpty() || !line.paths.isEmpty()) {
        if (const auto refused = doors.open(line.links, line.paths, AppDoors::senderOf(::getpid())))
            print(stderr, *refused);
    } else if (delegate.isRegular() && !delegate.launchedAtLogin()) {
        // A start at login, as the one a command makes, opens no window: the policy it will keep is not set yet, and
        // a window made only to be closed on the next turn held up the first call on the bus.
        model.navigation().showWindow(std::nullopt);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Until the delegate handles stops, a stop waits rather than ending a half-made start; every thread started from
    // here on keeps them held back, so they reach the main thread only.
    StopSignals::holdBack();
    // Tesseract's OpenMP threads read their limit when the first of them starts.
    qputenv("OMP_THREAD_LIMIT", "1");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(u"Quillory"_s);
    QApplication::setDesktopFileName(QString::fromLatin1(applicationId));

    const auto parsed = CommandLine::parse(QApplication::arguments().mid(1), QDir::currentPath());
    if (const auto *error = std::get_if<QString>(&parsed)) {
        print(stderr, *error);
        return 2;
    }
    const CommandLine &line = std::get<CommandLine>(parsed);
    if (line.told) {
        print(stdout, *line.told);
        return 0;
    }
    if (line.screenshots)
        return takeScreenshots(*line.screenshots);

    QDBusConnection bus = QDBusConnection::sessionBus();
    AppService service;
    if (bus.isConnected() && !service.claim(bus)) {
        StopSignals::letThrough();
        const auto outcome = RemoteStart::run(line, bus, {QApplication::applicationFilePath()});
        print(stdout, outcome.standardOutput);
        print(stderr, outcome.standardError);
        return outcome.exitCode;
    }
    if (!bus.isConnected())
        qCWarning(logShell) << "No session bus: Quillory runs without its service" << bus.lastError().message();

    // Made before and gone after everything that reads it; going, it closes its stores, so a quit leaves no database
    // journal behind.
    const DesktopIsland island;
    AppModel::Services services = desktopServices(island);
    // The history loads on its own thread while the main window's types load here; the model then waits for less.
    services.profile.history->loadAhead();
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);
    if (!line.atLogin)
        SceneWindows::loadTypes(engine);
    AppModel model(std::move(services));
    island.island->attach(DesktopIsland::parts(model));
    Sounds::shared().attach(model.preferences(), model.profile().isTest, model.arguments().string(u"traceSounds"_s));
    AppDelegate delegate(model);
    delegate.willFinishLaunching(line.atLogin, line.links);
    delegate.didFinishLaunching();
    if (bus.isConnected())
        delegate.followSession(bus);

    Scenes scenes(model, engine);
    island.window->host(engine, *island.island);
    // Tests of the built program read what the main window shows.
    if (const QString folder = qEnvironmentVariable("QUILLORY_SCREENSHOTS"); !folder.isEmpty())
        Screenshots::follow(scenes.windows.main(), u"main"_s, folder);

    AppDoors doors(model);
    service.serve(doors, model);
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &service, &AppService::answerStoppedSorts);
    if (qEnvironmentVariableIsSet(AppBus::forOneCommand)) {
        // Started for one command's answer: not a start the user made, so it doesn't stay behind.
        qunsetenv(AppBus::forOneCommand);
        service.endAfterAnswers([] { return !anyWindowShown(); });
    }
    std::unique_ptr<FileManagerService> fileManager;
    if (bus.isConnected())
        fileManager = std::make_unique<FileManagerService>(doors, bus);

    handOwnRequest(line, doors, model, delegate);
    return QApplication::exec();
}
