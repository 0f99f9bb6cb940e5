// The model's start: the crash guard of reading, and what keeps the model going once it is made (the watcher,
// arrivals, housekeeping, lessons, caches, index, paperwork, model status).
#include "Model/AppModel.h"
#include "Model/Arrivals.h"
#include "Model/CameraImport.h"
#include "Model/HistoryKeeping.h"
#include "Model/IndexRefreshing.h"
#include "Model/LanguageModelStatus.h"
#include "Model/LessonsKeeping.h"
#include "Model/Preferences.h"
#include "Model/SortingMarks.h"
#include "Model/WatchedFolders.h"
#include "Model/WidgetFeed.h"

#include "Foundation/Logging.h"
#include "LanguageModel/AnswerBook.h"
#include "LanguageModel/AppleIntelligence.h"
#include "LanguageModel/Instructions.h"
#include "Platform/FileWriting.h"
#include "Platform/MountWatch.h"
#include "Platform/UserDefaults.h"
#include "Reading/ContentCache.h"
#include "Reading/Pictures/PhotoLooks.h"
#include "Reading/Pictures/WarmUp.h"
#include "Reading/ReadingGuard.h"

#include <algorithm>

namespace pellam {

namespace {

using namespace Qt::Literals::StringLiterals;

// Readies the reading guard, then starts the model's services in order and leaves the slow work
// for later. The index waits 4 seconds, the paperwork 8, and the model's status is asked for every
// 30 seconds until it is ready. Both tasks here hold the model weakly and share one stop token, so
// cancelling it ends them both.
constexpr std::chrono::seconds indexAfterStart{4};
constexpr std::chrono::seconds paperworkAfterStart{8};
constexpr std::chrono::seconds statusEvery{30};

// The steps run one after another, so the server is set before the model is prewarmed. The
// defaults are taken as a shared pointer by value, which keeps them alive across the waits.
QCoro::Task<> warmUp(bool useModel, std::shared_ptr<const UserDefaults> defaults)
{
    co_await PictureReading::warmUp();
    co_await AppleIntelligence::setServer(*defaults);
    if (useModel)
        co_await AppleIntelligence::prewarm(ModelJudge::documents());
}

} // namespace

// Each cache is given its file before the warm-up begins. The warm-up isn't awaited, so the caller
// goes on as soon as it first suspends.
void AppModel::Services::openStandardCaches(const FileUrl &supportFolder, bool useModel,
                                            std::shared_ptr<const UserDefaults> defaults)
{
    ContentCache::shared().use(supportFolder.appending(QString::fromLatin1(ContentCache::fileName)));
    AnswerBook::shared().use(supportFolder.appending(QString::fromLatin1(AnswerBook::fileName)));
    PhotoLooks::shared().use(supportFolder.appending(QString::fromLatin1(PhotoLooks::fileName)));
    warmUp(useModel, std::move(defaults));
}

// Files whose reading ended the last run join the remembered suspects; the list is rewritten only when it grew.
void AppModel::guardReading()
{
    UserDefaults &stored = *m_services.profile.defaults;
    const QString key = QString::fromLatin1(ReadingGuard::crashedKey);
    const QStringList listed = stored.strings(key).value_or(QStringList());
    const QSet<QString> remembered(listed.cbegin(), listed.cend());
    const FileUrl support = m_services.profile.supportFolder();
    // A support folder that can't be made is only logged: the guard is still created and the start
    // goes on.
    try {
        FileWriting::makeFolder(support);
    } catch (const std::system_error &error) {
        qCWarning(logReading) << "Reading guard: could not make the support folder:" << error.what();
    }
    auto guard =
        std::make_shared<ReadingGuard>(support.appending(QString::fromLatin1(ReadingGuard::logName)), remembered);
    // With a remembered and the guard reporting a and b, both are written, sorted so that the
    // stored order doesn't depend on the set's.
    if (guard->suspects() != remembered) {
        QStringList suspects(guard->suspects().cbegin(), guard->suspects().cend());
        std::sort(suspects.begin(), suspects.end());
        stored.set(key, suspects);
    }
    // The model takes its share first, because the move on the next line leaves the local pointer
    // empty.
    m_readingGuard = guard;
    ReadingGuard::setShared(std::move(guard));
}

void AppModel::startUp()
{
    // Set only when missing, so later starts keep the moment automatic sorting first began.
    if (preferences().settings().automatic && !m_sortingMarks->automaticSince())
        m_sortingMarks->setAutomaticSince(m_services.now());
    if (m_services.watchesAtStart)
        watchFolders();
    if (m_services.mounts)
        m_cameraImport->follow(*m_services.mounts);
    if (preferences().settings().timing == PellamSettings::Timing::arrival) {
        // The loop walks its own copy, so a change to the watched folders while arrivals are
        // handled can't upset it.
        const QList<FileUrl> folders = m_watchedFolders->folders();
        for (const FileUrl &folder : folders)
            arrivals().pellamArrivals(folder, std::nullopt);
    }
    watchMemory();
    historyKeeping().startHousekeeping();
    m_lessonsKeeping->load();
    m_services.openCaches(m_services.profile.supportFolder(), preferences().settings().useAppleIntelligence);
    m_indexRefreshing->refreshSoon(indexAfterStart);
    // Neither task is awaited: each runs to its first wait and then returns here.
    paperworkTask(QPointer<AppModel>(this), m_startUpWaits);
    statusTask(QPointer<AppModel>(this), m_startUpWaits);
}

// The recent papers' details wait until the start has settled; a pause cut short by the model's end ends it.
QCoro::Task<> AppModel::paperworkTask(QPointer<AppModel> model, CancelToken stop)
{
    const Pause pause = model->m_services.pause;
    co_await pause(paperworkAfterStart, stop);
    if (model && !stop.isCancelled())
        co_await model->widgetFeed().readRecentPaperwork();
}

// Ends at once if the model is already ready; otherwise the first question comes after a full
// pause. The pause and the question are copied out first, since the model may be gone after any
// wait.
QCoro::Task<> AppModel::statusTask(QPointer<AppModel> model, CancelToken stop)
{
    const Pause pause = model->m_services.pause;
    const std::function<QCoro::Task<>()> askModel = model->m_services.askModel;
    while (model && !stop.isCancelled() && model->m_modelStatus->status() != ModelStatus::ready) {
        co_await pause(statusEvery, stop);
        // A cancelled pause returns like a finished one, so the token is checked before asking.
        if (stop.isCancelled())
            break;
        co_await askModel();
        // Asking is a wait too, so the model and the token are checked again before the status is
        // refreshed.
        if (model && !stop.isCancelled())
            model->m_modelStatus->refresh();
    }
}

} // namespace pellam
