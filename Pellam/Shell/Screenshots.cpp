/*
 * Puts the application into fixed, made-up states and draws each one as a PNG, and can also keep a
 * running report of a live window. take() is a script over one shared model: for the light look
 * and then the dark it sets preferences, folder states and history, shows a window, draws it and
 * hides it, and at the end hands over to the other shot takers. Order matters, as a picture shows
 * whatever the steps before it left in the model. Drawing that fails throws and ends the run.
 * follow() works apart from this, driven by the window's frames and a timer, and only logs a
 * failure.
 */
#include "Shell/Screenshots.h"

#include "Look/AppLogging.h"
#include "Model/AppModel.h"
#include "Model/Consent.h"
#include "Model/DestinationGroups.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/Keepsakes.h"
#include "Model/Navigation.h"
#include "Model/Preferences.h"
#include "Model/WatchedFolders.h"
#include "Platform/UserDefaults.h"
#include "Screens/Main/ConsentSheet.h"
#include "Screens/Main/MainViewModel.h"
#include "Screens/Search/CommandCardModel.h"
#include "Screens/Search/SearchViewModel.h"
#include "Shell/CameraImportShots.h"
#include "Shell/CleanupShots.h"
#include "Shell/CommandBarShots.h"
#include "Shell/DetailsCardShots.h"
#include "Shell/FileMapShots.h"
#include "Shell/FileMenuShots.h"
#include "Shell/HistoryShots.h"
#include "Shell/InsightsShots.h"
#include "Shell/IslandShots.h"
#include "Shell/LessonShots.h"
#include "Shell/OverviewShots.h"
#include "Shell/PanelWindow.h"
#include "Shell/RenameShots.h"
#include "Shell/SceneWindows.h"
#include "Shell/ScreenParts.h"
#include "Shell/SettingsShots.h"
#include "Shell/ShotTaking.h"
#include "Shell/StageShots.h"
#include "Shell/SuggestedRulesShots.h"
#include "Shell/ViewerShots.h"
#include "Shell/WelcomeShots.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Screenshots {

namespace {

// Fixed paths, used as names in the made-up states, so that the words in the pictures don't depend
// on whose machine draws them.
const FileUrl downloads = FileUrl::fromPath(u"/home/you/Downloads"_s);
const FileUrl desktop = FileUrl::fromPath(u"/home/you/Desktop"_s);

// Makes `count` proposals in Downloads, numbered from 1: waiting(2) proposes "Electricity Bill
// 1.pdf" for "scan 1.pdf" and "Electricity Bill 2.pdf" for "scan 2.pdf". With 0 the folder is
// still in the result, with nothing waiting, which is not the same as an empty hash.
QHash<FileUrl, FolderState> waiting(int count)
{
    FolderState state;
    for (int index = 0; index < count; ++index)
        state.proposals.append(Proposal(downloads.appending(u"scan %1.pdf"_s.arg(index + 1)),
                                        u"Electricity Bill %1.pdf"_s.arg(index + 1), std::nullopt,
                                        FileCategory::invoice, QString(), Proposal::Source::basicRules, std::nullopt));
    return {{downloads, state}};
}

// Downloads just after a sort: files on cards of three folders, a copy on the duplicates card and one only renamed.
QHash<FileUrl, FolderState> sortedHere()
{
    FolderState state;
    // Adds one sorted file: where it is now, where it came from and the group whose card it goes
    // on. They all share one made-up origin, as only the new place and the group differ.
    const auto sorted = [&state](const QString &group, const QString &name) {
        // A file that was only renamed stays in Downloads itself, while the others lie in the
        // subfolder named after their group: "Finance" gives Downloads/Finance.
        const FileUrl folder = group == DestinationGroups::renamedInPlace() ? downloads : downloads.appending(group);
        state.sorted.append({folder.appending(name), downloads.appending(u"download.pdf"_s), group});
    };
    sorted(u"Finance"_s, u"Electricity Bill 2026-11.pdf"_s);
    sorted(u"Finance"_s, u"Bank Statement 2026-11.pdf"_s);
    sorted(u"Documents"_s, u"notes.txt"_s);
    sorted(u"Images"_s, u"Screenshot 2026-12-14 at 09.12.png"_s);
    sorted(Proposal::duplicatesFolder, u"Electricity Bill 2026-11 copy.pdf"_s);
    sorted(DestinationGroups::renamedInPlace(), u"Lease Agreement.pdf"_s);
    return {{downloads, state}};
}

// Three sorts in a batch of their own each, so that they count as separate events and not as one
// sort of three files.
QList<HistoryEntry> sortedJustNow()
{
    QList<HistoryEntry> history;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The list's size is read before the entry is added, so the dates go back 600, 1200 and 1800
    // seconds: ten, twenty and thirty minutes ago, newest first. They are relative to now so that
    // the entries are always recent.
    for (const QString &name : {u"Lease Agreement.pdf"_s, u"Train Ticket Lisbon.pdf"_s, u"Passport Scan.jpg"_s})
        history.append(HistoryEntry{.id = QUuid::createUuid(),
                                    .batch = QUuid::createUuid(),
                                    .date = now.addSecs(-600 * (history.size() + 1)),
                                    .from = downloads.appending(u"download.pdf"_s),
                                    .to = FileUrl::fromPath(u"/home/you/Documents/"_s + name),
                                    .undone = false});
    return history;
}

// The command card on the page's paper, in the given look, in a window of its own.
const char *const cardPage = R"(import QtQuick
import Pellam.Look
import Pellam.Screens.Search
Rectangle {
    id: page
    required property CommandCardModel card
    required property string look
    color: EnvironmentValues.palette.canvasTop
    EnvironmentValues.animationsOff: true
    EnvironmentValues.appearance: look
    width: 600
    height: shown.implicitHeight + 48
    CommandCard { id: shown; x: 24; y: 24; width: page.width - 48; card: page.card }
})";

