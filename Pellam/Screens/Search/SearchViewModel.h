// The search results page's rules: its title, the caption, the answer card, the hits as rows with their delays, and
// the same search in the file manager. SearchView.qml binds to these and draws.
#pragma once

#include "Look/RowList.h"
#include "Model/FileManager.h"
#include "Model/IndexedSearch.h"
#include "Model/PreferenceKinds.h"
#include "Screens/Search/CommandCardModel.h"

#include "Search/FileQuestions.h"
#include "Search/SearchHit.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace pellam {

class CloserLooks;
class FileMenu;
class Preferences;

// What the page shows, read from the model (or fixed, for pictures): a plain value.
struct SearchShown
{
    // The search text trimmed of white space and line ends at both ends.
    QString question;
    QList<SearchHit> hits;
    QStringList understood;
    bool searching = false;
    bool answering = false;
    std::optional<FileQuestions::Answer> answer;
    bool command = false;
    SearchStyle style{SearchStyle::smart};
    std::optional<IndexProgress> indexing;
    friend bool operator==(const SearchShown &, const SearchShown &) = default;
};

// Made by the main view for the page item over the one model, which must outlive it (tests make their own). Main
// thread only. It follows the search entry, the search style and the index's progress, and announces each change
// with the signals of what reads it, then `changed`; the rows follow the results alone, row by row. It keeps no state
// of its own but a fixed state when given one. Nothing fails here: a file manager that takes no search address hides
// the button, one that can't be started leaves a log line.
class SearchViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The search page is made over the application's model")
    Q_PROPERTY(QString question READ question NOTIFY questionChanged)
    // "Files about %@" or "Nothing about %@" around the question; empty when the question alone is the title.
    Q_PROPERTY(QString titleTemplate READ titleTemplate NOTIFY titleChanged)
    Q_PROPERTY(QStringList understood READ understood NOTIFY understoodChanged)
    Q_PROPERTY(QString caption READ caption NOTIFY captionChanged)
    Q_PROPERTY(bool captionShown READ captionShown NOTIFY captionChanged)
    Q_PROPERTY(CommandCardModel *commandCard READ commandCard CONSTANT)
    Q_PROPERTY(bool answerShown READ answerShown NOTIFY answerChanged)
    // The answer is still being read: the spinner and the reading line show.
    Q_PROPERTY(bool answerWaiting READ answerWaiting NOTIFY answerChanged)
    Q_PROPERTY(QString answerText READ answerText NOTIFY answerChanged)
    // The line shown in place of an empty answer; empty otherwise.
    Q_PROPERTY(QString answerNote READ answerNote NOTIFY answerChanged)
    // One chip per file the answer rests on, in the answer's order: key (the file's URL text), url, name.
    Q_PROPERTY(QVariantList answerSources READ answerSources NOTIFY answerChanged)
    Q_PROPERTY(QString readingLine READ readingLine NOTIFY questionChanged)
    // One row per hit: key (the file's URL text), url, name, upcoming, summary, reasons (at most three), folder,
    // category, moment (seconds, or -1), delay (milliseconds).
    Q_PROPERTY(RowList *hits READ hits CONSTANT)
    Q_PROPERTY(bool canSearchInFileManager READ canSearchInFileManager CONSTANT)
    // The model's file menu, each row's context menu.
    Q_PROPERTY(QObject *fileMenu READ fileMenu CONSTANT)
    // The fixed texts: searchInFileManager, searchInFileManagerTip, lookingFor, showInFileManager, answerHeading,
    // answerFootnote, lookAtIt.
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    struct Services
    {
        FileManager::Services fileManager = FileManager::Services::standard();
        // The desktop id of the default folder application.
        std::function<QString()> folderApplication;
        QString home;

        static Services standard();
    };

    // The parts of the application model the page reads and acts through.
    struct Parts
    {
        const SearchEntry &searchEntry;
        const Preferences &preferences;
        // The search the entry goes to; its indexing shows while it is the indexed one.
        const SearchBody &searchBody;
        CloserLooks &closerLooks;
        FileMenu *fileMenu;
        CommandCardModel::Parts commandCard;
    };

    SearchViewModel(Parts parts, Services services, QObject *parent = nullptr);
    ~SearchViewModel() override;

    // The rules, pure: any thread.
    static QString caption(qsizetype hits, bool searching, SearchStyle style,
                           const std::optional<IndexProgress> &indexing);
    static bool captionShown(const SearchShown &shown);
    static QString titleTemplate(const SearchShown &shown);
    // The line in place of an answer's empty text.
    static QString answerNote(const QString &text, qsizetype sources);
    // The delay of the row at `position` as the result list changes: 0.035 s a place, from the 13th row on 0.42 s.
    static int rowDelayMilliseconds(qsizetype position);
    // The page's rows, in result order.
    static QList<QVariantMap> rows(const QList<SearchHit> &hits);

    QString question() const { return shown().question; }
    QString titleTemplate() const { return titleTemplate(shown()); }
    QStringList understood() const { return shown().understood; }
    QString caption() const;
    bool captionShown() const { return captionShown(shown()); }
    CommandCardModel *commandCard() const { return m_commandCard.get(); }
    bool answerShown() const { return shown().answering || shown().answer.has_value(); }
    bool answerWaiting() const { return !shown().answer.has_value(); }
    QString answerText() const;
    QString answerNote() const;
    QVariantList answerSources() const;
    QString readingLine() const;
    RowList *hits() const { return m_rows.get(); }
    bool canSearchInFileManager() const { return m_canSearch; }
    QObject *fileMenu() const;
    static QVariantMap texts();

    // The file manager's own search for the question, exactly as trimmed.
    Q_INVOKABLE void searchInFileManager() const;
    // Opens the row's file in the viewer among every hit: at the hit's moment unless `fromStart`.
    Q_INVOKABLE void open(int row, bool fromStart) const;
    // Opens the answer's source at `source` in the viewer, from the start, stepping through the answer's sources.
    Q_INVOKABLE void lookAt(int source) const;
    // Shows the row's file in the file manager, selected.
    Q_INVOKABLE void reveal(int row) const;
    // The file URLs of the hits, in result order: what the viewer steps through.
    Q_INVOKABLE QList<QUrl> among() const;

    // The page shows `state` from now on, whatever the model holds (the application's pictures).
    void showFixed(const SearchShown &state);
    // What the page shows now.
    SearchShown shown() const;

signals:
    void questionChanged();
    void titleChanged();
    void understoodChanged();
    void captionChanged();
    void answerChanged();
    // After any of the above.
    void changed();

private:
    using Signal = void (SearchViewModel::*)();

    // Emits `told`, then `changed`.
    void tell(const QList<Signal> &told);

    Parts m_parts;
    const Services m_services;
    const bool m_canSearch;
    std::unique_ptr<CommandCardModel> m_commandCard;
    std::unique_ptr<RowList> m_rows;
    std::optional<SearchShown> m_fixed;
};

} // namespace pellam
