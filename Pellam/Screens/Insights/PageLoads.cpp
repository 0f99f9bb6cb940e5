/*
 * Turns the change signals of three model parts into new loads of a page, once that page has
 * appeared and when its counts differ from those of the last load. Finished loads ask here whether
 * they may still be shown.
 */
#include "Screens/Insights/PageLoads.h"

#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/InsightInputs.h"
#include "Model/WatchedFolders.h"

namespace pellam {

using namespace Qt::Literals::StringLiterals;

PageLoads::PageLoads(Parts parts, std::function<void(int)> start, QObject *parent)
    : QObject(parent), m_parts(parts), m_start(std::move(start))
{
    connect(&m_parts.folderPages, &FolderPages::statesChanged, this, &PageLoads::follow);
    connect(&m_parts.historyKeeping, &HistoryKeeping::historyChanged, this, &PageLoads::follow);
    connect(&m_parts.inputs, &InsightInputs::insightsChangedChanged, this, &PageLoads::follow);
}

QString PageLoads::identity() const
{
    return u"%1 %2 %3"_s.arg(m_parts.folderPages.waitingCount())
        .arg(m_parts.historyKeeping.history().size())
        .arg(m_parts.inputs.insightsChanged());
}

void PageLoads::appeared()
{
    m_appeared = true;
    // Stored before the scans and the load begin, so a count that moves afterwards differs from it
    // and starts another load.
    m_identity = identity();
    for (const FileUrl &folder : m_parts.watchedFolders.folders())
        if (!m_parts.folderPages.states().contains(folder))
            m_parts.folderPages.scan(folder, false);
    m_start(++m_started);
}

bool PageLoads::shows(int sequence)
{
    // With load 3 shown, 2 is turned away while 3 itself would pass again.
    if (sequence < m_shown)
        return false;
    m_shown = sequence;
    return true;
}

void PageLoads::follow()
{
    if (!m_appeared || identity() == m_identity)
        return;
    appeared();
}

} // namespace pellam
