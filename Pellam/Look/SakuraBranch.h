// The living cherry branch across the top of a page: limbs swaying about their roots, pieces fluttering, a gust on
// demand.
#pragma once

#include "Look/BranchPieces.h"
#include "Look/BranchSway.h"
#include "Look/LayerClock.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace pellam {

class EnvironmentValues;
class FrameTicker;
class PictureItem;
class SceneryClock;

// Draws the branch 560 × 130 points scaled to its width from its top-left corner, in the season and appearance of
// its EnvironmentValues. Every limb and piece is rendered once per build into a picture at its exact pixel scale
// (branch scale × device pixel ratio) and turned as an item (a limb as the squares of its picture that hold paint):
// pieces hang under their limb, limbs 1 … 4 under limb 0.
// One LayerClock drives every angle, updated 30 times a second; it stands still while motion is off or the window is
// inactive and goes on from the same pose. Each change of `sway` after the first value makes the branch shiver once
// (not while motion is off). A build is keyed by season, appearance, motion and whole-point width: height never
// rebuilds. Takes no clicks, hidden from accessibility. Main thread; owns its items.
class SakuraBranch : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int sway READ sway WRITE setSway NOTIFY swayChanged)

public:
    explicit SakuraBranch(QQuickItem *parent = nullptr);
    ~SakuraBranch() override;

    int sway() const { return m_sway; }
    void setSway(int sway);

    // What is built: its key ("" before the first build) and its pieces.
    const QString &builtKey() const { return m_built; }
    const QList<BranchPiece> &pieces() const { return m_pieces; }
    // The angles now shown, in radians: limbs 0 … 4, then the pieces in order.
    QList<double> pose() const;
    // When the last gust began, on the branch's clock.
    std::optional<double> gustBegan() const { return m_gustBegan; }
    bool clockRunning() const { return m_clock.running(); }
    // For tests: a clock of their own, kept by the caller and outliving the item; the branch is built again on it.
    void setClock(const SceneryClock &clock);

signals:
    void swayChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    struct Turning
    {
        QQuickItem *item;
        BranchSway::Swing swing;
    };

    void refresh();
    void build();
    QQuickItem *addLimb(int index, QQuickItem *under);
    void addPiece(const BranchPiece &piece, double scale);
    void blow();
    void applyPose();
    bool moving() const;
    bool windowActive() const;

    int m_sway = 0;
    std::optional<int> m_lastGust;
    std::optional<double> m_gustBegan;
    bool m_complete = false;
    bool m_moving = true;
    QString m_built;
    QList<BranchPiece> m_pieces;
    QQuickItem *m_canvas = nullptr;
    QList<Turning> m_limbs;
    QList<Turning> m_turningPieces;
    // Limb frames in branch space, where the pieces of each limb go.
    QList<QQuickItem *> m_frames;
    double m_builtAt = 0;
    LayerClock m_clock;
    FrameTicker *m_ticker;
    EnvironmentValues *m_environment = nullptr;
    QPointer<QQuickWindow> m_window;
};

} // namespace pellam
