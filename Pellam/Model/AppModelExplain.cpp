// Explanations: why a file got its name and place.
#include "Model/AppModel.h"
#include "Model/HistoryKeeping.h"
#include "Model/Preferences.h"

#include <limits>

namespace pellam {

// Signals on every call, even when the value is the same as before.
void AppModel::setExplaining(const std::optional<Explanation> &value)
{
    m_explaining = value;
    emit explainingChanged();
}

void AppModel::explain(const FileUrl &file)
{
    // Both sides of the comparison go through fromPath, so they are compared in the same form.
    const FileUrl asked = FileUrl::fromPath(file.path());
    std::optional<HistoryEntry> entry;
    const QList<HistoryEntry> &history = historyKeeping().history();
    // New entries are appended to the history, so searching backwards finds the latest move that
    // still stands.
    for (auto it = history.crbegin(); it != history.crend(); ++it) {
        if (!it->undone && FileUrl::fromPath(it->to.path()) == asked) {
            entry = *it;
            break;
        }
    }
    // Published without a proposal first; the history entry can be shown while the engine is still
    // working.
    setExplaining(Explanation{QUuid::createUuid(), file, entry, std::nullopt});

    // The explanation shows what the engine itself would say: renaming on, every name, no lessons.
    PellamSettings settings = preferences().settings();
    settings.renameFiles = true;
    settings.onlyUnclearNames = false;
    [](QPointer<AppModel> model, std::shared_ptr<const NamingEngine> engine, FileUrl url) -> QCoro::Task<> {
        constexpr double noLimit = std::numeric_limits<double>::infinity();
        const FileUrl folder = url.parent();
        Proposal proposal = co_await engine->firstAnswer(url, folder, noLimit, CancelToken());
        if (proposal.sharpens)
            proposal = co_await engine->sharpened(proposal, folder, noLimit);
        // Meanwhile the explanation may have been closed or another file asked about; a late
        // answer is dropped then.
        if (!model || !model->m_explaining || model->m_explaining->url != url)
            co_return;
        // Filled in place, which keeps the id and the entry, so the signal has to be sent by hand.
        model->m_explaining->proposal = proposal;
        model->withSpring("snap", [&] { emit model->explainingChanged(); });
    }(QPointer<AppModel>(this), m_services.engine(settings, Lessons()), file);
}

} // namespace pellam
