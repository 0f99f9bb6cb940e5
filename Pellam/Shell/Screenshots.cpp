#include "Shell/Screenshots.h"

#include "Look/AppLogging.h"
#include "Model/AppModel.h"
#include "Model/HistoryKeeping.h"
#include "Model/Preferences.h"
#include "Shell/PanelWindow.h"
#include "Shell/SceneWindows.h"

#include <QCoreApplication>
#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSaveFile>
#include <QTimer>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Screenshots {

namespace {

const FileUrl downloads = FileUrl::fromPath(u"/home/you/Downloads"_s);

QHash<FileUrl, FolderState> waiting(int count)
{
    FolderState state;
    for (int index = 0; index < count; ++index)
        state.proposals.append(Proposal(downloads.appending(u"scan %1.pdf"_s.arg(index + 1)),
                                        u"Electricity Bill %1.pdf"_s.arg(index + 1), std::nullopt,
                                        FileCategory::invoice, QString(), Proposal::Source::basicRules, std::nullopt));
    return {{downloads, state}};
}

QList<HistoryEntry> sortedJustNow()
{
    QList<HistoryEntry> history;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QString &name : {u"Lease Agreement.pdf"_s, u"Train Ticket Lisbon.pdf"_s, u"Passport Scan.jpg"_s})
        history.append(HistoryEntry{.id = QUuid::createUuid(),
                                    .batch = QUuid::createUuid(),
                                    .date = now.addSecs(-600 * (history.size() + 1)),
                                    .from = downloads.appending(u"download.pdf"_s),
                                    .to = FileUrl::fromPath(u"/home/you/Documents/"_s + name),
                                    .undone = false});
    return history;
}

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
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    if (const QString text = item->property("text").toString(); !text.isEmpty())
        texts.append(text);
    for (const QQuickItem *child : item->childItems())
        visibleTexts(child, texts);
}

void report(QQuickWindow &window, const QString &stem)
{
    if (!window.isVisible())
        return;
    QStringList texts;
    visibleTexts(window.contentItem(), texts);
    // Both replace the last report whole: a reader never finds a picture half written.
    QSaveFile picture(stem + u".png"_s);
    QSaveFile file(stem + u".txt"_s);
    if (!picture.open(QIODevice::WriteOnly) || !window.grabWindow().save(&picture, "PNG") || !picture.commit() ||
        !file.open(QIODevice::WriteOnly) || file.write(texts.join(u'\n').toUtf8() + '\n') < 0 || !file.commit())
        qCWarning(logShell) << "What the window shows could not be written to" << stem;
}

} // namespace

void follow(QQuickWindow &window, const QString &name, const QString &folder)
{
    QDir().mkpath(folder);
    auto *timer = new QTimer(&window);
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

QStringList take(AppModel &model, PanelWindow &panel, SceneWindows &windows, const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw std::runtime_error("The folder " + folder.toStdString() + " could not be made");
    const QDir into(folder);
    // Still pictures: counts drawn where they land, not caught rolling.
    model.preferences().setMotion(Motion::off);
    // The pages drawn are a watched folder's, as the review row counts only those.
    model.setFolders({downloads});
    QStringList written;
    const auto shoot = [&](QQuickWindow &window, const QString &name) {
        draw(window, into.filePath(name));
        written.append(into.filePath(name));
    };
    for (const Appearance look : {Appearance::light, Appearance::dark}) {
        model.preferences().setAppearance(look);
        const QString tail = u"-"_s + look.rawValue() + u".png"_s;
        for (const int count : {0, 1, 2}) {
            model.setStates(waiting(count));
            for (const bool justSorted : {false, true}) {
                model.historyKeeping().setHistory(justSorted ? sortedJustNow() : QList<HistoryEntry>());
                for (const bool automatic : {true, false}) {
                    PellamSettings settings = model.preferences().settings();
                    settings.automatic = automatic;
                    model.preferences().setSettings(settings);
                    panel.open(QRect());
                    shoot(*panel.window(), u"panel-%1-waiting%2%3"_s.arg(count)
                                                   .arg(justSorted ? u"-just-sorted"_s : QString())
                                                   .arg(automatic ? u"-auto-on"_s : u"-auto-off"_s) +
                                               tail);
                    panel.closeMenu();
                }
            }
        }
        for (const auto &[name, window] :
             {std::pair<QString, QQuickWindow *>{u"main"_s, &windows.main()}, {u"settings"_s, &windows.settings()}}) {
            window->show();
            shoot(*window, name + tail);
            window->hide();
        }
        // A watched folder's page, with its branch across the top.
        const SidebarItem shown = model.selection();
        model.setSelection(SidebarItem::folderPage(downloads));
        windows.main().show();
        shoot(windows.main(), u"folder-page"_s + tail);
        windows.main().hide();
        model.setSelection(shown);
    }
    return written;
}

} // namespace pellam::Screenshots
