// The rename review's window: a small floating tool window over the others, on the screen under the pointer.
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <memory>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;

namespace pellam {

class EnvironmentValues;
class RenameReview;

// Made by the shell over the review's rules and a QML engine, both of which must outlive it; it owns its window, made
// at once and hidden. Main thread only. A review presented shows the window, sized for its files and placed afresh on
// the screen under the pointer, raised and activated unless `quiet` (a test profile); a review ended hides it. Its
// close button only hides it: the review goes on and the next one replaces it. A view the engine can't make is a
// programming error (the module is built into the application): it stops the program with the engine's errors.
class RenameWindow : public QObject
{
    Q_OBJECT

public:
    RenameWindow(RenameReview &review, QQmlEngine &engine, bool quiet, QObject *parent = nullptr);
    ~RenameWindow() override;

    // Where a window of `size` goes on a screen's visible `area`: centred across, its top 8 % of the area's height
    // above where it would be centred. Pure.
    static QRect place(QSize size, QRect area);

    QQuickWindow *window() const { return m_window.get(); }
    QQuickItem *content() const { return m_content; }
    // The values the view is drawn with (appearance, motion, season), set by whoever follows the preferences.
    EnvironmentValues *environment() const;

private:
    void follow();

    RenameReview &m_review;
    bool m_quiet;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem *m_content = nullptr;
};

} // namespace pellam
