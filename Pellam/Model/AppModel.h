// The application's one state object: where data lives, the stored choices, the pages, the search entry, tags and
// lessons, and the parts that keep the history and undo. Every window and task reads it.
#pragma once

#include "Model/FileManager.h"
#include "Model/FileManagerReach.h"
#include "Model/FlightDeck.h"
#include "Model/FolderChange.h"
#include "Model/FolderChooser.h"
#include "Model/FolderCovers.h"
#include "Model/Island.h"
#include "Model/LaunchArguments.h"
#include "Model/NamingEngine.h"
#include "Model/Notices.h"
#include "Model/OccasionCovers.h"
#include "Model/OccasionFinder.h"
#include "Model/PersonalCalendar.h"
#include "Model/PictureOccasions.h"
#include "Model/Profile.h"
#include "Model/SaveChooser.h"
#include "Model/SearchParts.h"
#include "Model/SoundPlayer.h"
#include "Model/Springs.h"
#include "Model/TaskHandle.h"

#include "Files/FolderWatcher.h"
#include "Naming/ReadingRetries.h"
#include "Platform/LocalCalendar.h"
#include "Platform/PowerState.h"
#include "Platform/Processors.h"

#include <QDBusConnection>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariant>

#include <memory>
#include <optional>
#include <unordered_map>

