// The open card of a folder page: its planned and sorted files, their texts, the chosen row, the keys of its list,
// and its close and sort, each after its pause.
#pragma once

#include "Model/SearchParts.h"
#include "Model/SortRuns.h"
#include "Screens/FolderView/Page/Board.h"
#include "Screens/FolderView/Page/FolderViewModel.h"
#include "Screens/FolderView/Page/PageLink.h"
#include "Screens/FolderView/Panel/GroupPanelRows.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

namespace pellam {

// Made by GroupPanel.qml (or a test) for the card `group` of the page it is given; the page must outlive it or be
// cleared first. It owns `appeared`, the chosen row, the open name field and its rows, which it rebuilds from the
// page's state whenever the page changes; everything else is read from the page when asked. Every change goes to the
// model's parts the page hands out. Its two pauses (before clearing the open card, before sorting) run on after the
// panel is gone, as long as the folder pages and the sort runs live, and nothing cancels them. Main thread only;
// nothing fails here: a file that is no longer among the rows is passed over.
class GroupPanelModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(pellam::FolderViewModel *page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(QString group READ group WRITE setGroup NOTIFY pageChanged)
    Q_PROPERTY(bool appeared READ appeared NOTIFY appearedChanged)
    // The chosen row's and the open name field's file paths; empty for none.
    Q_PROPERTY(QString chosen READ chosenPath NOTIFY selectionChanged)
    Q_PROPERTY(QString renaming READ renamingPath NOTIFY selectionChanged)
    // The chosen row's place in `rows`, -1 for none: the list scrolls to it.
    Q_PROPERTY(int chosenIndex READ chosenIndex NOTIFY selectionChanged)
    Q_PROPERTY(QAbstractItemModel *rows READ rows CONSTANT)
    Q_PROPERTY(QString kicker READ kickerNow NOTIFY changed)
    Q_PROPERTY(QString title READ titleNow NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitleNow NOTIFY changed)
    Q_PROPERTY(QString hint READ hintNow NOTIFY changed)
    // The finishing buttons ("Show in File Manager", keepsakes of an occasion) instead of the sort button.
    Q_PROPERTY(bool finishing READ finishing NOTIFY changed)
    Q_PROPERTY(bool occasion READ occasion NOTIFY changed)
    Q_PROPERTY(QUrl cardFolder READ cardFolder NOTIFY changed)
    Q_PROPERTY(QString sortLabel READ sortLabelNow NOTIFY changed)
    Q_PROPERTY(bool sortEnabled READ sortEnabled NOTIFY changed)
    // The folder card's frame in the page's "studio" space; a null rectangle while the page holds none.
    Q_PROPERTY(QRectF cardFrame READ cardFrame NOTIFY framesChanged)
    Q_PROPERTY(QString closeLabel READ closeLabel CONSTANT)
    Q_PROPERTY(QString showLabel READ showLabel CONSTANT)
    Q_PROPERTY(QVariantList kinds READ kinds CONSTANT)
    Q_PROPERTY(QString renameHelp READ renameHelp CONSTANT)
    Q_PROPERTY(QString kindsHelp READ kindsHelp CONSTANT)
    Q_PROPERTY(QString kindsName READ kindsName CONSTANT)
    Q_PROPERTY(QString revealHelp READ revealHelp CONSTANT)
    Q_PROPERTY(QString leaveOutHelp READ leaveOutHelp CONSTANT)
    Q_PROPERTY(QString ruleHelp READ ruleHelp CONSTANT)
    Q_PROPERTY(QString namePrompt READ namePrompt CONSTANT)
    Q_PROPERTY(QString renameMenuTitle READ renameMenuTitle CONSTANT)
    Q_PROPERTY(QString kindsMenuTitle READ kindsMenuTitle CONSTANT)
    Q_PROPERTY(QString putBackTitle READ putBackTitle CONSTANT)
    Q_PROPERTY(QString seal READ seal CONSTANT)
    // The model's file menu, which every row's context menu starts with; none without a page.
    Q_PROPERTY(QObject *fileMenu READ fileMenu NOTIFY pageChanged)

public:
    static constexpr std::chrono::milliseconds closing{200};
    static constexpr std::chrono::milliseconds sortDelay{220};

    // What the panel waits on and how it sorts; tests give their own.
    struct Services
    {
        Pause pause;
        std::function<void(SortRuns &, const QList<Proposal> &, const FileUrl &)> sort =
            [](SortRuns &runs, const QList<Proposal> &proposals, const FileUrl &folder) {
                runs.sort(proposals, folder);
            };
    };

    explicit GroupPanelModel(QObject *parent = nullptr);
    GroupPanelModel(Services services, QObject *parent = nullptr);

    // The rules, without a panel.
    // "3 to sort · 2 sorted", "4 sorted", "1 to sort", or empty.
    static QString subtitle(int proposals, int sorted);
    // The planned files of the board's card `group` in the folder's order, those not sure first.
    static QList<Proposal> proposals(const Board &board, const QString &group);
    static QList<SortedFile> sortedFiles(const FolderState &state, const QString &group);
    // The file chosen after a step of `by` from `chosen`: a first step down takes the first row, up the last; the
    // ends hold. None without proposals.
    static std::optional<FileUrl> step(int by, const std::optional<FileUrl> &chosen, const QList<Proposal> &among);
    static QString kicker(const QString &group, bool hasProposals);
    static QString title(const QString &group, const QMap<QString, QString> &folderNames);
    static QString hint(const QString &group, bool hasProposals);
    static QString sortLabel(qsizetype count);
    // The unit point of `panel` over the folder card's centre, the centre of the panel when there is no card frame.
    static QPointF anchor(const QRectF &card, const QRectF &panel);

    FolderViewModel *page() const { return m_page; }
    void setPage(FolderViewModel *page);
    const QString &group() const { return m_group; }
    void setGroup(const QString &group);
    bool appeared() const { return m_appeared; }
    const std::optional<FileUrl> &chosen() const { return m_chosen; }
    const std::optional<FileUrl> &renaming() const { return m_renaming; }
    QAbstractItemModel *rows() { return &m_rows; }
    // The card's planned files as the panel lists them.
    const QList<Proposal> &listed() const { return m_proposals; }
    const QList<SortedFile> &sortedListed() const { return m_sorted; }

    // The panel is shown: it appears.
    Q_INVOKABLE void appear();
    // It fades, and the page's open card is cleared after `closing`.
    Q_INVOKABLE void close();
    // Closes, then sorts the files listed now after `sortDelay`. Nothing while the button is disabled.
    Q_INVOKABLE void sort();
    Q_INVOKABLE void step(int by);
    // A key of the list: true when the panel handled it, false when it goes on to the page. Only keys without
    // Ctrl, Alt or Meta are the list's.
    Q_INVOKABLE bool press(int key, int modifiers, const QString &text);
    Q_INVOKABLE void choose(const QString &path);
    // Opens the row's name field, closing any other; an empty path closes it without a change.
    Q_INVOKABLE void setRenaming(const QString &path);
    // Return in the row's name field: true when the field closes (renamed, or nothing to rename), false when the
    // name is refused and the field stays open.
    Q_INVOKABLE bool commit(const QString &path, const QString &draft);
    Q_INVOKABLE void teach(const QString &path, const QString &kind);
    Q_INVOKABLE void skip(const QString &path);
    // Shows the file selected in the file manager.
    Q_INVOKABLE void reveal(const QString &path);
    // Opens the viewer on a planned file (stepping through the planned files) or a sorted one (the sorted files).
    Q_INVOKABLE void look(const QString &path);
    // What the viewer steps through from a row: the planned files for a planned one, else the sorted files; the file
    // in front when the list lacks it.
    Q_INVOKABLE QList<QUrl> among(const QString &path) const;
    Q_INVOKABLE void putBack(const QString &path, bool animated);
    // Opens the card's folder in the file manager, when it is a folder still.
    Q_INVOKABLE void showFolder();
    Q_INVOKABLE QPointF anchorIn(const QRectF &card, const QRectF &panel) const { return anchor(card, panel); }

    QString chosenPath() const { return m_chosen ? m_chosen->path() : QString(); }
    QString renamingPath() const { return m_renaming ? m_renaming->path() : QString(); }
    int chosenIndex() const;
    QString kickerNow() const { return kicker(m_group, !m_proposals.isEmpty()); }
    QString titleNow() const;
    QString subtitleNow() const { return subtitle(int(m_proposals.size()), int(m_sorted.size())); }
    QString hintNow() const { return hint(m_group, !m_proposals.isEmpty()); }
    bool finishing() const { return m_proposals.isEmpty() && !m_sorted.isEmpty(); }
    bool occasion() const;
    QUrl cardFolder() const;
    QString sortLabelNow() const { return sortLabel(m_proposals.size()); }
    bool sortEnabled() const;
    QRectF cardFrame() const;
    static QString closeLabel();
    static QString showLabel();
    static QVariantList kinds();
    static QString renameHelp();
    static QString kindsHelp();
    static QString kindsName();
    static QString revealHelp();
    static QString leaveOutHelp();
    static QString ruleHelp();
    static QString namePrompt();
    static QString renameMenuTitle();
    static QString kindsMenuTitle();
    static QString putBackTitle();
    static QString seal();
    QObject *fileMenu() const;

signals:
    void pageChanged();
    void appearedChanged();
    void selectionChanged();
    void changed();
    void framesChanged();

private:
    void refresh();
    void setChosen(const std::optional<FileUrl> &file);
    void setAppeared(bool appeared);
    std::optional<Proposal> listedProposal(const QString &path) const;
    QList<FileUrl> amongFiles(const QString &path) const;
    // Runs `then` after `delay` on the panel's clock, also when the panel is gone by then.
    void after(std::chrono::milliseconds delay, std::function<void()> then) const;

    Services m_services;
    PageLink m_page;
    QString m_group;
    bool m_appeared = false;
    std::optional<FileUrl> m_chosen;
    std::optional<FileUrl> m_renaming;
    QList<Proposal> m_proposals;
    QList<SortedFile> m_sorted;
    GroupPanelRows m_rows;
};

} // namespace pellam
