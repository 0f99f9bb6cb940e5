// The pond's rules.
#include "Screens/FolderView/Board/SphereStageModel.h"

#include "Look/Localized.h"

namespace pellam {

using namespace Qt::Literals::StringLiterals;

// Works out from the page's state and deck whether the pond is empty, whether it moves and what it
// says. The static rules take plain flags and counts; the instance getters gather those from the
// page, and empty() feeds running(), caption() and label(). No result is stored, so one `changed`
// signal stands for a new page, state, pond, window activity or size.
bool SphereStageModel::isEmpty(bool deckEmptied, bool sphereEmpty, bool scanning)
{
    return deckEmptied || (sphereEmpty && !scanning);
}

bool SphereStageModel::isRunning(bool windowActive, bool departing, bool cardOpen)
{
    // An open card stops the motion even while files are leaving.
    return (windowActive || departing) && !cardOpen;
}

QString SphereStageModel::caption(bool scanning, bool empty, bool nothingSorted, int waiting)
{
    // Scanning is tested before emptiness, so a pond whose deck has emptied still says it is
    // reading. An empty pond claims order only if something was sorted; otherwise the caption is
    // blank.
    if (scanning)
        return localized(u"reading the mess\u2026"_s);
    if (empty)
        return nothingSorted ? QString() : localized(u"all in order"_s);
    if (waiting == 1)
        return localized(u"1 waiting to bloom"_s);
    return localized(u"%1 waiting to bloom"_s).arg(waiting);
}

QString SphereStageModel::label(bool empty, int waiting)
{
    if (empty)
        return localized(u"Nothing waiting"_s);
    if (waiting == 1)
        return localized(u"1 file waiting"_s);
    return localized(u"%1 files waiting"_s).arg(waiting);
}

SphereStageModel::SphereStageModel(QObject *parent) : QObject(parent) {}

void SphereStageModel::setPage(FolderViewModel *page)
{
    // Both signals are needed: empty() and running() read the deck as well as the page's state.
    const bool repointed = m_page.repoint(page, [this](FolderViewModel &now) {
        return QList{connect(&now, &FolderViewModel::changed, this, &SphereStageModel::changed),
                     connect(&now.deck(), &FlightDeck::pondChanged, this, &SphereStageModel::changed)};
    });
    if (repointed)
        emit changed();
}

void SphereStageModel::setWindowActive(bool active)
{
    if (active == m_windowActive)
        return;
    m_windowActive = active;
    emit changed();
}

void SphereStageModel::setSize(qreal size)
{
    if (size == m_size)
        return;
    m_size = size;
    emit changed();
}

bool SphereStageModel::empty() const
{
    if (!m_page)
        return true;
    const FolderState state = m_page->state();
    return isEmpty(m_page->deck().sphereIsEmpty(), state.sphere.isEmpty(), state.scanning);
}

bool SphereStageModel::running() const
{
    // The page is tested first because the later terms dereference it. An empty pond doesn't run,
    // even in an active window.
    return m_page && !empty() &&
           isRunning(m_windowActive, !m_page->deck().departed().isEmpty(),
                     m_page->folderPages().openGroup().has_value());
}

QString SphereStageModel::caption() const
{
    if (!m_page)
        return {};
    const FolderState state = m_page->state();
    return caption(state.scanning, empty(), state.sorted.isEmpty(), int(state.proposals.size()));
}

QString SphereStageModel::label() const
{
    // With no page, empty() is true and the count 0, so the label is "Nothing waiting".
    return label(empty(), m_page ? int(m_page->state().proposals.size()) : 0);
}

QString SphereStageModel::hint() const
{
    return localized(u"Files waiting to be sorted. The cards beside it show where each one will go."_s);
}

} // namespace pellam
