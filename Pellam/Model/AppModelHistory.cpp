// Saving the history, and tags put on and taken off files in the file manager.
#include "Model/AppModel.h"

#include "Files/FinderMarks.h"
#include "History/HistoryStore.h"

#include <QFileInfo>
#include <QPointer>

namespace pellam {

namespace {

// Awaits the save until it is durable; a failure, also one of a write queued behind others, reaches the user.
QCoro::Task<> saveNow(QPointer<AppModel> model, std::shared_ptr<HistoryStore> store, QList<HistoryEntry> history)
{
    try {
        co_await store->save(history);
    } catch (const std::exception &error) {
        if (model)
            model->setMessage(AppModel::tr("Quillory couldn’t save its history: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace

void AppModel::setHistory(const QList<HistoryEntry> &value)
{
    m_batchCache.reset();
    assign(m_history, value, &AppModel::historyChanged);
}

// The journal is trimmed by the store and the notice posted on its `saved` signal, both only once the save is
// durable.
void AppModel::saveHistory()
{
    saveNow(QPointer<AppModel>(this), m_services.profile.history, m_history);
}

void AppModel::tag(const QList<FileUrl> &files, const QString &tagName)
{
    int tagged = 0;
    for (const auto &file : files) {
        if (QFileInfo::exists(file.path()) && FinderMarks::addTag(tagName, file))
            ++tagged;
    }
    setMessage(tagged == 1 ? tr("1 file tagged “%1” in the file manager.").arg(tagName)
                           : tr("%1 files tagged “%2” in the file manager.").arg(tagged).arg(tagName));
}

// Says so when files still carry the tag afterwards, rather than claiming they are all clear.
void AppModel::untag(const QList<FileUrl> &files, const QString &tagName)
{
    int kept = 0;
    for (const auto &file : files) {
        FinderMarks::removeTag(tagName, file);
        if (FinderMarks::tags(file).contains(tagName))
            ++kept;
    }
    if (kept == 0)
        setMessage(tr("The tag “%1” is off those files.").arg(tagName));
    else if (kept == 1)
        setMessage(tr("Quillory couldn’t take the tag “%1” off 1 file.").arg(tagName));
    else
        setMessage(tr("Quillory couldn’t take the tag “%1” off %2 files.").arg(tagName).arg(kept));
}

} // namespace pellam
