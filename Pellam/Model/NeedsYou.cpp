// The home page's suggestions read from the model, the badge's count and what each button does.
#include "Model/NeedsYou.h"

#include "Model/CleanUp.h"
#include "Model/DiskFacts.h"
#include "Model/NamingWords.h"
#include "Model/Navigation.h"
#include "Model/Preferences.h"

#include <QPointer>

namespace pellam {

// Builds the suggestions from the sources whenever they are asked for, and turns a pressed one
// into a page change, a settings change or a signal. The full list and the badge's count both
// start from inputs(). When a count is held back, the timer emits changed and readers ask again;
// gather() ends with the same signal.
NeedsYou::NeedsYou(Sources sources) : m_sources(std::move(sources))
{
    // Single shot, so that the timer is inactive once it has fired: nudgeCount can then start it
    // anew.
    m_recount.setSingleShot(true);
    connect(&m_recount, &QTimer::timeout, this, &NeedsYou::changed);
}

Nudges::Inputs NeedsYou::inputs() const
{
    const PellamSettings &settings = m_sources.preferences.settings();
    const QHash<FileUrl, FolderState> &pages = m_sources.pages();
    Nudges::Inputs inputs{.history = m_sources.history(),
                          .details = m_sources.detailCache(),
                          .pendingCount = m_sources.waitingCount(),
                          .automatic = settings.automatic,
                          .similarSets = int(m_sources.cleanUp.similar().size()),
                          .useModel = settings.useAppleIntelligence,
                          .status = NamingWords::statusOf(m_sources.modelStatus()),
                          .now = m_sources.now(),
                          .calendar = Reminders::Calendar::user()};
    // A watched folder without a page still gets an entry, counted from the default FolderState
    // that value() returns.
    for (const FileUrl &folder : m_sources.watchedFolders())
        inputs.folders.append({folder, DiskFacts::displayName(QUrl::fromLocalFile(folder.path())),
                               int(pages.value(folder).proposals.size())});
    for (const CleanupItem &item : m_sources.cleanUp.cleanup())
        inputs.cleanupSizes.append(item.size);
    return inputs;
}

QList<Nudge> NeedsYou::nudges(const QList<RuleSuggestion> &rules) const
{
    return Nudges::list(inputs(), rules);
}

int NeedsYou::nudgeCount()
{
    const Nudges::Inputs now = inputs();
    const Nudges::Badge::Read read =
        m_badge.read(Nudges::badgeKey(now), now.now, [&now] { return int(Nudges::list(now, {}).size()); });
    // A running timer is left alone, so that reads in quick succession can't push the recount off.
    // A recount due in 1,500 ms starts it with 1500; one already past gives 0, not a negative
    // interval.
    if (read.recountAt && !m_recount.isActive())
        m_recount.start(int(std::max<qint64>(0, now.now.msecsTo(*read.recountAt))));
    return read.count;
}

QCoro::Task<> NeedsYou::gather()
{
    // This object may be destroyed during the wait below; the guard is then null and no member is
    // touched.
    const QPointer<NeedsYou> self(this);
    for (const FileUrl &folder : m_sources.watchedFolders())
        if (!m_sources.pages().contains(folder))
            emit readAsked(folder);
    m_sources.cleanUp.findCleanup();
    co_await m_sources.readRecentPaperwork();
    // The papers' details are not followed as they come in: one more read now that they are all there.
    if (self)
        emit self->changed();
}

void NeedsYou::act(const Nudge &nudge)
{
    switch (nudge.kind) {
    case Nudge::Kind::waiting:
        if (nudge.url && m_sources.watchedFolders().contains(*nudge.url))
            m_sources.navigation.setSelection(SidebarItem::folderPage(*nudge.url));
        return;
    case Nudge::Kind::due:
    case Nudge::Kind::expires:
        if (nudge.url)
            emit previewAsked(*nudge.url);
        return;
    case Nudge::Kind::rule:
        if (nudge.rule)
            emit adoptAsked(*nudge.rule);
        return;
    case Nudge::Kind::cleanup:
    case Nudge::Kind::similar:
        m_sources.navigation.setSelection(SidebarItem::page(SidebarItem::Page::cleanup));
        return;
    case Nudge::Kind::autoSort: {
        // Changes one field of a copy and hands the whole back, so the other settings keep their
        // values.
        PellamSettings settings = m_sources.preferences.settings();
        settings.automatic = true;
        m_sources.preferences.setSettings(settings);
        return;
    }
    case Nudge::Kind::intelligence:
        m_sources.navigation.showSettings(NamingWords::settingsPane());
        return;
    }
}

} // namespace pellam
