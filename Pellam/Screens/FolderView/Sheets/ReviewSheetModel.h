// The review sheet's rules: every waiting proposal of the folder as a row with a tick, the counts, the title and the
// sort button. ReviewSheet.qml binds to these and draws.
#pragma once

#include "Records/Proposal.h"
#include "Screens/FolderView/Page/FolderViewModel.h"
#include "Screens/FolderView/Page/PageLink.h"

#include <QAbstractListModel>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace pellam {

// Made by ReviewSheet.qml (or a test) over the page it is given, which must outlive it or be cleared first. The
// sheet is presented while the model's `reviewing` names the page's folder; every presentation starts with every row
// ticked. The rows are the folder's proposals as the model holds them now, in their order (none while hidden); the
// sheet owns only the set of unticked files (`excluded`, by file URL), which lives as long as one presentation and is
// never stored.
// Confirming hands the ticked proposals, in row order, to `apply` (by default the model's sort of the page's folder)
// and closes the sheet; the sheet changes nothing else. Main thread only; nothing fails here.
class ReviewSheetModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(pellam::FolderViewModel *page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(bool presented READ presented NOTIFY presentedChanged)
    // "Ready to sort %@ files?" (or "file?") with its count as the accent, and the whole title for accessibility.
    Q_PROPERTY(QString titleTemplate READ titleTemplate NOTIFY changed)
    Q_PROPERTY(QString titleAccent READ titleAccent NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(int total READ total NOTIFY changed)
    Q_PROPERTY(int chosenCount READ chosenCount NOTIFY changed)
    // "Select All" is on exactly when no row is unticked.
    Q_PROPERTY(bool allSelected READ allSelected NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(QString sortLabel READ sortLabel NOTIFY changed)
    Q_PROPERTY(bool canSort READ canSort NOTIFY changed)
    // The fixed texts: lead, selectAll, cancel.
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    enum Role {
        UrlRole = Qt::UserRole + 1,
        IncludedRole,     // ticked
        IncludeLabelRole, // "Include " and the current name, for accessibility
        LinesRole,        // the first reason as a WhyLines row; none without reasons
        SureRole,
        FolderRole,   // the destination folder's name when the file moves, else empty
        CategoryRole, // the kind's stored name
    };
    Q_ENUM(Role)

    using Apply = std::function<void(const QList<Proposal> &chosen)>;

    explicit ReviewSheetModel(QObject *parent = nullptr);

    // Pure; any thread (through the interface-text cache).
    static QString titleTemplate(int total);
    static QString summary(int chosen, int total);
    static QString sortLabel(int chosen);

    FolderViewModel *page() const { return m_page; }
    void setPage(FolderViewModel *page);
    // Replaces the default apply (the model's sort of the page's folder).
    void setApply(Apply apply) { m_apply = std::move(apply); }

    bool presented() const { return m_presented; }
    QString titleTemplate() const { return titleTemplate(total()); }
    QString titleAccent() const;
    QString title() const;
    int total() const { return int(m_proposals.size()); }
    int chosenCount() const { return int(chosen().size()); }
    bool allSelected() const { return chosenCount() == total(); }
    QString summary() const { return summary(chosenCount(), total()); }
    QString sortLabel() const { return sortLabel(chosenCount()); }
    bool canSort() const { return chosenCount() > 0; }
    QVariantMap texts() const;
    // The ticked proposals, in row order.
    QList<Proposal> chosen() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void setIncluded(int row, bool included);
    // On ticks every row; off unticks every row.
    Q_INVOKABLE void setAllSelected(bool selected);
    // Hands the ticked proposals to `apply`, then closes; nothing while none is ticked.
    Q_INVOKABLE void sortChosen();
    // Closes the sheet: the model reviews nothing any more.
    Q_INVOKABLE void dismiss();
    // The sheet's keys: Escape closes, Return (or Enter) sorts while a row is ticked. True when the key was used;
    // the sheet's QML accepts the event only then.
    Q_INVOKABLE bool press(int key, int modifiers);

signals:
    void pageChanged();
    void presentedChanged();
    void changed();

private:
    // Follows the model: a new presentation starts over, changed proposals become the rows.
    void follow();

    PageLink m_page;
    Apply m_apply;
    bool m_presented = false;
    // The rows as last read from the model.
    QList<Proposal> m_proposals;
    QSet<FileUrl> m_excluded;
};

} // namespace pellam
