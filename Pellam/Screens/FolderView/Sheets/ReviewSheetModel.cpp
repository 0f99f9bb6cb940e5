// The review sheet's rows, counts and actions.
#include "Screens/FolderView/Sheets/ReviewSheetModel.h"

#include "Look/CountWording.h"
#include "Look/Localized.h"
#include "Look/WhyLines.h"
#include "Model/SortRuns.h"
#include "Screens/FolderView/Page/TopBarText.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam {

ReviewSheetModel::ReviewSheetModel(QObject *parent) : QAbstractListModel(parent)
{
    m_apply = [this](const QList<Proposal> &chosen) {
        // The page is looked up when the sort is confirmed, not when this function is made, so it
        // follows later calls of `setPage`.
        if (m_page)
            m_page->sortRuns().sort(chosen, m_page->folder());
    };
}

QString ReviewSheetModel::titleTemplate(int total)
{
    // Only the wording is chosen by the count; the %@ stays in the text, and `title` fills it with
    // `titleAccent`.
    return CountWording::forCount(total, u"Ready to sort %@ files?"_s);
}

QString ReviewSheetModel::summary(int chosen, int total)
{
    // Both numbers share one mark, so the chosen count goes in first: 3 and 12 are meant to read
    // "3 of 12 selected".
    const QString text = TopBarText::fill(localized(u"%lld of %lld selected"_s), u"%lld"_s, TopBarText::number(chosen));
    return TopBarText::fill(text, u"%lld"_s, TopBarText::number(total));
}

QString ReviewSheetModel::sortLabel(int chosen)
{
    return TopBarText::fill(CountWording::forCount(chosen, u"Sort %lld Files"_s), u"%lld"_s,
                            TopBarText::number(chosen));
}

void ReviewSheetModel::setPage(FolderViewModel *page)
{
    const bool repointed = m_page.repoint(page, [this](FolderViewModel &now) {
        return QList{connect(&now, &FolderViewModel::changed, this, &ReviewSheetModel::follow),
                     connect(&now.sortRuns(), &SortRuns::reviewingChanged, this, &ReviewSheetModel::follow)};
    });
    if (!repointed)
        return;
    // Rows and presentation are settled first, so a listener to `pageChanged` already finds those
    // of the new page.
    follow();
    emit pageChanged();
}

void ReviewSheetModel::follow()
{
    const bool presented = m_page && m_page->sortRuns().reviewing() == m_page->folder();
    const bool opens = presented && !m_presented;
    // Rows are kept only while the sheet shows: a hidden sheet costs nothing when a big folder changes.
    const QList<Proposal> proposals = presented ? m_page->state().proposals : QList<Proposal>();
    // Opening resets the model even when the proposals are equal, because the ticks start over and
    // the view must read them again. Otherwise equal lists are left alone, so a folder change that
    // does not touch the proposals disturbs no rows.
    if (opens || proposals != m_proposals) {
        beginResetModel();
        // Cleared inside the reset, so the view never pairs the new rows with the old ticks.
        if (opens)
            m_excluded.clear();
        m_proposals = proposals;
        endResetModel();
        emit changed();
    }
    // The presentation changes after the rows: on opening, listeners to `presentedChanged` find
    // the list filled, and on hiding they find it empty.
    if (presented != m_presented) {
        m_presented = presented;
        emit presentedChanged();
    }
}

QString ReviewSheetModel::titleAccent() const
{
    return TopBarText::number(total());
}

QString ReviewSheetModel::title() const
{
    return TopBarText::fill(titleTemplate(), u"%@"_s, titleAccent());
}

QVariantMap ReviewSheetModel::texts() const
{
    return {{u"lead"_s, localized(u"Each file gets the name and folder shown. Untick any you want me to leave alone. "
                                  u"You can undo this from History."_s)},
            {u"selectAll"_s, localized(u"Select All"_s)},
            {u"cancel"_s, localized(u"Cancel"_s)}};
}

