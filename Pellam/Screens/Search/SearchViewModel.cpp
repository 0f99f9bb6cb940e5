// The search results page: texts, rows and the doors to the viewer and the file manager.
#include "Screens/Search/SearchViewModel.h"

#include "Look/AppLogging.h"
#include "Look/CountWording.h"
#include "Look/Localized.h"
#include "Model/CloserLooks.h"
#include "Model/FileMenu.h"
#include "Model/Preferences.h"
#include "Model/SearchEntry.h"

#include "Platform/DefaultApp.h"
#include "Platform/FileManagerSearch.h"

#include <QDir>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// Turns the state of the search entry into the page's texts and rows. The changing texts are read
// through shown(), which builds a fresh SearchShown from the model or returns the fixed one, and
// the static rules work on that value alone. The constructor joins the model's signals to the
// page's own, which tell() sends with `changed` last. Rows are the exception: they are built when
// results arrive and kept in m_rows, not worked out when read. The actions take a position in the
// current hits or sources and ignore one that is out of range.
constexpr int mostReasons = 3;
constexpr int delayStep = 35; // milliseconds a place
// Counted from zero, so this is the 13th row.
constexpr int lastDelayedPlace = 12;

const IndexedSearch *indexedSearch(const SearchBody &body)
{
    // Casting the pointer gives null for another kind of search, where casting the reference would
    // throw; callers read null as no indexing to show.
    return dynamic_cast<const IndexedSearch *>(&body);
}

} // namespace

SearchViewModel::Services SearchViewModel::Services::standard()
{
    return Services{FileManager::Services::standard(), &DefaultApp::folderApplication, QDir::homePath()};
}

// The initialisers read m_parts and m_services after the parameters were moved from, so those two
// must stay declared before the members built from them. Whether the folder application takes a
// search is asked once, with the text "-", and holds for the page's life even if the desktop's
// default changes.
SearchViewModel::SearchViewModel(Parts parts, Services services, QObject *parent)
    : QObject(parent), m_parts(std::move(parts)), m_services(std::move(services)),
      m_canSearch(m_services.folderApplication &&
                  FileManagerSearch::launch(m_services.folderApplication(), u"-"_s, m_services.home).has_value()),
      m_commandCard(std::make_unique<CommandCardModel>(m_parts.commandCard)),
      m_rows(std::make_unique<RowList>(QByteArrayList{"key", "url", "name", "upcoming", "summary", "reasons", "folder",
                                                      "category", "moment", "delay"}))
{
    // Each change of what the page follows tells what reads it, while no fixed state is shown.
    const auto follow = [this](const auto *model, auto source, QList<Signal> told) {
        // The fixed state is checked when the signal arrives, so showFixed() silences these
        // connections without undoing them.
        connect(model, source, this, [this, told] {
            if (!m_fixed)
                tell(told);
        });
    };
    const Signal title = &SearchViewModel::titleChanged;
    const Signal caption = &SearchViewModel::captionChanged;
    const Signal answer = &SearchViewModel::answerChanged;
    const SearchEntry *entry = &m_parts.searchEntry;
    follow(entry, &SearchEntry::searchTextChanged, {&SearchViewModel::questionChanged});
    follow(entry, &SearchEntry::searchUnderstoodChanged, {&SearchViewModel::understoodChanged});
    follow(entry, &SearchEntry::searchingChanged, {title, caption});
    // An answer also empties the title template and can hide the caption, so all three are told.
    follow(entry, &SearchEntry::answerChanged, {title, caption, answer});
    follow(entry, &SearchEntry::answeringChanged, {title, caption, answer});
    follow(entry, &SearchEntry::commandChanged, {title});
    follow(&m_parts.preferences, &Preferences::searchStyleChanged, {caption});
    if (const IndexedSearch *search = indexedSearch(m_parts.searchBody))
        follow(search, &IndexedSearch::indexingChanged, {caption});
    // Only the results make the rows.
    connect(entry, &SearchEntry::searchResultsChanged, this, [this, title, caption] {
        if (m_fixed)
            return;
        // The rows change before the signals go out, so whoever reads them on titleChanged finds
        // the new results.
        m_rows->update(rows(shown().hits));
        tell({title, caption});
    });
    // Results the entry already holds send no signal, so the first rows are filled here.
    m_rows->update(rows(shown().hits));
}

SearchViewModel::~SearchViewModel() = default;

