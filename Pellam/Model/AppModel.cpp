// The application model's construction and the fields every topic shares.
#include "Model/AppModel.h"

#include "Model/Arrivals.h"
#include "Model/Banners.h"
#include "Model/CameraImport.h"
#include "Model/ChangeLearning.h"
#include "Model/CleanUp.h"
#include "Model/CloserLooks.h"
#include "Model/Consent.h"
#include "Model/ConsentedCalendar.h"
#include "Model/FileMap.h"
#include "Model/FileMenu.h"
#include "Model/FileTags.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/HistoryNotice.h"
#include "Model/IndexRefreshing.h"
#include "Model/IndexedSearch.h"
#include "Model/InsightInputs.h"
#include "Model/Keepsakes.h"
#include "Model/LanguageModelStatus.h"
#include "Model/Lesson.h"
#include "Model/LessonsKeeping.h"
#include "Model/LoginStart.h"
#include "Model/Navigation.h"
#include "Model/NeedsYou.h"
#include "Model/Permissions.h"
#include "Model/Preferences.h"
#include "Model/RenameInPlace.h"
#include "Model/Revealing.h"
#include "Model/SearchEntry.h"
#include "Model/SortRuns.h"
#include "Model/SortingMarks.h"
#include "Model/StageDeck.h"
#include "Model/Suggestions.h"
#include "Model/Undoing.h"
#include "Model/UserMessage.h"
#include "Model/WatchedFolders.h"
#include "Model/WidgetFeed.h"

#include "Async/Async.h"
#include "LanguageModel/AppleIntelligence.h"
#include "Platform/LoginItem.h"
#include "Platform/MemoryPressure.h"
#include "Platform/MountWatch.h"
#include "Platform/UserDefaults.h"
#include "Reading/ReadingGuard.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>

