// The bar that rises after a sort on a folder's page: what was sorted, Undo, Show in File Manager, and its countdown.
#pragma once

#include "Model/FolderState.h"
#include "Model/SearchParts.h"
#include "Screens/FolderView/Page/FolderViewModel.h"
#include "Screens/FolderView/Page/PageLink.h"

#include "Async/CancelToken.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace pellam {

// Made by SortedBar.qml (or a test) for one place of the bar on a page, over the page it is given, which must outlive
// it or be cleared first; it starts down, and rises only when a sort finishes while it watches (`sortsFinished`
// grows). It owns `shown` and `hovering`; the countdown is a task it cancels whenever a sort finishes or the pointer
// enters or leaves, and only a countdown that ran to its end lowers the bar. Main thread only; nothing fails here.
class SortedBarModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(pellam::FolderViewModel *page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(bool visible READ visibleNow NOTIFY changed)
    Q_PROPERTY(bool hovering READ hovering WRITE setHovering NOTIFY hoveringChanged)
    Q_PROPERTY(QString sentence READ sentenceNow NOTIFY changed)
    Q_PROPERTY(int countdownMs READ countdownMs CONSTANT)
    Q_PROPERTY(QString undoLabel READ undoLabel CONSTANT)
    Q_PROPERTY(QString undoHelp READ undoHelp CONSTANT)
    Q_PROPERTY(QString showLabel READ showLabel CONSTANT)
    Q_PROPERTY(QString showHelp READ showHelp CONSTANT)
    Q_PROPERTY(QString dismissLabel READ dismissLabel CONSTANT)

public:
    static constexpr std::chrono::milliseconds countdown{14000};

    // `pause` is the clock the countdown waits on; tests give their own.
    explicit SortedBarModel(QObject *parent = nullptr);
    SortedBarModel(Pause pause, QObject *parent = nullptr);
    ~SortedBarModel() override;

    // Files sorted, and the folders they went into: the cards the ready line counts as folders (files only renamed
    // in place and duplicates count no folder).
    static int folderCount(const QList<SortedFile> &sorted);
    // "Sorted 1 file", "Sorted 5 files", "Sorted 5 files into 2 folders".
    static QString sentence(const QList<SortedFile> &sorted);
    // Up, with something sorted, and the folder not sorting now.
    static bool visible(bool shown, const FolderState &state);

    FolderViewModel *page() const { return m_page; }
    void setPage(FolderViewModel *page);
    bool shown() const { return m_shown; }
    bool hovering() const { return m_hovering; }
    // The pointer resting on the bar holds the countdown; leaving it starts a fresh one.
    void setHovering(bool hovering);
    // True while a countdown waits.
    bool counting() const { return m_counting; }

    // Undoes the folder's last sort through the model and lowers the bar, whatever the undo finds.
    Q_INVOKABLE void undo();
    // Opens the folder in the file manager when it is still a folder (else one log line); the bar stays.
    Q_INVOKABLE void showFolder();
    Q_INVOKABLE void dismiss();

    static int countdownMs() { return int(countdown.count()); }
    static QString undoLabel();
    static QString undoHelp();
    static QString showLabel();
    static QString showHelp();
    static QString dismissLabel();

signals:
    void pageChanged();
    void shownChanged();
    void hoveringChanged();
    void changed();
    // A full countdown began: the line is full now and shrinks over `countdownMs`.
    void countdownStarted();

private:
    void sortsChanged();
    void setShown(bool shown);
    // Cancels the running countdown and, when the bar is up and not hovered, starts a new one.
    void restartCountdown();
    void runCountdown(CancelToken token);
    bool visibleNow() const;
    QString sentenceNow() const;

    Pause m_pause;
    PageLink m_page;
    int m_sortsFinished = 0;
    bool m_shown = false;
    bool m_hovering = false;
    bool m_counting = false;
    CancelToken m_countdown;
};

} // namespace pellam
