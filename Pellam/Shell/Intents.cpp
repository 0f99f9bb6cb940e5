/*
 * Each perform() checks its input in plain code, where a throw reaches the caller directly, and
 * only then hands copies to a free coroutine. The coroutines hold the model through a QPointer, so
 * its end during a wait can be noticed. Both sorts take the same path, allow() and then sortNow(),
 * and differ only in the sentence built from the result; the search sets the model at once and
 * answers with an empty result.
 */
#include "Shell/Intents.h"

#include "Look/CountWording.h"
#include "Model/Navigation.h"
#include "Model/SearchEntry.h"

#include "Files/SortablePlaces.h"
#include "Moving/UndoReport.h"
#include "Platform/UserFolders.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// The files that failed are told after the count, so that a failure never reads as success.
QString withFailures(QString dialog, const SortRuns::SortedNow &done)
{
    if (const auto told = UndoReport::notSorted(done.failed))
        dialog += u' ' + *told;
    return dialog;
}

// Checked before the task starts, so that a refusal throws at once.
void allow(const FileUrl &folder)
{
    if (const auto refused = SortablePlaces::refusal(folder))
        throw IntentRefused(refused->toStdString());
}

// Takes its arguments by value because they must live in the coroutine's own frame: the caller's
// may be gone by the time the wait ends.
QCoro::Task<SortRuns::SortedNow> sortNow(QPointer<AppModel> model, FileUrl folder)
{
    SortRuns::SortedNow done = co_await model->sortRuns().sortNow(std::move(folder));
    // The pointer is null once the model was destroyed during the wait; the count is then given
    // up.
    if (!model)
        throw std::runtime_error("Quillory quit before the sort ended.");
    co_return done;
}

QCoro::Task<IntentResult> sortFolder(QPointer<AppModel> model, FileUrl folder)
{
    // Copied rather than moved, since the folder's name is still needed for the sentence.
    const SortRuns::SortedNow done = co_await sortNow(model, folder);
    co_return IntentResult{done.sorted, SortFolderIntent::dialog(done, folder.fileName())};
}

QCoro::Task<IntentResult> sortDownloads(QPointer<AppModel> model, FileUrl folder)
{
    const SortRuns::SortedNow done = co_await sortNow(model, std::move(folder));
    co_return IntentResult{done.sorted, SortDownloadsIntent::dialog(done)};
}

// A separate coroutine, because a co_return in perform() would turn that into a coroutine too, and
// its IntentNeedsValue would land in the task instead of being thrown at once.
QCoro::Task<IntentResult> answered(IntentResult result)
{
    co_return result;
}

} // namespace

QCoro::Task<IntentResult> SortFolderIntent::perform(AppModel &model) const
{
    if (!folder)
        throw IntentNeedsValue("Which folder should Quillory sort?");
    allow(*folder);
    return sortFolder(QPointer<AppModel>(&model), *folder);
}

QString SortFolderIntent::dialog(const SortRuns::SortedNow &done, const QString &folderName)
{
    const QString count = CountWording::counted(done.sorted, u"Sorted %lld files"_s);
    return withFailures(count + u" in "_s + folderName + u'.', done);
}

QCoro::Task<IntentResult> SortDownloadsIntent::perform(AppModel &model) const
{
    const auto downloads = UserFolders::downloads();
    if (!downloads)
        throw std::runtime_error("Quillory can't tell where your Downloads folder is.");
    allow(*downloads);
    return sortDownloads(QPointer<AppModel>(&model), *downloads);
}

QString SortDownloadsIntent::dialog(const SortRuns::SortedNow &done)
{
    // Both must be empty: with nothing sorted but one failure, the count is told as 0 and the
    // failure follows it.
    if (done.sorted == 0 && done.failed.isEmpty())
        return u"Your Downloads are already in order."_s;
    return withFailures(CountWording::forCount(done.sorted, u"Sorted %1 files in Downloads."_s).arg(done.sorted), done);
}

QCoro::Task<IntentResult> FindFilesIntent::perform(AppModel &model) const
{
    if (question.isEmpty())
        throw IntentNeedsValue("What are you looking for?");
    model.navigation().showWindow(std::nullopt);
    model.searchEntry().setSearchText(question);
    return answered({});
}

} // namespace pellam
