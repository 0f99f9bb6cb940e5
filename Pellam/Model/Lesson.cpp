// The lesson's steps and its state.
#include "Model/Lesson.h"

#include "Look/Localized.h"
#include "Model/FolderPages.h"
#include "Model/LanguageModelStatus.h"
#include "Model/Navigation.h"
#include "Model/Observed.h"
#include "Model/PracticeFiles.h"
#include "Model/Preferences.h"
#include "Model/WatchedFolders.h"

#include "Platform/UserDefaults.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace pellam {

namespace {

using namespace Qt::Literals::StringLiterals;

const QString tourAt = u"tourAt"_s;
const QString tourSeen = u"tourSeen"_s;

// One step's wording, kept as UTF-16 literals and localized at each lookup. A null `task` marks a
// step that asks nothing of the user; `TourStops::task` turns it into no value.
struct Texts
{
    const char16_t *title;
    const char16_t *text;
    const char16_t *task;
};

// In the order of TourStop.
constexpr Texts texts[] = {
    {u"A one-minute lesson",
     u"I'll make a practice folder of ten messy files in your home folder (an invoice called \u201cinvoice "
     u"(3).pdf\u201d, "
     u"a screenshot, a scanned lease, a duplicate), so you can try everything without touching yours.",
     nullptr},
    {u"Files land in the pond",
     u"Each file is read on this computer: the words in a PDF, what a photo shows. On the right are the folders "
     u"they'll go into.",
     u"Watch them being read"},
    {u"See what changes",
     u"Each card is a folder. Open one to see every file's new name beside its old one, and change any you like.",
     u"Open a card, then close it"},
    {u"Nothing moves until you say", u"Happy with the plan? One press and every file goes to its folder.",
     u"Press Sort"},
    {u"Everything can be taken back", u"Changed your mind? Every file goes back where it was, under its old name.",
     u"Press Undo"},
    {u"Find a file by what it is",
     u"You don't need a file's name. Click the search field at the top of the sidebar and type \u201ccoffee "
     u"receipt\u201d.",
     u"Search for something"},
    {u"Or let it run by itself",
     u"Turn this on and new downloads and screenshots are sorted as they arrive, even with the window closed. Try it: "
     u"a new receipt will land in the practice folder.",
     u"Turn on Auto-sort"},
    {u"What your files say",
     u"Insights picks what's useful from your own files: bills due, trips, subjects, memories. Today and History show "
     u"everything Quillory did.",
     nullptr},
    {u"Smarter names with the local language model",
     u"The local language model reads each file on this computer and helps name it. It's off, so Quillory names files "
     u"by its own rules for now and leaves more of them for you to check.",
     u"Turn on the local language model"},
    {u"Rename from the file manager",
     u"Right-click files in the file manager and choose Rename with Quillory: they're renamed where they are, and the "
     u"island says what changed. Your file manager has you switch this on yourself, once.",
     u"Turn on Rename in the file manager"},
    {u"You're all set", u"This lesson is under Help \u203a Take the Tour whenever you want it again.", nullptr},
};

// The step's number is the index, with no range check: a step added to TourStop needs its entry at
// the same place here and in the list in `TourStops::name`.
const Texts &textsOf(TourStop stop)
{
    return texts[std::size_t(stop)];
}

constexpr int lastStop = int(TourStop::finish);

// "tourAt" as stored, when it names a step to resume: a whole number from the second step to the last.
std::optional<int> storedStep(const UserDefaults &defaults)
{
    const std::optional<double> stored = defaults.number(tourAt);
    // 2.5 fails the whole-number test, and so does NaN, which never equals itself. 0 is refused
    // because the first step leaves nothing to resume. The range check comes before the cast to
    // int, so the result can always become a TourStop.
    if (!stored || std::trunc(*stored) != *stored || *stored < 1 || *stored > lastStop)
        return std::nullopt;
    return int(*stored);
}

} // namespace

QList<TourStop> TourStops::all()
{
    QList<TourStop> stops;
    // Relies on the steps being numbered from 0 without gaps.
    for (int stop = 0; stop <= lastStop; ++stop)
        stops.append(TourStop(stop));
    return stops;
}

QString TourStops::title(TourStop stop)
{
    return localized(QString::fromUtf16(textsOf(stop).title));
}

QString TourStops::text(TourStop stop)
{
    return localized(QString::fromUtf16(textsOf(stop).text));
}

std::optional<QString> TourStops::task(TourStop stop)
{
    if (!textsOf(stop).task)
        return std::nullopt;
    return localized(QString::fromUtf16(textsOf(stop).task));
}

QList<TourStop> TourStops::offered(bool useModel, ModelStatus status)
{
    QList<TourStop> stops = all();
    // Once this step is gone, the later ones stand one place before their number: `finder` is
    // number 9 but at position 8. That is why moving goes by position in the list while "tourAt"
    // stores the number.
    if (!useModel || (status != ModelStatus::notEnabled && status != ModelStatus::preparing))
        stops.removeOne(TourStop::intelligence);
    return stops;
}