namespace pellam {

class Arrivals;
class Banners;
class CameraImport;
class ChangeLearning;
class CleanUp;
class Consent;
class CloserLooks;
class FileMap;
class FileMenu;
class FileTags;
class FolderPages;
class HistoryKeeping;
class InsightInputs;
class IndexRefreshing;
class Keepsakes;
class LanguageModelStatus;
class Lesson;
class LessonsKeeping;
class LoginStart;
class MemoryPressure;
class MountWatch;
class Navigation;
class NeedsYou;
class Permissions;
class Preferences;
class ReadingGuard;
class RenameInPlace;
class Revealing;
class SearchEntry;
class SortRuns;
class SortingMarks;
class Suggestions;
class Undoing;
class UserMessage;
class WatchedFolders;
class WidgetFeed;

// Main thread only: made there, read and written there; tasks that outlive a call hold it by QPointer and do nothing
// once it is gone. It owns the services in `Services` and every part, which it makes in a checked order, each over
// what its constructor names, and wires to each other once with signals as it starts; no part reaches another
// through it. The parts that run tasks go, with their tasks, before the ones they read.
//
// Every part follows the same assignment rule for its observed fields (Model/Observed.h). A change made with a named
// spring of the look (Studio.springs) carries the spring's name in `changeSpring()` while its signal is emitted, for
// the views to animate with. Nothing here fails towards its caller: a part's sentence for the user becomes the
// message.
class AppModel : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("Model/HistoryKeeping.h")
    Q_MOC_INCLUDE("Model/Preferences.h")
    Q_MOC_INCLUDE("Model/CloserLooks.h")
    Q_MOC_INCLUDE("Model/SearchEntry.h")
    Q_MOC_INCLUDE("Model/Undoing.h")
    Q_MOC_INCLUDE("Model/Arrivals.h")
    Q_MOC_INCLUDE("Model/SortRuns.h")
    Q_MOC_INCLUDE("Model/Keepsakes.h")
    Q_MOC_INCLUDE("Model/NeedsYou.h")
    Q_MOC_INCLUDE("Model/Suggestions.h")
    Q_MOC_INCLUDE("Model/FileMenu.h")
    Q_MOC_INCLUDE("Model/FolderPages.h")
    Q_MOC_INCLUDE("Model/InsightInputs.h")
    Q_PROPERTY(QString changeSpring READ changeSpring)
    Q_PROPERTY(pellam::SearchEntry *searchEntry READ searchEntryObject CONSTANT)
    Q_PROPERTY(pellam::CloserLooks *closerLooks READ closerLooksObject CONSTANT)
    Q_PROPERTY(pellam::FolderPages *folderPages READ folderPagesObject CONSTANT)
    Q_PROPERTY(pellam::Preferences *preferences READ preferencesObject CONSTANT)
    Q_PROPERTY(pellam::HistoryKeeping *historyKeeping READ historyKeepingObject CONSTANT)
    Q_PROPERTY(pellam::Undoing *undoing READ undoingObject CONSTANT)
    Q_PROPERTY(pellam::Arrivals *arrivals READ arrivalsObject CONSTANT)
    Q_PROPERTY(pellam::SortRuns *sortRuns READ sortRunsObject CONSTANT)
    Q_PROPERTY(pellam::Keepsakes *keepsakes READ keepsakesObject CONSTANT)
    Q_PROPERTY(pellam::NeedsYou *needsYou READ needsYouObject CONSTANT)
    Q_PROPERTY(pellam::Suggestions *suggestions READ suggestionsObject CONSTANT)
    Q_PROPERTY(pellam::FileMenu *fileMenu READ fileMenu CONSTANT)
    Q_PROPERTY(pellam::InsightInputs *insightInputs READ insightInputsObject CONSTANT)

public:
    // What the model stands on; tests give their own.
    struct Services
    {
        Profile profile;
        LaunchArguments arguments;
        // The search and its index; the real one in every run (standard() and test() make it).
        std::shared_ptr<SearchBody> search;
        std::function<ModelStatus()> modelStatus = [] { return ModelStatus::unavailable; };
        // Asks the language model's server again, so that `modelStatus` reads a fresh report; nothing by default.
        std::function<QCoro::Task<>()> askModel = []() -> QCoro::Task<> { co_return; };
        Pause pause;
        QDBusConnection systemBus = QDBusConnection::systemBus();
        PowerFolders powerFolders;
        QString memoryPressureFile = QStringLiteral("/proc/pressure/memory");
        FileUrl loginEntry;
        // Where the history notice goes; none posts nothing.
        std::optional<QDBusConnection> noticeBus;
        // The naming engine of folder pages, closer looks and explanations.
        NamingEngine::Maker engine = &NamingEngine::pellamer;
        // Which pictures of a page belong to one occasion.
        std::shared_ptr<OccasionFinder> occasions = std::make_shared<PictureOccasions>();
        // What the calendar and contacts say about occasions, and whether they may be read; nothing by default.
        std::shared_ptr<PersonalCalendar> calendar = std::make_shared<NoPersonalCalendar>();
        // A folder page's sorting stage; none makes the stage's own deck over `sounds`. Test services record only.
        std::function<std::unique_ptr<FlightDeck>()> makeDeck;
        // The back-off, tries and bound of the queue that reads again the files whose reading ran out.
        ReadingRetries::Timing readingRetries;
        // The processors reading lanes may use.
        std::function<int()> processors = [] { return activeProcessors(); };
        // The clock the housekeeping reads for scheduled sorts and the weekly note.
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
        // The user's time zone (an ICU identifier), in which the evening sort falls at 18:00.
        QString timeZone = LocalCalendar::user().timeZoneId();
        // Evolution Data Server holds the calendars, contacts and reminders (else the files the user chose).
        bool evolution = false;
        // The island that tells of files sorted by themselves and shows the weekly note.
        std::shared_ptr<Island> island = std::make_shared<RecordingIsland>();
        // The desktop notifications after files were sorted by themselves.
        std::shared_ptr<Notices> notices = std::make_shared<NoNotices>();
        // Asks which folder to add.
        std::shared_ptr<FolderChooser> chooser = FolderChooser::dialog();
        // Asks where an export goes.
        std::shared_ptr<SaveChooser> saver = SaveChooser::dialog();
        // The cues of sorting and undoing; silent unless the shell installs the real player.
        std::shared_ptr<SoundPlayer> sounds = std::make_shared<NoSounds>();
        // Dresses and undresses occasion folders.
        std::shared_ptr<OccasionCovers> covers = std::make_shared<FolderCovers>();
        // Shows a file selected in the desktop's file manager.
        std::function<void(const QUrl &file)> showItem = [](const QUrl &file) { FileManager::showItem(file); };
        // Shows several files selected in one window of the desktop's file manager.
        std::function<void(const QList<QUrl> &files)> showItems = [](const QList<QUrl> &files) {
            FileManager::showItems(files);
        };
        // Opens the caches kept in the support folder and warms reading (and, when asked, the language model) up, on
        // its own; nothing by default. A normal run's opens the process's caches.
        std::function<void(const FileUrl &supportFolder, bool useModel)> openCaches = [](const FileUrl &, bool) {};
        // Whether the file manager offers this application's commands, and turning them on; the shell's is real.
        std::shared_ptr<FileManagerReach> fileManager = std::make_shared<RecordingFileManager>();
        // Mounts and unmounts of removable media, which bring and withdraw camera-card offers; none watches nothing.
        std::shared_ptr<MountWatch> mounts;
        // The watcher starts over the stored folders; off for tests that report folder changes themselves (setting
        // the folders arms it all the same).
        bool watchesAtStart = true;