// Only the file and its category are filled in; the other fields of a hit keep their defaults. An
// empty list of files gives no hits, which is the "no-hits" card.
QList<SearchHit> invoicesAt(const QList<FileUrl> &files)
{
    QList<SearchHit> hits;
    for (const FileUrl &file : files)
        hits.append(SearchHit{.item = SearchItem{.id = file, .category = FileCategory::invoice}});
    return hits;
}

// Events are processed first, so that changes just made to the model or the window reach the scene
// before it is grabbed. The format follows from the file's extension. A grab that comes back empty
// and a file that can't be written both throw, so no picture goes missing unnoticed.
void draw(QQuickWindow &window, const QString &file)
{
    QCoreApplication::processEvents();
    const QImage picture = window.grabWindow();
    if (picture.isNull() || !picture.save(file))
        throw std::runtime_error("The picture " + file.toStdString() + " could not be drawn or written");
}

// The texts of the items under `item` that can be seen, in the item tree's order.
void visibleTexts(const QQuickItem *item, QStringList &texts)
{
    // Returning here leaves out the children too. That matters for opacity: an item's own value
    // stays 1 under a parent at 0, so the parent has to stop the walk.
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    // Any item with a `text` property is read, whatever its type. For one without it the property
    // is an invalid QVariant, which becomes an empty string and is skipped.
    if (const QString text = item->property("text").toString(); !text.isEmpty())
        texts.append(text);
    for (const QQuickItem *child : item->childItems())
        visibleTexts(child, texts);
}

// Writes `stem`.png with the picture and `stem`.txt with the visible texts, one to a line. Failure
// only logs a warning, as the window being followed has to go on working.
void report(QQuickWindow &window, const QString &stem)
{
    // A hidden window keeps its last report.
    if (!window.isVisible())
        return;
    QStringList texts;
    visibleTexts(window.contentItem(), texts);
    // Both replace the last report whole: a reader never finds a picture half written.
    QSaveFile picture(stem + u".png"_s);
    QSaveFile file(stem + u".txt"_s);
    // The chain stops at the first step that fails. A QSaveFile that isn't committed discards what
    // was written, so the file from the last report stays. The picture is committed before the
    // text is opened: if only the text fails, the new picture stands beside the older text.
    if (!picture.open(QIODevice::WriteOnly) || !window.grabWindow().save(&picture, "PNG") || !picture.commit() ||
        !file.open(QIODevice::WriteOnly) || file.write(texts.join(u'\n').toUtf8() + '\n') < 0 || !file.commit())
        qCWarning(logShell) << "What the window shows could not be written to" << stem;
}

