// The folder page's link to the model, and the page's own rules.
#include "Screens/FolderView/Page/FolderViewModel.h"

#include "Look/Localized.h"
#include "Model/HistoryKeeping.h"
#include "Model/LanguageModelStatus.h"
#include "Model/Lesson.h"
#include "Model/NamingWords.h"
#include "Model/Navigation.h"
#include "Model/Preferences.h"
#include "Model/SortRuns.h"
#include "Model/UserMessage.h"

#include <QLocale>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

// Joins one folder's page to the application model: the model's signals come in and are passed on
// as the page's own, and the page's actions go out as calls on the model. Values are read from the
// model when asked for; the board is the costly one, so it is cached and dropped when this
// folder's state or the settings change. The keys are built from the stored parts and folder, not
// from the arguments, which have been moved from by then.
FolderViewModel::FolderViewModel(Parts parts, FileUrl folder, Services services, QObject *parent)
    : QObject(parent), m_parts(std::move(parts)), m_folder(std::move(folder)), m_services(std::move(services)),
      m_keys(m_parts.folderPages, m_parts.preferences, m_parts.closerLooks, m_folder)
{
    const Preferences *preferences = &m_parts.preferences;
    // Only this folder's state is this page's; the board is made again before anyone hears `changed`.
    connect(&m_parts.folderPages, &FolderPages::stateChanged, this, [this](const FileUrl &changedFolder) {
        if (changedFolder != m_folder)
            return;
        m_board.reset();
        emit changed();
    });
    // Connected ahead of the settings connection to `changed` below: Qt calls slots in the order
    // they were connected, so listeners find the old board already dropped.
    connect(preferences, &Preferences::settingsChanged, this, [this] { m_board.reset(); });
    // The open group and the focus aren't part of the board, so these signals pass on without
    // dropping it.
    for (const auto signal : {&FolderPages::openGroupChanged, &FolderPages::focusedCardChanged})
        connect(&m_parts.folderPages, signal, this, &FolderViewModel::changed);
    connect(&m_parts.navigation, &Navigation::selectionChanged, this, &FolderViewModel::changed);
    connect(&m_parts.sortRuns, &SortRuns::sortsChanged, this, &FolderViewModel::changed);
    connect(preferences, &Preferences::settingsChanged, this, &FolderViewModel::changed);
    connect(&m_parts.modelStatus, &LanguageModelStatus::statusChanged, this, &FolderViewModel::noticesChanged);
    connect(&m_parts.message, &UserMessage::messageChanged, this, &FolderViewModel::noticesChanged);
    // Together with the model status above, these cover all three inputs of aiNoticeNow.
    for (const auto signal : {&Preferences::settingsChanged, &Preferences::aiNoticeDismissedChanged})
        connect(preferences, signal, this, &FolderViewModel::noticesChanged);
    connect(&m_parts.historyKeeping, &HistoryKeeping::milestoneChanged, this, &FolderViewModel::milestoneChanged);
    connect(&m_parts.lesson, &Lesson::tourChanged, this, &FolderViewModel::tourMarkChanged);
    // tourMark depends on whether a card is open, so opening or closing one can change the mark
    // while the tour stays at its step.
    connect(&m_parts.folderPages, &FolderPages::openGroupChanged, this, &FolderViewModel::tourMarkChanged);
    // The first card follows the board.
    connect(this, &FolderViewModel::changed, this, &FolderViewModel::tourMarkChanged);
}

QString FolderViewModel::tourMark() const
{
    return TourStops::litMark(m_parts.lesson.tour(), m_parts.folderPages.openGroup().has_value());
}

QString FolderViewModel::tourCard() const
{
    if (tourMark() != TourStops::name(TourStop::card))
        return {};
    // The first card in display order: a photo card if there is one, else another card, else the
    // duplicates.
    const QList<CardModel> cards = board().all();
    return cards.isEmpty() ? QString() : cards.constFirst().id;
}

