// The folder page's keyboard: arrows walk a focus over the cards, Return opens the focused card, Space shows a file in
// the viewer, Ctrl+Backspace leaves the file under the pointer out, Escape drops the focus.
#pragma once

#include "Foundation/FileUrl.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace pellam {

class CloserLooks;
class FolderPages;
class Preferences;

// Made by the page over the folder pages, the preferences and the closer looks, which must outlive it. Main thread
// only. It keeps no state: the focused card and the file under the pointer are the folder pages', resolved at each key
// against a board built afresh from the folder's state, so a focus left on another folder's page counts as no focus. A
// key that does nothing is ignored
// (`press` returns false) and goes on to the rest of the window.
class FolderKeys : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The page's keys are made over the application's model")

public:
    FolderKeys(FolderPages &pages, const Preferences &preferences, CloserLooks &closerLooks, FileUrl folder,
               QObject *parent = nullptr);

    // Answers one key press (or repeat) of `key` (a Qt::Key) with `modifiers` (Qt::KeyboardModifiers): true when
    // handled.
    Q_INVOKABLE bool press(int key, int modifiers);

private:
    bool step(int by);
    bool open();
    bool show();
    bool leaveOut();
    bool dropFocus();
    // The focused card when it is on this page's board.
    std::optional<QString> focusHere() const;

    // The card ids of this page's board, in the board's order.
    QStringList cardIds() const;

    FolderPages &m_pages;
    const Preferences &m_preferences;
    CloserLooks &m_closerLooks;
    FileUrl m_folder;
};

} // namespace pellam
