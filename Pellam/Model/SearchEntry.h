// The search entry: the text typed into the main window's search field, what it found, the answer to a question and
// the typed move command it reads as.
#pragma once

#include "Model/SearchParts.h"
#include "Model/TaskHandle.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace pellam {

class Preferences;

// Made and owned by the application model over the preferences, which it must not outlive; main thread only. It owns
// the entry's fields
// and the running search, the only handle to which it keeps: a new search, or the entry's end, stops it, and a stopped
// search writes nothing. Assignments follow the model's rules (store always, tell only of a change). Nothing here
// fails: a text that is neither a command nor a question, or a question while the language model is switched off in
// the engine settings or not ready, is searched as plain words.
class SearchEntry : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY searchingChanged)
    Q_PROPERTY(bool answering READ answering NOTIFY answeringChanged)

public:
    // What the entry reads besides the preferences; the functions are called on the main thread.
    struct Sources
    {
        // The search and its index, kept by a running search for as long as it runs.
        std::shared_ptr<SearchBody> body;
        Pause pause;
        // Whether the language model can answer now.
        std::function<ModelStatus()> aiStatus;
        // Runs a change so that the signals it emits carry the named spring of the look.
        std::function<void(const char *spring, const std::function<void()> &change)> withSpring;
    };

    SearchEntry(const Preferences &preferences, Sources sources);

    // A changed text searches; the same text does nothing.
    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &value);
    const QList<SearchHit> &searchResults() const { return m_searchResults; }
    const QStringList &searchUnderstood() const { return m_searchUnderstood; }
    bool searching() const { return m_searching; }
    // The answer with its sources; none while it is read or when no question was asked.
    const std::optional<FileQuestions::Answer> &answer() const { return m_answer; }
    bool answering() const { return m_answering; }
    const std::optional<FileCommand> &command() const { return m_command; }

    // Searches the current text again, replacing the running search (a change of the model's search style asks it).
    void search();

signals:
    void searchTextChanged();
    void searchResultsChanged();
    void searchUnderstoodChanged();
    void searchingChanged();
    void answerChanged();
    void answeringChanged();
    void commandChanged();

private:
    const Preferences &m_preferences;
    Sources m_sources;
    QString m_searchText;
    QList<SearchHit> m_searchResults;
    QStringList m_searchUnderstood;
    bool m_searching = false;
    std::optional<FileQuestions::Answer> m_answer;
    bool m_answering = false;
    std::optional<FileCommand> m_command;
    // The running search: the only handle to it.
    TaskHandle m_searchTask;
};

} // namespace pellam
