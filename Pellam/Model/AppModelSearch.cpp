// The search entry: what a change of the search text does at once, and the task it starts.
#include "Model/AppModel.h"
#include "Model/Preferences.h"

#include <QPointer>

#include <chrono>

namespace pellam {

namespace {

using namespace std::chrono_literals;

// A text typed quickly is searched once it has rested this long; every keystroke cancels the wait.
constexpr auto restBeforeSearch = 60ms;
// A question shows its files first and asks the model only after this further rest.
constexpr auto restBeforeAsking = 500ms;

} // namespace

void AppModel::setSearchText(const QString &value)
{
    if (!assign(m_searchText, value, &AppModel::searchTextChanged))
        return;
    search();
}

void AppModel::refreshAIStatus()
{
    assign(m_aiStatus, m_services.modelStatus(), &AppModel::aiStatusChanged);
}

// Design: the entry owns one task at a time through its stop flag. Each call cancels the previous flag (a task
// checks it after each wait and each slow step and then ends without writing), sets the fields that follow from the
// text at once, and starts a new task only for a text that isn't blank.
void AppModel::search()
{
    if (m_searchTask)
        m_searchTask->cancel();
    const QString trimmed = m_searchText.trimmed();
    assign(m_answer, std::optional<QString>(), &AppModel::answerChanged);
    assign(m_command, m_services.search->readCommand(trimmed), &AppModel::commandChanged);
    const QString query = m_command ? m_command->files : trimmed;
    if (trimmed.isEmpty()) {
        assign(m_searchResults, {}, &AppModel::searchResultsChanged);
        assign(m_searchUnderstood, {}, &AppModel::searchUnderstoodChanged);
        assign(m_searching, false, &AppModel::searchingChanged);
        assign(m_answering, false, &AppModel::answeringChanged);
        return;
    }
    assign(m_searching, true, &AppModel::searchingChanged);
    const bool question =
        !m_command && m_services.search->isQuestion(trimmed) && m_usesLanguageModel && m_aiStatus == ModelStatus::ready;
    assign(m_answering, question, &AppModel::answeringChanged);

    const CancelToken token;
    m_searchTask = token;
    [](QPointer<AppModel> model, CancelToken stop, QString words, bool asks, QString text) -> QCoro::Task<> {
        // The services outlive a wait only through this copy: the model may be gone when it ends.
        const auto body = model->m_services.search;
        const auto pause = model->m_services.pause;
        if (!co_await pause(restBeforeSearch, stop) || !model)
            co_return;
        const SearchFindings found = co_await body->find(words, model->preferences().searchStyle());
        if (stop.isCancelled() || !model)
            co_return;
        model->assign(model->m_searchResults, found.hits, &AppModel::searchResultsChanged);
        model->assign(model->m_searchUnderstood, found.understood, &AppModel::searchUnderstoodChanged);
        model->assign(model->m_searching, false, &AppModel::searchingChanged);
        if (!asks || !co_await pause(restBeforeAsking, stop) || !model)
            co_return;
        const auto answer = co_await body->ask(text);
        if (stop.isCancelled() || !model)
            co_return;
        model->withSpring("settle", [&] {
            model->assign(model->m_answer, answer, &AppModel::answerChanged);
            model->assign(model->m_answering, false, &AppModel::answeringChanged);
        });
    }(QPointer<AppModel>(this), token, query, question, trimmed);
}

} // namespace pellam
