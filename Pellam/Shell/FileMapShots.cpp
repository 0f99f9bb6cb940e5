// The File Map page drawn over made-up changes, in a window of its own.
#include "Shell/FileMapShots.h"

#include "Model/AppModel.h"
#include "Model/HistoryKeeping.h"
#include "Screens/FileMap/FileMapPage.h"
#include "Shell/ScreenParts.h"
#include "Shell/ShotTaking.h"

#include <QCursor>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace pellam::FileMapShots {

namespace {

// A window of its own, as the main window gives its menus their look through the window's palette.
const char *const frameHead = R"(import QtQuick
import QtQuick.Controls
import Pellam.Look
import Pellam.Screens.FileMap
ApplicationWindow {
    id: frame
    required property FileMapPage page
    property string look: "light"
    width: 1180
    height: 720
    EnvironmentValues.animationsOff: true
    EnvironmentValues.appearance: look)";
// The closing brace belongs to the window opened in frameHead: head, ShotTaking::menuPalette and
// tail are only a whole document when joined in that order.
const char *const frameTail = R"(    FileMapView { anchors.fill: parent; page: frame.page }
})";

// Put before every path of the made-up changes, in the history and again when their details are
// looked up; both have to use the same one.
const QString home = u"/home/you/"_s;

// One made-up change: where the file was, where it went, how long ago, and its key details when it is a paper.
struct Change
{
    // UTF-8 text relative to `home`, as is `to`.
    const char *from;
    const char *to;
    int hoursAgo;
    std::optional<FileCategory> category;
    bool undone = false;
    // Null means the change has no key details; `amount` and `dueInDays` are then not read.
    const char *vendor = nullptr;
    const char *amount = nullptr;
    // Negative is overdue: -3 is three days ago.
    int dueInDays = 0; // 0: no due date
};

const QList<Change> &changes()
{
    // Newest first, from 2 to 200 hours ago, as madeUp() relies on this order when it turns the
    // list round. Paths in `to` have to differ, because detailsOf() finds a change by them.
    static const QList<Change> made{
        {"Downloads/scan.pdf", "Downloads/Finance/Invoices/Lumen Energy Invoice 2026-12.pdf", 2, FileCategory::invoice,
         false, "Lumen Energy", "\u20AC84.20", 9},
        {"Downloads/IMG_2041.jpg", "Downloads/Images/Beach at Cascais.jpg", 2, FileCategory::photo},
        {"Downloads/notes.txt", "Downloads/Documents/notes.txt", 2, FileCategory::document},
        {"Downloads/receipt(2).pdf", "Downloads/Finance/Receipts/Caf\u00E9 Central Receipt.pdf", 5,
         FileCategory::receipt, false, "Caf\u00E9 Central", "\u20AC6.40"},
        {"Desktop/Screenshot 2026-12-14 at 09.12.png", "Downloads/Images/Screenshots/Flight Booking Lisbon.png", 26,
         FileCategory::screenshot, true},
        {"Downloads/document(3).pdf",
         "Downloads/Documents/Contracts/Lease Agreement Rua das Flores 12 signed by both parties.pdf", 27,
         FileCategory::contract},
        {"Downloads/water.pdf", "Downloads/Finance/Invoices/Acme Water Invoice 2026-11.pdf", 30, FileCategory::invoice,
         false, "Acme Water", "\u20AC41.00", -3},
        {"Downloads/statement.pdf", "Downloads/Finance/Bank Statement 2026-11.pdf", 50, FileCategory::bankStatement},
        {"Downloads/Firefox-133.0.tar.bz2", "Downloads/Installers/Firefox-133.0.tar.bz2", 75, FileCategory::installer},
        {"Downloads/fibre.pdf", "Downloads/Finance/Invoices/Fibre Net Invoice 2026-11.pdf", 98, FileCategory::invoice,
         false, "Fibre Net", "\u20AC39.90", 12},
        {"Downloads/slides.key", "Downloads/Documents/Quarterly Review.key", 120, FileCategory::presentation},
        {"Downloads/IMG_1999.jpg", "Downloads/Images/Birthday Cake.jpg", 170, FileCategory::photo, true},
        {"Downloads/tax-2025.pdf", "Downloads/Finance/Tax/Tax Assessment 2025.pdf", 200, FileCategory::taxDocument},
    };
    return made;
}

// The changes oldest first, as the history keeps them.
QList<HistoryEntry> madeUp(const QDateTime &now)
{
    QList<HistoryEntry> history;
    // Walks backwards, so the change of 200 hours ago comes first and those of 2 hours ago last.
    // Each entry gets a batch of its own. The age is taken off in seconds: 26 hours are 93600.
    for (auto change = changes().crbegin(); change != changes().crend(); ++change)
        history.append({.id = QUuid::createUuid(),
                        .batch = QUuid::createUuid(),
                        .date = now.addSecs(-3600 * change->hoursAgo),
                        .from = FileUrl::fromPath(home + QString::fromUtf8(change->from)),
                        .to = FileUrl::fromPath(home + QString::fromUtf8(change->to)),
                        .undone = change->undone,
                        .category = change->category});
    return history;
}

