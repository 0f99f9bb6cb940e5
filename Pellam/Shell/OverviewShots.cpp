/*
 * Draws the home page in six made-up states, light and dark, by putting made-up data into the
 * model the page reads. For each row of its table, take() sets the watched folders, their waiting
 * files and the history, builds an OverviewModel over them, lets it finish appearing and grabs a
 * window. The history and the download origins come from the same table of files, so that they
 * agree. The model's own folders, states and history are read before the first row and set back
 * after the last.
 */
#include "Shell/OverviewShots.h"

#include "Model/AppModel.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/WatchedFolders.h"
#include "Screens/Home/OverviewModel.h"
#include "Screens/Main/MainViewModel.h"
#include "Shell/ScreenParts.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QUuid>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace pellam::OverviewShots {

namespace {

const FileUrl downloads = FileUrl::fromPath(u"/home/you/Downloads"_s);
// A shot watches as many of these as it has counts, taken from the front, so the order decides
// which folders appear and no shot can have more than six counts. `downloads` must stay above, as
// globals in one file are initialised in order.
const QList<FileUrl> places{downloads,
                            FileUrl::fromPath(u"/home/you/Desktop"_s),
                            FileUrl::fromPath(u"/home/you/Pictures/Screenshots"_s),
                            FileUrl::fromPath(u"/home/you/Scans"_s),
                            FileUrl::fromPath(u"/home/you/Mail Attachments"_s),
                            FileUrl::fromPath(u"/home/you/Camera"_s)};

// The root has no size of its own; take() sets it for each shot. With animations off, a grab shows
// the page at rest.
const char *frameQml = "import QtQuick\nimport Pellam.Look\nimport Pellam.Screens.Home\n"
                       "Item { id: frame; required property QtObject page; property string look: 'light'\n"
                       "EnvironmentValues.animationsOff: true; EnvironmentValues.appearance: look\n"
                       "StudioCanvas { anchors.fill: parent }\n"
                       "OverviewView { anchors.fill: parent; view: frame.page } }";

struct Sorted
{
    // Whole days before now; 0 is today.
    int back;
    const char *name;
    const char *folder;
    FileCategory kind;
    const char *host; // where it was downloaded from; empty for none
};

// A week of sorting, and three files the week before.
const Sorted week[] = {
    {9, "Hiking Alps 1.jpg", "Pictures", FileCategory::photo, ""},
    {9, "Hiking Alps 2.jpg", "Pictures", FileCategory::photo, ""},
    {9, "Hiking Alps 3.jpg", "Pictures", FileCategory::photo, ""},
    {6, "Bank Statement April.pdf", "Finance", FileCategory::bankStatement, "online.mybank.com"},
    {4, "Lease Agreement.pdf", "Documents", FileCategory::contract, "docs.google.com"},
    {4, "Meeting Notes.pdf", "Documents", FileCategory::document, "docs.google.com"},
    {2, "Screenshot Budget.png", "Screenshots", FileCategory::screenshot, ""},
    {2, "Screenshot Map.png", "Screenshots", FileCategory::screenshot, ""},
    {2, "Screenshot Recipe.png", "Screenshots", FileCategory::screenshot, ""},
    {1, "Coffee Receipt.pdf", "Finance", FileCategory::receipt, "www.amazon.com"},
    {1, "Book Receipt.pdf", "Finance", FileCategory::receipt, "www.amazon.com"},
    {1, "Train Ticket Lisbon.pdf", "Travel", FileCategory::ticket, "www.cp.pt"},
    {0, "Electricity Bill May.pdf", "Finance", FileCategory::invoice, "billing.stripe.com"},
    {0, "Beach 1.jpg", "Pictures", FileCategory::photo, ""},
    {0, "Beach 2.jpg", "Pictures", FileCategory::photo, ""},
    {0, "Beach 3.jpg", "Pictures", FileCategory::photo, ""},
};

// Turns the table into history entries relative to `now`, each file in a batch of its own.
QList<HistoryEntry> history(const QDateTime &now)
{
    QList<HistoryEntry> entries;
    int minute = 0;
    for (const Sorted &file : week) {
        const QString name = QString::fromUtf8(file.name);
        entries.append(HistoryEntry{
            .id = QUuid::createUuid(),
            .batch = QUuid::createUuid(),
            .date = now.addDays(-file.back).addSecs(-3600 + 60 * ++minute),
            .from = downloads.appending(u"download "_s + QString::number(minute) + u".pdf"_s),
            .to = FileUrl::fromPath(u"/home/you/Documents/"_s + QString::fromUtf8(file.folder) + u'/' + name),
            .undone = false,
            .category = file.kind});
    }
    return entries;
}

QStringList origins(const FileUrl &file)
{
    for (const Sorted &sorted : week)
        if (file.fileName() == QString::fromUtf8(sorted.name) && *sorted.host)
            return {QString::fromUtf8(sorted.host)};
    return {};
}

// `counts[i]` files waiting in the i-th folder.
QHash<FileUrl, FolderState> waiting(const QList<int> &counts)
{
    // For {4, 2}, Downloads gets four proposals and Desktop two, numbered from 1. A count of 0
    // still enters a state, one without proposals, so the folder is known but has nothing waiting.
    QHash<FileUrl, FolderState> states;
    for (qsizetype place = 0; place < counts.size(); ++place) {
        FolderState state;
        for (int index = 0; index < counts[place]; ++index)
            state.proposals.append(Proposal(
                places[place].appending(u"scan %1.pdf"_s.arg(index + 1)), u"Electricity Bill %1.pdf"_s.arg(index + 1),
                std::nullopt, FileCategory::invoice, QString(), Proposal::Source::basicRules, std::nullopt));
        states.insert(places[place], state);
    }
    return states;
}

// One state of the page: the files waiting in the first folders, whether a week was sorted, whether every suggestion
// is listed, and the page's size.
struct Shot
{
    QString name;
    // Its length is also the number of watched folders: {} means none at all, {0} one folder with
    // nothing waiting.
    QList<int> waiting;
    bool sorted = false;
    bool all = false;
    QSize size;
};

void save(QQuickWindow &window, QQuickItem &item, const QString &file)
{
    // The look is read from the file's ending, so the name and the picture can't disagree;
    // anything but "-dark.png" is drawn light.
    item.setProperty("look", file.endsWith(u"-dark.png"_s) ? u"dark"_s : u"light"_s);
    // Lets the change of look reach the page before it is grabbed.
    QCoreApplication::processEvents();
    const QImage picture = window.grabWindow();
    if (picture.isNull() || !picture.save(file))
        throw std::runtime_error("The picture " + file.toStdString() + " could not be drawn or written");
}

} // namespace

