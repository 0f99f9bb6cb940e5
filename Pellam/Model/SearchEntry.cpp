// The search entry: what a change of the search text does at once, and the task it starts.
#include "Model/SearchEntry.h"

#include "Model/Observed.h"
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

SearchEntry::SearchEntry(const Preferences &preferences, Sources sources)
    : m_preferences(preferences), m_sources(std::move(sources))
{}

void SearchEntry::setSearchText(const QString &value)
{
    if (!assignObserved(*this, m_searchText, value, &SearchEntry::searchTextChanged))
        return;
    search();
}

// Design: the entry owns one task at a time through its handle. Each call replaces the handle, which cancels the
// previous task (a task checks its flag after each wait and each slow step and then ends without writing), sets the
// fields that follow from the text at once, and starts a new task only for a text that isn't blank.
void SearchEntry::search()
{
    m_searchTask = TaskHandle();
    const SearchBody &body = *m_sources.body;
    const QString trimmed = m_searchText.trimmed();
    assignObserved(*this, m_answer, std::optional<FileQuestions::Answer>(), &SearchEntry::answerChanged);
    assignObserved(*this, m_command, body.readCommand(trimmed), &SearchEntry::commandChanged);
    const QString query = m_command ? m_command->files : trimmed;
    if (trimmed.isEmpty()) {
        assignObserved(*this, m_searchResults, {}, &SearchEntry::searchResultsChanged);
        assignObserved(*this, m_searchUnderstood, {}, &SearchEntry::searchUnderstoodChanged);
        assignObserved(*this, m_searching, false, &SearchEntry::searchingChanged);
        assignObserved(*this, m_answering, false, &SearchEntry::answeringChanged);
        return;
    }
    assignObserved(*this, m_searching, true, &SearchEntry::searchingChanged);
    // A question goes to the language model only while the engine settings let it and the model is ready.
    const bool question = !m_command && body.isQuestion(trimmed) && m_preferences.settings().useAppleIntelligence &&
                          m_sources.aiStatus() == ModelStatus::ready;
    assignObserved(*this, m_answering, question, &SearchEntry::answeringChanged);

    const CancelToken token;
    m_searchTask = TaskHandle(token);
    [](QPointer<SearchEntry> entry, CancelToken stop, QString words, bool asks, QString text) -> QCoro::Task<> {
        // The services outlive a wait only through these copies: the entry may be gone when it ends.
        const auto body = entry->m_sources.body;
        const Pause pause = entry->m_sources.pause;
        if (!co_await pause(restBeforeSearch, stop) || !entry)
            co_return;
        const auto show = [entry, stop](const SearchFindings &found) {
            if (stop.isCancelled() || !entry)
                return false;
            assignObserved(*entry, entry->m_searchResults, found.hits, &SearchEntry::searchResultsChanged);
            assignObserved(*entry, entry->m_searchUnderstood, found.understood, &SearchEntry::searchUnderstoodChanged);
            return true;
        };
        const SearchFindings found = co_await body->find(words, entry->m_preferences.searchStyle(), stop,
                                                         [show](const auto &quick) { show(quick); });
        if (!show(found))
            co_return;
        assignObserved(*entry, entry->m_searching, false, &SearchEntry::searchingChanged);
        if (!asks || !co_await pause(restBeforeAsking, stop) || !entry)
            co_return;
        const auto answer = co_await body->ask(text);
        if (stop.isCancelled() || !entry)
            co_return;
        entry->m_sources.withSpring("settle", [&] {
            assignObserved(*entry, entry->m_answer, answer, &SearchEntry::answerChanged);
            assignObserved(*entry, entry->m_answering, false, &SearchEntry::answeringChanged);
        });
    }(QPointer<SearchEntry>(this), token, query, question, trimmed);
}

} // namespace pellam