        // The services of a normal run: the standard profile, this process's arguments, the machine's buses, the
        // calendar and contacts as far as the user allows them. With QUILLORY_TEST_PROFILE=DIR set, the test
        // services of DIR with this process's arguments, the kernel's memory pressure and the same calendar.
        static Services standard();
        // Everything inside `folder` (the test profile, a login entry, empty kernel folders), no bus at all.
        static Services test(const QString &folder);
        // The caches of a normal run: content, answers and photo looks in `supportFolder`, then the warm-ups and
        // the language model's server kept in `defaults`.
        static void openStandardCaches(const FileUrl &supportFolder, bool useModel,
                                       std::shared_ptr<const UserDefaults> defaults);
    };

    explicit AppModel(Services services, QObject *parent = nullptr);
    ~AppModel() override;

    // What the model stands on, for its parts.
    const Services &services() const { return m_services; }
    const Profile &profile() const { return m_services.profile; }
    // The one sound player, for the views that play cues of their own (a card sealed).
    SoundPlayer &sounds() const { return *m_services.sounds; }
    // The name of the spring the change being announced is made with; empty for a plain change.
    QString changeSpring() const { return m_spring; }

    // The sentence for the user.
    UserMessage &userMessage() const { return *m_userMessage; }

    // The stored preferences and engine settings.
    Preferences &preferences() const { return *m_preferences; }
    Preferences *preferencesObject() const { return m_preferences.get(); }
    // The saved history, the housekeeping, the weekly note and milestones.
    HistoryKeeping &historyKeeping() const { return *m_historyKeeping; }
    HistoryKeeping *historyKeepingObject() const { return m_historyKeeping.get(); }
    // The user's yes or no to the calendar, contacts and reminders.
    Consent &consent() const { return *m_consent; }
    // Undo of sorts and entries.
    Undoing &undoing() const { return *m_undoing; }
    Undoing *undoingObject() const { return m_undoing.get(); }
    // Clean-up suggestions, similar photos and setting files aside.
    CleanUp &cleanUp() const { return *m_cleanUp; }
    // The file map's rows, made again after each change of the history or the watched folders.
    FileMap &fileMap() const { return *m_fileMap; }
    // The launch arguments, which win over some stored preferences.
    const LaunchArguments &arguments() const { return m_services.arguments; }
    // The search body the search entry and the index refreshes go to.
    SearchBody &searchBody() const { return *m_services.search; }
    // Empties the search index and reads the folders again at once, on battery too.
    void rebuildSearchIndex() { m_services.search->rebuildIndex(); }

    // Watched folders, in the user's order. An assignment re-arms the watcher and refreshes the search index 2
    // seconds later (or marks the refresh owed while the computer is easy-going); a folder watched or chosen is read
    // afresh (a chosen one shown); a folder removed stops its reading, its waiting changes and its queued arrivals run
    // (a run under way stops after the file in hand and nothing follows it), its page goes and, when it was shown,
    // the first folder left is shown instead (the history page when none is left). The watcher's reports go to
    // `arrivals()` and to the search, which reads the folder reported again 17 seconds later (or owes a refresh while
    // the computer is easy-going).
    WatchedFolders &watchedFolders() const { return *m_watchedFolders; }
    // The page shown and the asks for the windows. A change of page closes the folder pages' open card and focused
    // card.
    Navigation &navigation() const { return *m_navigation; }

    // The folder pages: each watched folder's state, its scan and reading, its sorting stage, the user's edits.
    FolderPages &folderPages() const { return *m_folderPages; }
    FolderPages *folderPagesObject() const { return m_folderPages.get(); }

