// The pill that makes a keepsake of an occasion folder (its highlight film or its photo journal), and the stand-in
// for the model's keepsake making until that lands.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace pellam {

// Stands in for the model's keepsake making, which is not built yet: `make` only records the request and logs one
// line; `makingKeepsake` stays unset unless a test sets it. One per process; main thread only.
class KeepsakeMaking : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QString kind; // "reel" or "journal"
        QUrl folder;
        QString title;

        friend bool operator==(const Request &, const Request &) = default;
    };

    static KeepsakeMaking &shared();

    // The key of the keepsake being made: the folder with "reel" or "journal" appended.
    const std::optional<QUrl> &makingKeepsake() const { return m_making; }
    void setMakingKeepsake(const std::optional<QUrl> &key);
    // Refused while any keepsake is being made.
    void make(const QString &kind, const QUrl &folder, const QString &title);

    QList<Request> requests;

signals:
    void makingChanged();

private:
    std::optional<QUrl> m_making;
};

// Made by KeepsakeButton.qml with the kind, the occasion folder and its title; keeps no state of its own. Main
// thread only.
class KeepsakeButtonModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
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

    QString m_kind = QStringLiteral("reel");
    QUrl m_folder;
    QString m_title;
};

} // namespace pellam