// The command card with no hit, one hit and hits in two watched folders: "command-card-one-hit-dark.png".
void shootCommandCards(AppModel &model, QQmlEngine &engine, const QString &look,
                       const std::function<void(QQuickWindow &, const QString &)> &shoot)
{
    const FileCommand command{u"invoices"_s, u"Taxes/2024"_s};
    const std::pair<QString, QList<FileUrl>> states[] = {
        {u"no-hits"_s, {}},
        {u"one-hit"_s, {downloads.appending(u"Electricity Bill.pdf"_s)}},
        {u"two-folders"_s, {downloads.appending(u"Electricity Bill.pdf"_s), desktop.appending(u"Phone Bill.pdf"_s)}},
    };
    // Both folders have to be watched for the "two-folders" state, whose hits lie one in each. The
    // line after the loop goes back to Downloads alone, which the pictures after these expect.
    model.watchedFolders().setFolders({downloads, desktop});
    for (const auto &[name, files] : states) {
        // A new card for each state, so nothing of the state before is carried over. It is
        // declared before the page that refers to it and therefore outlives it.
        CommandCardModel card(ScreenParts::commandCard(model));
        card.showFixed(command, invoicesAt(files));
        QQmlComponent component(&engine);
        component.setData(cardPage, QUrl(u"qrc:/command-card-shot.qml"_s));
        std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            {{u"card"_s, QVariant::fromValue<QObject *>(&card)}, {u"look"_s, look}})));
        // Covers both a component with errors and one whose root isn't an item, as the cast gives
        // null for either.
        if (!page)
            throw std::runtime_error("The command card could not be made: " + component.errorString().toStdString());
        QQuickWindow window;
        // This sets only the visual parent, by which the item is drawn in the window. Ownership
        // stays with the unique_ptr.
        page->setParentItem(window.contentItem());
        window.resize(int(page->width()), int(page->height()));
        window.show();
        shoot(window, u"command-card-"_s + name + u"-"_s + look + u".png"_s);
        // The page was made before the window and would otherwise be destroyed after it. Resetting
        // it here takes it out of the scene while the window still exists.
        page.reset();
    }
    model.watchedFolders().setFolders({downloads});
}

