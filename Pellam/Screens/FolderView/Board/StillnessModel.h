// The quiet page of a folder in order: its sentence, and the last three files moved out of the folder, each named
// with the folder that now holds it and when, relative to now.
#pragma once

#include "Records/HistoryEntry.h"
#include "Screens/FolderView/Page/FolderViewModel.h"
#include "Screens/FolderView/Page/PageLink.h"

#include <QDateTime>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace pellam {

// Made by Stillness.qml over the page, which must outlive it; main thread only. The list is worked out from the
// model's history whenever asked and `changed` follows the history and the folder's state. A file that has moved on
// since is still listed; showing it is left to the file manager, which opens its folder when the file is gone.
class StillnessModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(pellam::FolderViewModel *page READ page WRITE setPage NOTIFY changed)
    // The folder could not be read: no koi and no list, only the sentence asking to check access.
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(QString sentence READ sentence NOTIFY changed)
    // Newest first, at most 3: {id, name (without extension), path, icon, detail ("Finance · 2 hours ago")}.
    Q_PROPERTY(QVariantList lately READ lately NOTIFY changed)

public:
    static constexpr int shown = 3;

    // Entries not undone that took a file out of `folder`, newest first (ties keep the history's order), at most 3.
    static QList<HistoryEntry> lately(const QList<HistoryEntry> &history, const FileUrl &folder);
    // "Finance · yesterday": the folder now holding the file, and when it went there.
    static QString detail(const HistoryEntry &entry, const QDateTime &now);
    // `date` relative to `now` in the current locale's long named form ("yesterday", "3 hours ago").
    static QString relativeDate(const QDateTime &date, const QDateTime &now);

    explicit StillnessModel(QObject *parent = nullptr);

    FolderViewModel *page() const { return m_page; }
    void setPage(FolderViewModel *page);
    bool failed() const { return m_page && m_page->state().error.has_value(); }
    QString sentence() const;
    QVariantList lately() const;

    // Shows the file in the file manager, selected.
    Q_INVOKABLE void show(const QString &path) const;

signals:
    void changed();

private:
    PageLink m_page;
};

} // namespace pellam
