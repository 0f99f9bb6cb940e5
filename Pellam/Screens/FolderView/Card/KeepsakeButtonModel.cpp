// The keepsake pill's state and texts.
#include "Screens/FolderView/Card/KeepsakeButtonModel.h"

#include "Look/AppLogging.h"
#include "Look/Localized.h"

#include <QLoggingCategory>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {} // namespace

KeepsakeMaking &KeepsakeMaking::shared()
{
    static KeepsakeMaking making;
    return making;
}

void KeepsakeMaking::setMakingKeepsake(const std::optional<QUrl> &key)
{
    if (key == m_making)
        return;
    m_making = key;
    emit makingChanged();
}

void KeepsakeMaking::make(const QString &kind, const QUrl &folder, const QString &title)
{
    if (m_making)
        return;
    requests.append({kind, folder, title});
    qCInfo(logScreens) << "keepsakes are not made yet; asked for" << kind << "of" << folder;
}

KeepsakeButtonModel::KeepsakeButtonModel(QObject *parent) : QObject(parent)
{
    connect(&KeepsakeMaking::shared(), &KeepsakeMaking::makingChanged, this, &KeepsakeButtonModel::changed);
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
    QUrl made = folder;
    QString path = made.path();
    if (!path.endsWith(u'/'))
        path += u'/';
    made.setPath(path + (kind == u"journal"_s ? u"journal"_s : u"reel"_s));
    return made;
}

bool KeepsakeButtonModel::busy() const
{
    return KeepsakeMaking::shared().makingKeepsake() == key(m_kind, m_folder);
}

bool KeepsakeButtonModel::blocked() const
{
    return KeepsakeMaking::shared().makingKeepsake().has_value();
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
    KeepsakeMaking::shared().make(journal() ? u"journal"_s : u"reel"_s, m_folder, m_title);
}

} // namespace pellam