QList<Proposal> ReviewSheetModel::chosen() const
{
    QList<Proposal> chosen;
    // Walking the rows, not subtracting the size of `m_excluded`, keeps the counts right when an
    // unticked file has left the folder's proposals but is still in the set: with 3 rows and one
    // such leftover, 3 are chosen, not 2.
    for (const Proposal &proposal : m_proposals) {
        if (!m_excluded.contains(proposal.original()))
            chosen.append(proposal);
    }
    return chosen;
}

int ReviewSheetModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent, which is one of the rows, has no children.
    return parent.isValid() ? 0 : int(m_proposals.size());
}

QVariant ReviewSheetModel::data(const QModelIndex &index, int role) const
{
    // Turns away an index that is out of range or belongs to another model before `at` is reached,
    // which requires a valid row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Proposal &proposal = m_proposals.at(index.row());
    switch (role) {
    case UrlRole:
        return QUrl::fromLocalFile(proposal.original().path());
    case IncludedRole:
        return !m_excluded.contains(proposal.original());
    case IncludeLabelRole:
        return localized(u"Include "_s) + proposal.original().fileName();
    case LinesRole:
        return WhyLines::rows(proposal.why, 1);
    case SureRole:
        return proposal.sure;
    case FolderRole:
        // The folder is tested before it is read, since a proposal may have none.
        return proposal.destinationFolder && proposal.moves() ? proposal.destinationFolder->fileName() : QString();
    case CategoryRole:
        return proposal.category.rawValue();
    default:
        return {};
    }
}

QHash<int, QByteArray> ReviewSheetModel::roleNames() const
{
    return {{UrlRole, "url"},   {IncludedRole, "included"}, {IncludeLabelRole, "includeLabel"}, {LinesRole, "lines"},
            {SureRole, "sure"}, {FolderRole, "folder"},     {CategoryRole, "category"}};
}

void ReviewSheetModel::setIncluded(int row, bool included)
{
    if (row < 0 || row >= m_proposals.size())
        return;
    const FileUrl &file = m_proposals.at(row).original();
    // The set holds the unticked files, hence the negation. Asking to tick a file that is not in
    // the set changes nothing, so no signals go out.
    if (included == !m_excluded.contains(file))
        return;
    if (included)
        m_excluded.remove(file);
    else
        m_excluded.insert(file);
    emit dataChanged(index(row), index(row), {IncludedRole});
    emit changed();
}

void ReviewSheetModel::setAllSelected(bool selected)
{
    if (selected) {
        m_excluded.clear();
    } else {
        // The const view keeps the loop from detaching, and so copying, a list whose data is
        // shared.
        for (const Proposal &proposal : std::as_const(m_proposals))
            m_excluded.insert(proposal.original());
    }
    // With no rows the last index would be row -1, so the row signal is skipped; `changed` is
    // emitted either way.
    if (!m_proposals.isEmpty())
        emit dataChanged(index(0), index(int(m_proposals.size()) - 1), {IncludedRole});
    emit changed();
}

void ReviewSheetModel::sortChosen()
{
    if (!m_presented || !canSort())
        return;
    // The list at the moment of the press: applying may change the rows.
    const QList<Proposal> picked = chosen();
    // Applying comes before closing, and the picked list is a copy, because hiding the sheet
    // empties the rows in `follow`. If applying already hid the sheet, `dismiss` does nothing.
    m_apply(picked);
    dismiss();
}

void ReviewSheetModel::dismiss()
{
    // A hidden sheet leaves the model alone, since `reviewing` may name another folder by then.
    // `follow` drops the rows once the model reports the change.
    if (m_presented)
        m_page->sortRuns().setReviewing(std::nullopt);
}

bool ReviewSheetModel::press(int key, int modifiers)
{
    // Keypad Enter carries the keypad flag, which is masked out here; other modifiers leave the
    // key unused.
    if (!m_presented || (modifiers & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (key) {
    case Qt::Key_Escape:
        dismiss();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With nothing ticked the key is reported as unused and the sheet stays open.
        if (!canSort())
            return false;
        sortChosen();
        return true;
    default:
        return false;
    }
}

} // namespace pellam
