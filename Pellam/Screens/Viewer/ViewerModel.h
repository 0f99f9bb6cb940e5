// The full-window viewer's rules: the file shown, its place in the list, the header's buttons and the insight panel.
#pragma once

#include "Model/CloserLooks.h"
#include "Screens/Viewer/InsightPanelModel.h"
#include "Screens/Viewer/ViewerServices.h"

#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace pellam {

// Made by the main view over the closer looks (which hold what is previewed) and the viewer's services; both must
// outlive it. Main thread only. It follows `previewing` while the viewer is open and keeps one state of its own,
// `insight`, which starts off each time the viewer opens. Nothing fails here: a file that can't be opened leaves one
// line in the model's message.
class ViewerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the main view")
    Q_PROPERTY(bool open READ isOpen NOTIFY shownChanged)
    Q_PROPERTY(QUrl url READ url NOTIFY shownChanged)
    // Where a film or recording starts, in seconds; undefined from the beginning.
    Q_PROPERTY(QVariant at READ at NOTIFY shownChanged)
    Q_PROPERTY(QString name READ name NOTIFY shownChanged)
    // "photo", "player", "pdf" or "quickLook".
    Q_PROPERTY(QString kind READ kind NOTIFY shownChanged)
    // "2 of 5 · ← → to move through them"; empty with one file or a file not in its list.
    Q_PROPERTY(QString positionLine READ positionLine NOTIFY shownChanged)
    Q_PROPERTY(int position READ position NOTIFY shownChanged)
    Q_PROPERTY(int count READ count NOTIFY shownChanged)
    Q_PROPERTY(bool several READ several NOTIFY shownChanged)
    Q_PROPERTY(QString openTitle READ openTitle NOTIFY shownChanged)
    Q_PROPERTY(bool insight READ insight WRITE setInsight NOTIFY insightChanged)
    // The panel while `insight` is on; none otherwise.
    Q_PROPERTY(InsightPanelModel *insightPanel READ insightPanel NOTIFY insightChanged)
    // The fixed texts: previous, next, sumUp, sumUpHelp, showInFinder, close.
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    ViewerModel(CloserLooks &looks, const ViewerServices &services, QObject *parent = nullptr);
    ~ViewerModel() override;

    // Pure: any thread.
    // The position line for the position counted from 0 (none: -1) in a list of `count`.
    static QString positionLine(int position, int count);
    // "Open in " and the application's name with every ".app" removed; "Open" without one.
    static QString openTitle(const QString &application);

    bool isOpen() const { return m_looks.previewing().has_value(); }
    QUrl url() const;
    QVariant at() const;
    QString name() const;
    QString kind() const;
    QString positionLine() const { return positionLine(position(), count()); }
    int position() const;
    int count() const;
    bool several() const;
    QString openTitle() const;
    bool insight() const { return m_panel != nullptr; }
    void setInsight(bool on);
    InsightPanelModel *insightPanel() const { return m_panel.get(); }
    QVariantMap texts() const;

    // The header's and keys' actions.
    Q_INVOKABLE void step(int by);
    Q_INVOKABLE void close();
    Q_INVOKABLE void showInFinder();
    Q_INVOKABLE void openFile();

signals:
    void shownChanged();
    void insightChanged();

private:
    void follow();
    void dropPanel();

    CloserLooks &m_looks;
    const ViewerServices &m_services;
    std::unique_ptr<InsightPanelModel> m_panel;
};

} // namespace pellam
