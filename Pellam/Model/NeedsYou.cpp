// The home page's suggestions read from the model, the badge's count and what each button does.
#include "Model/NeedsYou.h"
#include "Model/LanguageModelStatus.h"
#include "Model/Navigation.h"

#include "Model/AppModel.h"
#include "Model/CleanUp.h"
#include "Model/CloserLooks.h"
#include "Model/DiskFacts.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/NamingWords.h"
#include "Model/Preferences.h"
#include "Model/Suggestions.h"
#include "Model/WatchedFolders.h"
#include "Model/WidgetFeed.h"

#include <QPointer>

namespace pellam {

NeedsYou::NeedsYou(AppModel &model) : m_model(model)
{
    m_recount.setSingleShot(true);
    connect(&m_recount, &QTimer::timeout, this, &NeedsYou::changed);
    connect(&model.watchedFolders(), &WatchedFolders::foldersChanged, this, &NeedsYou::changed);
    connect(&model.modelStatus(), &LanguageModelStatus::statusChanged, this, &NeedsYou::changed);
    connect(&model.folderPages(), &FolderPages::statesChanged, this, &NeedsYou::changed);
    connect(&model.historyKeeping(), &HistoryKeeping::historyChanged, this, &NeedsYou::changed);
    connect(&model.preferences(), &Preferences::settingsChanged, this, &NeedsYou::changed);
    connect(&model.cleanUp(), &CleanUp::cleanupChanged, this, &NeedsYou::changed);
    connect(&model.cleanUp(), &CleanUp::similarChanged, this, &NeedsYou::changed);
}

Nudges::Inputs NeedsYou::inputs() const
{
    const PellamSettings &settings = m_model.preferences().settings();
    Nudges::Inputs inputs{.history = m_model.historyKeeping().history(),
                          .details = m_model.widgetFeed().detailCache(),
                          .pendingCount = m_model.folderPages().pendingCount(),
                          .automatic = settings.automatic,
                          .similarSets = int(m_model.cleanUp().similar().size()),
                          .useModel = settings.useAppleIntelligence,
                          .status = NamingWords::statusOf(m_model.modelStatus().status()),
                          .now = m_model.services().now(),
                          .calendar = Reminders::Calendar::user()};
    for (const FileUrl &folder : m_model.watchedFolders().folders())
        inputs.folders.append({folder, DiskFacts::displayName(QUrl::fromLocalFile(folder.path())),
                               int(m_model.folderPages().state(folder).proposals.size())});
    for (const CleanupItem &item : m_model.cleanUp().cleanup())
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
    if (read.recountAt && !m_recount.isActive())
        m_recount.start(int(std::max<qint64>(0, now.now.msecsTo(*read.recountAt))));
    return read.count;
}

QCoro::Task<> NeedsYou::gather()
{
    const QPointer<NeedsYou> self(this);
    AppModel &model = m_model;
    for (const FileUrl &folder : model.watchedFolders().folders())
        if (!model.folderPages().states().contains(folder))
            model.folderPages().scan(folder, false);
    model.cleanUp().findCleanup();
    co_await model.widgetFeed().readRecentPaperwork();
    // The papers' details are not followed as they come in: one more read now that they are all there.
    if (self)
        emit self->changed();
}

void NeedsYou::act(const Nudge &nudge)
{
    switch (nudge.kind) {
    case Nudge::Kind::waiting:
        if (nudge.url && m_model.watchedFolders().folders().contains(*nudge.url))
            m_model.navigation().setSelection(SidebarItem::folderPage(*nudge.url));
        return;
    case Nudge::Kind::due:
    case Nudge::Kind::expires:
        if (nudge.url)
            m_model.closerLooks().preview(*nudge.url);
        return;
    case Nudge::Kind::rule:
        if (nudge.rule)
            m_model.suggestions().adopt(*nudge.rule);
        return;
    case Nudge::Kind::cleanup:
    case Nudge::Kind::similar:
        m_model.navigation().setSelection(SidebarItem::page(SidebarItem::Page::cleanup));
        return;
    case Nudge::Kind::autoSort: {
        PellamSettings settings = m_model.preferences().settings();
        settings.automatic = true;
        m_model.preferences().setSettings(settings);
        return;
    }
    case Nudge::Kind::intelligence:
        m_model.navigation().showSettings(NamingWords::settingsPane());
        return;
    }
}

} // namespace pellam
