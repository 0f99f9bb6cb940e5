/*
 * Draws a folder page's row menu in the main window and a split sheet in a window of its own, each
 * light and dark. `take` runs the row menu first, puts the appearance and the sidebar selection
 * back, and then has the sheet drawn. Both parts work alike: set up the model, handle events until
 * an "opened" property turns true, grab the window, and take the setup back. Both also start from
 * the model's first watched folder.
 */
#include "Shell/FileMenuShots.h"

#include "Model/AppModel.h"
#include "Model/CleanUp.h"
#include "Model/FolderPages.h"
#include "Model/Navigation.h"
#include "Model/Preferences.h"
#include "Model/WatchedFolders.h"
#include "Screens/Main/SplitSheet.h"
#include "Shell/ShotTaking.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <functional>
#include <memory>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace pellam::FileMenuShots {

namespace {

// `sheet` is required, so it has to be among the initial properties or the page isn't created. The
// `dialog` alias lets the C++ side read "opened" and "height", and `look` is what it writes to
// switch the appearance.
const char *sheetQml = "import QtQuick\nimport Pellam.Look\nimport Pellam.Screens.Main\n"
                       "Rectangle { id: page; required property SplitSheetModel sheet; property string look: 'light'\n"
                       "  property alias dialog: dialog\n"
                       "  color: EnvironmentValues.palette.canvasBottom; EnvironmentValues.animationsOff: true\n"
                       "  EnvironmentValues.appearance: look\n"
                       "  SplitSheet { id: dialog; sheet: page.sheet; host: page } }";

// Runs the event loop until `done` or two seconds have passed; whether it came.
bool waitFor(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(2000);
    // `done` is asked before any event is handled, so a condition that already holds costs no
    // wait.
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    // Asked once more because the last events handled may have brought it about just as the time
    // ran out. `done` can therefore run again after it has given true, and must bear that.
    return done();
}

void save(QQuickWindow &window, const QString &file)
{
    // Lets changes made just before the call, such as a new look or menu position, reach the scene
    // before it is grabbed.
    QCoreApplication::processEvents();
    const QImage picture = window.grabWindow();
    if (picture.isNull() || !picture.save(file))
        throw std::runtime_error("The picture " + file.toStdString() + " could not be drawn or written");
}

// Depth first through the visual children, giving the first visible match or null. A hidden item
// of that name is passed over, but its children are still searched.
QQuickItem *firstNamed(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name && item->isVisible())
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = firstNamed(child, name))
            return found;
    return nullptr;
}

// The folder's page with its first card open and the first row's menu open.
void drawRowMenu(AppModel &model, QQuickWindow &main, const QString &file)
{
    const FileUrl folder = model.watchedFolders().folders().value(0);
    const QList<Proposal> waiting = model.folderPages().state(folder).proposals;
    if (waiting.isEmpty())
        throw std::runtime_error("No file waits for a row menu in " + file.toStdString());
    model.navigation().setSelection(SidebarItem::folderPage(folder));
    // The card is found through the first waiting proposal's destination, so the opened card is
    // the one that proposal belongs to.
    model.folderPages().setOpenGroup(model.folderPages().group(waiting.first().destinationFolder));
    main.show();
    QQuickItem *row = nullptr;
    // The search assigns `row` as it runs, so after the wait `row` holds what the last search
    // found.
    if (!waitFor([&] { return (row = firstNamed(main.contentItem(), u"proposalRow"_s)) != nullptr; }))
        throw std::runtime_error("No row to open a menu on for " + file.toStdString());
    QMetaObject::invokeMethod(row, "openMenu");
    QObject *menu = nullptr;
    // The menu is looked up again on each try, by QObject parentage and not among the visual
    // children as the row was. Finding it isn't enough: it must also say it is opened.
    if (!waitFor([&] {
            menu = row->findChild<QObject *>(u"rowMenu"_s);
            return menu && menu->property("opened").toBool();
        }))
        throw std::runtime_error("The row's menu did not open for " + file.toStdString());
    // Where a click on the row would have opened it.
    menu->setProperty("x", row->width() / 3);
    menu->setProperty("y", row->height() / 2);
    ShotTaking::settleBadge(model.needsYou());
    save(main, file);
    // Menu, card and window are closed again so that the call for the next appearance goes through
    // the same opening steps.
    QMetaObject::invokeMethod(menu, "close");
    model.folderPages().setOpenGroup(std::nullopt);
    main.hide();
}

// A scan of three papers offered for splitting, drawn in its sheet light and dark; the offer is taken back after.
QStringList drawSplitSheet(AppModel &model, QQmlEngine &engine, const QDir &folder)
{
    const FileUrl scan = model.watchedFolders().folders().value(0).appending(u"Scan 2026-03-14.pdf"_s);
    // The ranges follow on without gap or overlap: 0 to 1, 2 alone, 3 to 5. The offer is set
    // before the SplitSheet below is made from the same CleanUp.
    model.cleanUp().setSplitOffer(SplitOffer{QUuid::createUuid(),
                                             scan,
                                             {{{0, 1}, u"Electricity Bill March"_s},
                                              {{2, 2}, u"Water Bill April"_s},
                                              {{3, 5}, u"Letter from the council"_s}}});
    SplitSheet sheet(model.cleanUp());
    QQmlComponent component(&engine);
    component.setData(sheetQml, QUrl(u"qrc:/screenshots/SplitSheet.qml"_s));
    // The page holds a bare pointer to `sheet`, which is declared earlier and so outlives it. A
    // failed creation and a root that isn't a QQuickItem both give null here.
    std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({{u"sheet"_s, QVariant::fromValue<QObject *>(&sheet)}})));
    if (!page)
        throw std::runtime_error("The split sheet could not be made: " + component.errorString().toStdString());
    QQuickWindow window;
    // This sets the visual parent only; the page is still owned by the unique_ptr.
    page->setParentItem(window.contentItem());
    const QObject *dialog = page->property("dialog").value<QObject *>();
    window.resize(620, 520);
    page->setSize(window.size());
    window.show();
    if (!waitFor([dialog] { return dialog->property("opened").toBool(); }))
        throw std::runtime_error("The split sheet did not open");
    // The window takes the sheet's height with a margin of the page around it.
    window.resize(620, int(dialog->property("height").toReal()) + 64);
    // The page doesn't follow the window by itself, so it is sized again after the resize.
    page->setSize(window.size());
    QStringList written;
    for (const QString &look : {u"light"_s, u"dark"_s}) {
        page->setProperty("look", look);
        const QString file = folder.filePath(u"split-sheet-"_s + look + u".png"_s);
        save(window, file);
        written.append(file);
    }
    model.cleanUp().setSplitOffer(std::nullopt);
    window.hide();
    // The page goes while the window it is shown in and the sheet it points to still exist.
    page.reset();
    return written;
}

} // namespace

QStringList take(AppModel &model, QQmlEngine &engine, QQuickWindow &main, const QDir &folder)
{
    QStringList written;
    const SidebarItem shown = model.navigation().selection();
    const Appearance before = model.preferences().appearance();
    for (const Appearance look : {Appearance::light, Appearance::dark}) {
        model.preferences().setAppearance(look);
        const QString file = folder.filePath(u"folder-row-menu-"_s + look.rawValue() + u".png"_s);
        drawRowMenu(model, main, file);
        written.append(file);
    }
    // Put back before the sheet is drawn, which takes its look from its own QML property and not
    // from the preference.
    model.preferences().setAppearance(before);
    model.navigation().setSelection(shown);
    written += drawSplitSheet(model, engine, folder);
    return written;
}

} // namespace pellam::FileMenuShots