void SearchViewModel::tell(const QList<Signal> &told)
{
    for (const Signal signal : told)
        emit(this->*signal)();
    emit changed();
}

void SearchViewModel::showFixed(const SearchShown &state)
{
    // Set before anything is emitted: listeners read back through shown(), which must already
    // return the new state.
    m_fixed = state;
    m_rows->update(rows(state.hits));
    tell({&SearchViewModel::questionChanged, &SearchViewModel::titleChanged, &SearchViewModel::understoodChanged,
          &SearchViewModel::captionChanged, &SearchViewModel::answerChanged});
}

// Each call gathers the state anew, so a method that needs several parts of it takes one copy and
// works on that.
SearchShown SearchViewModel::shown() const
{
    if (m_fixed)
        return *m_fixed;
    const SearchEntry &entry = m_parts.searchEntry;
    const IndexedSearch *search = indexedSearch(m_parts.searchBody);
    return SearchShown{.question = entry.searchText().trimmed(),
                       .hits = entry.searchResults(),
                       .understood = entry.searchUnderstood(),
                       .searching = entry.searching(),
                       .answering = entry.answering(),
                       .answer = entry.answer(),
                       .command = entry.command().has_value(),
                       .style = m_parts.preferences.searchStyle(),
                       .indexing = search ? search->indexing() : std::nullopt};
}

// A running search outranks the style, and the indexing sentence follows whichever came first.
// With no hits, the classic style and 20 of 50 files indexed, the caption says that no file has
// those words, then that 30 files are still being read.
QString SearchViewModel::caption(qsizetype hits, bool searching, SearchStyle style,
                                 const std::optional<IndexProgress> &indexing)
{
    QStringList sentences;
    if (searching)
        sentences.append(localized(u"Looking\u2026"_s));
    else if (style == SearchStyle::classic)
        sentences.append(localized(hits > 0 ? u"Every file with those words in its name or text."_s
                                            : u"No file has those words in its name or text."_s));
    else
        sentences.append(localized(
            hits > 0 ? u"Only files that really match, best first. Double-click to open."_s
                     : u"Try saying what it is or shows: \u201cselfies from March\u201d, \u201cuber receipt\u201d, "
                       u"\u201cthe lease\u201d."_s));
    if (indexing)
        sentences.append(CountWording::counted(indexing->total - indexing->done,
                                               u"Still reading %lld files, so more may appear."_s));
    return sentences.join(u' ');
}

QString SearchViewModel::caption() const
{
    const SearchShown state = shown();
    return caption(state.hits.size(), state.searching, state.style, state.indexing);
}

bool SearchViewModel::captionShown(const SearchShown &shown)
{
    // Hits always have their caption. Without hits it gives way to an answer, given or awaited, so
    // "No file has those words" never stands beside one.
    return !shown.hits.isEmpty() || (!shown.answering && !shown.answer);
}

QString SearchViewModel::titleTemplate(const SearchShown &shown)
{
    if (shown.answering || shown.answer || shown.command)
        return {};
    // While the search runs without hits the title stays "Files about"; "Nothing about" waits
    // until it has ended.
    return !shown.hits.isEmpty() || shown.searching ? u"Files about %@"_s : u"Nothing about %@"_s;
}

QString SearchViewModel::answerNote(const QString &text, qsizetype sources)
{
    // An answer with text needs no note. An empty one is worded by whether it names files: with
    // sources the user is sent to look at them, without any the note says that none of the files
    // tells.
    if (!text.isEmpty())
        return {};
    return localized(sources > 0 ? u"These files may have the answer, but Quillory couldn\u2019t find it written in "
                                   u"them, so it won\u2019t guess. Have a look:"_s
                                 : u"None of your files says."_s);
}

QString SearchViewModel::answerText() const
{
    const SearchShown state = shown();
    return state.answer ? state.answer->text : QString();
}

QString SearchViewModel::answerNote() const
{
    const SearchShown state = shown();
    return state.answer ? answerNote(state.answer->text, state.answer->sources.size()) : QString();
}

QVariantList SearchViewModel::answerSources() const
{
    const SearchShown state = shown();
    QVariantList chips;
    if (!state.answer)
        return chips;
    for (const FileUrl &file : state.answer->sources)
        chips.append(QVariantMap{
            {u"key"_s, file.toUrlText()}, {u"url"_s, QUrl::fromLocalFile(file.path())}, {u"name"_s, file.fileName()}});
    return chips;
}

