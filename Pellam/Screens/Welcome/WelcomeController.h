// The welcome's rules: its four pages, the folders offered with their ticks and loose-file counts, the sort mode,
// the permission rows, and the one call that hands every choice to the model.
#pragma once

#include "Look/RowList.h"
#include "Model/FolderChooser.h"
#include "Model/Permissions.h"
#include "Model/Profile.h"
#include "Model/SearchParts.h"
#include "Model/TaskHandle.h"

#include "Foundation/FileUrl.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace pellam {

class Lesson;
class WatchedFolders;

// Made by the main view for the welcome while it shows (tests make their own) over the model's parts, which must
// outlive it; main thread only. It keeps the welcome's own state, forgotten with it: the page, the ticks, the folders
// added, the sort mode and the counts. Nothing is stored until finish(). Nothing fails here: a folder that can't be
// listed shows so and is unticked once; a chooser that gives nothing changes nothing.
//
// `folders` rows: key (the path), name, line (the count line), on, refused. `permissions` rows: key ("folders",
// "notifications", "finder", "intelligence", "calendar"), symbol, title, detail, answer (the state's name), note,
// steps, busy, allowed, ask.
class WelcomeController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The welcome is made over the application model")
    // 0 hello, 1 permissions, 2 folders, 3 how to sort.
    Q_PROPERTY(int page READ page NOTIFY pageChanged)
    Q_PROPERTY(bool showsBack READ showsBack NOTIFY pageChanged)
    Q_PROPERTY(QString mainTitle READ mainTitle NOTIFY pageChanged)
    // The main button goes on: false only on the folders page while nothing is ticked.
    Q_PROPERTY(bool canGoOn READ canGoOn NOTIFY canGoOnChanged)
    Q_PROPERTY(bool automatic READ automatic WRITE setAutomatic NOTIFY automaticChanged)
    Q_PROPERTY(pellam::RowList *folders READ folderRows CONSTANT)
    Q_PROPERTY(pellam::RowList *permissions READ permissionRows CONSTANT)
    // The pages' fixed texts, the hello page's points {symbol, title, detail}, the sort cards and the notes.
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    struct Parts
    {
        Profile profile;
        const WatchedFolders &watchedFolders;
        Permissions &permissions;
        Lesson &lesson;
        std::shared_ptr<FolderChooser> chooser;
        Pause pause;
    };
    struct Services
    {
        // The loose files of a folder, counted on a pool thread; −1 when it can't be listed.
        std::function<int(const FileUrl &)> count = &WelcomeController::looseFiles;
        // The folders a normal profile suggests: Downloads, Desktop, the screenshot folder, then Documents.
        std::function<QList<FileUrl>()> usual = &WelcomeController::usualFolders;
    };

    WelcomeController(Parts parts, Services services, QObject *parent = nullptr);
    ~WelcomeController() override;

    // The rules, pure: any thread.
    static int looseFiles(const FileUrl &folder);
    static QList<FileUrl> usualFolders();
    // The count line: none yet, refused (below 0), none loose, one, more.
    static QString countLine(std::optional<int> loose);
    // Starts unticked: a folder named "Documents", or the desktop's documents folder.
    static bool startsUnticked(const FileUrl &folder);

    int page() const { return m_page; }
    bool showsBack() const { return m_page > 0; }
    QString mainTitle() const;
    bool canGoOn() const;
    bool automatic() const { return m_automatic; }
    void setAutomatic(bool automatic);
    RowList *folderRows() const { return m_folderRows.get(); }
    RowList *permissionRows() const { return m_permissionRows.get(); }
    QVariantMap texts() const;

    // The model's folders in a test profile; otherwise the usual ones that exist and the folders already watched.
    QList<FileUrl> suggested() const;
    // The suggested folders, then the added ones, each once.
    QList<FileUrl> offered() const;
    bool isChosen(const FileUrl &folder) const { return m_chosen.value(folder, false); }
    std::optional<int> loose(const FileUrl &folder) const;

    // The main button: one page on, or finish() on the last.
    Q_INVOKABLE void goOn();
    Q_INVOKABLE void back();
    // Ticks or unticks the offered folder of that row.
    Q_INVOKABLE void toggle(int row);
    // Asks for one more folder; a new one is ticked and counted, one offered already changes nothing.
    Q_INVOKABLE void addFolder();
    // The permission row's button while unasked, and "Open Settings…" when some or refused.
    Q_INVOKABLE void ask(const QString &key);
    Q_INVOKABLE void openSettings(const QString &key);
    // Hands the ticked folders, in the offered order, and the sort mode to the model; once, however often pressed.
    Q_INVOKABLE void finish();

signals:
    void pageChanged();
    void canGoOnChanged();
    void automaticChanged();
    // A folder's count came back.
    void counted(const pellam::FileUrl &folder);

private:
    void setPage(int page);
    void setChosen(const FileUrl &folder, bool on);
    void updateFolders();
    void updatePermissions();
    QString folderNames() const;
    static QCoro::Task<> count(QPointer<WelcomeController> self, QList<FileUrl> folders);
    static QCoro::Task<> keepFresh(QPointer<WelcomeController> self, CancelToken stop);
    static QCoro::Task<> choose(QPointer<WelcomeController> self);

    Parts m_parts;
    Services m_services;
    int m_page = 0;
    QHash<FileUrl, bool> m_chosen;
    QList<FileUrl> m_extra;
    bool m_automatic = true;
    QHash<FileUrl, int> m_loose;
    bool m_couldGoOn = true;
    // The choices were handed over: the welcome is on its way out.
    bool m_finished = false;
    std::unique_ptr<RowList> m_folderRows;
    std::unique_ptr<RowList> m_permissionRows;
    // The permissions page's polling, which lives as long as the page shows.
    TaskHandle m_polling;
};

} // namespace pellam
