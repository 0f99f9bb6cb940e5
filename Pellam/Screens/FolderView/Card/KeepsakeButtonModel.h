// The pill that makes a keepsake of an occasion folder: its highlight film or its photo journal.
#pragma once

#include "Model/Keepsakes.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace pellam {

// Made by KeepsakeButton.qml with the model's keepsakes, the kind, the occasion folder and its title; keeps no state
// of its own. Without keepsakes it is neither busy nor blocked and makes nothing. Main thread only.
class KeepsakeButtonModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(pellam::Keepsakes *keepsakes READ keepsakes WRITE setKeepsakes NOTIFY changed)
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY changed)
    Q_PROPERTY(QUrl folder READ folder WRITE setFolder NOTIFY changed)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool blocked READ blocked NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString help READ help NOTIFY changed)

public:
    explicit KeepsakeButtonModel(QObject *parent = nullptr);

    Keepsakes *keepsakes() const { return m_keepsakes; }
    void setKeepsakes(Keepsakes *keepsakes);
    const QString &kind() const { return m_kind; }
    void setKind(const QString &kind);
    const QUrl &folder() const { return m_folder; }
    void setFolder(const QUrl &folder);
    const QString &title() const { return m_title; }
    void setTitle(const QString &title);

    // The folder with "journal" or "reel" appended.
    static QUrl key(const QString &kind, const QUrl &folder);
    bool busy() const;
    bool blocked() const;
    QString symbol() const;
    QString text() const;
    QString help() const;

    Q_INVOKABLE void make();

signals:
    void changed();

private:
    bool journal() const { return m_kind == u"journal"; }
    Keepsakes::Kind keepsakeKind() const { return journal() ? Keepsakes::Kind::journal : Keepsakes::Kind::reel; }

    QPointer<Keepsakes> m_keepsakes;
    QString m_kind = QStringLiteral("reel");
    QUrl m_folder;
    QString m_title;
};

} // namespace pellam