QString SearchViewModel::readingLine() const
{
    // The question is joined on after the lookup, so it is not part of the looked-up text and a
    // "%1" typed in it stays as typed.
    return localized(u"Reading the files about \u201c"_s) + shown().question + u"\u201d\u2026"_s;
}

int SearchViewModel::rowDelayMilliseconds(qsizetype position)
{
    // Clamped before the cast to int, so a huge position cannot overflow. Position 3 gives 105,
    // while 12 and 40 both give 420.
    return delayStep * int(std::clamp<qsizetype>(position, 0, lastDelayedPlace));
}

QList<QVariantMap> SearchViewModel::rows(const QList<SearchHit> &hits)
{
    QList<QVariantMap> rows;
    rows.reserve(hits.size());
    for (qsizetype at = 0; at < hits.size(); ++at) {
        const SearchHit &hit = hits[at];
        const FileUrl &file = hit.id();
        // The keys must match the names given to RowList in the constructor. A hit without a
        // category reads as "other", and one without a moment as -1, which keeps 0 free for the
        // very start.
        rows.append({{u"key"_s, file.toUrlText()},
                     {u"url"_s, QUrl::fromLocalFile(file.path())},
                     {u"name"_s, file.fileName()},
                     {u"upcoming"_s, hit.item.upcoming},
                     {u"summary"_s, hit.item.summary},
                     {u"reasons"_s, QStringList(hit.reasons.mid(0, mostReasons))},
                     {u"folder"_s, file.parent().fileName()},
                     {u"category"_s, hit.item.category ? hit.item.category->rawValue() : u"other"_s},
                     {u"moment"_s, hit.moment.value_or(-1)},
                     {u"delay"_s, rowDelayMilliseconds(at)}});
    }
    return rows;
}

QVariantMap SearchViewModel::texts()
{
    return {
        {u"searchInFileManager"_s, localized(u"Search in Finder"_s)},
        {u"searchInFileManagerTip"_s, localized(u"The same search in Finder, as Spotlight does it"_s)},
        {u"lookingFor"_s, localized(u"Looking for"_s)},
        {u"showInFileManager"_s, localized(u"Show in Finder"_s)},
        {u"answerHeading"_s, localized(u"From your files"_s)},
        {u"answerFootnote"_s,
         localized(u"Answered on this Mac by Apple Intelligence, only from what the files say. Figures are checked "
                   u"against them."_s)},
        {u"lookAtIt"_s, localized(u"Look at it"_s)},
    };
}

void SearchViewModel::searchInFileManager() const
{
    // Calling an empty std::function would throw, so this comes first.
    if (!m_services.folderApplication)
        return;
    // Worked out again at each press, so it goes to the folder application that is the default
    // now; without a launch nothing happens.
    const auto launch = FileManagerSearch::launch(m_services.folderApplication(), question(), m_services.home);
    if (launch && !m_services.fileManager.start(launch->program, launch->arguments))
        qCInfo(logModel) << "The file manager's search could not be started:" << launch->program;
}

QObject *SearchViewModel::fileMenu() const
{
    return m_parts.fileMenu;
}

QList<QUrl> SearchViewModel::among() const
{
    QList<QUrl> files;
    for (const SearchHit &hit : shown().hits)
        files.append(QUrl::fromLocalFile(hit.id().path()));
    return files;
}

void SearchViewModel::open(int row, bool fromStart) const
{
    // The row is checked and used against this one copy, and the viewer gets its files in the same
    // order as the rows.
    const QList<SearchHit> hits = shown().hits;
    if (row < 0 || row >= hits.size())
        return;
    QList<FileUrl> files;
    for (const SearchHit &hit : hits)
        files.append(hit.id());
    m_parts.closerLooks.preview(hits[row].id(), files, fromStart ? std::nullopt : hits[row].moment);
}

void SearchViewModel::lookAt(int source) const
{
    const SearchShown state = shown();
    // The answer is tested first because the bounds are those of its sources; without an answer no
    // position is valid.
    if (!state.answer || source < 0 || source >= state.answer->sources.size())
        return;
    m_parts.closerLooks.preview(state.answer->sources[source], state.answer->sources, std::nullopt);
}

void SearchViewModel::reveal(int row) const
{
    const QList<SearchHit> hits = shown().hits;
    if (row >= 0 && row < hits.size())
        FileManager::showItem(QUrl::fromLocalFile(hits[row].id().path()), m_services.fileManager);
}

} // namespace pellam
