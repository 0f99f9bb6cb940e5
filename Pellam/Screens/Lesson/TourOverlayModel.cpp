// The lesson overlay's model over the application's parts.
#include "Screens/Lesson/TourOverlayModel.h"

#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/LanguageModelStatus.h"
#include "Model/Navigation.h"
#include "Model/Permissions.h"
#include "Model/PracticeFiles.h"
#include "Model/Preferences.h"
#include "Model/SearchEntry.h"
#include "Model/SortRuns.h"
#include "Model/WatchedFolders.h"

#include <QPointer>

#include <algorithm>

namespace pellam {

using namespace Qt::Literals::StringLiterals;

// Joins the application's parts to the lesson overlay in both directions. Changes in the parts
// arrive as signals and lead to a look by the reactions, to a new card, or to both, depending on
// whether the changed value is in TourWatch, in TourCardFacts or in each. The reactions read
// everything back through watch(), and their tick returns through doneChanged to refresh the card.
// Presses from QML go the other way, through press() to the lesson or the permissions. The
// reactions ignore changes until appeared() has been called.
TourOverlayModel::TourOverlayModel(Parts parts, QObject *parent)
    : QObject(parent), m_parts(std::move(parts)), m_practice(PracticeFiles::folder(m_parts.profile))
{
    // The move-on tasks outlive this model: what they keep reaches the lesson only while it lives.
    const QPointer<Lesson> lesson(&m_parts.lesson);
    auto arrival = m_parts.arrival ? m_parts.arrival : [](FileUrl folder) { return PracticeFiles::arrival(folder); };
    // The sources that capture this are called through m_reactions, which this object owns. Those
    // for tour, moveTour and arrival are copied into tasks that may run on after it, so they hold
    // a guarded pointer or plain values; capturing this there would leave a dangling pointer.
    m_reactions = std::make_unique<TourReactions>(TourReactions::Sources{
        .watch = [this] { return watch(); },
        .tour = [lesson] { return lesson ? lesson->tour() : std::nullopt; },
        .moveTour =
            [lesson](int by) {
                if (lesson)
                    lesson->moveTour(by);
            },
        .finderOn = [this] { return m_parts.permissions.finderOn(); },
        .readModel = [this] { return readModel(m_parts.askModel, &m_parts.modelStatus); },
        .arrival = [arrival, folder = m_practice] { return arrival(folder); },
        .pause = m_parts.pause,
        .life = m_parts.lesson.life(),
    });
    connect(m_reactions.get(), &TourReactions::doneChanged, this, &TourOverlayModel::cardChanged);

    const auto look = [this] { m_reactions->look(); };
    // The look comes before cardChanged because it clears the tick of the step just left, so the
    // card is read again with the new step's state.
    connect(&m_parts.lesson, &Lesson::tourChanged, this, [this, look] {
        emit stepChanged();
        look();
        emit cardChanged();
    });
    // The list of steps and the busy state are on the card but not in TourWatch, so no look is
    // needed.
    for (const auto signal : {&Lesson::tourStopsChanged, &Lesson::tourBusyChanged})
        connect(&m_parts.lesson, signal, this, &TourOverlayModel::cardChanged);
    // From here to the history, the values are in TourWatch but not on the card. A look is enough,
    // and a tick it causes refreshes the card through doneChanged.
    connect(&m_parts.navigation, &Navigation::selectionChanged, this, look);
    for (const auto signal : {&FolderPages::statesChanged, &FolderPages::openGroupChanged})
        connect(&m_parts.folderPages, signal, this, look);
    connect(&m_parts.sortRuns, &SortRuns::sortsChanged, this, look);
    connect(&m_parts.searchEntry, &SearchEntry::searchTextChanged, this, look);
    connect(&m_parts.historyKeeping, &HistoryKeeping::historyChanged, this, look);
    // The automatic setting is both watched and shown, so the card is refreshed even when the look
    // ticks nothing.
    connect(&m_parts.preferences, &Preferences::settingsChanged, this, [this, look] {
        look();
        emit cardChanged();
    });
    connect(&m_parts.watchedFolders, &WatchedFolders::foldersChanged, this, [this, look] {
        look();
        emit cardChanged();
    });
    connect(&m_parts.modelStatus, &LanguageModelStatus::statusChanged, this, &TourOverlayModel::cardChanged);
}

TourOverlayModel::~TourOverlayModel() = default;

QCoro::Task<ModelStatus> TourOverlayModel::readModel(std::function<QCoro::Task<>()> ask,
                                                     QPointer<LanguageModelStatus> status)
{
    // Being static and holding its own copies, this coroutine needs no model object after the
    // wait. The status object may be gone by then, which is answered as unavailable.
    co_await ask();
    if (!status)
        co_return ModelStatus::unavailable;
    status->refresh();
    co_return status->status();
}

TourWatch TourOverlayModel::watch() const
{
    TourWatch now;
    now.tour = m_parts.lesson.tour();
    const SidebarItem &selection = m_parts.navigation.selection();
    // On other pages ready stays false and sortedCount stays 0, the defaults of TourWatch.
    if (selection.kind() == SidebarItem::Page::folder) {
        const FolderState state = m_parts.folderPages.state(selection.folder());
        now.ready = !state.scanning && !state.proposals.isEmpty();
        now.sortedCount = int(state.sorted.size());
    }
    now.openGroup = m_parts.folderPages.openGroup();
    now.sortsFinished = m_parts.sortRuns.sortsFinished();
    now.searchText = m_parts.searchEntry.searchText();
    now.automatic = m_parts.preferences.settings().automatic;
    now.practiceWatched = m_parts.watchedFolders.folders().contains(m_practice);
    now.historyCount = int(m_parts.historyKeeping.history().size());
    return now;
}

QString TourOverlayModel::step() const
{
    const std::optional<TourStop> &tour = m_parts.lesson.tour();
    return tour ? TourStops::name(*tour) : QString();
}

bool TourOverlayModel::centred() const
{
    const std::optional<TourStop> &tour = m_parts.lesson.tour();
    // An empty optional equals neither step, so this is false while no lesson runs.
    return tour == TourStop::start || tour == TourStop::finish;
}

std::optional<TourCardContent> TourOverlayModel::content() const
{
    const std::optional<TourStop> &tour = m_parts.lesson.tour();
    if (!tour)
        return std::nullopt;
    return TourCardContent::of({
        .stop = *tour,
        .done = done() == tour,
        .stops = m_parts.lesson.tourStops(),
        .automatic = m_parts.preferences.settings().automatic,
        .modelStatus = m_parts.modelStatus.status(),
        .foldersWatched = !m_parts.watchedFolders.folders().isEmpty(),
        .practiceWatched = m_parts.watchedFolders.folders().contains(m_practice),
        .busy = m_parts.lesson.tourBusy(),
    });
}

QVariantMap TourOverlayModel::card() const
{
    const std::optional<TourCardContent> shown = content();
    return shown ? shown->toMap() : QVariantMap();
}

void TourOverlayModel::appeared()
{
    m_reactions->appear();
}

void TourOverlayModel::press(const QString &action)
{
    // The card is worked out anew, so a press is judged by the state now and not by what QML last
    // drew.
    const std::optional<TourCardContent> shown = content();
    if (!shown)
        return;
    const auto offered = [&](const QList<TourButton> &buttons) {
        return std::any_of(buttons.cbegin(), buttons.cend(),
                           [&](const TourButton &button) { return button.action == action && button.enabled; });
    };
    // The header's end action is in neither button list, so endsLesson decides for it. On the
    // first step that is false, no button matches, and the press is dropped; so is practise while
    // its button is disabled.
    if (action != u"end"_s || !shown->endsLesson) {
        if (!offered(shown->leading) && !offered(shown->trailing))
            return;
    }
    Lesson &lesson = m_parts.lesson;
    if (action == u"notNow"_s || action == u"finish"_s || action == u"end"_s) {
        lesson.endTour();
    } else if (action == u"useMyFolders"_s || action == u"next"_s) {
        lesson.moveTour(1);
    } else if (action == u"back"_s) {
        lesson.moveTour(-1);
    } else if (action == u"practise"_s) {
        lesson.practiseInTour();
    } else if (action == u"removePractice"_s) {
        // Keep It and Finish sends the finish action instead, which ends the lesson without this
        // call.
        lesson.endPractice();
        lesson.endTour();
    } else if (action == u"turnOnFinder"_s) {
        m_parts.permissions.openFinderSettings();
    } else if (action == u"turnOnModel"_s) {
        m_parts.permissions.openIntelligenceSettings();
    }
}

} // namespace pellam
