// The notch island's controller: the notices it tells one at a time, its stages, the glow for notices missed, and the
// user's undo, show and dismiss on the open notice.
#pragma once

#include "Screens/Island/IslandItem.h"
#include "Screens/Island/IslandPanel.h"
#include "Screens/Island/PointerWatch.h"

#include "Model/Island.h"
#include "Model/SearchParts.h"

#include "Async/CancelToken.h"

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace pellam {

class Navigation;
class Preferences;
class SoundPlayer;
class Undoing;

// Made by the shell for the model's services, before the model; `attach` hands it the model's parts, which must
// outlive it, before the first notice. Main thread only; every call returns at once and the presentation runs later
// in a task on the main thread, its pauses on the injected clock. It owns its panel and pointer watch.
//
// The presentation cycle (`presentNext`), one notice at a time, `presenting` its only guard:
//  1. take the queue's first notice; a screen covered by a full-screen window drops it and the whole queue;
//  2. during a Focus (with `quietDuringFocus`) a plain notice goes to `unseen` (the glow starts), a text one is lost;
//  3. open: the notice becomes `item`, the panel comes forward, `stage` open and `tall`, then `speaking`;
//  4. hold in 0.1 s ticks until 36 ticks without the pointer over it (or a dismiss); a hovered tick makes it looked at;
//  5. close: a plain notice not looked at becomes unseen (with `islandGlowsUntilSeen`); back to working or hidden;
//  6. the next queued notice, or the glow, or the panel out and `item` cleared.
// Nothing fails: a panel that can't be placed at all (pure Wayland) makes the island unavailable, and then its
// notes go out as desktop notifications while the working state and sorted files show nothing.
class NotchIsland : public QObject, public Island
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the shell")
    Q_PROPERTY(Stage stage READ stage NOTIFY stageChanged)
    // The stage's case name, for the views to compare.
    Q_PROPERTY(QString stageName READ stageName NOTIFY stageChanged)
    Q_PROPERTY(bool tall READ tall NOTIFY tallChanged)
    Q_PROPERTY(bool speaking READ speaking NOTIFY speakingChanged)
    Q_PROPERTY(bool hovering READ hovering NOTIFY hoveringChanged)
    Q_PROPERTY(bool glowing READ glowing NOTIFY glowingChanged)
    Q_PROPERTY(int workingOn READ workingOn NOTIFY workingOnChanged)
    Q_PROPERTY(qreal notchWidth READ notchWidth NOTIFY geometryChanged)
    Q_PROPERTY(qreal notchHeight READ notchHeight NOTIFY geometryChanged)
    Q_PROPERTY(bool hasNotch READ hasNotch NOTIFY geometryChanged)
    Q_PROPERTY(bool capsule READ capsule NOTIFY geometryChanged)
    Q_PROPERTY(qreal geometryTop READ geometryTop NOTIFY geometryChanged)
    // The open notice's lines (IslandLines: headline, name, oldName, folder, category, undoable); empty for none.
    Q_PROPERTY(bool hasItem READ hasItem NOTIFY itemChanged)
    Q_PROPERTY(QVariantMap lines READ lines NOTIFY itemChanged)
    // The first sorted files of the notice, fetched once per notice (an undo keeps them).
    Q_PROPERTY(QList<QUrl> thumbnails READ thumbnails NOTIFY thumbnailsChanged)
    // The island's outline now (NotchShape: width, height, bottomRadius, shoulder, top, capsule).
    Q_PROPERTY(QVariantMap shape READ shape NOTIFY shapeChanged)
    // How the last change of stage moves: one of the island's springs or a short ease when motion is reduced.
    Q_PROPERTY(int motionDuration READ motionDuration NOTIFY motionChanged)
    Q_PROPERTY(QEasingCurve motionEasing READ motionEasing NOTIFY motionChanged)

public:
    enum class Stage : quint8 { hidden, working, open };
    Q_ENUM(Stage)

    // The island's copy of the measured screen top.
    struct Geometry
    {
        double notchWidth = 190;
        double notchHeight = 32;
        bool hasNotch = false;
        bool capsule = false;
        double top = 0;

        static Geometry of(const ScreenTop &top);
        friend bool operator==(const Geometry &, const Geometry &) = default;
    };

    struct Services
    {
        // The clock of every pause.
        Pause pause;
        // The desktop's Do Not Disturb.
        std::function<bool()> focused = [] { return false; };
        // The desktop's reduce-motion setting.
        std::function<bool()> reduceMotion = [] { return false; };
        // Where the pointer is, in global coordinates.
        std::function<QPointF()> pointer;
        // A note of an unavailable island, as a desktop notification.
        std::function<void(const QString &headline, const QString &detail)> postNote = [](const QString &,
                                                                                          const QString &) {};
    };

    // What the island reads and calls of the model.
    struct Parts
    {
        const Preferences &preferences;
        Undoing &undoing;
        Navigation &navigation;
        SoundPlayer &sounds;
        // Shows one file selected in the desktop's file manager.
        std::function<void(const QUrl &file)> showItem;
    };

    NotchIsland(std::unique_ptr<IslandPanel> panel, Services services, QObject *parent = nullptr);
    ~NotchIsland() override;

    void attach(const Parts &parts);

    // Island
    void working(int files) override;
    void show(const QList<Sorted> &sorted) override;
    void note(const QString &headline, const QString &detail) override;
    void markSeen() override;

    // A fixed notice of one receipt renamed and put into "Finance", for the settings' preview; it touches nothing.
    void showSample() override;
    // The user's actions on the open notice.
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void showInFinder();
    Q_INVOKABLE void undo();
    // A click on one thumbnail: that file shown, and the notice counts as looked at.
    Q_INVOKABLE void showOne(const QUrl &file);
    // Shows the first of `files` selected in the file manager; nothing for none.
    void reveal(const QList<QUrl> &files) const;

    bool available() const { return m_panel->placeable(); }
    Stage stage() const { return m_stage; }
    QString stageName() const;
    bool tall() const { return m_tall; }
    bool speaking() const { return m_speaking; }
    bool hovering() const { return m_hovering; }
    bool glowing() const { return m_glowing; }
    int workingOn() const { return m_workingOn; }
    bool lookedAt() const { return m_lookedAt; }
    bool presenting() const { return m_presenting; }
    const std::optional<IslandItem> &item() const { return m_item; }
    bool hasItem() const { return m_item.has_value(); }
    QVariantMap lines() const;
    QVariantMap shape() const;
    QList<QUrl> thumbnails() const { return m_thumbnails; }
    const QList<IslandItem> &queue() const { return m_queue; }
    const QList<IslandItem> &unseen() const { return m_unseen; }
    const Geometry &geometry() const { return m_geometry; }
    qreal notchWidth() const { return m_geometry.notchWidth; }
    qreal notchHeight() const { return m_geometry.notchHeight; }
    bool hasNotch() const { return m_geometry.hasNotch; }
    bool capsule() const { return m_geometry.capsule; }
    qreal geometryTop() const { return m_geometry.top; }
    int motionDuration() const { return m_motionDuration; }
    QEasingCurve motionEasing() const { return m_motionEasing; }
    IslandPanel &panel() const { return *m_panel; }
    PointerWatch &pointerWatch() { return m_pointer; }
    // Whether the glow's pointer monitors are installed.
    bool glowWatched() const { return m_glowMonitor != 0; }

    // The hit rectangles, in global coordinates (y down); empty while there is no panel.
    QRectF notchRect() const;
    QRectF openRect() const;

    static constexpr int holdTicks = 36;

signals:
    void stageChanged();
    void tallChanged();
    void speakingChanged();
    void hoveringChanged();
    void glowingChanged();
    void workingOnChanged();
    void geometryChanged();
    void motionChanged();
    // `item` changed: a new notice, its undo, or none.
    void itemChanged();
    void thumbnailsChanged();
    void shapeChanged();

private:
    static QCoro::Task<> presentNext(QPointer<NotchIsland> self);
    static QCoro::Task<> orderOutLater(QPointer<NotchIsland> self);
    static QCoro::Task<> glowWatch(QPointer<NotchIsland> self, CancelToken stop);
    void startCycle();
    bool preparePanel();
    static IslandItem plainNotice(const QList<Sorted> &sorted);
    void enqueue(const IslandItem &notice);
    void recall();
    void startGlow();
    void stopGlow(bool clear);
    void watchPointer();
    void stopWatchingPointer();
    void pointerMoved(QPointF where);
    bool reduced() const;
    bool quietForFocus() const;
    // Sets how the next change moves: an island spring by index, or an ease.
    void moveWith(int spring, int reducedMs, QEasingCurve::Type reducedEasing);
    void setStage(Stage value);
    void setTall(bool value);
    void setSpeaking(bool value);
    void setHovering(bool value);
    void setGlowing(bool value);
    void setItem(const std::optional<IslandItem> &value);
    void setThumbnails(const QList<QUrl> &value);

    std::unique_ptr<IslandPanel> m_panel;
    Services m_services;
    std::optional<Parts> m_parts;
    PointerWatch m_pointer;
    // Cancelled as the island goes: its tasks end at their next pause.
    CancelToken m_alive;

    std::optional<IslandItem> m_item;
    Stage m_stage = Stage::hidden;
    bool m_tall = false;
    bool m_speaking = false;
    Geometry m_geometry;
    int m_workingOn = 0;
    bool m_hovering = false;
    QList<IslandItem> m_queue;
    bool m_dismissed = false;
    QList<IslandItem> m_unseen;
    bool m_glowing = false;
    bool m_lookedAt = false;
    int m_glowMonitor = 0;
    CancelToken m_glowWatch;
    bool m_presenting = false;
    int m_monitor = 0;
    QList<QUrl> m_thumbnails;
    int m_motionDuration = 0;
    QEasingCurve m_motionEasing;
};

} // namespace pellam