// The search results with hits, without, and with the answer card ("search-answer-dark.png"), 900 × 640, over a
// page that shows the file manager's search button.
void shootSearchPages(AppModel &model, QQmlEngine &engine, const QString &look,
                      const std::function<void(QQuickWindow &, const QString &)> &shoot)
{
    QList<SearchHit> hits;
    const QString names[] = {u"Electricity Bill March.pdf"_s, u"Electricity Bill February.pdf"_s, u"Phone Bill.pdf"_s,
                             u"Water Bill 2024.pdf"_s};
    for (const QString &name : names)
        hits.append(SearchHit{.item = SearchItem{.id = downloads.appending(name),
                                                 .summary = u"A bill from the power company for the flat"_s,
                                                 .category = FileCategory::invoice},
                              .reasons = {u"Close in meaning"_s, u"Named in it"_s}});
    // Only the second hit, the February bill, has something upcoming, so one list shows rows both
    // with and without it.
    hits[1].item.upcoming = u"Electricity Bill 2024-02"_s;
    // Three states of one page. The "answer" state lists the first two hits, March and February,
    // while its answer cites the first and the third, so one of the cited files is not among the
    // hits listed.
    const std::pair<QString, SearchShown> states[] = {
        {u"hits"_s, {.question = u"electricity bill"_s, .hits = hits, .understood = {u"bill"_s, u"electricity"_s}}},
        {u"no-hits"_s, {.question = u"selfies from March"_s}},
        {u"answer"_s,
         {.question = u"when is the power bill due?"_s,
          .hits = hits.mid(0, 2),
          .answer = FileQuestions::Answer{u"The March bill is due on 14 April 2024."_s, {hits[0].id(), hits[2].id()}}}},
    };
    // Fixed replies for the desktop: the folder application is the same on every machine, so the
    // file manager's button looks the same in each run, and `start` launches nothing and reports
    // false.
    SearchViewModel::Services services;
    services.folderApplication = [] { return u"org.kde.dolphin.desktop"_s; };
    services.fileManager.start = [](const QString &, const QStringList &) { return false; };
    for (const auto &[name, state] : states) {
        // The page model is declared before the QML item that is given a pointer to it, so the
        // item goes first, as with the command cards.
        SearchViewModel page(ScreenParts::search(model), services);
        page.showFixed(state);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Pellam.Look\nimport Pellam.Screens.Search\n"
                          "SearchView { required property string look; EnvironmentValues.animationsOff: true\n"
                          "  EnvironmentValues.appearance: look; width: 900; height: 640 }",
                          QUrl(u"qrc:/screenshots/SearchView.qml"_s));
        std::unique_ptr<QQuickItem> shown(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            {{u"page"_s, QVariant::fromValue<QObject *>(&page)}, {u"look"_s, look}})));
        if (!shown)
            throw std::runtime_error("The search page could not be made: " + component.errorString().toStdString());
        QQuickWindow window;
        shown->setParentItem(window.contentItem());
        window.resize(int(shown->width()), int(shown->height()));
        window.show();
        shoot(window, u"search-"_s + name + u"-"_s + look + u".png"_s);
        shown.reset();
    }
}

// The question before the calendar, the contacts and the reminders, one picture each ("consent-contacts-dark.png").
// It is asked of a throw-away consent, so that the user's own answers stay as they are.
void shootConsentSheets(QQmlEngine &engine, const QString &look,
                        const std::function<void(QQuickWindow &, const QString &)> &shoot)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        throw std::runtime_error("No folder for the consent sheet's answers");
    // The answers are stored in the temporary folder, which is declared first and so is removed
    // only after the consent and its sheet have gone.
    Consent consent(std::make_shared<UserDefaults>(folder.filePath(u"Quillory.conf"_s)));
    ConsentSheet sheet(consent);
    QQmlComponent component(&engine);
    // The page takes its size from the sheet with a margin of 24 on each side. Since the sheet's
    // height depends on the wording of the question, the window is sized again for each store
    // below.
    component.setData(
        "import QtQuick\nimport Pellam.Look\nimport Pellam.Screens.Main\n"
        "Rectangle { id: page; required property ConsentSheetModel sheet; required property string look\n"
        "  color: EnvironmentValues.palette.canvasTop; EnvironmentValues.animationsOff: true\n"
        "  EnvironmentValues.appearance: look; width: shown.width + 48; height: shown.implicitHeight + 48\n"
        "  ConsentSheet { id: shown; x: 24; y: 24; sheet: page.sheet } }",
        QUrl(u"qrc:/screenshots/ConsentSheet.qml"_s));
    std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
        {{u"sheet"_s, QVariant::fromValue<QObject *>(&sheet)}, {u"look"_s, look}})));
    if (!page)
        throw std::runtime_error("The consent sheet could not be made: " + component.errorString().toStdString());
    QQuickWindow window;
    page->setParentItem(window.contentItem());
    // One window serves all three questions, so it is shown before the first is asked.
    window.show();
    for (const auto store : {Consent::Store::calendar, Consent::Store::contacts, Consent::Store::reminders}) {
        // A QCoro task starts running when it is called, so the question is put here, and the task
        // is not awaited: waiting would hold up the very picture that shows the question.
        QCoro::Task<bool> asked = consent.request(store);
        // The new words are laid out before the window takes the page's size; any edge left shows the page's paper.
        QCoreApplication::processEvents();
        window.setColor(page->property("color").value<QColor>());
        window.resize(int(page->width()), int(page->height()));
        shoot(window, u"consent-"_s + consent.asking() + u"-"_s + look + u".png"_s);
        // Comes after the picture, since the sheet has to be still asking while it is drawn, and
        // before the next turn of the loop asks about another store.
        sheet.refuse();
    }
    page.reset();
}

