// The folder page's keys over the model's focus, pointer and board.
#include "Screens/FolderView/Page/FolderKeys.h"

#include "Model/AppModel.h"
#include "Model/CloserLooks.h"
#include "Model/FolderPages.h"
#include "Model/Preferences.h"
#include "Screens/FolderView/Page/Board.h"

namespace pellam {
namespace {

QStringList cardIds(const AppModel &model, const FileUrl &folder)
{
    QStringList ids;
    for (const CardModel &card :
         Board::of(model.folderPages().state(folder), model.preferences().settings().folderNames).all())
        ids.append(card.id);
    return ids;
}

} // namespace

FolderKeys::FolderKeys(AppModel &model, FileUrl folder, QObject *parent)
    : QObject(parent), m_model(model), m_folder(std::move(folder))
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
        return (modifiers & Qt::ControlModifier) && leaveOut();
    case Qt::Key_Escape:
        return dropFocus();
    default:
        return false;
    }
}

bool FolderKeys::step(int by)
{
    const QStringList ids = cardIds(m_model, m_folder);
    if (ids.isEmpty())
        return false;
    const qsizetype at = m_model.focusedCard() ? ids.indexOf(*m_model.focusedCard()) : -1;
    const qsizetype next = at < 0 ? 0 : (ids.size() + at + by) % ids.size();
    m_model.withSpring("snap", [&] { m_model.setFocusedCard(ids.at(next)); });
    return true;
}

// Only a focus on this page's board opens anything: a card focused on another folder's page isn't here.
bool FolderKeys::open()
{
    const auto focus = focusHere();
    if (!focus)
        return false;
    m_model.setOpenGroup(focus);
    return true;
}

// The file under the pointer wins; else the focused card's first sorted file, else its first waiting one.
bool FolderKeys::show()
{
    if (const auto &hovered = m_model.folderPages().hoveredFile()) {
        m_model.closerLooks().preview(*hovered);
        return true;
    }
    const auto focus = focusHere();
    if (!focus)
        return false;
    const auto card =
        Board::of(m_model.folderPages().state(m_folder), m_model.preferences().settings().folderNames).card(*focus);
    if (!card->sorted.isEmpty())
        m_model.closerLooks().preview(card->sorted.first().id);
    else if (!card->planned.isEmpty())
        m_model.closerLooks().preview(card->planned.first().original());
    else
        return false;
    return true;
}

bool FolderKeys::leaveOut()
{
    const auto &hovered = m_model.folderPages().hoveredFile();
    if (!hovered)
        return false;
    for (const Proposal &proposal : m_model.folderPages().state(m_folder).proposals) {
        if (proposal.original() == *hovered) {
            m_model.folderPages().skip(proposal, m_folder);
            return true;
        }
    }
    return false;
}

bool FolderKeys::dropFocus()
{
    if (!m_model.focusedCard())
        return false;
    m_model.withSpring("snap", [&] { m_model.setFocusedCard(std::nullopt); });
    return true;
}

std::optional<QString> FolderKeys::focusHere() const
{
    const auto &focus = m_model.focusedCard();
    if (!focus || !cardIds(m_model, m_folder).contains(*focus))
        return std::nullopt;
    return focus;
}

} // namespace pellam