std::optional<FileUrl> FolderViewModel::selectedFolder() const
{
    const SidebarItem &selection = m_parts.navigation.selection();
    if (selection.kind() != SidebarItem::Page::folder)
        return std::nullopt;
    return selection.folder();
}

// A notice without an action still has its sentence; the empty title is how the page learns that
// Settings can't help.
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
    // Heights of 800, 900 and 1200 give 310, 372 and 558 before the limits, so 340, 372 and 480
    // after them.
    return std::min(std::max((height - 300) * 0.62, 340.0), 480.0);
}

qreal FolderViewModel::columnWidth(qreal width)
{
    return std::min(width, 1440.0);
}

qreal FolderViewModel::boardWidth(qreal width)
{
    // A page 1000 wide leaves the board 920; from 1440 upwards it stays at 1360.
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
    return m_parts.message.message().has_value();
}

QString FolderViewModel::messageText() const
{
    return m_parts.message.text();
}

bool FolderViewModel::milestoneShown() const
{
    return historyKeeping().milestone().has_value();
}

bool FolderViewModel::quiet() const
{
    // Takes the state once, so both flags come from the same copy.
    const FolderState now = state();
    return now.scanning || now.sorting;
}

// The reference holds until the cached board is dropped, so callers shouldn't keep it across a
// change of state or settings.
const Board &FolderViewModel::board() const
{
    if (!m_board)
        m_board = Board::of(state(), m_parts.preferences.settings().folderNames);
    return *m_board;
}

// Only a card of this board opens here: a card opened on another folder's page isn't on this one.
QString FolderViewModel::openGroup() const
{
    const auto &open = folderPages().openGroup();
    // A card counts as open here when the board has it, or when it is the one this page last
    // showed. If "Finance" is open and a new read takes it off the board, it stays open; once the
    // model closes it or names another, the remembered id is replaced. A card that was not shown
    // here before gets no such grace.
    const bool here = open && (board().card(*open) || *open == m_shownOpen);
    // Reading the property updates this memory, so the answer depends on what the previous call
    // returned.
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
    const auto &count = m_parts.historyKeeping.milestone();
    return count ? milestoneSentence(*count) : QString();
}

QString FolderViewModel::milestoneSeal() const
{
    return u"\u6E08"_s;
}

void FolderViewModel::appeared()
{
    // Showing the page again doesn't start another read once the model holds a state for the
    // folder.
    if (!m_parts.folderPages.states().contains(m_folder))
        m_parts.folderPages.scan(m_folder, false);
}

void FolderViewModel::read()
{
    // Tests the same flag as the button's label, symbol and help, so the action matches what the
    // button says.
    if (scanning())
        m_parts.folderPages.stopScanning(m_folder);
    else
        m_parts.folderPages.scan(m_folder, false);
}

void FolderViewModel::openNamingSettings()
{
    m_parts.navigation.showSettings(NamingWords::settingsPane());
}

void FolderViewModel::dismissAiNotice()
{
    // Only the flag is set here; its change signal makes the page ask again, and aiNotice then
    // gives none.
    m_parts.withSpring("settle", [&] { m_parts.preferences.setAiNoticeDismissed(true); });
}

void FolderViewModel::dismissMessage()
{
    // An empty message is what makes messageShown false.
    m_parts.withSpring("settle", [&] { m_parts.message.setMessage(std::nullopt); });
}

void FolderViewModel::check()
{
    m_parts.sortRuns.setChecking(m_folder);
}

// Notice visibility, text and action each come through here, so they follow one rule.
std::optional<FolderViewModel::Notice> FolderViewModel::aiNoticeNow() const
{
    return aiNotice(m_parts.preferences.settings().useAppleIntelligence, m_parts.modelStatus.status(),
                    m_parts.preferences.aiNoticeDismissed());
}

} // namespace pellam
