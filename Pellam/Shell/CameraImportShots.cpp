// The import sheet drawn over made-up offers, in a window of its own.
#include "Shell/CameraImportShots.h"

#include "Model/AppModel.h"
#include "Model/CameraImport.h"
#include "Model/Preferences.h"
#include "Screens/CameraImport/ImportSheet.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace pellam::CameraImportShots {

namespace {

// `sheet` is required, so it has to be given as the page is created. The alias lets draw() read
// the dialog's state and height from C++, and `look` has a default because draw() changes it on
// the living page.
const char *sheetQml = "import QtQuick\nimport Pellam.Look\nimport Pellam.Screens.CameraImport\n"
                       "Rectangle { id: page; required property ImportSheetModel sheet; property string look: 'light'\n"
                       "  property alias dialog: dialog\n"
                       "  color: EnvironmentValues.palette.canvasBottom; EnvironmentValues.animationsOff: true\n"
                       "  EnvironmentValues.appearance: look\n"
                       "  ImportSheet { id: dialog; sheet: page.sheet; host: page } }";

// Twelve photos and a film from a day out, as a camera names them.
ImportOffer offer(const FileUrl &volume)
{
    ImportOffer made{volume, {}};
    // The numbers run from 4101 for n = 1 to 4112 for n = 12, so the film below takes the next
    // one, 4113.
    for (int n = 1; n <= 12; ++n)
        made.files.append(volume.appending(u"DCIM/100CANON/IMG_%1.JPG"_s.arg(4100 + n)));
    made.files.append(volume.appending(u"DCIM/100CANON/MVI_4113.MOV"_s));
    return made;
}

// The sheet over `offer`, light and dark, the window as tall as the sheet with a margin around it.
QStringList draw(AppModel &model, QQmlEngine &engine, const ImportOffer &shown, const QString &name, const QDir &folder)
{
    // The sheet is handed only the model's import part and the preferences, so the offer reaches
    // it through the model.
    model.cameraImport().setImportOffer(shown);
    ImportSheet sheet({model.cameraImport(), model.preferences()}, ImportSheet::Services::standard());
    QQmlComponent component(&engine);
    component.setData(sheetQml, QUrl(u"qrc:/screenshots/ImportSheet.qml"_s));
    // Declared after the sheet, so that the page, which refers to it, is destroyed first.
    std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({{u"sheet"_s, QVariant::fromValue<QObject *>(&sheet)}})));
    if (!page)
        throw std::runtime_error("The import sheet could not be made: " + component.errorString().toStdString());
    QQuickWindow window;
    // This sets the visual parent only; the page stays owned by the unique_ptr.
    page->setParentItem(window.contentItem());
    const QObject *dialog = page->property("dialog").value<QObject *>();
    // A first size to open the dialog in; the final height depends on the dialog and is set once
    // it is open.
    window.resize(620, 480);
    page->setSize(window.size());
    window.show();
    const QDeadlineTimer deadline(2000);
    while (!dialog->property("opened").toBool() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    // The loop ends on either condition, so this second look tells an opened dialog from a
    // deadline that ran out.
    if (!dialog->property("opened").toBool())
        throw std::runtime_error("The import sheet did not open for " + name.toStdString());
    // The fraction is cut off before the margin is added: a dialog 512.5 high gives a window of
    // 512 + 64 = 576.
    window.resize(620, int(dialog->property("height").toReal()) + 64);
    page->setSize(window.size());
    QStringList written;
    for (const QString &look : {u"light"_s, u"dark"_s}) {
        page->setProperty("look", look);
        // Lets the work queued by the change of look run before the window is grabbed.
        QCoreApplication::processEvents();
        const QString file = folder.filePath(name + u'-' + look + u".png"_s);
        const QImage picture = window.grabWindow();
        if (picture.isNull() || !picture.save(file))
            throw std::runtime_error("The picture " + file.toStdString() + " could not be drawn or written");
        written.append(file);
    }
    // Takes the offer back, so that the next draw() starts with none pending.
    model.cameraImport().setImportOffer(std::nullopt);
    window.hide();
    return written;
}

} // namespace

QStringList take(AppModel &model, QQmlEngine &engine, const QDir &folder)
{
    Preferences &preferences = model.preferences();
    const std::optional<FileUrl> chosen = preferences.importFolder();
    // No chosen folder means the default one. The preference is set before each draw(), because
    // the sheet is made in there.
    preferences.setImportFolder(std::nullopt);
    QStringList written =
        draw(model, engine, offer(FileUrl::fromPath(u"/media/you/EOS_DIGITAL"_s)), u"camera-import-sheet"_s, folder);
    preferences.setImportFolder(FileUrl::fromPath(
        u"/media/you/Archive Drive/Photographs/Family/2026/Summer holidays in Portugal/Camera imports"_s));
    written +=
        draw(model, engine, offer(FileUrl::fromPath(u"/media/you/NIKON D750"_s)), u"camera-import-long-path"_s, folder);
    // Puts back what was read at the start, also when that was no folder at all. Each draw() gave
    // a light and a dark picture, so four files are returned.
    preferences.setImportFolder(chosen);
    return written;
}

} // namespace pellam::CameraImportShots