namespace pellam {

namespace {

// There is no `default`, so a compiler can warn when a status is added; a value that matches no
// case ends as unavailable.
ModelStatus statusOf(AppleIntelligence::Status status)
{
    switch (status) {
    case AppleIntelligence::Status::ready:
        return ModelStatus::ready;
    case AppleIntelligence::Status::preparing:
        return ModelStatus::preparing;
    case AppleIntelligence::Status::notEnabled:
        return ModelStatus::notEnabled;
    case AppleIntelligence::Status::notSupported:
        return ModelStatus::notSupported;
    case AppleIntelligence::Status::unavailable:
        break;
    }
    return ModelStatus::unavailable;
}

// Whether the session bus has, or can start, Evolution Data Server's registry of sources.
bool evolutionPresent(const QDBusConnection &bus)
{
    const QString registry = QStringLiteral("org.gnome.evolution.dataserver.Sources5");
    // The bus has an interface only while connected, so the pointer doubles as the test for a
    // missing session bus.
    const auto *names = bus.isConnected() ? bus.interface() : nullptr;
    // A registered name means the registry is running, an activatable one that the bus can start
    // it. A failed call yields false or an empty list, which counts as absent.
    return names && (names->isServiceRegistered(registry).value() ||
                     names->activatableServiceNames().value().contains(registry));
}

// The widgets program reads the summary from its own place; a test profile keeps it beside the index.
FileUrl widgetFile(const Profile &profile)
{
    return profile.isTest ? profile.searchIndex.parent().appending(QStringLiteral("widget.json"))
                          : WidgetSnapshot::file();
}

// A program started on its own, with its arguments as they are: no shell reads them.
bool startDetached(const QString &program, const QStringList &arguments)
{
    // The result only tells whether the program could be started, not how it ended; it runs on
    // after this one quits.
    return QProcess::startDetached(program, arguments);
}

} // namespace

AppModel::Services AppModel::Services::standard()
{
    // A test profile keeps its data in its folder, but it is a run of the program all the same: its arguments count
    // and the kernel's memory pressure is watched.
    if (!qEnvironmentVariableIsEmpty("QUILLORY_TEST_PROFILE")) {
        // An empty variable counts as unset and leads to the standard services below. The test
        // services come first because the lines after this replace some of their fields.
        Services services = Services::test(qEnvironmentVariable("QUILLORY_TEST_PROFILE"));
        services.arguments = LaunchArguments::process();
        // `test` pointed this at a file in its folder; a default-made Services supplies the usual
        // path again.
        services.memoryPressureFile = Services().memoryPressureFile;
        services.search = std::make_shared<IndexedSearch>();
        services.calendar = std::make_shared<ConsentedCalendar>();
        // Without a maker, `makeFolderPages` falls back to the real StageDeck instead of the
        // RecordingDeck that `test` put here.
        services.makeDeck = {};
        return services;
    }
    Services services;
    // The profile has to be set before `openCaches` and `search` below, which take its defaults
    // and its index path.
    services.profile = Profile::standard();
    services.arguments = LaunchArguments::process();
    services.pause = [](std::chrono::milliseconds duration, CancelToken token) { return sleep(duration, token); };
    services.loginEntry = LoginItem::standardEntry();
    services.noticeBus = QDBusConnection::sessionBus();
    // Looked up once, here; the model's status two lines down is a function instead, so it is
    // asked anew at each call.
    services.evolution = evolutionPresent(QDBusConnection::sessionBus());
    services.modelStatus = [] { return statusOf(AppleIntelligence::status()); };
    services.askModel = [] { return AppleIntelligence::refresh(); };
    // The defaults are captured by value, because the function outlives the local `services` it is
    // taken from.
    services.openCaches = [defaults = services.profile.defaults](const FileUrl &folder, bool useModel) {
        openStandardCaches(folder, useModel, defaults);
    };
    services.search = std::make_shared<IndexedSearch>(std::make_shared<MeaningSearch>(),
                                                      IndexedSearch::desktopContents(services.profile.searchIndex));
    services.calendar = std::make_shared<ConsentedCalendar>();
    services.mounts = std::make_shared<MountWatch>(MountWatch::kernel());
    return services;
}

AppModel::Services AppModel::Services::test(const QString &folder)
{
    const QDir root(folder);
    Services services;
    services.profile = Profile::test(folder);
    services.pause = [](std::chrono::milliseconds duration, CancelToken token) { return sleep(duration, token); };
    // No bus is opened under this name, so the connection is a disconnected one and the power
    // state hears nothing from the real system bus.
    services.systemBus = QDBusConnection(QStringLiteral("quillory-no-bus"));
    services.powerFolders = {root.filePath(QStringLiteral("sys/thermal")), root.filePath(QStringLiteral("sys/power"))};
    services.memoryPressureFile = root.filePath(QStringLiteral("pressure/memory"));
    // With the entry inside the test folder, switching the start at login on or off leaves the
    // user's own autostart folder alone.
    services.loginEntry = FileUrl::fromPath(root.filePath(QStringLiteral("autostart/com.quillory.app.desktop")));
    services.search = std::make_shared<IndexedSearch>(std::make_shared<MeaningSearch>(nullptr));
    services.makeDeck = [] { return std::make_unique<RecordingDeck>(); };
    // Cards are mounted below "media" only by the test, which hands the watch its tables.
    services.mounts =
        std::make_shared<MountWatch>(MountWatch::Sources{{}, {}, {root.filePath(QStringLiteral("media"))}});
    return services;
}

// One pass, in order: the settings and preferences first (carried over once from the former id), then what the
// last run left (the reading guard's suspects, the history repaired from the move journal), the folders and the page,
// and last what keeps the model going.
AppModel::AppModel(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_userMessage(std::make_unique<UserMessage>()),
      m_watchedFolders(std::make_unique<WatchedFolders>(m_services.profile.defaults, m_services.chooser)),
      m_navigation(std::make_unique<Navigation>(m_services.profile.defaults)),
      m_modelStatus(std::make_unique<LanguageModelStatus>(m_services.modelStatus)),
      m_lessonsKeeping(std::make_unique<LessonsKeeping>(m_services.profile.supportFolder(), springs())),
      m_widgetFeed(std::make_unique<WidgetFeed>(
          WidgetFeed::Sources{[this]() -> const QList<HistoryEntry> & { return m_historyKeeping->history(); },
                              [this] { return m_folderPages->pendingCount(); }, widgetFile(m_services.profile)})),
      m_banners(std::make_unique<Banners>()), m_fileTags(std::make_unique<FileTags>()),
      m_revealing(std::make_unique<Revealing>(*m_navigation)),
      m_indexRefreshing(std::make_unique<IndexRefreshing>(m_services.search, [this] { return easyGoing(); })),
      m_folderPages(makeFolderPages()), m_closerLooks(makeCloserLooks())
{
    // Several functions given to the parts above reach parts that the body below has yet to make.
    // They look the member up when called, so none of them may be called before that member is
    // assigned.
    wireFolderPages();
    wireWatchedFolders();
    connect(m_fileTags.get(), &FileTags::told, this, &AppModel::tell);
    // The search is created with the services, before there is a model, so it gets its view of the
    // model here. The preferences, history and search entry behind that view are made further
    // down.
    m_services.search->attach(searchSources());
    m_loginStart = std::make_unique<LoginStart>(m_services.loginEntry);
    connect(m_loginStart.get(), &LoginStart::told, this, &AppModel::tell);
    m_power = std::make_unique<PowerState>(m_services.systemBus, m_services.powerFolders);
    m_watcher = std::make_unique<FolderWatcher>();
    const auto &profile = m_services.profile;
    // Runs before Preferences is made over the same store, so that it finds the carried values.
    // The former file is sought beside the current one: with settings in /home/u/.config/q/a.conf
    // it is /home/u/.config/q/Pellam.conf.
    carrySettingsOver(*profile.defaults, QString::fromLatin1(applicationId),
                      QFileInfo(profile.defaults->file()).dir().filePath(QStringLiteral("Pellam.conf")));
    // A test profile hands over no calendar here, although `m_services.calendar` is still attached
    // to the consent and passed to the occasions.
    m_preferences = std::make_unique<Preferences>(profile.defaults, m_services.arguments,
                                                  profile.isTest ? nullptr : m_services.calendar, this);
    m_searchEntry = std::make_unique<SearchEntry>(
        *m_preferences, SearchEntry::Sources{m_services.search, m_services.pause,
                                             [this] { return m_modelStatus->status(); }, springs()});
    // Has to follow the search entry: a connection takes its receiver's address at once, and one
    // made to a null pointer is refused, so the signal would be lost.
    wirePreferences();
    // The three parts passed by reference must exist by now. Marks and history are made later and
    // so come as functions. Those with a spelled-out reference return type hand out the model's
    // own list; without it a lambda returns a copy.
    m_arrivals = std::make_unique<Arrivals>(Arrivals::Sources{
        .watchedFolders = *m_watchedFolders,
        .folderPages = *m_folderPages,
        .preferences = *m_preferences,
        .automaticSince = [this] { return m_sortingMarks->automaticSince(); },
        .ignored = [this]() -> const QSet<QString> & { return m_sortingMarks->ignored(); },
        .history = [this]() -> const QList<HistoryEntry> & { return m_historyKeeping->history(); },
        .tidied = [this] { return m_historyKeeping->tidiedFiles(); },
        .engine = [this] { return engine(); },
        .pause = m_services.pause,
        .island = m_services.island,
        .notices = profile.isTest ? nullptr : m_services.notices,
    });
    wireArrivals();
    // The camera import below copies the raw pointer to the sorts into a function, so the sorts
    // must be made first; otherwise it would hold null for good.
    m_sortRuns = makeSortRuns();
    wireSortRuns();
    // In `sortNow` the files are taken by value, so that the list lives in the coroutine's frame
    // while it is suspended; a reference could outlast the caller's list.
    m_cameraImport = std::make_unique<CameraImport>(CameraImport::Sources{
        .preferences = *m_preferences,
        .banners = *m_banners,
        .watchedFolders = *m_watchedFolders,
        .navigation = *m_navigation,
        .sortNow = [runs = m_sortRuns.get()](QList<FileUrl> files) -> QCoro::Task<> {
            co_await runs->sortNow(std::move(files));
        },
        .pause = m_services.pause,
    });
    connect(m_cameraImport.get(), &CameraImport::told, this, &AppModel::tell);
    m_keepsakes = std::make_unique<Keepsakes>(profile.isTest ? nullptr : m_services.showItem);
    connect(m_keepsakes.get(), &Keepsakes::failed, this, &AppModel::tell);
    // The functions given to the pages and arrivals for `ignored` and `automaticSince` go through
    // this pointer, so they can be called only from here on.
    m_sortingMarks = std::make_unique<SortingMarks>(profile.defaults);
    guardReading();
    // The arrivals, the sorts, the widget feed and the search have been given functions that reach
    // this part; calling one earlier would go through a null pointer.
    m_historyKeeping = std::make_unique<HistoryKeeping>(
        HistoryKeeping::Sources{
            .profile = profile,
            .arguments = m_services.arguments,
            .noticeBus = m_services.noticeBus,
            .preferences = *m_preferences,
            .watchedFolders = *m_watchedFolders,
            .automaticSince = [this] { return m_sortingMarks->automaticSince(); },
            .withSpring = springs(),
            .pause = m_services.pause,
            .now = m_services.now,
            .timeZone = m_services.timeZone,
            .island = m_services.island,
        },
        this);
    // Needs the history keeping itself as the sender, unlike `wireArrivals`, which only names it
    // inside lambdas and could therefore run before it was made.
    wireHistoryKeeping();
    // `makeUndoing` dereferences the history keeping straight away, so this cannot move above it.
    m_undoing = makeUndoing();
    wireUndoing();
    m_cleanUp = std::make_unique<CleanUp>(CleanUp::Sources{
        .watchedFolders = [this] { return m_watchedFolders->folders(); },
        .lookingInside = [this] { return m_banners->lookingInside(); },
        .showItem = profile.isTest ? nullptr : m_services.showItem,
        .withSpring = springs(),
    });
    wireCleanUp();
    m_fileMap = std::make_unique<FileMap>(FileMap::Sources{
        .history = [this]() -> const QList<HistoryEntry> & { return m_historyKeeping->history(); },
        .folders = [this] { return m_watchedFolders->folders(); },
    });
    // History and watched folders are the map's two sources, so a change of either makes it
    // forget; a further source would need a connection of its own.
    connect(m_historyKeeping.get(), &HistoryKeeping::historyChanged, m_fileMap.get(), &FileMap::forget);
    connect(m_watchedFolders.get(), &WatchedFolders::foldersChanged, m_fileMap.get(), &FileMap::forget);
    // These initialisers go by position, so their order must match the fields of Sources. The
    // history is returned by value here, a shared copy that stays as it was if the model's list
    // changes.
    m_suggestions = std::make_unique<Suggestions>(Suggestions::Sources{
        [this] { return m_historyKeeping->history(); },
        *m_preferences,
        *m_lessonsKeeping,
        profile.defaults,
        [this]() -> const QHash<FileUrl, KeyDetails> & { return m_widgetFeed->detailCache(); },
        [this](FileUrl file) { return m_widgetFeed->details(std::move(file)); },
    });
    connect(m_folderPages.get(), &FolderPages::nameKept, m_suggestions.get(), &Suggestions::noteKeptName);
    // Takes the clean-up by reference, so it is made after it.
    m_needsYou = std::make_unique<NeedsYou>(NeedsYou::Sources{
        .preferences = *m_preferences,
        .navigation = *m_navigation,
        .cleanUp = *m_cleanUp,
        .history = [this] { return m_historyKeeping->history(); },
        .detailCache = [this]() -> const QHash<FileUrl, KeyDetails> & { return m_widgetFeed->detailCache(); },
        .watchedFolders = [this] { return m_watchedFolders->folders(); },
        .pages = [this]() -> const QHash<FileUrl, FolderState> & { return m_folderPages->states(); },
        .waitingCount = [this] { return m_folderPages->waitingCount(); },
        .modelStatus = [this] { return m_modelStatus->status(); },
        .now = m_services.now,
        .readRecentPaperwork = [this] { return m_widgetFeed->readRecentPaperwork(); },
    });
    // Connects to the suggestions as a receiver, which is why they are made before this call.
    wireNeedsYou();
    m_insightInputs = std::make_unique<InsightInputs>(
        InsightInputs::Sources{
            .items = [this] { return m_services.search->searchableItems(); },
            .pages = [this]() -> const QHash<FileUrl, FolderState> & { return m_folderPages->states(); },
            .detailCache = [this]() -> const QHash<FileUrl, KeyDetails> & { return m_widgetFeed->detailCache(); },
            .details = [this](FileUrl file) { return m_widgetFeed->details(std::move(file)); },
        },
        *m_preferences);
    // What is learnt may rewrite the history, and the second function then saves it in the same
    // step. `busyMoving` is passed along so that the learning can tell when files are on the move.
    m_changeLearning = std::make_unique<ChangeLearning>(ChangeLearning::Sources{
        [this]() -> const QList<HistoryEntry> & { return m_historyKeeping->history(); },
        [this](const QList<HistoryEntry> &history) {
            m_historyKeeping->setHistory(history);
            m_historyKeeping->saveHistory();
        },
        *m_lessonsKeeping, *m_watchedFolders, *m_preferences, [this] { return busyMoving(); }, m_services.now});
    // The closer looks and the clean-up are handed over by reference; messages go through a
    // function, so the menu needs to know nothing of the model.
    m_fileMenu = std::make_unique<FileMenu>(FileMenu::Actions::standard(
        *m_closerLooks, *m_cleanUp, m_services.showItem, [this](const QString &sentence) { tell(sentence); }));
    // Gets the maker of engines rather than a ready engine, and fetches the settings through a
    // function. Its entries go to `record`, whereas the sorts, arrivals and clean-up append and
    // save in separate steps.
    m_renameInPlace = std::make_unique<RenameInPlace>(RenameInPlace::Sources{
        .settings = [this] { return m_preferences->settings(); },
        .makeEngine = m_services.engine,
        .showsIsland = [this] { return m_preferences->showsIsland(); },
        .island = m_services.island,
        .notices = m_services.notices,
        .record = [this](const QList<HistoryEntry> &entries) { m_historyKeeping->record(entries); },
        .withSpring = springs(),
        .pause = m_services.pause,
    });
    connect(m_renameInPlace.get(), &RenameInPlace::told, this, &AppModel::tell);
    m_consent = std::make_unique<Consent>(profile.defaults, m_services.evolution);
    // The calendar comes with the services, before any consent exists, and is tied to this model's
    // consent only here.
    m_services.calendar->attach(*m_consent);
    // A test profile passes neither `showItem` nor `start`, so this part has no means of its own
    // to open or launch something on the desktop.
    m_permissions = std::make_unique<Permissions>(Permissions::Sources{
        .profile = profile,
        .preferences = *m_preferences,
        .consent = *m_consent,
        .modelStatus = *m_modelStatus,
        .navigation = *m_navigation,
        .fileManager = m_services.fileManager,
        .bus = m_services.noticeBus,
        .showItem = profile.isTest ? nullptr : m_services.showItem,
        .pause = m_services.pause,
        .start = profile.isTest ? nullptr : std::function(startDetached),
    });
    m_lesson = std::make_unique<Lesson>(Lesson::Sources{
        .profile = profile,
        .preferences = *m_preferences,
        .modelStatus = *m_modelStatus,
        .watchedFolders = *m_watchedFolders,
        .navigation = *m_navigation,
        .folderPages = *m_folderPages,
        .withSpring = springs(),
        .tell = [this](const QString &sentence) { tell(sentence); },
        .pause = m_services.pause,
    });
    // Comes after the parts are made, because the pages' functions reach into the marks, history,
    // arrivals and preferences.
    loadPages();
    // Owned through its QObject parent instead of a unique pointer, so it must not be deleted by
    // hand.
    m_memoryWatch = new MemoryPressure(m_services.memoryPressureFile, this);
    connect(m_memoryWatch, &MemoryPressure::pressed, this, &AppModel::memoryShort);
    // Stays last, when the parts are made and connected, so that whatever the start sets off finds
    // its listeners.
    startUp();
}

// The pages read the model's fields and parts only when asked, by then all made; the parts they read are never
// handed to them, so that they can be made first.
std::unique_ptr<FolderPages> AppModel::makeFolderPages()
{
    // Called from the constructor's initialisers: only `m_services` and what `springs` needs may
    // be touched directly here, everything else inside a function.
    FolderPages::Sources sources;
    sources.settings = [this]() -> const PellamSettings & { return preferences().settings(); };
    sources.lessons = [this]() -> const Lessons & { return m_lessonsKeeping->lessons(); };
    sources.ignored = [this]() -> const QSet<QString> & { return m_sortingMarks->ignored(); };
    sources.automaticSince = [this] { return m_sortingMarks->automaticSince(); };
    sources.tidied = [this] { return historyKeeping().tidiedFiles(); };
    sources.handledArrivals = [this] { return arrivals().handledArrivals(); };
    sources.easyGoing = [this] { return easyGoing(); };
    sources.engine = [this] { return engine(); };
    sources.occasions = [this](QList<Proposal> among) { return occasions(std::move(among)); };
    sources.withSpring = springs();
    sources.pause = m_services.pause;
    // The fallback captures the sounds by value instead of `this`, so a deck can be made without
    // reaching into the model.
    sources.makeDeck = m_services.makeDeck ? m_services.makeDeck : [sounds = m_services.sounds] {
        return std::make_unique<StageDeck>(StageDeck::Services{.sounds = sounds});
    };
    sources.processors = m_services.processors;
    sources.supportFolder = m_services.profile.supportFolder();
    return std::make_unique<FolderPages>(std::move(sources));
}

// The looks are made early, over the pages and navigation; what is made later they read only when asked.
std::unique_ptr<CloserLooks> AppModel::makeCloserLooks()
{
    // The pages and navigation are dereferenced here, during the initialisers. Members are
    // initialised in the order the class declares them, whatever order the list has, so both must
    // be declared before `m_closerLooks`.
    return std::make_unique<CloserLooks>(CloserLooks::Sources{
        .pages = *m_folderPages,
        .navigation = *m_navigation,
        .engine = [this] { return engine(); },
        .makeEngine = m_services.engine,
        .settings = [this]() -> const PellamSettings & { return preferences().settings(); },
        .history = [this] { return historyKeeping().history(); },
        .easyGoing = [this] { return easyGoing(); },
        .withSpring = springs(),
        .pause = m_services.pause,
        .readingRetries = m_services.readingRetries,
    });
}

// What the pages' work means for the rest of the model, connected once. Slots run in the order connected.
void AppModel::wireFolderPages()
{
    FolderPages *pages = m_folderPages.get();
    // The status is refreshed for every scan. Only a full one drops the folder's queued looks; a
    // scan for new files leaves them waiting.
    connect(pages, &FolderPages::scanStarting, this, [this](const FileUrl &folder, bool onlyNew) {
        m_modelStatus->refresh();
        if (!onlyNew)
            closerLooks().forgetQueue(folder);
    });
    // The closer looks are asked for first. A folder may have no page left by now, so the iterator
    // is checked before use; the sphere is settled only for a page that exists and has no
    // proposals.
    connect(pages, &FolderPages::readingEnded, this, [this](const FileUrl &folder) {
        closerLooks().lookCloser(folder);
        const auto state = m_folderPages->states().constFind(folder);
        if (state != m_folderPages->states().cend() && state->proposals.isEmpty())
            closerLooks().settleSphere(folder);
    });
    connect(pages, &FolderPages::leftAlone, this, [this](const QString &path) { m_sortingMarks->leaveAlone(path); });
    connect(pages, &FolderPages::kindTaught, m_lessonsKeeping.get(), &LessonsKeeping::noteKind);
}

// What a change of the watched folders or of the page shown means for the rest of the model, connected once.
void AppModel::wireWatchedFolders()
{
    const WatchedFolders *watched = m_watchedFolders.get();
    // A new set of folders needs both: the watcher must follow them and the index must cover them.
    connect(watched, &WatchedFolders::assigned, this, [this] {
        watchFolders();
        m_indexRefreshing->refreshSoon();
    });
    connect(watched, &WatchedFolders::added, this,
            [this](const FileUrl &folder) { m_folderPages->scan(folder, false); });
    // Differs from `added` in that the new folder's page is also shown, before its scan starts.
    connect(watched, &WatchedFolders::chosen, this, [this](const FileUrl &folder) {
        m_navigation->setSelection(SidebarItem::folderPage(folder));
        m_folderPages->scan(folder, false);
    });
    // Sent ahead of `removed`: scanning and queued arrivals are stopped first, while the page is
    // still there, and only the next handler takes the page away.
    connect(watched, &WatchedFolders::removing, this, [this](const FileUrl &folder) {
        m_folderPages->stopScanning(folder);
        // Nothing waits to act on a folder no longer watched, and its queued arrivals run is dropped.
        arrivals().forgetFolder(folder);
    });
    connect(watched, &WatchedFolders::removed, this, [this](const FileUrl &folder) {
        m_folderPages->removePage(folder);
        const QList<FileUrl> &kept = m_watchedFolders->folders();
        // The selection moves only if the removed folder was on show. With A and B watched and B
        // shown, removing B leads to A; removing the last folder leads to the history.
        if (m_navigation->selection() == SidebarItem::folderPage(folder))
            m_navigation->setSelection(kept.isEmpty() ? SidebarItem::page(SidebarItem::Page::history)
                                                      : SidebarItem::folderPage(kept.constFirst()));
    });
    // The open group and the focused card belong to the page being left, so neither is carried to
    // the next one.
    connect(m_navigation.get(), &Navigation::leavingPage, this, [this] {
        m_folderPages->setOpenGroup(std::nullopt);
        m_folderPages->setFocusedCard(std::nullopt);
    });
}

// The sorts read the history, made after them, only when asked.
std::unique_ptr<SortRuns> AppModel::makeSortRuns()
{
    // Here `record` only appends to the history in memory; nothing reaches the disk until the sort
    // calls `saveHistory`. The pages, preferences and other parts passed by reference must already
    // exist.
    return std::make_unique<SortRuns>(
        *m_folderPages, *m_preferences,
        SortRuns::Sources{
            .lessonsKeeping = *m_lessonsKeeping,
            .watchedFolders = *m_watchedFolders,
            .navigation = *m_navigation,
            .record = [this](const QList<HistoryEntry> &entries) { m_historyKeeping->append(entries); },
            .saveHistory = [this] { m_historyKeeping->saveHistory(); },
            .history = [this]() -> const QList<HistoryEntry> & { return m_historyKeeping->history(); },
            .engine = [this] { return engine(); },
            .occasions = [this](QList<Proposal> among) { return occasions(std::move(among)); },
            .easyGoing = [this] { return easyGoing(); },
            .processors = m_services.processors,
            .withSpring = springs(),
            .pause = m_services.pause,
            .sounds = m_services.sounds,
            .covers = m_services.covers,
            .island = m_services.island,
            .testProfile = m_services.profile.isTest,
            .arguments = m_services.arguments,
        });
}

// What a sort means for the rest of the model, connected once. Slots run in the order connected.
void AppModel::wireSortRuns()
{
    const SortRuns *runs = m_sortRuns.get();
    connect(runs, &SortRuns::told, this, &AppModel::tell);
    connect(runs, &SortRuns::pageEmptied, m_closerLooks.get(), &CloserLooks::settleSphere);
    // One slot holds all three steps, which fixes their order: the sorted files are counted, then
    // arrivals that had queued for this folder start, and then the waiting closer looks go on.
    connect(runs, &SortRuns::sortFinished, this, [this](const FileUrl &folder, int sorted) {
        m_historyKeeping->countTowardMilestones(sorted);
        m_arrivals->startQueuedArrivals(folder);
        m_closerLooks->pumpCloserLooks();
    });
    connect(runs, &SortRuns::indexOutdated, this,
            [this](std::chrono::seconds after) { m_indexRefreshing->refreshSoon(after); });
}

// The undos reach the history keeping, made before them, directly.
std::unique_ptr<Undoing> AppModel::makeUndoing()
{
    // The lambdas capture this reference by reference and so refer to the HistoryKeeping object,
    // not to the local name; they stay valid after the return. In exchange, `m_historyKeeping`
    // must not be replaced while the undos live.
    HistoryKeeping &history = *m_historyKeeping;
    return std::make_unique<Undoing>(
        *m_folderPages,
        Undoing::Sources{
            .history = [&history]() -> const QList<HistoryEntry> & { return history.history(); },
            .batches = [&history]() -> const QList<HistoryKeeping::Batch> & { return history.batches(); },
            .setHistory = [&history](const QList<HistoryEntry> &value) { history.setHistory(value); },
            .saveHistory = [&history] { history.saveHistory(); },
            .store = m_services.profile.history,
            .watchedFolders = *m_watchedFolders,
            .withSpring = springs(),
            .sounds = m_services.sounds,
            .covers = m_services.covers,
        },
        this);
}

// What an undo means for the rest of the model, connected once.
void AppModel::wireUndoing()
{
    const Undoing *undoing = m_undoing.get();
    // A file that came back, under its name or a free variant of it, is no arrival.
    connect(undoing, &Undoing::cameBack, this, [this](const FileUrl &original, const FileUrl &place) {
        // Both places are marked because they can differ: a.pdf may come back as "a 2.pdf" when
        // its name is taken. Unmarked, the returned file could be taken for a new arrival and
        // filed again.
        m_arrivals->markHandled(original);
        m_arrivals->markHandled(place);
    });
    connect(undoing, &Undoing::told, this, &AppModel::tell);
}

// Read only when asked, by then all made.
SearchBody::Sources AppModel::searchSources()
{
    SearchBody::Sources sources;
    // The index path is copied now, as are `now` and `pause` below; the lambdas between them reach
    // parts made after this call.
    sources.index = m_services.profile.searchIndex;
    sources.folders = [this] { return m_watchedFolders->folders(); };
    sources.readsInsides = [this] { return m_preferences->searchReadsInsides(); };
    sources.history = [this] { return m_historyKeeping->history(); };
    sources.pages = [this]() -> const QHash<FileUrl, FolderState> & { return m_folderPages->states(); };
    sources.now = m_services.now;
    sources.pause = m_services.pause;
    // Once the index is fresh, the search on show is run again so that its results follow. With an
    // empty search text there is nothing to repeat.
    sources.refreshed = [this] {
        if (!m_searchEntry->searchText().isEmpty())
            m_searchEntry->search();
    };
    return sources;
}

// What an arrivals run means for the rest of the model, connected once. The history takes in what a run filed at once:
// the run's next files are checked against it.
void AppModel::wireArrivals()
{
    Arrivals *arrivals = m_arrivals.get();
    // The watcher's report is read once, by the arrivals: they gather a folder's reports until it is quiet, then read
    // its page again and have its part of the index refreshed.
    connect(this, &AppModel::folderReported, arrivals, &Arrivals::folderChanged);
    // Appending does not write the history; `filingEnded` saves once, so a run that files in ten
    // steps still causes one save from here.
    connect(arrivals, &Arrivals::filed, this,
            [this](const QList<HistoryEntry> &entries) { m_historyKeeping->append(entries); });
    connect(arrivals, &Arrivals::filingEnded, this, [this] { m_historyKeeping->saveHistory(); });
    // Only the folder's own part of the index is refreshed, after the delay that Arrivals defines.
    connect(arrivals, &Arrivals::actedOnChanges, this, [this](const FileUrl &folder) {
        m_indexRefreshing->refreshFolderSoon(folder, Arrivals::indexAfterChange);
    });
    connect(arrivals, &Arrivals::told, this, &AppModel::tell);
}

// What the history and its housekeeping mean for the rest of the model, connected once.
void AppModel::wireHistoryKeeping()
{
    const HistoryKeeping *keeping = m_historyKeeping.get();
    connect(keeping, &HistoryKeeping::failed, this, &AppModel::tell);
    // The widgets' counts follow every sort, undo and put-back, not only the housekeeping.
    connect(keeping, &HistoryKeeping::saving, m_widgetFeed.get(), &WidgetFeed::updateWidgetsSoon);
    // Entries can share a target, so the folders are gathered first, each once and only if it has
    // a page. Three entries into A, A and B, where B has no page, give a single scan of A.
    connect(keeping, &HistoryKeeping::recorded, this, [this](const QList<HistoryEntry> &entries) {
        m_widgetFeed->readRecentPaperwork();
        m_indexRefreshing->refreshSoon(std::chrono::seconds(2));
        QList<FileUrl> folders;
        for (const HistoryEntry &entry : entries) {
            const FileUrl folder = entry.to.parent();
            if (m_folderPages->states().contains(folder) && !folders.contains(folder))
                folders.append(folder);
        }
        for (const FileUrl &folder : std::as_const(folders))
            m_folderPages->scan(folder, true);
    });
    connect(keeping, &HistoryKeeping::scheduledSortDue, this, [this] {
        // A copy of the list, so the loop stays valid even if the watched folders change while an
        // arrivals run is being started.
        const QList<FileUrl> folders = m_watchedFolders->folders();
        for (const FileUrl &folder : folders)
            m_arrivals->pellamArrivals(folder, std::nullopt);
    });
    connect(keeping, &HistoryKeeping::housekeepingPass, this, [this] {
        m_widgetFeed->updateWidgets(m_services.now(), Reminders::Calendar::user());
        m_changeLearning->learnFromYourChanges();
        // Widgets and learning have their turn at every pass; the owed index work and the closer
        // looks wait for a pass when the model need not go easy.
        if (easyGoing())
            return;
        m_indexRefreshing->refreshOwed();
        m_closerLooks->pumpCloserLooks();
    });
}

// What a change of the preferences means for the rest of the model, connected once.
void AppModel::wirePreferences()
{
    const Preferences *preferences = m_preferences.get();
    connect(preferences, &Preferences::searchStyleAssigned, m_searchEntry.get(), &SearchEntry::search);
    connect(preferences, &Preferences::searchReadsInsidesAssigned, this, [this] { m_services.search->rebuildIndex(); });
    // Switching on stores the present moment in UTC, switching off clears it. Off and on again
    // therefore starts from the later moment, not the first one.
    connect(preferences, &Preferences::automaticSwitched, this, [this](bool on) {
        m_sortingMarks->setAutomaticSince(on ? std::optional(QDateTime::currentDateTimeUtc()) : std::nullopt);
    });
    connect(preferences, &Preferences::namingChanged, this, [this] {
        // `keys` returns a list of its own, so the scans may change the states during the loop.
        // Watched folders without a page are not scanned.
        for (const FileUrl &folder : m_folderPages->states().keys())
            m_folderPages->scan(folder, false);
    });
    connect(preferences, &Preferences::refused, this, &AppModel::tell);
}

// What the clean-up's looks and moves mean for the rest of the model, connected once.
void AppModel::wireCleanUp()
{
    const CleanUp *cleanUp = m_cleanUp.get();
    connect(cleanUp, &CleanUp::told, this, &AppModel::tell);
    connect(cleanUp, &CleanUp::lookingThrough, m_banners.get(), &Banners::setLookingInside);
    // The entries have to be in the history before it is saved; the failures travel with that
    // save. The index follows because the files have moved.
    connect(cleanUp, &CleanUp::filesMoved, this,
            [this](const QList<HistoryEntry> &entries, const QStringList &failures) {
                m_historyKeeping->append(entries);
                m_historyKeeping->saveHistory(failures);
                m_indexRefreshing->refreshSoon();
            });
    connect(cleanUp, &CleanUp::stackSplit, this, [this](const FileUrl &scan) {
        // The added slash keeps the match to whole folder names: /a/Scans2/x.pdf is not inside
        // /a/Scans. There is no early exit, so with one watched folder inside another both pages
        // are read again.
        for (const FileUrl &folder : m_watchedFolders->folders())
            if (m_folderPages->states().contains(folder) && scan.path().startsWith(folder.path() + u'/'))
                m_folderPages->scan(folder, false);
    });
}

// What the suggestions are made of, followed, and what their buttons ask of the other parts, connected once.
void AppModel::wireNeedsYou()
{
    NeedsYou *needs = m_needsYou.get();
    // These seven signals share one slot, which is told only that something changed, not what. A
    // new source for NeedsYou needs a line here too, or its suggestions would not follow it.
    connect(m_watchedFolders.get(), &WatchedFolders::foldersChanged, needs, &NeedsYou::changed);
    connect(m_modelStatus.get(), &LanguageModelStatus::statusChanged, needs, &NeedsYou::changed);
    connect(m_folderPages.get(), &FolderPages::statesChanged, needs, &NeedsYou::changed);
    connect(m_historyKeeping.get(), &HistoryKeeping::historyChanged, needs, &NeedsYou::changed);
    connect(m_preferences.get(), &Preferences::settingsChanged, needs, &NeedsYou::changed);
    connect(m_cleanUp.get(), &CleanUp::cleanupChanged, needs, &NeedsYou::changed);
    connect(m_cleanUp.get(), &CleanUp::similarChanged, needs, &NeedsYou::changed);
    // The buttons reach the other parts only through these signals, so NeedsYou needs no reference
    // to the pages' scans or to the closer looks.
    connect(needs, &NeedsYou::readAsked, this, [this](const FileUrl &folder) { m_folderPages->scan(folder, false); });
    connect(needs, &NeedsYou::previewAsked, this, [this](const FileUrl &file) { m_closerLooks->preview(file); });
    connect(needs, &NeedsYou::adoptAsked, m_suggestions.get(), &Suggestions::adopt);
}

// The search's refresh stops before the model's parts go, whoever holds the search. The reading guard the start
// installed goes with the model (the journal goes with its history keeping), so that nothing writes into its support
// folder afterwards.
AppModel::~AppModel()
{
    // The search is shared and may outlive the model, while its sources are functions that capture
    // `this`; hence this comes first, while the members still exist.
    m_services.search->detach();
    // The comparison leaves alone a guard that someone else has installed since; only this model's
    // own is withdrawn.
    if (m_readingGuard && ReadingGuard::shared() == m_readingGuard)
        ReadingGuard::setShared(nullptr);
}

// Sets the spring's name while `change` runs and then puts the previous one back, so calls may
// nest: inside "a", a change under "b" sees "b", and the rest of the outer change sees "a" again.
// Work that `change` merely postpones no longer sees its spring.
void AppModel::withSpring(const char *spring, const std::function<void()> &change)
{
    const QString before = std::exchange(m_spring, QString::fromLatin1(spring));
    change();
    m_spring = before;
}

Springs AppModel::springs()
{
    // The function holds a plain `this`, so it may be called only while the model lives.
    return [this](const char *spring, const std::function<void()> &change) { withSpring(spring, change); };
}

// The parts report through their `told`, `failed` and `refused` signals, which end here, so they
// need not know UserMessage.
void AppModel::tell(const QString &sentence)
{
    m_userMessage->setMessage(sentence);
}

// True while an undo, an arrivals run, a setting aside or a sort of some page is under way. Scans
// and closer looks are not counted.
bool AppModel::busyMoving() const
{
    return !undoing().undoing().isEmpty() || arrivals().anyRunning() || cleanUp().settingAside() ||
           std::any_of(folderPages().states().cbegin(), folderPages().states().cend(),
                       [](const FolderState &state) { return state.sorting; });
}

// Asks for an engine with the settings and lessons of this moment, so callers should ask again for
// new work rather than keep an old one. The shared pointer keeps an engine alive for whoever is
// still using it.
std::shared_ptr<const NamingEngine> AppModel::engine() const
{
    return m_services.engine(preferences().settings(), m_lessonsKeeping->lessons());
}

QCoro::Task<QHash<FileUrl, QString>> AppModel::occasions(QList<Proposal> among)
{
    // The local pointer lives in the coroutine's frame and keeps the finder alive across the wait.
    // The proposals are taken by value for the same reason, then moved on instead of copied.
    const std::shared_ptr<OccasionFinder> finder = m_services.occasions;
    co_return co_await finder->occasions(std::move(among), m_preferences.get(), m_services.calendar);
}

} // namespace pellam