QStringList take(AppModel &model, QQmlEngine &engine, const QDir &folder)
{
    const QList<FileUrl> folders = model.watchedFolders().folders();
    const QHash<FileUrl, FolderState> states = model.folderPages().states();
    const QList<HistoryEntry> kept = model.historyKeeping().history();
    // Taken once and used for both the history and the page's clock, so "today" means the same in
    // all the pictures, even when the run passes midnight.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const Shot shots[] = {
        {u"home-first-run-no-folders"_s, {}, false, false, {1100, 820}},
        {u"home-first-run-three-waiting"_s, {3}, false, false, {1100, 820}},
        {u"home-week-wide"_s, {4, 2}, true, false, {1180, 1240}},
        {u"home-week-narrow"_s, {4, 2}, true, false, {760, 2300}},
        {u"home-nothing-needs-you"_s, {0}, true, false, {1180, 1180}},
        {u"home-six-suggestions-expanded"_s, {1, 1, 1, 1, 1, 1}, true, true, {1180, 1500}},
    };
    QQmlComponent component(&engine);
    component.setData(frameQml, QUrl(u"qrc:/overview-shots.qml"_s));
    QStringList written;
    for (const Shot &shot : shots) {
        // The model is filled before the page is built over it, so the page starts from this
        // shot's data.
        model.watchedFolders().setFolders(places.first(shot.waiting.size()));
        model.folderPages().setStates(waiting(shot.waiting));
        model.historyKeeping().setHistory(shot.sorted ? history(now) : QList<HistoryEntry>());
        OverviewModel page(ScreenParts::overview(model), {.now = [now] { return now; }, .origins = &origins});
        if (shot.all)
            page.toggleAll();
        QEventLoop loop;
        QObject::connect(&page, &OverviewModel::appearingDone, &loop, &QEventLoop::quit);
        // Ends the wait after ten seconds if the page hasn't told that it is done; the picture
        // then shows it as it stands. The loop is the timer's context, so a timer left over from
        // an earlier shot does nothing once that loop is gone.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        std::unique_ptr<QObject> frame(
            component.createWithInitialProperties({{u"page"_s, QVariant::fromValue<QObject *>(&page)}}));
        auto *item = qobject_cast<QQuickItem *>(frame.get());
        if (!item)
            throw std::runtime_error("The home page could not be made: " + component.errorString().toStdString());
        loop.exec();
        QQuickWindow window;
        item->setParentItem(window.contentItem());
        // Item and window get the same size, and the canvas and the page fill the item.
        item->setSize(shot.size);
        window.resize(shot.size);
        window.show();
        for (const QString &look : {u"light"_s, u"dark"_s}) {
            // Listed before it is saved, but a failure throws and the list goes with it, so the
            // caller never gets a path without its picture.
            written.append(folder.filePath(shot.name + u"-"_s + look + u".png"_s));
            save(window, *item, written.last());
        }
        window.hide();
        // The item belongs to `frame`, which outlives the window declared after it, so it is taken
        // out before the window goes.
        item->setParentItem(nullptr);
    }
    model.watchedFolders().setFolders(folders);
    model.folderPages().setStates(states);
    model.historyKeeping().setHistory(kept);
    return written;
}

} // namespace pellam::OverviewShots
