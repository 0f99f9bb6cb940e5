// The application model's construction and the fields every topic shares.
#include "Model/AppModel.h"

#include "Model/Arrivals.h"
#include "Model/CleanUp.h"
#include "Model/CloserLooks.h"
#include "Model/ConsentedCalendar.h"
#include "Model/FileMenu.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/HistoryNotice.h"
#include "Model/IndexedSearch.h"
#include "Model/Keepsakes.h"
#include "Model/LanguageModelStatus.h"
#include "Model/LessonsKeeping.h"
#include "Model/Navigation.h"
#include "Model/NeedsYou.h"
#include "Model/Preferences.h"
#include "Model/SearchEntry.h"
#include "Model/SortRuns.h"
#include "Model/Suggestions.h"
#include "Model/Undoing.h"
#include "Model/UserMessage.h"
#include "Model/WatchedFolders.h"

#include "Async/Async.h"
#include "LanguageModel/AppleIntelligence.h"
#include "Platform/LoginItem.h"
#include "Platform/MemoryPressure.h"
#include "Platform/UserDefaults.h"
#include "Reading/ReadingGuard.h"

#include <QDBusConnectionInterface>
#include <QDir>

namespace pellam {

namespace {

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
    const auto *names = bus.isConnected() ? bus.interface() : nullptr;
    return names && (names->isServiceRegistered(registry).value() ||
                     names->activatableServiceNames().value().contains(registry));
}

} // namespace

AppModel::Services AppModel::Services::standard()
{
    // A test profile keeps its data in its folder, but it is a run of the program all the same: its arguments count
    // and the kernel's memory pressure is watched.
    if (!qEnvironmentVariableIsEmpty("QUILLORY_TEST_PROFILE")) {
        Services services = Services::test(qEnvironmentVariable("QUILLORY_TEST_PROFILE"));
        services.arguments = LaunchArguments::process();
        services.memoryPressureFile = Services().memoryPressureFile;
        services.search = std::make_shared<IndexedSearch>();
        services.calendar = std::make_shared<ConsentedCalendar>();
        return services;
    }
    Services services;
    services.profile = Profile::standard();
    services.arguments = LaunchArguments::process();
    services.pause = [](std::chrono::milliseconds duration, CancelToken token) { return sleep(duration, token); };
    services.loginEntry = LoginItem::standardEntry();
    services.noticeBus = QDBusConnection::sessionBus();
    services.evolution = evolutionPresent(QDBusConnection::sessionBus());
    services.modelStatus = [] { return statusOf(AppleIntelligence::status()); };
    services.askModel = [] { return AppleIntelligence::refresh(); };
    services.openCaches = [defaults = services.profile.defaults](const FileUrl &folder, bool useModel) {
        openStandardCaches(folder, useModel, defaults);
    };
    services.search = std::make_shared<IndexedSearch>(std::make_shared<MeaningSearch>(),
                                                      IndexedSearch::desktopContents(services.profile.searchIndex));
    services.calendar = std::make_shared<ConsentedCalendar>();
    return services;
}

