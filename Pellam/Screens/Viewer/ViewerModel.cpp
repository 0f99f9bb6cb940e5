/*
 * Presents the preview held by CloserLooks to the viewer's view and passes the user's actions on.
 * It keeps no copy of what is shown: the getters ask the open preview each time and fall back to
 * empty values when there is none. A change of preview reaches follow(), which moves the insight
 * panel along or discards it and then signals the view. The panel exists only while it is switched
 * on.
 */
#include "Screens/Viewer/ViewerModel.h"

#include "Look/Localized.h"
#include "Screens/Viewer/FileViews.h"

namespace pellam {

using namespace Qt::Literals::StringLiterals;

ViewerModel::ViewerModel(CloserLooks &looks, const ViewerServices &services, QObject *parent)
    : QObject(parent), m_looks(looks), m_services(services)
{
    connect(&m_looks, &CloserLooks::previewingChanged, this, &ViewerModel::follow);
}

ViewerModel::~ViewerModel() = default;

QString ViewerModel::positionLine(int position, int count)
{
    // Positions count from 0, so position 0 of 3 reads "1 of 3"; a single file gets no line.
    if (position < 0 || count < 2)
        return {};
    return u"%1 of %2 · ← → to move through them"_s.arg(position + 1).arg(count);
}

QString ViewerModel::openTitle(const QString &application)
{
    // "Reader.app" gives "Open in Reader"; a name with nothing left but spaces gives plain "Open".
    QString name = application;
    name.remove(u".app"_s);
    return name.trimmed().isEmpty() ? u"Open"_s : u"Open in "_s + name;
}

void ViewerModel::follow()
{
    // Closing discards the panel: the next opening starts without it.
    if (!isOpen() && m_panel)
        dropPanel();
    // Stepping to another file keeps the same panel and moves its URL on. An unchanged URL is
    // ignored there, so a repeated signal doesn't read the file again.
    if (m_panel)
        m_panel->setUrl(url());
    emit shownChanged();
}

QUrl ViewerModel::url() const
{
    return isOpen() ? m_looks.previewing()->shownUrl() : QUrl();
}

QVariant ViewerModel::at() const
{
    return isOpen() ? m_looks.previewing()->startAt() : QVariant();
}

QString ViewerModel::name() const
{
    // The name is that of the preview's own url, while url() and kind() go by its shownUrl().
    return isOpen() ? m_looks.previewing()->url.fileName() : QString();
}

QString ViewerModel::kind() const
{
    return isOpen() ? FileViews::kindName(FileViews::kind(url())) : QString();
}

int ViewerModel::position() const
{
    return isOpen() ? m_looks.previewing()->shownPosition() : -1;
}

int ViewerModel::count() const
{
    return isOpen() ? m_looks.previewing()->count() : 0;
}

bool ViewerModel::several() const
{
    return isOpen() && m_looks.previewing()->several();
}

QString ViewerModel::openTitle() const
{
    return openTitle(isOpen() ? m_services.applicationName(m_looks.previewing()->url) : QString());
}

void ViewerModel::setInsight(bool on)
{
    if (on == insight() || (on && !isOpen()))
        return;
    if (on) {
        m_panel = std::make_unique<InsightPanelModel>(m_services);
        // Set before the signal, so the view finds a panel that already has its file.
        m_panel->setUrl(url());
        emit insightChanged();
    } else {
        dropPanel();
    }
}

// Needs a panel to be held, as the released pointer is used untested. m_panel is already empty
// when the signal goes out.
void ViewerModel::dropPanel()
{
    // The panel's view goes as it hears of the change; the panel waits until then, so the view never reads a gone one.
    InsightPanelModel *gone = m_panel.release();
    emit insightChanged();
    gone->deleteLater();
}

QVariantMap ViewerModel::texts() const
{
    return {{u"previous"_s, u"Previous (←)"_s},
            {u"next"_s, u"Next (→)"_s},
            {u"sumUp"_s, u"Sum Up"_s},
            {u"sumUpHelp"_s, u"What this file says, in three points, and a translation if it's in another language"_s},
            {u"showInFinder"_s, localized(u"Show in Finder"_s)},
            {u"close"_s, u"Close (Space or Esc)"_s}};
}

void ViewerModel::step(int by)
{
    m_looks.stepPreview(by);
}

void ViewerModel::close()
{
    m_looks.closePreview();
}

void ViewerModel::showInFinder()
{
    if (isOpen())
        m_services.showItem(url());
}

void ViewerModel::openFile()
{
    if (!isOpen())
        return;
    // Copied before the calls below, so the message names the file that was asked for. Only a
    // returned reason leads to a message.
    const FileUrl file = m_looks.previewing()->url;
    if (const std::optional<QString> reason = m_services.open(file))
        m_services.tell(u"Quillory couldn’t open “"_s + file.fileName() + u"”. "_s + *reason);
}

} // namespace pellam
