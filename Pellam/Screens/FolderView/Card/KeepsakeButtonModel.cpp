// The keepsake pill's state and texts.
#include "Screens/FolderView/Card/KeepsakeButtonModel.h"

#include "Look/Localized.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam {

KeepsakeButtonModel::KeepsakeButtonModel(QObject *parent) : QObject(parent) {}

void KeepsakeButtonModel::setKeepsakes(Keepsakes *keepsakes)
{
    if (keepsakes == m_keepsakes)
        return;
    // Otherwise the pill would go on announcing changes of an object it no longer reads.
    if (m_keepsakes)
        disconnect(m_keepsakes, nullptr, this, nullptr);
    m_keepsakes = keepsakes;
    // busy and blocked are worked out on each read, so passing the signal on is enough to update
    // both.
    if (m_keepsakes)
        connect(m_keepsakes, &Keepsakes::makingKeepsakeChanged, this, &KeepsakeButtonModel::changed);
    emit changed();
}

void KeepsakeButtonModel::setKind(const QString &kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    emit changed();
}

void KeepsakeButtonModel::setFolder(const QUrl &folder)
{
    if (folder == m_folder)
        return;
    m_folder = folder;
    emit changed();
}

void KeepsakeButtonModel::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit changed();
}

QUrl KeepsakeButtonModel::key(const QString &kind, const QUrl &folder)
{
    // An unknown kind counts as a reel, just as keepsakeKind treats each word other than
    // "journal".
    const Keepsakes::Kind made = Keepsakes::kind(kind).value_or(Keepsakes::Kind::reel);
    return QUrl::fromLocalFile(Keepsakes::key(made, FileUrl::fromPath(folder.toLocalFile())).path());
}

bool KeepsakeButtonModel::busy() const
{
    // Compares the keepsake being made with this pill's own key. While another folder's keepsake
    // is made, busy is false and blocked is true; with none being made, both are false.
    return m_keepsakes &&
           m_keepsakes->makingKeepsake() == Keepsakes::key(keepsakeKind(), FileUrl::fromPath(m_folder.toLocalFile()));
}

bool KeepsakeButtonModel::blocked() const
{
    return m_keepsakes && m_keepsakes->makingKeepsake().has_value();
}

QString KeepsakeButtonModel::symbol() const
{
    return journal() ? u"book.closed"_s : u"film"_s;
}

QString KeepsakeButtonModel::text() const
{
    return localized(journal() ? u"Journal"_s : u"Highlight Reel"_s);
}

QString KeepsakeButtonModel::help() const
{
    return localized(journal() ? u"A PDF of this occasion: its dates, the route for a trip, and a page for each day"_s
                               : u"A 30-second film of this occasion's best photos, saved in its folder"_s);
}

void KeepsakeButtonModel::make()
{
    // An unset folder is not a local file URL, so nothing is made until QML supplies one. The kind
    // and folder are read at the click, and give the same key that busy looks for.
    if (m_keepsakes && m_folder.isLocalFile())
        m_keepsakes->make(keepsakeKind(), FileUrl::fromPath(m_folder.toLocalFile()), m_title);
}

} // namespace pellam