// The main window with its last menu, Help, open as a click on its title opens it ("main-help-menu-dark.png").
void shootHelpMenu(QQuickWindow &window, const QString &tail,
                   const std::function<void(QQuickWindow &, const QString &)> &shoot)
{
    // The menu bar is reached through the window's `menuBar` property, so the main window's QML
    // has to provide one.
    auto *bar = window.property("menuBar").value<QQuickItem *>();
    QQuickItem *title = nullptr;
    // Items count from 0, so with five menus the last is item 4. With none the index is -1, no
    // title comes back and the check below throws.
    QMetaObject::invokeMethod(bar, "itemAt", Q_RETURN_ARG(QQuickItem *, title),
                              Q_ARG(int, bar->property("count").toInt() - 1));
    if (!title)
        throw std::runtime_error("The main window has no menu to open");
    window.show();
    QMetaObject::invokeMethod(title, "triggered");
    shoot(window, u"main-help-menu"_s + tail);
    // The menu is closed before the window is hidden, because the same main window is used for
    // later pictures, which must not show it open.
    QMetaObject::invokeMethod(title->property("menu").value<QObject *>(), "close");
    window.hide();
}

// The journal pill of an occasion folder while its journal is made, on a window of its own; the journal goes into a
// throw-away folder, and the picture is drawn before the making ends.
void drawMakingPill(AppModel &model, QQmlEngine &engine, const QString &appearance, const QString &file)
{
    QTemporaryDir occasion;
    // One plain-coloured 640 × 480 photo is all the folder holds, enough for a journal to have
    // something to be made from. It is saved to disk, as the pill is given a folder and not
    // pictures.
    QImage photo(640, 480, QImage::Format_RGB32);
    photo.fill(QColor(0x5b, 0x8f, 0xa8));
    if (!occasion.isValid() || !photo.save(occasion.filePath(u"Lisbon 1.jpg"_s)))
        throw std::runtime_error("The occasion for " + file.toStdString() + " could not be made");
    // Here the window itself is the root of the QML, unlike in the helpers above, so it is not put
    // into a QQuickWindow made in C++. The look is written into the source text, and so must be a
    // plain word without quotes.
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\nimport Pellam.Look\nimport Pellam.Screens.FolderView.Card\n"
        "Window { width: 200; height: 64; color: EnvironmentValues.palette.canvasTop\n"
        "  EnvironmentValues.animationsOff: true; EnvironmentValues.appearance: \"" +
            appearance.toUtf8() +
            "\"\n"
            "  property alias pill: pill\n"
            "  KeepsakeButton { id: pill; anchors.centerIn: parent; kind: \"journal\"; title: \"Lisbon\" } }",
        QUrl(u"qrc:/screenshots/MakingPill.qml"_s));
    std::unique_ptr<QObject> made(component.create());
    auto *window = qobject_cast<QQuickWindow *>(made.get());
    if (!window)
        throw std::runtime_error("The pill for " + file.toStdString() +
                                 " could not be made: " + component.errorString().toStdString());
    QObject *pill = window->property("pill").value<QObject *>();
    // The keepsakes and the folder are set before "make" is invoked, as the making needs to know
    // where to look and who does it. The cast to QObject * gives the QVariant a type that QML
    // takes for any object.
    pill->setProperty("keepsakes", QVariant::fromValue(static_cast<QObject *>(&model.keepsakes())));
    pill->setProperty("folder", QUrl::fromLocalFile(occasion.path()));
    window->show();
    QMetaObject::invokeMethod(pill->property("keepsake").value<QObject *>(), "make");
    draw(*window, file);
    // The temporary folder is deleted on return, so the making has to end first. Waiting also
    // leaves the model's keepsakes idle for the pictures that follow. There is no time limit: the
    // loop sleeps until an event arrives and asks again.
    while (model.keepsakes().makingKeepsake())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    window->hide();
}

} // namespace

