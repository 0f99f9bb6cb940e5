// A tile's peek, hover and menu.
#include "Screens/FolderView/Card/TilePeekModel.h"

#include "Look/Localized.h"
#include "Model/CloserLooks.h"
#include "Model/FileManager.h"
#include "Model/FolderPages.h"
#include "Screens/FolderView/Page/FolderViewModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// The action word must match a branch in trigger, or the entry does nothing.
QVariantMap peekEntry(const QString &title, const QString &symbol, const QString &shortcut, const QString &action)
{
    return {{u"title"_s, title}, {u"symbol"_s, symbol}, {u"shortcut"_s, shortcut}, {u"action"_s, action}};
}

} // namespace

TilePeekModel::TilePeekModel(QObject *parent) : QObject(parent)
{
    // One wake per rest: check starts the timer again itself when it was woken too soon.
    m_wake.setSingleShot(true);
    // Qt's coarse timers may be off by about 5 percent, some 27 of the 550 milliseconds.
    m_wake.setTimerType(Qt::PreciseTimer);
    connect(&m_wake, &QTimer::timeout, this, &TilePeekModel::check);
}

void TilePeekModel::setPage(FolderViewModel *page)
{
    const bool repointed = m_page.repoint(page, [this](FolderViewModel &now) {
        return QList{connect(&now, &FolderViewModel::changed, this, &TilePeekModel::changed)};
    });
    if (repointed)
        emit changed();
}

void TilePeekModel::setUrl(const QUrl &url)
{
    if (url == m_url)
        return;
    m_url = url;
    emit changed();
}

void TilePeekModel::setWaiting(bool waiting)
{
    if (waiting == m_waiting)
        return;
    m_waiting = waiting;
    emit changed();
}

void TilePeekModel::setPeeking(bool peeking)
{
    if (peeking == m_peeking)
        return;
    m_peeking = peeking;
    emit peekingChanged();
}

std::optional<Proposal> TilePeekModel::proposal() const
{
    // A landed tile stops here, so name falls back to the file's own name and the menu has no
    // leave entry.
    if (!m_waiting || !m_page)
        return std::nullopt;
    const FileUrl shown = file();
    for (const Proposal &each : m_page->state().proposals) {
        if (each.original() == shown)
            return each;
    }
    return std::nullopt;
}

QString TilePeekModel::name() const
{
    if (const auto waiting = proposal())
        return waiting->newName;
    return file().fileName();
}

QString TilePeekModel::hint() const
{
    return localized(u"Space to look closer"_s);
}

std::optional<FileUrl> TilePeekModel::selectedFolder() const
{
    return m_page ? m_page->selectedFolder() : std::nullopt;
}

QVariantList TilePeekModel::menu() const
{
    QVariantList made{
        peekEntry(localized(u"Look"_s), u"eye"_s, u"Space"_s, u"look"_s),
        peekEntry(localized(u"Show in File Manager"_s), u"folder"_s, QString(), u"show"_s),
        peekEntry(localized(u"Copy Name"_s), u"doc.on.doc"_s, QString(), u"copy"_s),
    };
    // The same two conditions that trigger tests before it skips the file.
    if (proposal() && selectedFolder()) {
        made.append(QVariantMap{{u"divider"_s, true}});
        made.append(peekEntry(localized(u"Leave It Where It Is"_s), u"hand.raised"_s, u"Ctrl+Backspace"_s, u"leave"_s));
    }
    return made;
}

QDateTime TilePeekModel::now() const
{
    // enter and check must read the same clock, since the rest is the difference between their two
    // readings.
    return m_page ? m_page->services().now() : QDateTime::currentDateTimeUtc();
}

void TilePeekModel::enter()
{
    if (m_page)
        m_page->folderPages().setHoveredFile(file());
    // Entering again begins a fresh wait: the moment is replaced and start restarts a running
    // timer.
    m_restingSince = now();
    m_wake.start(int(restMilliseconds));
}

void TilePeekModel::leave()
{
    // Stopping the timer and dropping the moment both end the wait; a check called after this
    // finds no moment and returns.
    m_wake.stop();
    m_restingSince.reset();
    // Another tile may have claimed the hovered file in the meantime: it stays theirs.
    if (m_page && m_page->folderPages().hoveredFile() == file())
        m_page->folderPages().setHoveredFile(std::nullopt);
    setPeeking(false);
}

void TilePeekModel::check()
{
    if (!m_restingSince)
        return;
    // Woken after 540 milliseconds, it sleeps another 10 and checks again. At 550 or more the peek
    // opens.
    const qint64 rested = m_restingSince->msecsTo(now());
    if (rested < restMilliseconds) {
        // A timer may wake a little early; it sleeps the rest.
        if (!m_wake.isActive())
            m_wake.start(int(restMilliseconds - rested));
        return;
    }
    // Cleared so that one rest opens the peek once. If the peek is closed while the pointer stays,
    // further checks do nothing until the next enter.
    m_restingSince.reset();
    setPeeking(true);
}

void TilePeekModel::trigger(const QString &action)
{
    if (!m_page)
        return;
    if (action == u"look"_s) {
        m_page->closerLooks().preview(file());
    } else if (action == u"show"_s) {
        FileManager::showItem(m_url, m_page->services().fileManager);
    } else if (action == u"copy"_s) {
        // The file's current name, not the proposed one.
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(file().fileName());
    } else if (action == u"leave"_s) {
        // Looked up again at the click, because the page may have dropped the proposal or changed
        // its folder since the menu was built.
        const auto waiting = proposal();
        const auto folder = selectedFolder();
        if (waiting && folder)
            m_page->folderPages().skip(*waiting, *folder);
    }
}

} // namespace pellam