KeyDetails detailsOf(const FileUrl &file, const QDateTime &now)
{
    for (const Change &change : changes()) {
        // A change without a vendor is passed over even when its path matches, and so ends in the
        // empty details below.
        if (!change.vendor || file.path() != home + QString::fromUtf8(change.to))
            continue;
        // For the energy invoice this gives a date nine days ahead, for the water invoice one
        // three days past.
        return {.vendor = QString::fromUtf8(change.vendor),
                .amount = QString::fromUtf8(change.amount),
                .due = change.dueInDays == 0 ? std::nullopt : std::optional(now.addDays(change.dueInDays))};
    }
    return {};
}

} // namespace

QStringList take(AppModel &model, QQmlEngine &engine, const QDir &folder)
{
    // One moment for the history, the due dates and the page's clock, so that ages such as "2
    // hours ago" don't shift while the pictures are drawn.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    model.historyKeeping().setHistory(madeUp(now));
    FileMapPage::Parts parts = ScreenParts::fileMap(model);
    // Replaces the model's own reader of details, since the files of the made-up changes need not
    // exist.
    parts.details = [now](FileUrl file) -> QCoro::Task<KeyDetails> { co_return detailsOf(file, now); };
    // Declared before the component and the frame, so that it outlives the view bound to it, also
    // when an exception is thrown.
    FileMapPage page(std::move(parts), {.now = [now] { return now; }});
    // A picture taken earlier could lack the vendors, amounts and due dates.
    if (!ShotTaking::waitFor([&page] { return !page.loadingDetails(); }, 2000))
        throw std::runtime_error("The file map's key details did not load");

    QQmlComponent component(&engine);
    component.setData(QByteArray(frameHead) + ShotTaking::menuPalette + frameTail,
                      QUrl(u"qrc:/screenshots/FileMapView.qml"_s));
    // The cast gives null both when the QML can't be made and when its root is no window; the
    // check below covers the two.
    std::unique_ptr<QQuickWindow> frame(qobject_cast<QQuickWindow *>(
        component.createWithInitialProperties({{u"page"_s, QVariant::fromValue<QObject *>(&page)}})));
    if (!frame)
        throw std::runtime_error("The file map could not be made: " + component.errorString().toStdString());
    QQuickWindow &window = *frame;
    window.show();
    // The display's pointer away from the rows, so that no tooltip is drawn.
    QCursor::setPos(window.screen(), 0, 0);

    QStringList written;
    const QStringList looks{u"light"_s, u"dark"_s};
    // Takes one picture in one look: "full" and "dark" give "file-map-full-dark.png".
    // ShotTaking::save() also gets the list of files written.
    const auto save = [&](const QString &name, const QString &look) {
        ShotTaking::save(window, window, look, folder.filePath(u"file-map-"_s + name + u"-"_s + look + u".png"_s),
                         written);
    };
    const auto shoot = [&](const QString &name) {
        for (const QString &look : looks)
            save(name, look);
    };

    // Every row, the ones put back too, two of them chosen.
    page.setShowsPutBack(true);
    // A plain click chooses the first row alone, and the one with Ctrl adds the third to it.
    page.select(0, Qt::NoModifier);
    page.select(2, Qt::ControlModifier);
    shoot(u"full"_s);
    // Back to one chosen row before the put-back changes, two of the thirteen, are hidden.
    page.select(0, Qt::NoModifier);
    page.setShowsPutBack(false);

    page.setSearch(u"invoice"_s);
    shoot(u"filtered"_s);
    // None of the made-up changes has this text, so the page is drawn with no rows.
    page.setSearch(u"tax return 2019"_s);
    shoot(u"empty"_s);
    // The menu below is opened for the first row, so the rows have to be back.
    page.setSearch({});

    // The menu of the first row, where a right click on its name would have opened it.
    auto *menu = frame->findChild<QObject *>(u"rowMenu"_s);
    // Both are found by their QML objectName; renaming one there ends in the exception below.
    auto *table = frame->findChild<QQuickItem *>(u"table"_s);
    if (!menu || !table)
        throw std::runtime_error("The file map has no row menu to draw");
    // The point is given in the table's own coordinates and turned into the window's.
    const QPointF at = table->mapToScene(QPointF(180, 24));
    // Opened in each look, as its items take the palette they open with.
    for (const QString &look : looks) {
        frame->setProperty("look", look);
        // openFor is called by name and takes the row as a QVariant, as functions written in QML
        // do.
        QMetaObject::invokeMethod(menu, "openFor", Q_ARG(QVariant, 0));
        // "opened" becomes true only once the menu is fully open, so a half-shown menu is never
        // drawn.
        if (!ShotTaking::waitFor([menu] { return menu->property("opened").toBool(); }, 2000))
            throw std::runtime_error("The file map's row menu did not open");
        // Set once the menu is open, so that the picture has it at this point wherever it came up.
        menu->setProperty("x", at.x());
        menu->setProperty("y", at.y());
        save(u"menu"_s, look);
        QMetaObject::invokeMethod(menu, "close");
        // Waits until the menu is gone, because the next look has to open it afresh to give it the
        // new palette.
        if (!ShotTaking::waitFor([menu] { return !menu->property("visible").toBool(); }, 2000))
            throw std::runtime_error("The file map's row menu did not close");
    }

    window.hide();
    // The view goes before the history is emptied, so it doesn't redraw for that. `window` refers
    // to this object and must not be used from here on.
    frame.reset();
    // Leaves the model without the made-up changes. The history it had before take() is not
    // brought back.
    model.historyKeeping().setHistory({});
    return written;
}

} // namespace pellam::FileMapShots
