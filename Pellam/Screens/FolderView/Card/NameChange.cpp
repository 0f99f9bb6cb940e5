// The before and after names of a waiting file.
#include "Screens/FolderView/Card/NameChange.h"

#include "Look/Localized.h"
#include "Screens/FolderView/Page/FolderViewModel.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam {

NameChange::Names NameChange::of(const Proposal &proposal)
{
    const QString current = proposal.original().fileName();
    // The comparison is exact, so a change of letter case alone counts as a new name.
    return {current, proposal.newName, proposal.newName == current};
}

NameChange::NameChange(QObject *parent) : QObject(parent) {}

void NameChange::setPage(FolderViewModel *page)
{
    // The lambda connects the new page and returns the connections to the link; changed follows
    // only when the link reports a new target.
    const bool repointed = m_page.repoint(page, [this](FolderViewModel &now) {
        return QList{connect(&now, &FolderViewModel::changed, this, &NameChange::changed)};
    });
    if (repointed)
        emit changed();
}

void NameChange::setUrl(const QUrl &url)
{
    if (url == m_url)
        return;
    m_url = url;
    emit changed();
}

// Searches the page's proposals on each call, so before, after and keepsName each make their own
// pass and nothing stored can go stale. The first proposal whose original place equals the file
// wins; with no match both names are the same and keepsName is true.
NameChange::Names NameChange::names() const
{
    const FileUrl file = FileUrl::fromPath(m_url.toLocalFile());
    if (m_page) {
        for (const Proposal &proposal : m_page->state().proposals) {
            if (proposal.original() == file)
                return of(proposal);
        }
    }
    return {file.fileName(), file.fileName(), true};
}

QString NameChange::beforeLabel() const
{
    return localized(u"Before"_s);
}

QString NameChange::afterLabel() const
{
    return localized(u"After"_s);
}

QString NameChange::sameName() const
{
    return localized(u"Name stays the same \u2014 only the folder changes"_s);
}

} // namespace pellam
