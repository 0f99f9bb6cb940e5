// The word search: cleaning the words, the indexer's query, the scope, and the race against the time limit.
#include "Search/SpotlightSearch.h"

#include "Async/FirstAnswer.h"
#include "Platform/TrackerSearch.h"
#include "Search/SearchLog.h"
#include "Search/WordIndex.h"

#include <QFileInfo>
#include <QTextBoundaryFinder>
#include <QTimer>

#include <algorithm>
#include <mutex>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace pellam::SpotlightSearch {

namespace {

// A character kept by cleaning: a grapheme whose first code point is a letter or a number, or the hyphen.
bool kept(QStringView grapheme)
{
    if (grapheme == u"-")
        return true;
    const char32_t first = grapheme.first().isHighSurrogate() && grapheme.size() > 1
                               ? QChar::surrogateToUcs4(grapheme[0], grapheme[1])
                               : grapheme.first().unicode();
    return QChar::isLetter(first) || QChar::isNumber(first);
}

QString cleanedWord(const QString &word)
{
    QString kept;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, word);
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end != -1; end = graphemes.toNextBoundary()) {
        const QStringView grapheme = QStringView(word).mid(start, end - start);
        if (!grapheme.isEmpty() && SpotlightSearch::kept(grapheme))
            kept += grapheme;
        start = end;
    }
    return kept;
}

// Case and accents ignored on both sides of a comparison.
QString folded(const QString &term)
{
    return u"tracker:unaccent(tracker:case-fold(%1))"_s.arg(term);
}

// The indexer: the query goes out with its words bound, and a cancel stops the call and the reading of its rows.
class IndexerBackend : public Backend
{
public:
    explicit IndexerBackend(QString endpoint) : m_endpoint(std::move(endpoint)) {}

    QStringList paths(const QStringList &words, const QList<FileUrl> &folders) override
    {
        const IndexerQuery query = indexerQuery(words, folders);
        QStringList paths;
        for (const QString &uri :
             TrackerSearch::firstColumn(m_endpoint, query.sparql, query.bindings, m_stop).value_or(QStringList()))
            if (const auto file = FileUrl::fromUrlText(uri))
                paths.append(file->path());
        return paths;
    }
    void cancel() override { m_stop.cancel(); }

private:
    const QString m_endpoint;
    const CancelToken m_stop;
};

// The application's own word index, read beside the index that writes it. It answers quickly: a cancel is not
// waited for.
class WordIndexBackend : public Backend
{
public:
    explicit WordIndexBackend(FileUrl file) : m_file(std::move(file)) {}

    QStringList paths(const QStringList &words, const QList<FileUrl> &) override
    {
        if (!QFileInfo::exists(m_file.path())) // opening would make it
            return {};
        const auto index = WordIndex::open(m_file);
        return index ? QStringList(index->matching(words).values()) : QStringList();
    }
    void cancel() override {}

private:
    const FileUrl m_file;
};

// Looks for the indexer on the back end's own thread, since the look blocks.
class DesktopBackend : public Backend
{
public:
    explicit DesktopBackend(FileUrl wordIndex) : m_wordIndex(std::move(wordIndex)) {}

    QStringList paths(const QStringList &words, const QList<FileUrl> &folders) override
    {
        const std::optional<QString> endpoint = TrackerSearch::endpoint();
        std::shared_ptr<Backend> chosen;
        if (endpoint)
            chosen = std::make_shared<IndexerBackend>(*endpoint);
        else
            chosen = std::make_shared<WordIndexBackend>(m_wordIndex);
        {
            std::lock_guard lock(m_mutex);
            if (m_cancelled)
                return {};
            m_chosen = chosen;
        }
        return chosen->paths(words, folders);
    }
    void cancel() override
    {
        std::lock_guard lock(m_mutex);
        m_cancelled = true;
        if (m_chosen)
            m_chosen->cancel();
    }

private:
    const FileUrl m_wordIndex;
    std::mutex m_mutex;
    bool m_cancelled = false;
    std::shared_ptr<Backend> m_chosen;
};