    // The search entry, made with the model and living as long as it.
    SearchEntry &searchEntry() const { return *m_searchEntry; }
    SearchEntry *searchEntryObject() const { return m_searchEntry.get(); }
    // Whether the on-device language model can answer now.
    LanguageModelStatus &modelStatus() const { return *m_modelStatus; }

    // Tags in the file manager; each sets the message with what was done.
    FileTags &fileTags() const { return *m_fileTags; }

    // Lessons, kept in "lessons.json".
    LessonsKeeping &lessonsKeeping() const { return *m_lessonsKeeping; }

    // The computer asks for restraint: power saver, heat or battery. Read afresh each time.
    bool easyGoing() const;
    // The search index's refreshes, owed while the computer is easy-going.
    IndexRefreshing &indexRefreshing() const { return *m_indexRefreshing; }

    // Whether Quillory opens at login.
    LoginStart &loginStart() const { return *m_loginStart; }

    // The desktop widgets' summary ("widget.json" beside the index in a test profile) and the key details of sorted
    // papers that fill its coming-up list.
    WidgetFeed &widgetFeed() const { return *m_widgetFeed; }
    // When automatic sorting was last switched on and the files the user left alone.
    SortingMarks &sortingMarks() const { return *m_sortingMarks; }

    // A naming engine over the current settings and lessons.
    std::shared_ptr<const NamingEngine> engine() const;

    // Closer looks, the full-window viewer and explanations, made with the model and living as long as it.
    CloserLooks &closerLooks() const { return *m_closerLooks; }
    CloserLooks *closerLooksObject() const { return m_closerLooks.get(); }

    // Which proposals form occasions, under which folder names.
    QCoro::Task<QHash<FileUrl, QString>> occasions(QList<Proposal> among);

    // Learning from the user's own changes: sorted files the user moved or renamed since become lessons. Called at
    // every housekeeping tick; does nothing while the system itself is moving files.
    ChangeLearning &changeLearning() const { return *m_changeLearning; }
    // The system is moving files itself: an undo, an arrivals run, a sort or a set-aside is under way.
    bool busyMoving() const;

    // Browsing: revealing files in the in-application file browser, and asking for the main window.
    Revealing &revealing() const { return *m_revealing; }
    // Runs `change` so that the signals it emits carry the named spring of the look.
    void withSpring(const char *spring, const std::function<void()> &change);
    // `withSpring` for the parts to run their changes with.
    Springs springs();

    // Folder changes and arrivals runs.
    Arrivals &arrivals() const { return *m_arrivals; }
    Arrivals *arrivalsObject() const { return m_arrivals.get(); }
    // Page sorts, sorts at once and files handed in.
    SortRuns &sortRuns() const { return *m_sortRuns; }
    SortRuns *sortRunsObject() const { return m_sortRuns.get(); }
    // Films and journals of occasion folders.
    Keepsakes &keepsakes() const { return *m_keepsakes; }
    Keepsakes *keepsakesObject() const { return m_keepsakes.get(); }
    // What needs the user: the home page's suggestions, the sidebar's count of them and their buttons.
    NeedsYou &needsYou() const { return *m_needsYou; }
    NeedsYou *needsYouObject() const { return m_needsYou.get(); }
    // Rules offered from the user's habits, adopted or refused.
    Suggestions &suggestions() const { return *m_suggestions; }
    Suggestions *suggestionsObject() const { return m_suggestions.get(); }
    // The context menu of file rows, for every page that lists files.
    FileMenu *fileMenu() const { return m_fileMenu.get(); }

    // The insight cards' input, the kinds judged again and the user's billing names.
    InsightInputs &insightInputs() const { return *m_insightInputs; }
    InsightInputs *insightInputsObject() const { return m_insightInputs.get(); }

    // Progress the main window shows in a banner: a camera-card import and the PDF being looked through.
    Banners &banners() const { return *m_banners; }
    // Camera cards: the offer a mounted card brings and its import; it follows the mounts once the model starts.
    CameraImport &cameraImport() const { return *m_cameraImport; }

    // Renaming files where they lie, at once or after a review.
    RenameInPlace &renameInPlace() const { return *m_renameInPlace; }

