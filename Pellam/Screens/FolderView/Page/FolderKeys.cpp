// The folder page's keys over the model's focus, pointer and board.
#include "Screens/FolderView/Page/FolderKeys.h"

#include "Model/CloserLooks.h"
#include "Model/FolderPages.h"
#include "Model/Preferences.h"
#include "Screens/FolderView/Page/Board.h"

namespace pellam {

// Turns key presses into changes of the focused card, the open card, the previewed file or the
// proposals. Each key goes from press to one handler, whose answer says whether the key was used.
// The handlers read the shared focus and pointer from the folder pages and, where cards matter,
// check them against a board built for this folder at that moment. No card or file is remembered
// between presses.
FolderKeys::FolderKeys(FolderPages &pages, const Preferences &preferences, CloserLooks &closerLooks, FileUrl folder,
                       QObject *parent)
    : QObject(parent), m_pages(pages), m_preferences(preferences), m_closerLooks(closerLooks),
      m_folder(std::move(folder))
{}

bool FolderKeys::press(int key, int modifiers)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        return step(-1);
    case Qt::Key_Right:
    case Qt::Key_Down:
        return step(1);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return open();
    case Qt::Key_Space:
        return show();
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // Without Ctrl the key counts as unhandled and leaveOut isn't called.
        return (modifiers & Qt::ControlModifier) && leaveOut();
    case Qt::Key_Escape:
        return dropFocus();
    default:
        return false;
    }
}

bool FolderKeys::step(int by)
{
    const QStringList ids = cardIds();
    if (ids.isEmpty())
        return false;
    const qsizetype at = m_pages.focusedCard() ? ids.indexOf(*m_pages.focusedCard()) : -1;
    // With no focus on this board, either direction starts at the first card. Otherwise the walk
    // wraps: of 4 cards, stepping back from 0 gives (4 + 0 - 1) % 4 = 3. Adding the size keeps the
    // remainder from going negative.
    const qsizetype next = at < 0 ? 0 : (ids.size() + at + by) % ids.size();
    m_pages.withSpring("snap", [&] { m_pages.setFocusedCard(ids.at(next)); });
    return true;
}

// Only a focus on this page's board opens anything: a card focused on another folder's page isn't here.
bool FolderKeys::open()
{
    const auto focus = focusHere();
    if (!focus)
        return false;
    m_pages.setOpenGroup(focus);
    return true;
}

// The file under the pointer wins; else the focused card's first sorted file, else its first waiting one.
bool FolderKeys::show()
{
    if (const auto &hovered = m_pages.hoveredFile()) {
        m_closerLooks.preview(*hovered);
        return true;
    }
    const auto focus = focusHere();
    if (!focus)
        return false;
    // focusHere has just found this id on a board made from the same state, so the lookup is used
    // without a test for none.
    const auto card = Board::of(m_pages.state(m_folder), m_preferences.settings().folderNames).card(*focus);
    if (!card->sorted.isEmpty())
        m_closerLooks.preview(card->sorted.first().id);
    else if (!card->planned.isEmpty())
        m_closerLooks.preview(card->planned.first().original());
    else
        return false;
    return true;
}

bool FolderKeys::leaveOut()
{
    const auto &hovered = m_pages.hoveredFile();
    if (!hovered)
        return false;
    // Only a waiting file can be left out: a hovered file that matches no proposal of this folder
    // leaves the key unhandled. The loop ends at the first match, right after the skip.
    for (const Proposal &proposal : m_pages.state(m_folder).proposals) {
        if (proposal.original() == *hovered) {
            m_pages.skip(proposal, m_folder);
            return true;
        }
    }
    return false;
}

// Looks at the shared focus itself, not focusHere, so Escape also clears a focus whose card isn't
// on this board.
bool FolderKeys::dropFocus()
{
    if (!m_pages.focusedCard())
        return false;
    m_pages.withSpring("snap", [&] { m_pages.setFocusedCard(std::nullopt); });
    return true;
}

std::optional<QString> FolderKeys::focusHere() const
{
    const auto &focus = m_pages.focusedCard();
    if (!focus || !cardIds().contains(*focus))
        return std::nullopt;
    return focus;
}

// Uses the order of Board::all, so a step moves to the neighbouring card in display order.
QStringList FolderKeys::cardIds() const
{
    QStringList ids;
    for (const CardModel &card : Board::of(m_pages.state(m_folder), m_preferences.settings().folderNames).all())
        ids.append(card.id);
    return ids;
}

} // namespace pellam