AppModel::Services AppModel::Services::test(const QString &folder)
{
    const QDir root(folder);
    Services services;
    services.profile = Profile::test(folder);
    services.pause = [](std::chrono::milliseconds duration, CancelToken token) { return sleep(duration, token); };
    services.systemBus = QDBusConnection(QStringLiteral("quillory-no-bus"));
    services.powerFolders = {root.filePath(QStringLiteral("sys/thermal")), root.filePath(QStringLiteral("sys/power"))};
    services.memoryPressureFile = root.filePath(QStringLiteral("pressure/memory"));
    services.loginEntry = FileUrl::fromPath(root.filePath(QStringLiteral("autostart/com.quillory.app.desktop")));
    services.search = std::make_shared<IndexedSearch>(std::make_shared<MeaningSearch>(nullptr));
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
      m_folderPages(makeFolderPages()), m_closerLooks(std::make_unique<CloserLooks>(*this))
{
    wireFolderPages();
    wireWatchedFolders();
    m_services.search->attach(*this);
    readLoginItem();
    m_power = std::make_unique<PowerState>(m_services.systemBus, m_services.powerFolders);
    m_watcher = std::make_unique<FolderWatcher>();
    const auto &profile = m_services.profile;
    carrySettingsOver(*profile.defaults, QString::fromLatin1(applicationId),
                      QFileInfo(profile.defaults->file()).dir().filePath(QStringLiteral("Pellam.conf")));
    m_preferences = std::make_unique<Preferences>(profile.defaults, m_services.arguments,
                                                  profile.isTest ? nullptr : m_services.calendar, this);
    m_searchEntry = std::make_unique<SearchEntry>(
        *m_preferences, SearchEntry::Sources{m_services.search, m_services.pause,
                                             [this] { return m_modelStatus->status(); }, springs()});
    wirePreferences();
    m_arrivals = std::make_unique<Arrivals>(Arrivals::Sources{
        .watchedFolders = *m_watchedFolders,
        .folderPages = *m_folderPages,
        .preferences = *m_preferences,
        .automaticSince = [this] { return m_automaticSince; },
        .ignored = [this]() -> const QSet<QString> & { return m_ignored; },
        .history = [this]() -> const QList<HistoryEntry> & { return m_historyKeeping->history(); },
        .tidied = [this] { return m_historyKeeping->tidiedFiles(); },
        .engine = [this] { return engine(); },
        .pause = m_services.pause,
        .island = m_services.island,
        .notices = profile.isTest ? nullptr : m_services.notices,
    });
    wireArrivals();
    m_sortRuns = std::make_unique<SortRuns>(*this);
    m_keepsakes = std::make_unique<Keepsakes>(profile.isTest ? nullptr : m_services.showItem);
    connect(m_keepsakes.get(), &Keepsakes::failed, this, &AppModel::tell);
    loadSortingMarks();
    guardReading();
    m_historyKeeping = std::make_unique<HistoryKeeping>(
        HistoryKeeping::Sources{
            .profile = profile,
            .arguments = m_services.arguments,
            .noticeBus = m_services.noticeBus,
            .preferences = *m_preferences,
            .watchedFolders = *m_watchedFolders,
            .automaticSince = [this] { return m_automaticSince; },
            .withSpring = springs(),
            .pause = m_services.pause,
            .now = m_services.now,
            .timeZone = m_services.timeZone,
            .island = m_services.island,
        },
        this);
    wireHistoryKeeping();
    m_undoing = std::make_unique<Undoing>(*this);
    m_cleanUp = std::make_unique<CleanUp>(*this);
    m_suggestions = std::make_unique<Suggestions>(Suggestions::Sources{
        [this] { return m_historyKeeping->history(); },
        *m_preferences,
        *m_lessonsKeeping,
        profile.defaults,
        [this]() -> const QHash<FileUrl, KeyDetails> & { return m_detailCache; },
        [this](FileUrl file) { return details(std::move(file)); },
    });
    m_needsYou = std::make_unique<NeedsYou>(*this);
    m_fileMenu = std::make_unique<FileMenu>(FileMenu::Actions::standard(
        *m_closerLooks, *m_cleanUp, m_services.showItem, [this](const QString &sentence) { tell(sentence); }));
    m_consent = std::make_unique<Consent>(profile.defaults, m_services.evolution);
    m_services.calendar->attach(*m_consent);
    loadPages();
    m_memoryWatch = new MemoryPressure(m_services.memoryPressureFile, this);
    connect(m_memoryWatch, &MemoryPressure::pressed, this, &AppModel::memoryShort);
    startUp();
}

// The pages read the model's fields and parts only when asked, by then all made; the parts they read are never
// handed to them, so that they can be made first.
std::unique_ptr<FolderPages> AppModel::makeFolderPages()
{
    FolderPages::Sources sources;
    sources.settings = [this]() -> const PellamSettings & { return preferences().settings(); };
    sources.lessons = [this]() -> const Lessons & { return m_lessonsKeeping->lessons(); };
    sources.ignored = [this]() -> const QSet<QString> & { return m_ignored; };
    sources.automaticSince = [this] { return m_automaticSince; };
    sources.tidied = [this] { return historyKeeping().tidiedFiles(); };
    sources.handledArrivals = [this] { return arrivals().handledArrivals(); };
    sources.easyGoing = [this] { return easyGoing(); };
    sources.engine = [this] { return engine(); };
    sources.occasions = [this](QList<Proposal> among) { return occasions(std::move(among)); };
    sources.withSpring = springs();
    sources.pause = m_services.pause;
    sources.makeDeck = m_services.makeDeck;
    sources.processors = m_services.processors;
    sources.supportFolder = m_services.profile.supportFolder();
    return std::make_unique<FolderPages>(std::move(sources));
}

// What the pages' work means for the rest of the model, connected once. Slots run in the order connected.
void AppModel::wireFolderPages()
{
    FolderPages *pages = m_folderPages.get();
    connect(pages, &FolderPages::scanStarting, this, [this](const FileUrl &folder, bool onlyNew) {
        m_modelStatus->refresh();
        if (!onlyNew)
            closerLooks().forgetQueue(folder);
    });
    connect(pages, &FolderPages::readingEnded, this, [this](const FileUrl &folder) {
        closerLooks().lookCloser(folder);
        const auto state = m_folderPages->states().constFind(folder);
        if (state != m_folderPages->states().cend() && state->proposals.isEmpty())
            closerLooks().settleSphere(folder);
    });
    connect(pages, &FolderPages::leftAlone, this, [this](const QString &path) {
        QSet<QString> ignored = m_ignored;
        ignored.insert(path);
        setIgnored(ignored);
    });
    connect(pages, &FolderPages::kindTaught, m_lessonsKeeping.get(), &LessonsKeeping::noteKind);
    connect(pages, &FolderPages::nameKept, this, &AppModel::noteKeptName);
}

// What a change of the watched folders or of the page shown means for the rest of the model, connected once.
void AppModel::wireWatchedFolders()
{
    const WatchedFolders *watched = m_watchedFolders.get();
    connect(watched, &WatchedFolders::assigned, this, [this] {
        watchFolders();
        refreshIndexSoon();
    });
    connect(watched, &WatchedFolders::added, this,
            [this](const FileUrl &folder) { m_folderPages->scan(folder, false); });
    connect(watched, &WatchedFolders::chosen, this, [this](const FileUrl &folder) {
        m_navigation->setSelection(SidebarItem::folderPage(folder));
        m_folderPages->scan(folder, false);
    });
    connect(watched, &WatchedFolders::removing, this, [this](const FileUrl &folder) {
        m_folderPages->stopScanning(folder);
        // Nothing waits to act on a folder no longer watched, and its queued arrivals run is dropped.
        arrivals().forgetFolder(folder);
    });
    connect(watched, &WatchedFolders::removed, this, [this](const FileUrl &folder) {
        m_folderPages->removePage(folder);
        const QList<FileUrl> &kept = m_watchedFolders->folders();
        if (m_navigation->selection() == SidebarItem::folderPage(folder))
            m_navigation->setSelection(kept.isEmpty() ? SidebarItem::page(SidebarItem::Page::history)
                                                      : SidebarItem::folderPage(kept.constFirst()));
    });
    connect(m_navigation.get(), &Navigation::leavingPage, this, [this] {
        m_folderPages->setOpenGroup(std::nullopt);
        m_folderPages->setFocusedCard(std::nullopt);
    });
}

// What an arrivals run means for the rest of the model, connected once. The history takes in what a run filed at once:
// the run's next files are checked against it.
void AppModel::wireArrivals()
{
    const Arrivals *arrivals = m_arrivals.get();
    connect(arrivals, &Arrivals::filed, this,
            [this](const QList<HistoryEntry> &entries) { m_historyKeeping->append(entries); });
    connect(arrivals, &Arrivals::filingEnded, this, [this] { m_historyKeeping->saveHistory(); });
    connect(arrivals, &Arrivals::actedOnChanges, this, [this] { refreshIndexSoon(Arrivals::indexAfterChange); });
    connect(arrivals, &Arrivals::told, this, &AppModel::tell);
}

// What the history and its housekeeping mean for the rest of the model, connected once.
void AppModel::wireHistoryKeeping()
{
    const HistoryKeeping *keeping = m_historyKeeping.get();
    connect(keeping, &HistoryKeeping::failed, this, &AppModel::tell);
    connect(keeping, &HistoryKeeping::recorded, this, [this](const QList<HistoryEntry> &entries) {
        readRecentPaperwork();
        refreshIndexSoon(std::chrono::seconds(2));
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
        const QList<FileUrl> folders = m_watchedFolders->folders();
        for (const FileUrl &folder : folders)
            m_arrivals->pellamArrivals(folder, std::nullopt);
    });
    connect(keeping, &HistoryKeeping::housekeepingPass, this, [this] {
        updateWidgets(m_services.now(), Reminders::Calendar::user());
        learnFromYourChanges();
        if (easyGoing())
            return;
        refreshOwedIndex();
        m_closerLooks->pumpCloserLooks();
    });
}

// What a change of the preferences means for the rest of the model, connected once.
void AppModel::wirePreferences()
{
    const Preferences *preferences = m_preferences.get();
    connect(preferences, &Preferences::searchStyleAssigned, m_searchEntry.get(), &SearchEntry::search);
    connect(preferences, &Preferences::searchReadsInsidesAssigned, this, [this] { m_services.search->rebuildIndex(); });
    connect(preferences, &Preferences::automaticSwitched, this,
            [this](bool on) { setAutomaticSince(on ? std::optional(QDateTime::currentDateTimeUtc()) : std::nullopt); });
    connect(preferences, &Preferences::namingChanged, this, [this] {
        for (const FileUrl &folder : m_folderPages->states().keys())
            m_folderPages->scan(folder, false);
    });
    connect(preferences, &Preferences::refused, this, &AppModel::tell);
}

// The search's refresh stops before the model's parts go, whoever holds the search. The reading guard the start
// installed goes with the model (the journal goes with its history keeping), so that nothing writes into its support
// folder afterwards.
AppModel::~AppModel()
{
    m_services.search->detach();
    if (m_readingGuard && ReadingGuard::shared() == m_readingGuard)
        ReadingGuard::setShared(nullptr);
}

void AppModel::withSpring(const char *spring, const std::function<void()> &change)
{
    const QString before = std::exchange(m_spring, QString::fromLatin1(spring));
    change();
    m_spring = before;
}

Springs AppModel::springs()
{
    return [this](const char *spring, const std::function<void()> &change) { withSpring(spring, change); };
}

void AppModel::tell(const QString &sentence)
{
    m_userMessage->setMessage(sentence);
}

std::shared_ptr<const NamingEngine> AppModel::engine() const
{
    return m_services.engine(preferences().settings(), m_lessonsKeeping->lessons());
}

QCoro::Task<QHash<FileUrl, QString>> AppModel::occasions(QList<Proposal> among)
{
    const std::shared_ptr<OccasionFinder> finder = m_services.occasions;
    co_return co_await finder->occasions(std::move(among), m_preferences.get(), m_services.calendar);
}

} // namespace pellam