// Reports the window to `folder` as `name`.png and `name`.txt for as long as it lives. The timer
// is the window's child and both connections end with it, so nothing has to be stopped by the
// caller. Nothing is written before the first frame.
void follow(QQuickWindow &window, const QString &name, const QString &folder)
{
    QDir().mkpath(folder);
    auto *timer = new QTimer(&window);
    // The report comes 300 ms after the frame that started the timer. With frames at 0, 16 and 32
    // ms there is one report, at 300 ms, and the first frame after that starts the next wait.
    timer->setSingleShot(true);
    timer->setInterval(300);
    const QString stem = QDir(folder).filePath(name);
    QObject::connect(timer, &QTimer::timeout, &window, [&window, stem] { report(window, stem); });
    // A frame schedules one report; frames meanwhile join it, so a window that keeps moving is still reported.
    QObject::connect(&window, &QQuickWindow::frameSwapped, timer, [timer] {
        if (!timer->isActive())
            timer->start();
    });
}

namespace {

// Runs events until no folder is being read, for at most ten seconds.
void settleScans(AppModel &model)
{
    const auto scanning = [&model] {
        const auto states = model.folderPages().states();
        return std::any_of(states.cbegin(), states.cend(), [](const FolderState &state) { return state.scanning; });
    };
    // When the time is up the function returns normally, so a folder that is slow to read delays
    // the pictures but doesn't end the run. The states are asked for again on each pass, as they
    // change while events are processed.
    const QDeadlineTimer deadline(10000);
    while (scanning() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

} // namespace

// Returns the paths of the pictures in the order they were drawn. The model is changed throughout,
// and its motion and appearance are not put back here, so the caller must not count on finding its
// preferences, folders or history as they were.
QStringList take(AppModel &model, PanelWindow &panel, SceneWindows &windows, const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw std::runtime_error("The folder " + folder.toStdString() + " could not be made");
    const QDir into(folder);
    // Still pictures: counts drawn where they land, not caught rolling.
    model.preferences().setMotion(Motion::off);
    // The pages drawn are a watched folder's, as the review row counts only those.
    model.watchedFolders().setFolders({downloads});
    QStringList written;
    // Draws one window and records its path. The badge is settled first, so that it is not caught
    // halfway. It holds references to this function's locals and so must not be kept by the
    // helpers beyond their call.
    const auto shoot = [&](QQuickWindow &window, const QString &name) {
        ShotTaking::settleBadge(model.needsYou());
        draw(window, into.filePath(name));
        written.append(into.filePath(name));
    };
    for (const Appearance look : {Appearance::light, Appearance::dark}) {
        model.preferences().setAppearance(look);
        // Ends the file names of this look, "-dark.png" for example, so the two rounds write to
        // different files.
        const QString tail = u"-"_s + look.rawValue() + u".png"_s;
        // Three counts, with and without a recent sort, with automatic sorting on and off: twelve
        // panel pictures for each look. The loops end on two waiting files, three recent sorts and
        // automatic sorting off, and that is the state in which the main and Settings windows are
        // drawn next.
        for (const int count : {0, 1, 2}) {
            model.folderPages().setStates(waiting(count));
            for (const bool justSorted : {false, true}) {
                model.historyKeeping().setHistory(justSorted ? sortedJustNow() : QList<HistoryEntry>());
                for (const bool automatic : {true, false}) {
                    // The settings are copied, changed in one field and set back whole, so the
                    // others keep their values.
                    PellamSettings settings = model.preferences().settings();
                    settings.automatic = automatic;
                    model.preferences().setSettings(settings);
                    // Opened anew for each state, after the model has been set, and closed again
                    // below. An empty rectangle is passed, as there is no place on the screen to
                    // open it from.
                    panel.open(QRect());
                    // For two waiting files, just sorted, automatic off and the dark look this
                    // gives "panel-2-waiting-just-sorted-auto-off-dark.png". Without a recent sort
                    // the second part is empty and leaves no gap.
                    shoot(*panel.window(), u"panel-%1-waiting%2%3"_s.arg(count)
                                                   .arg(justSorted ? u"-just-sorted"_s : QString())
                                                   .arg(automatic ? u"-auto-on"_s : u"-auto-off"_s) +
                                               tail);
                    panel.closeMenu();
                }
            }
        }
        // Both windows are made on first use and the same ones come back for the second look. They
        // are hidden after their picture, not destroyed.
        for (const auto &[name, window] :
             {std::pair<QString, QQuickWindow *>{u"main"_s, &windows.main()}, {u"settings"_s, &windows.settings()}}) {
            window->show();
            shoot(*window, name + tail);
            window->hide();
        }
        shootHelpMenu(windows.main(), tail, shoot);
        SettingsShots::take(model, windows, tail, shoot);
        // Changed rules read the folders again: let that end, then bring back the waiting files drawn below.
        settleScans(model);
        model.folderPages().setStates(waiting(2));
        shootCommandCards(model, windows.engine(), look.rawValue(), shoot);
        shootConsentSheets(windows.engine(), look.rawValue(), shoot);
        shootSearchPages(model, windows.engine(), look.rawValue(), shoot);
        const QString pill = into.filePath(u"keepsake-making"_s + tail);
        drawMakingPill(model, windows.engine(), look.rawValue(), pill);
        // The pill is drawn by its own helper without `shoot`, so its path has to be added by
        // hand.
        written.append(pill);
        // A watched folder's page, with its branch across the top.
        const SidebarItem shown = model.navigation().selection();
        model.navigation().setSelection(SidebarItem::folderPage(downloads));
        windows.main().show();
        shoot(windows.main(), u"folder-page"_s + tail);
        // The same page with its files sorted. The window stays open between the two pictures, and
        // the events processed before the drawing bring the change onto the screen.
        model.folderPages().setStates(sortedHere());
        shoot(windows.main(), u"folder-page-sorted"_s + tail);
        // Brings the waiting files back. After the dark look this is the state that the row menu's
        // pictures, taken after the loop, depend on.
        model.folderPages().setStates(waiting(2));
        windows.main().hide();
        model.navigation().setSelection(shown);
    }
    // From here on the shot takers run once, after both looks, and are not told which look to
    // draw. They return their own paths, to be added to the list, whereas the helpers in the loop
    // record theirs through `shoot`.
    written += DetailsCardShots::take(model, windows.engine(), into);
    // The row menu needs the folder page's waiting files, which the pages after it replace.
    written += FileMenuShots::take(model, windows.engine(), windows.main(), into);
    written += CameraImportShots::take(model, windows.engine(), into);
    written += HistoryShots::take(model, windows.engine(), into);
    written += FileMapShots::take(model, windows.engine(), into);
    written += CleanupShots::take(model, windows.engine(), into);
    written += IslandShots::take(model, windows.engine(), into);
    written += OverviewShots::take(model, windows.engine(), into);
    written += InsightsShots::take(model, windows.engine(), into);
    written += SuggestedRulesShots::take(model, windows.engine(), into);
    written += ViewerShots::take(model, windows.engine(), into);
    written += CommandBarShots::take(model, windows.engine(), into);
    written += RenameShots::take(model, windows.engine(), into);
    // Given the application's main window, not the engine, so it works on the window already used
    // above.
    written += StageShots::take(model, windows.main(), into);
    // The only one of these that is not given the model, so it doesn't depend on what the pictures
    // before it left there.
    written += WelcomeShots::take(windows.engine(), into);
    written += LessonShots::take(model, windows.engine(), into);
    return written;
}

} // namespace pellam::Screenshots
