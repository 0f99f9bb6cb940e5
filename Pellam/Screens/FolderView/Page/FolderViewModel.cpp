// The folder page's link to the model, and the page's own rules.
#include "Screens/FolderView/Page/FolderViewModel.h"

#include "Look/Localized.h"
#include "Model/AppModel.h"
#include "Model/HistoryKeeping.h"
#include "Model/NamingWords.h"
#include "Model/Preferences.h"
#include "Model/SortRuns.h"

#include <QLocale>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

FolderViewModel::FolderViewModel(AppModel &model, FileUrl folder, Services services, QObject *parent)
    : QObject(parent), m_model(model), m_folder(std::move(folder)), m_services(std::move(services)),
      m_keys(model.folderPages(), model.preferences(), model.closerLooks(), m_folder)
{
    const Preferences *preferences = &m_model.preferences();
    // Only this folder's state is this page's; the board is made again before anyone hears `changed`.
    connect(&m_model.folderPages(), &FolderPages::stateChanged, this, [this](const FileUrl &changedFolder) {
        if (changedFolder != m_folder)
            return;
        m_board.reset();
        emit changed();
    });
    connect(preferences, &Preferences::settingsChanged, this, [this] { m_board.reset(); });
    for (const auto signal : {&FolderPages::openGroupChanged, &FolderPages::focusedCardChanged})
        connect(&m_model.folderPages(), signal, this, &FolderViewModel::changed);
    connect(&m_model, &AppModel::selectionChanged, this, &FolderViewModel::changed);
    connect(&m_model.sortRuns(), &SortRuns::sortsChanged, this, &FolderViewModel::changed);
    connect(preferences, &Preferences::settingsChanged, this, &FolderViewModel::changed);
    for (const auto signal : {&AppModel::aiStatusChanged, &AppModel::messageChanged})
        connect(&m_model, signal, this, &FolderViewModel::noticesChanged);
    for (const auto signal : {&Preferences::settingsChanged, &Preferences::aiNoticeDismissedChanged})
        connect(preferences, signal, this, &FolderViewModel::noticesChanged);
    connect(&m_model.historyKeeping(), &HistoryKeeping::milestoneChanged, this, &FolderViewModel::milestoneChanged);
}

FolderPages &FolderViewModel::folderPages() const
{
    return m_model.folderPages();
}

SortRuns &FolderViewModel::sortRuns() const
{
    return m_model.sortRuns();
}

CloserLooks &FolderViewModel::closerLooks() const
{
    return m_model.closerLooks();
}

HistoryKeeping &FolderViewModel::historyKeeping() const
{
    return m_model.historyKeeping();
}

Undoing &FolderViewModel::undoing() const
{
    return m_model.undoing();
}

const Preferences &FolderViewModel::preferences() const
{
    return m_model.preferences();
}

SoundPlayer &FolderViewModel::sounds() const
{
    return m_model.sounds();
}

FileMenu *FolderViewModel::fileMenu() const
{
    return m_model.fileMenu();
}

Keepsakes *FolderViewModel::keepsakes() const
{
    return m_model.keepsakesObject();
}

std::optional<FileUrl> FolderViewModel::selectedFolder() const
{
    const SidebarItem &selection = m_model.selection();
    if (selection.kind() != SidebarItem::Page::folder)
        return std::nullopt;
    return selection.folder();
}

void FolderViewModel::withSpring(const char *spring, const std::function<void()> &change) const
{
    m_model.withSpring(spring, change);
}

std::optional<FolderViewModel::Notice> FolderViewModel::aiNotice(bool useLanguageModel, ModelStatus status,
                                                                 bool dismissed)
{
    const AppleIntelligence::Status naming = NamingWords::statusOf(status);
    if (!useLanguageModel || dismissed || naming == AppleIntelligence::Status::ready)
        return std::nullopt;
    return Notice{NamingWords::basicRules(naming),
                  naming.canBeFixedInSettings() ? localized(u"Open Settings"_s) : QString()};
}

qreal FolderViewModel::pondSize(qreal height)
{
    return std::min(std::max((height - 300) * 0.62, 340.0), 480.0);
}

qreal FolderViewModel::columnWidth(qreal width)
{
    return std::min(width, 1440.0);
}

qreal FolderViewModel::boardWidth(qreal width)
{
    return columnWidth(width) - 80;
}

QString FolderViewModel::milestoneSentence(int count)
{
    return QLocale().toString(count) + localized(u" files sorted"_s);
}

QColor FolderViewModel::messageTint(bool dark)
{
    return dark ? QColor(0xFF, 0x9F, 0x0A) : QColor(0xFF, 0x95, 0x00);
}

int FolderViewModel::sortsFinished() const
{
    return sortRuns().sortsFinished();
}

bool FolderViewModel::messageShown() const
{
    return m_model.message().has_value();
}

QString FolderViewModel::messageText() const
{
    return m_model.messageText();
}

bool FolderViewModel::milestoneShown() const
{
    return historyKeeping().milestone().has_value();
}

bool FolderViewModel::quiet() const
{
    const FolderState now = state();
    return now.scanning || now.sorting;
}

const Board &FolderViewModel::board() const
{
    if (!m_board)
        m_board = Board::of(state(), m_model.preferences().settings().folderNames);
    return *m_board;
}

// Only a card of this board opens here: a card opened on another folder's page isn't on this one.
QString FolderViewModel::openGroup() const
{
    const auto &open = folderPages().openGroup();
    const bool here = open && (board().card(*open) || *open == m_shownOpen);
    m_shownOpen = here ? *open : QString();
    return m_shownOpen;
}

QString FolderViewModel::readLabel() const
{
    return localized(scanning() ? u"Stop"_s : u"Read Again"_s);
}

QString FolderViewModel::readSymbol() const
{
    return scanning() ? u"stop.fill"_s : u"arrow.clockwise"_s;
}

QString FolderViewModel::readHelp() const
{
    return localized(scanning() ? u"Stop reading files"_s : u"Read the folder again"_s);
}

QString FolderViewModel::readShortcut() const
{
    return u"Ctrl+R"_s;
}

QString FolderViewModel::milestoneText() const
{
    const auto &count = m_model.historyKeeping().milestone();
    return count ? milestoneSentence(*count) : QString();
}

QString FolderViewModel::milestoneSeal() const
{
    return u"\u6E08"_s;
}

void FolderViewModel::appeared()
{
    if (!m_model.folderPages().states().contains(m_folder))
        m_model.folderPages().scan(m_folder, false);
}

void FolderViewModel::read()
{
    if (scanning())
        m_model.folderPages().stopScanning(m_folder);
    else
        m_model.folderPages().scan(m_folder, false);
}

void FolderViewModel::openNamingSettings()
{
    m_model.showSettings(NamingWords::settingsPane());
}

void FolderViewModel::dismissAiNotice()
{
    m_model.withSpring("settle", [&] { m_model.preferences().setAiNoticeDismissed(true); });
}

void FolderViewModel::dismissMessage()
{
    m_model.withSpring("settle", [&] { m_model.setMessage(std::nullopt); });
}

void FolderViewModel::check()
{
    m_model.sortRuns().setChecking(m_folder);
}

std::optional<FolderViewModel::Notice> FolderViewModel::aiNoticeNow() const
{
    return aiNotice(m_model.preferences().settings().useAppleIntelligence, m_model.aiStatus(),
                    m_model.preferences().aiNoticeDismissed());
}

} // namespace pellam