void preciseAlarm(std::chrono::milliseconds delay, std::function<void()> ring)
{
    QTimer::singleShot(delay, Qt::PreciseTimer, std::move(ring));
}

} // namespace

QStringList cleaned(const QStringList &words)
{
    QStringList clean;
    for (const QString &word : words)
        if (QString kept = cleanedWord(word); !kept.isEmpty())
            clean.append(std::move(kept));
    return clean;
}

IndexerQuery indexerQuery(const QStringList &cleanedWords, const QList<FileUrl> &folders)
{
    IndexerQuery query;
    QStringList scopes;
    for (qsizetype at = 0; at < folders.size(); ++at) {
        const QString name = u"folder%1"_s.arg(at);
        const QString uri = TrackerSearch::uriOf(folders[at].path());
        query.bindings.insert(name, uri.endsWith(u'/') ? uri : uri + u'/');
        scopes.append(u"STRSTARTS(?url, ~%1)"_s.arg(name));
    }
    QStringList clauses;
    for (qsizetype at = 0; at < cleanedWords.size(); ++at) {
        const QString name = u"word%1"_s.arg(at);
        query.bindings.insert(name, cleanedWords[at]);
        const QString word = folded(u"~"_s + name);
        clauses.append(u"(CONTAINS(%1, %2) || CONTAINS(%3, %2))"_s.arg(folded(u"?name"_s), word,
                                                                       folded(u"COALESCE(?text, \"\")"_s)));
    }
    query.sparql = u"SELECT DISTINCT ?url WHERE { "
                   "?file a nfo:FileDataObject ; nie:url ?url ; nfo:fileName ?name . "
                   "OPTIONAL { ?content nie:isStoredAs ?file ; nie:plainTextContent ?text } "
                   "FILTER (%1) FILTER (%2) } LIMIT %3"_s.arg(scopes.join(u" || "_s), clauses.join(u" && "_s))
                       .arg(mostResults);
    return query;
}

bool inScope(const QString &path, const QList<FileUrl> &folders)
{
    return std::any_of(folders.begin(), folders.end(), [&path](const FileUrl &folder) {
        const QString &root = folder.path();
        return path == root || (path.startsWith(root) && (root.endsWith(u'/') || path.at(root.size()) == u'/'));
    });
}

QSet<FileUrl> found(const QStringList &paths, const QList<FileUrl> &folders)
{
    QSet<FileUrl> files;
    for (const QString &path : paths) {
        if (files.size() >= mostResults)
            break;
        const FileUrl file = FileUrl::fromPath(path);
        if (!path.isEmpty() && inScope(file.path(), folders))
            files.insert(file);
    }
    return files;
}

std::shared_ptr<Backend> desktopBackend(const FileUrl &wordIndex)
{
    return std::make_shared<DesktopBackend>(wordIndex);
}

// Design: the back end blocks on a thread of its own and the alarm rings on the caller's; whichever gives first
// resumes the caller (FirstAnswer takes the one waiter under its mutex and resumes it outside), the other's give is
// dropped. The thread holds what it uses, so it may outlive the caller.
QCoro::Task<QSet<FileUrl>> files(QStringList words, QList<FileUrl> folders, std::shared_ptr<Backend> backend,
                                 Alarm alarm)
{
    const QStringList clean = cleaned(words);
    if (clean.isEmpty() || folders.isEmpty() || !backend)
        co_return {};
    const auto once = std::make_shared<FirstAnswer<QSet<FileUrl>>>();
    std::thread([once, backend, clean, folders] {
        once->give(found(backend->paths(clean, folders), folders));
    }).detach();
    (alarm ? alarm : preciseAlarm)(timeLimit, [once, backend] {
        backend->cancel();
        if (once->give(QSet<FileUrl>()))
            qCInfo(logSearch) << "The word search ran out of time";
    });
    co_return co_await once->wait();
}

} // namespace pellam::SpotlightSearch