    // What the onboarding asks for, and the state of each.
    Permissions &permissions() const { return *m_permissions; }
    // The one-minute lesson and its practice folder.
    Lesson &lesson() const { return *m_lesson; }

signals:
    // The watcher's report of a watched folder, once per report; the arrivals and the index take it from here.
    void folderReported(const pellam::FolderChange &change);
    // Memory runs short: caches should let go.
    void memoryShort();

private:
    // The folder pages, made first over what they read of the model, then connected to the parts they affect.
    std::unique_ptr<FolderPages> makeFolderPages();
    // Closer looks, made next over the pages.
    std::unique_ptr<CloserLooks> makeCloserLooks();
    void wireFolderPages();
    void wirePreferences();
    void wireWatchedFolders();
    // The sorts and undos, made over what they read of the model, then connected to the parts they affect.
    std::unique_ptr<SortRuns> makeSortRuns();
    void wireSortRuns();
    std::unique_ptr<Undoing> makeUndoing();
    void wireUndoing();
    void wireCleanUp();
    void wireNeedsYou();
    // What the search reads of the model.
    SearchBody::Sources searchSources();
    void wireArrivals();
    void wireHistoryKeeping();
    // A part's sentence for the user becomes the message.
    void tell(const QString &sentence);
    void loadPages();
    void writeFolders();

    // Letting go of the thumbnails when memory runs short.
    void watchMemory();

    // Watched folders
    void watchFolders();

    // Start-up: what the last run left behind, then the watcher, the runs and the tasks that keep the model going.
    // The start-up tasks hold the model by QPointer and end with it.
    void guardReading();
    void startUp();
    static QCoro::Task<> paperworkTask(QPointer<AppModel> model, CancelToken stop);
    static QCoro::Task<> statusTask(QPointer<AppModel> model, CancelToken stop);
    // The guard this model installed as the process's.
    std::shared_ptr<ReadingGuard> m_readingGuard;
    // Cancelled with the model: the paperwork and model-status tasks end then.
    CancelToken m_startUpWaits;
    TaskHandle m_startUpWaitsEnd{m_startUpWaits};

    Services m_services;
    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<HistoryKeeping> m_historyKeeping;
    std::unique_ptr<Undoing> m_undoing;
    std::unique_ptr<CleanUp> m_cleanUp;
    std::unique_ptr<FileMap> m_fileMap;
    std::unique_ptr<FileMenu> m_fileMenu;
    std::unique_ptr<Consent> m_consent;
    QString m_spring;

    std::unique_ptr<UserMessage> m_userMessage;
    std::unique_ptr<WatchedFolders> m_watchedFolders;
    std::unique_ptr<Navigation> m_navigation;
    std::unique_ptr<LanguageModelStatus> m_modelStatus;
    std::unique_ptr<LessonsKeeping> m_lessonsKeeping;
    std::unique_ptr<WidgetFeed> m_widgetFeed;
    std::unique_ptr<Banners> m_banners;
    std::unique_ptr<SortingMarks> m_sortingMarks;
    std::unique_ptr<FileTags> m_fileTags;
    std::unique_ptr<Revealing> m_revealing;
    std::unique_ptr<IndexRefreshing> m_indexRefreshing;
    std::unique_ptr<LoginStart> m_loginStart;

    std::unique_ptr<PowerState> m_power;
    MemoryPressure *m_memoryWatch = nullptr;
    std::unique_ptr<FolderWatcher> m_watcher;

    // The parts, last: they go first, while everything they read still stands, and their tasks with them.
    std::unique_ptr<FolderPages> m_folderPages;
    std::unique_ptr<SearchEntry> m_searchEntry;
    std::unique_ptr<CloserLooks> m_closerLooks;
    std::unique_ptr<Arrivals> m_arrivals;
    std::unique_ptr<SortRuns> m_sortRuns;
    std::unique_ptr<CameraImport> m_cameraImport;
    std::unique_ptr<Keepsakes> m_keepsakes;
    std::unique_ptr<Suggestions> m_suggestions;
    std::unique_ptr<ChangeLearning> m_changeLearning;
    std::unique_ptr<NeedsYou> m_needsYou;
    std::unique_ptr<InsightInputs> m_insightInputs;
    std::unique_ptr<RenameInPlace> m_renameInPlace;
    std::unique_ptr<Permissions> m_permissions;
    std::unique_ptr<Lesson> m_lesson;
};

} // namespace pellam
