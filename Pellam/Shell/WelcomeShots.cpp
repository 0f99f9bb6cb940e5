// The welcome drawn over a model of its own, page by page and permission state by permission state.
#include "Shell/WelcomeShots.h"

#include "Model/AppModel.h"
#include "Model/Permissions.h"
#include "Model/Preferences.h"
#include "Model/WatchedFolders.h"
#include "Screens/Welcome/WelcomeController.h"
#include "Shell/ScreenParts.h"
#include "Shell/ShotTaking.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace pellam::WelcomeShots {

namespace {

// The frame has no size of its own; take() gives it the window's. `welcome` is required, so it
// must be handed over when the frame is created.
const char *const frameQml = "import QtQuick\nimport Pellam.Look\nimport Pellam.Screens.Welcome\n"
                             "Item { id: frame; required property WelcomeController welcome; property string look: "
                             "'light'\nEnvironmentValues.animationsOff: true; EnvironmentValues.appearance: look\n"
                             "WelcomeView { anchors.fill: parent; welcome: frame.welcome } }";

using Answer = Permissions::Answer;

// The folder made unreadable: a file where it was.
void refuse(const QString &folder)
{
    // The folder has to go first, since a file can't be opened for writing where a directory
    // stands. Where a file already stands, as for Desktop the second time, nothing is removed and
    // the file is simply opened again.
    QDir(folder).removeRecursively();
    QFile file(folder);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("The stand-in for " + folder.toStdString() + " could not be written");
}

} // namespace

QStringList take(QQmlEngine &engine, const QDir &folder)
{
    // Declared first so that it goes last: the temporary home and profile are deleted only after
    // the model using them is gone.
    const QTemporaryDir place;
    const QDir home(place.filePath(u"you"_s));
    const QStringList names{u"Downloads"_s, u"Desktop"_s, u"Pictures/Screenshots"_s, u"Documents"_s};
    QList<FileUrl> folders;
    for (const QString &name : names) {
        home.mkpath(name);
        folders.append(FileUrl::fromPath(home.filePath(name)));
    }
    ModelStatus status = ModelStatus::notEnabled;
    AppModel::Services services = AppModel::Services::test(place.filePath(u"profile"_s));
    // Reads the local by reference, so the steps below can change the answer. Each change is
    // followed by refreshIntelligence(), so that the permissions take it up before the picture.
    services.modelStatus = [&status] { return status; };
    services.watchesAtStart = false;
    AppModel model(std::move(services));
    model.preferences().setWelcomed(false);
    model.watchedFolders().setFolders(folders);

    // Looked up by the last part of the path, so Pictures/Screenshots is found as Screenshots.
    // Documents has no entry and gets -1, which puts 12, 1, 0 and a missing count side by side.
    const QHash<QString, int> counts{{u"Downloads"_s, 12}, {u"Desktop"_s, 1}, {u"Screenshots"_s, 0}};
    WelcomeController welcome(
        ScreenParts::welcome(model),
        {.count = [&counts](const FileUrl &folder) { return counts.value(folder.fileName(), -1); },
         .usual = [] { return QList<FileUrl>(); }});

    QQmlComponent component(&engine);
    component.setData(frameQml, QUrl(u"qrc:/screenshots/WelcomeView.qml"_s));
    std::unique_ptr<QQuickItem> frame(qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({{u"welcome"_s, QVariant::fromValue<QObject *>(&welcome)}})));
    if (!frame)
        throw std::runtime_error("The welcome could not be made: " + component.errorString().toStdString());
    QQuickWindow window;
    frame->setParentItem(window.contentItem());
    window.resize(1000, 900);
    frame->setSize(window.size());
    window.show();

    QStringList written;
    const auto shoot = [&](const QString &name) {
        for (const QString &look : {u"light"_s, u"dark"_s})
            ShotTaking::save(window, *frame, look, folder.filePath(u"welcome-"_s + name + u"-"_s + look + u".png"_s),
                             written);
    };
    const auto waitFor = [](const std::function<bool()> &done, const char *state) {
        if (!ShotTaking::waitFor(done, 10000))
            throw std::runtime_error(std::string("The welcome's state did not come: ") + state);
    };
    Permissions &access = model.permissions();

    shoot(u"hello"_s);
    welcome.goOn();
    // All four folders are still real directories here, so the answer to wait for is `allowed`.
    waitFor([&] { return access.folders() == Answer::allowed; }, "folders allowed");
    shoot(u"permissions"_s);

    access.openFinderSettings();
    // The picture is taken without waiting for these asks, so that it can show them still open;
    // the waits for their answers come only after it.
    welcome.ask(u"notifications"_s);
    welcome.ask(u"calendar"_s);
    status = ModelStatus::preparing;
    access.refreshIntelligence();
    shoot(u"permissions-asking"_s);

    waitFor([&] { return access.notifications() == Answer::allowed && access.calendar() == Answer::allowed; },
            "notifications and calendar allowed");
    waitFor([&] { return access.finder() == Answer::allowed; }, "the file manager's commands on");
    status = ModelStatus::ready;
    access.refreshIntelligence();
    shoot(u"permissions-allowed"_s);

    // One folder of four turned into a file makes the next ask end in `some`; the loop further
    // down does the same to all four, which makes it `refused`.
    refuse(home.filePath(u"Desktop"_s));
    welcome.ask(u"folders"_s);
    waitFor([&] { return access.folders() == Answer::some; }, "some folders");
    status = ModelStatus::unavailable;
    access.refreshIntelligence();
    shoot(u"permissions-some"_s);

    for (const QString &name : names)
        refuse(home.filePath(name));
    welcome.ask(u"folders"_s);
    waitFor([&] { return access.folders() == Answer::refused; }, "every folder refused");
    status = ModelStatus::notSupported;
    access.refreshIntelligence();
    shoot(u"permissions-refused"_s);

    welcome.goOn();
    // Only the last folder is looked at, standing for all of them; this relies on the counts
    // arriving in the order of the list.
    waitFor([&] { return welcome.loose(folders.last()).has_value(); }, "every folder counted");
    shoot(u"folders"_s);
    welcome.goOn();
    shoot(u"how-to-sort"_s);

    // The frame goes while the window and the controller it is bound to still exist; left to the
    // end of the function, it would outlive the window, which is declared later.
    window.hide();
    frame.reset();
    return written;
}

} // namespace pellam::WelcomeShots
