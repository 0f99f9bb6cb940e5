// A waiting file's name before and after its sort, for the before/after view and its stage labels. NameChangeView.qml
// draws the two rows.
#pragma once

#include "Records/Proposal.h"
#include "Screens/FolderView/Page/FolderViewModel.h"
#include "Screens/FolderView/Page/PageLink.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace pellam {

// Made by NameChange.qml over the page and a waiting file; the page must outlive it. A file the page no longer holds
// shows its own name on both rows. Main thread only.
class NameChange : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(pellam::FolderViewModel *page READ page WRITE setPage NOTIFY changed)
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY changed)
    Q_PROPERTY(QString before READ before NOTIFY changed)
    Q_PROPERTY(QString after READ after NOTIFY changed)
    Q_PROPERTY(bool keepsName READ keepsName NOTIFY changed)
    Q_PROPERTY(QString beforeLabel READ beforeLabel CONSTANT)
    Q_PROPERTY(QString afterLabel READ afterLabel CONSTANT)
    Q_PROPERTY(QString sameName READ sameName CONSTANT)

public:
    // The two names of one proposal. A plain value; pure.
    struct Names
    {
        QString before; // the file's current name
        QString after;  // the proposed name
        bool keepsName = false;

        friend bool operator==(const Names &, const Names &) = default;
    };
    static Names of(const Proposal &proposal);

    explicit NameChange(QObject *parent = nullptr);

    FolderViewModel *page() const { return m_page; }
    void setPage(FolderViewModel *page);
    const QUrl &url() const { return m_url; }
    void setUrl(const QUrl &url);

    QString before() const { return names().before; }
    QString after() const { return names().after; }
    bool keepsName() const { return names().keepsName; }
    QString beforeLabel() const;
    QString afterLabel() const;
    QString sameName() const;

signals:
    void changed();

private:
    Names names() const;

    PageLink m_page;
    QUrl m_url;
};

} // namespace pellam