QString TourStops::name(TourStop stop)
{
    static constexpr const char16_t *names[] = {u"start",        u"pond",   u"card",     u"sort",
                                                u"undo",         u"search", u"autoSort", u"insights",
                                                u"intelligence", u"finder", u"finish"};
    return QString::fromUtf16(names[std::size_t(stop)]);
}

QString TourStops::litMark(const std::optional<TourStop> &tour, bool cardOpen)
{
    return tour && !cardOpen ? name(*tour) : QString();
}

Lesson::Lesson(Sources sources, QObject *parent) : QObject(parent), m_sources(std::move(sources)) {}

Lesson::~Lesson()
{
    // Ends the pause in `startTourLater`, which holds a copy of this token.
    m_life.cancel();
}

QList<TourStop> Lesson::lesson()
{
    // `offered` goes by the status last read, so it is read again first; the user may have
    // switched the model on since.
    m_sources.modelStatus.refresh();
    return TourStops::offered(m_sources.preferences.settings().useAppleIntelligence, m_sources.modelStatus.status());
}

void Lesson::startTour()
{
    // A practice run from an earlier lesson may still be under way with the flag set; the new
    // lesson starts without it. The steps are set before the step shown, because `moveTour` looks
    // that step up in them.
    setTourBusy(false);
    setTourStops(lesson());
    m_sources.withSpring("settle", [this] { setTour(TourStop::start); });
    m_sources.navigation.showWindow(std::nullopt);
}

void Lesson::resumeTour()
{
    const UserDefaults &defaults = *m_sources.profile.defaults;
    // A running lesson is left where it is, and one already finished or dismissed isn't brought
    // back.
    if (m_tour || !m_sources.preferences.welcomed() || defaults.boolean(tourSeen).value_or(false))
        return;
    const std::optional<int> stored = storedStep(defaults);
    if (!stored)
        return;
    setTourStops(lesson());
    // With no folder to show, the stored step waits for a later start.
    if (m_sources.watchedFolders.folders().isEmpty())
        return;
    // `moveTour` counts from the step shown and does nothing without one, so the lesson is first
    // put on `start`, at position 0. The position found below is then also the distance to move.
    m_sources.withSpring("settle", [this] { setTour(TourStop::start); });
    // The first offered step whose number isn't below the stored one. With 8 stored
    // (`intelligence`) and that step not offered, this finds `finder` at position 8, and the
    // lesson moves 8 on. `finish` is always offered and is the highest number accepted, so a step
    // is found.
    const auto at =
        std::find_if(m_tourStops.cbegin(), m_tourStops.cend(), [&](TourStop stop) { return int(stop) >= *stored; });
    moveTour(at == m_tourStops.cend() ? 0 : int(at - m_tourStops.cbegin()));
}

void Lesson::moveTour(int by)
{
    if (!m_tour || !m_tourStops.contains(*m_tour))
        return;
    // Counted in offered steps, so a step left out is skipped. With ten steps, `finder` at 8 moves
    // to `finish` at 9; one more gives 10, the size of the list, and ends the lesson. One back
    // from `start` gives -1 and ends it too.
    const qsizetype position = m_tourStops.indexOf(*m_tour) + by;
    if (position < 0 || position >= m_tourStops.size()) {
        endTour();
        return;
    }
    const TourStop stop = m_tourStops[position];
    // The page and the closed card come before the step itself, so whoever hears `tourChanged`
    // finds them in place.
    showPageOf(stop);
    m_sources.folderPages.setOpenGroup(std::nullopt);
    // The step's number is stored rather than its position, so it still means the same step when
    // the next start offers a different list.
    m_sources.profile.defaults->set(tourAt, int(stop));
    m_sources.withSpring("settle", [&] { setTour(stop); });
}

void Lesson::showPageOf(TourStop stop)
{
    const QList<FileUrl> &folders = m_sources.watchedFolders.folders();
    Navigation &navigation = m_sources.navigation;
    const FileUrl practice = PracticeFiles::folder(m_sources.profile);
    // Prefers the practice folder while it is watched, otherwise the first watched folder. With
    // none watched the selection stays as it is.
    const auto practiceOrFirst = [&] {
        if (!folders.isEmpty())
            navigation.setSelection(SidebarItem::folderPage(folders.contains(practice) ? practice : folders.first()));
    };
    switch (stop) {
    case TourStop::pond:
    case TourStop::card:
    case TourStop::sort:
    case TourStop::undo: {
        // These steps work on any watched folder's page, so one the user already has open is kept.
        // `folder()` is asked only once the page is known to be a folder's.
        const SidebarItem &shown = navigation.selection();
        if (shown.kind() != SidebarItem::Page::folder || !folders.contains(shown.folder()))
            practiceOrFirst();
        break;
    }
    case TourStop::insights:
        navigation.setSelection(SidebarItem::page(SidebarItem::Page::insights));
        break;
    case TourStop::finish:
        practiceOrFirst();
        break;
    // The remaining steps leave the user on the page they are on.
    default:
        break;
    }
}

void Lesson::practiseInTour()
{
    // Set before the task starts, because the task runs at once up to its first wait and is the
    // one to clear the flag.
    setTourBusy(true);
    practise(this);
}

QCoro::Task<> Lesson::practise(QPointer<Lesson> self)
{
    // The lesson can go away during this wait, so `self` is checked before it is used again.
    // `startPractice` turns its own failures into a sentence, so the lines below also run when the
    // folder couldn't be made. If the lesson was ended meanwhile, `moveTour` does nothing.
    co_await self->startPractice();
    if (!self)
        co_return;
    self->setTourBusy(false);
    self->moveTour(1);
}

void Lesson::endTour()
{
    m_sources.withSpring("settle", [this] { setTour(std::nullopt); });
    // "tourSeen" stops both `resumeTour` and the start after the welcome; `startTour` doesn't look
    // at it, so the lesson can still be taken again by hand.
    m_sources.profile.defaults->set(tourSeen, true);
    m_sources.profile.defaults->remove(tourAt);
}

QCoro::Task<> Lesson::startPractice()
{
    // Taken before the wait, since `this` may be gone after it. Until the check below, only locals
    // are touched, which is why the handlers just fill `failure` instead of telling the user
    // themselves.
    QPointer<Lesson> self(this);
    const FileUrl folder = PracticeFiles::folder(m_sources.profile);
    std::optional<QString> failure;
    try {
        co_await PracticeFiles::make(folder, m_sources.profile.isTest);
    } catch (const PracticeFiles::InTheWay &) {
        failure = localized(u"There's already a folder called \u201cQuillory Practice\u201d in your home folder that "
                            u"Quillory didn't make. Rename or move it, then try again."_s);
    } catch (const std::exception &error) {
        failure = localized(u"Quillory couldn\u2019t make the practice folder: "_s) + QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    if (failure) {
        m_sources.tell(*failure);
        co_return;
    }
    WatchedFolders &watched = m_sources.watchedFolders;
    // A second practice run finds the folder already watched; it isn't added twice and keeps its
    // place in the list.
    if (!watched.folders().contains(folder))
        watched.setFolders(watched.folders() + QList<FileUrl>{folder});
    m_sources.navigation.setSelection(SidebarItem::folderPage(folder));
    m_sources.folderPages.scan(folder, false);
}

void Lesson::endPractice()
{
    const FileUrl folder = PracticeFiles::folder(m_sources.profile);
    // Watching stops before the folder is removed, so its removal isn't met as a change in a
    // watched folder.
    if (m_sources.watchedFolders.folders().contains(folder))
        m_sources.watchedFolders.removeFolder(folder);
    PracticeFiles::remove(folder, m_sources.profile.isTest);
}

void Lesson::finishWelcome(const QList<FileUrl> &folders, bool automatic)
{
    WatchedFolders &watched = m_sources.watchedFolders;
    const FileUrl practice = PracticeFiles::folder(m_sources.profile);
    QList<FileUrl> kept = folders;
    // `setFolders` replaces the whole list, so a practice folder watched until now would be lost
    // unless it is added back. When the user chose it too, it is already in `folders` and isn't
    // repeated.
    if (watched.folders().contains(practice) && !folders.contains(practice))
        kept.append(practice);
    watched.setFolders(kept);

    // Edited as a copy and set back whole, so the other settings keep their values.
    PellamSettings settings = m_sources.preferences.settings();
    settings.automatic = automatic;
    m_sources.preferences.setSettings(settings);
    m_sources.preferences.setWelcomed(true);

    // Goes through the user's choices, not `kept`: a practice folder added above is neither shown
    // nor read again here.
    if (!folders.isEmpty()) {
        m_sources.navigation.setSelection(SidebarItem::folderPage(folders.first()));
        for (const FileUrl &folder : folders)
            m_sources.folderPages.scan(folder, false);
    }
    if (!m_sources.profile.defaults->boolean(tourSeen).value_or(false))
        startTourLater(this, m_sources.pause, m_life);
}

// Takes its parameters by value, because they live on in the coroutine after `finishWelcome` has
// returned.
QCoro::Task<> Lesson::startTourLater(QPointer<Lesson> self, Pause pause, CancelToken life)
{
    co_await pause(std::chrono::milliseconds(800), life);
    // Both checks are needed: a QPointer is cleared only in QObject's destructor, so while
    // `~Lesson` is cancelling the token `self` still points to the lesson.
    if (self && !life.isCancelled())
        self->startTour();
}

void Lesson::setTour(const std::optional<TourStop> &stop)
{
    assignObserved(*this, m_tour, stop, &Lesson::tourChanged);
}

void Lesson::setTourStops(const QList<TourStop> &stops)
{
    assignObserved(*this, m_tourStops, stops, &Lesson::tourStopsChanged);
}

void Lesson::setTourBusy(bool busy)
{
    assignObserved(*this, m_tourBusy, busy, &Lesson::tourBusyChanged);
}

} // namespace pellam
