// The search index's word search over 100,000 text files, side by side with grep (and recollq when installed) over
// the same files; a refresh of 20,000 unchanged files; and the peak memory of the run.
#include "Reading/Documents/TextReading.h"
#include "Search/SearchIndex.h"
#include "Search/WordIndex.h"
#include "Support/AsyncTest.h"
#include "Support/TemporaryHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using pellam::FileUrl;
using pellam::SearchIndex;

namespace {

// Five sets of 100 folders of 200 files; the refresh watches the first set alone, as many files as a listing takes.
constexpr int sets = 5;
constexpr int foldersPerSet = 100;
constexpr int filesPerFolder = 200;
constexpr int setFiles = foldersPerSet * filesPerFolder;
constexpr int fileCount = sets * setFiles;
static_assert(setFiles == SearchIndex::mostFiles);

constexpr int vocabularySize = 20000;
constexpr int queryCount = 60;
constexpr int queryRounds = 3;
constexpr int grepQueries = 5;
constexpr int refreshRounds = 5;
// A query is kept when it hits between a few and a few thousand files.
constexpr int fewestHits = 3;
constexpr int mostHits = 5000;
constexpr quint32 seed = 20240611;

struct Query
{
    QStringList words;
    std::vector<int> files; // the numbers of the files holding every word, ascending
};

// The files on disk, the words each holds and the queries over them, made once for the process.
struct Corpus
{
    QTemporaryDir root;
    QStringList paths; // by file number; the first setFiles are the refresh's set
    std::vector<Query> queries;
};

// Distinct made-up words of two to four syllables, none of them a digit string or "txt" (the tokens of file names).
QStringList vocabulary(QRandomGenerator &random)
{
    static const QString consonants = u"bdfgklmnprstvz"_s, vowels = u"aeiou"_s;
    QSet<QString> seen;
    QStringList words;
    while (words.size() < vocabularySize) {
        QString word;
        for (int syllables = 2 + int(random.bounded(3)); syllables > 0; --syllables) {
            word += consonants[random.bounded(int(consonants.size()))];
            word += vowels[random.bounded(int(vowels.size()))];
        }
        if (!seen.contains(word)) {
            seen.insert(word);
            words.append(word);
        }
    }
    return words;
}

// Draws word ranks by Zipf's law, so a few words are in most files and most words in a few dozen.
class ZipfDraw
{
public:
    ZipfDraw()
    {
        double sum = 0;
        for (int rank = 1; rank <= vocabularySize; ++rank)
            m_cumulative.push_back(sum += 1.0 / rank);
    }
    int operator()(QRandomGenerator &random) const
    {
        const double drawn = random.generateDouble() * m_cumulative.back();
        return int(std::upper_bound(m_cumulative.begin(), m_cumulative.end(), drawn) - m_cumulative.begin());
    }

private:
    std::vector<double> m_cumulative;
};

// 30 to 90 words in lines of twelve, each line's first word capitalised, so searches must ignore case.
QString textOf(QRandomGenerator &random, const ZipfDraw &draw, const QStringList &words, std::vector<int> &ranks)
{
    QString text;
    const int count = 30 + int(random.bounded(61));
    for (int i = 0; i < count; ++i) {
        const int rank = draw(random);
        ranks.push_back(rank);
        QString word = words[rank];
        if (i % 12 == 0)
            word[0] = word[0].toUpper();
        text += word + (i % 12 == 11 || i + 1 == count ? u".\n"_s : u" "_s);
    }
    return text;
}

std::vector<int> intersection(const std::vector<std::vector<int>> &postings, const std::vector<int> &ranks)
{
    std::vector<int> files = postings[ranks.front()];
    for (size_t i = 1; i < ranks.size(); ++i) {
        std::vector<int> both;
        std::set_intersection(files.begin(), files.end(), postings[ranks[i]].begin(), postings[ranks[i]].end(),
                              std::back_inserter(both));
        files = std::move(both);
    }
    return files;
}

// One, two and three words in turn, of ranks drawn evenly on a log scale (rarer words for shorter queries), kept
// when distinct and hitting between fewestHits and mostHits files.
std::vector<Query> queriesOver(QRandomGenerator &random, const QStringList &words,
                               const std::vector<std::vector<int>> &postings)
{
    const std::pair<double, double> ranges[] = {{60, vocabularySize - 1}, {10, 3000}, {3, 150}};
    std::vector<Query> queries;
    while (int(queries.size()) < queryCount) {
        const auto [low, high] = ranges[queries.size() % 3];
        std::vector<int> ranks;
        while (ranks.size() <= queries.size() % 3) {
            const int rank = int(std::exp(std::log(low) + random.generateDouble() * (std::log(high) - std::log(low))));
            if (std::find(ranks.begin(), ranks.end(), rank) == ranks.end())
                ranks.push_back(rank);
        }
        std::vector<int> files = intersection(postings, ranks);
        if (int(files.size()) < fewestHits || int(files.size()) > mostHits)
            continue;
        Query query{{}, std::move(files)};
        for (int rank : ranks)
            query.words.append(words[rank]);
        queries.push_back(std::move(query));
    }
    return queries;
}

void write(const QString &path, const QString &text)
{
    QFile file(path);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("can't write %s", qPrintable(path));
}

const Corpus &sharedCorpus()
{
    // Destroyed at exit, taking its folder along.
    static const std::unique_ptr<Corpus> made = [] {
        auto corpus = std::make_unique<Corpus>();
        QRandomGenerator random(seed);
        const QStringList words = vocabulary(random);
        const ZipfDraw draw;
        std::vector<std::vector<int>> postings(vocabularySize);
        const QDir root(corpus->root.path());
        for (int number = 0; number < fileCount; ++number) {
            const QString folder =
                u"set%1/folder%2"_s.arg(number / setFiles).arg(number / filesPerFolder % foldersPerSet);
            if (number % filesPerFolder == 0)
                root.mkpath(folder);
            std::vector<int> ranks;
            const QString text = textOf(random, draw, words, ranks);
            const QString path = root.filePath(folder + u"/%1.txt"_s.arg(number, 6, 10, QChar(u'0')));
            write(path, text);
            corpus->paths.append(path);
            std::sort(ranks.begin(), ranks.end());
            ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
            for (int rank : ranks)
                postings[rank].push_back(number);
        }
        corpus->queries = queriesOver(random, words, postings);
        return corpus;
    }();
    return *made;
}

// What a refresh keeps in the word index for a plain text file without comment, tags or speech: its name, then its
// text read and tidied as the refresh does (see SearchIndex::readWithWords).
QString bodyOf(const QString &path)
{
    const QString text = pellam::TextReading::readPrefix(FileUrl::fromPath(path)).value_or(QString());
    const QString tidied = pellam::TextReading::pellam(text + u'\n' + QString() + u'\n' + QString());
    return QStringList{QFileInfo(path).fileName(), QString(), QString(), tidied, QString()}.join(u'\n');
}

// The word index beside `store` holding every file of the corpus. Filled directly: a listing takes at most
// SearchIndex::mostFiles files, so a refresh can't index 100,000 at once.
void fillWordIndex(const FileUrl &store, const Corpus &corpus)
{
    const auto words =
        pellam::WordIndex::open(store.parent().appending(QString::fromLatin1(pellam::WordIndex::fileName)));
    if (!words)
        qFatal("no word index");
    QHash<QString, QString> bodies;
    for (int number = 0; number < fileCount; ++number) {
        bodies.insert(corpus.paths[number], bodyOf(corpus.paths[number]));
        if (bodies.size() == setFiles || number + 1 == fileCount) {
            if (!words->write(bodies, {}))
                qFatal("word index not written");
            bodies.clear();
        }
    }
}

QSet<QString> pathsOf(const Corpus &corpus, const Query &query, int below = fileCount)
{
    QSet<QString> paths;
    for (int number : query.files) {
        if (number < below)
            paths.insert(corpus.paths[number]);
    }
    return paths;
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double p95(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[size_t(std::ceil(0.95 * double(times.size()))) - 1];
}

QString spread(const std::vector<double> &times)
{
    return QString::asprintf("min %.2f  median %.2f  max %.2f", *std::min_element(times.begin(), times.end()),
                             median(times), *std::max_element(times.begin(), times.end()));
}

const char *verdict(bool met)
{
    return met ? "met" : "MISSED";
}

// The queries grep and recollq also run: spread over the three lengths.
std::vector<int> comparedQueries()
{
    std::vector<int> indices;
    for (int i = 0; i < grepQueries; ++i)
        indices.push_back(i * 13 % queryCount);
    return indices;
}

// grep -rlwiF for the first word over the whole tree, each further word over the files the one before listed.
std::pair<double, qsizetype> grepQuery(const QString &root, const QStringList &words)
{
    QString script = u"grep -rlwiF -e \"$2\" \"$1\""_s;
    for (int i = 1; i < words.size(); ++i)
        script += u" | xargs -r -d '\\n' grep -lwiF -e \"$%1\""_s.arg(i + 2);
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(u"sh"_s, QStringList{u"-c"_s, script, u"sh"_s, root} + words);
    process.waitForFinished(-1);
    const double ms = msSince(timer);
    return {ms, process.readAllStandardOutput().count('\n')};
}

// recollq over its own index of the tree, made first and not timed; words are all required by its default.
void recollBeside(const QString &root, const Corpus &corpus)
{
    const QString recollq = QStandardPaths::findExecutable(u"recollq"_s);
    const QString recollindex = QStandardPaths::findExecutable(u"recollindex"_s);
    if (recollq.isEmpty() || recollindex.isEmpty()) {
        std::printf("recollq                not installed: skipped\n");
        return;
    }
    QTemporaryDir configuration;
    write(configuration.filePath(u"recoll.conf"_s), u"topdirs = %1\nnoaspell = 1\n"_s.arg(root));
    QElapsedTimer indexing;
    indexing.start();
    QProcess index;
    index.start(recollindex, {u"-c"_s, configuration.path()});
    index.waitForFinished(-1);
    std::printf("recollindex            indexed the tree in %.1f s (not timed below)\n", msSince(indexing) / 1000);
    std::vector<double> times;
    bool agreed = true;
    for (int i : comparedQueries()) {
        const Query &query = corpus.queries[size_t(i)];
        QProcess process;
        QElapsedTimer timer;
        timer.start();
        process.start(recollq, {u"-c"_s, configuration.path(), u"-b"_s, u"-n"_s, u"0-1000000"_s, u"-q"_s,
                                query.words.join(u' ')});
        process.waitForFinished(-1);
        times.push_back(msSince(timer));
        agreed = agreed && process.readAllStandardOutput().count('\n') == qsizetype(query.files.size());
    }
    std::printf("recollq                %s ms/query over %d queries%s\n", qPrintable(spread(times)), grepQueries,
                agreed ? "" : "  (hit counts differ: recoll stems words)");
}

void wordSearchBesideGrep(benchmark::State &state)
{
    const Corpus &corpus = sharedCorpus();
    const QTemporaryDir support;
    const FileUrl store = FileUrl::fromPath(QDir(support.path()).filePath(u"search-index.sqlite"_s));
    QElapsedTimer filling;
    filling.start();
    fillWordIndex(store, corpus);
    const double fillSeconds = msSince(filling) / 1000;
    SearchIndex index(store);

    for (auto _ : state) {
        std::vector<double> times(size_t(queryCount) * queryRounds);
        bool agreed = true;
        for (int round = 0; round < queryRounds; ++round) {
            for (int i = 0; i < queryCount; ++i) {
                const Query &query = corpus.queries[size_t(i)];
                QElapsedTimer timer;
                timer.start();
                const QSet<QString> found = pellam::test::await(index.contentMatches(query.words));
                times[size_t(round * queryCount + i)] = msSince(timer);
                agreed = agreed && (round > 0 || found == pathsOf(corpus, query));
            }
        }
        std::vector<size_t> hits;
        for (const Query &query : corpus.queries)
            hits.push_back(query.files.size());
        std::sort(hits.begin(), hits.end());
        std::printf("\nWord search over %d text files (word index filled directly in %.1f s), %d queries of 1-3 "
                    "words, %zu to %zu hits (median %zu), %d rounds:\n",
                    fileCount, fillSeconds, queryCount, hits.front(), hits.back(), hits[hits.size() / 2], queryRounds);
        std::printf("index contentMatches   %s  p95 %.2f ms/query   wanted: p95 < 20 ms   %s\n",
                    qPrintable(spread(times)), p95(times), verdict(p95(times) < 20));
        std::printf("index hits             %s every expected file\n", agreed ? "exactly" : "NOT");

        (void)grepQuery(corpus.root.path(), corpus.queries.front().words); // warms the page cache, not counted
        std::vector<double> grepTimes, indexTimes;
        bool grepAgreed = true;
        for (int i : comparedQueries()) {
            const Query &query = corpus.queries[size_t(i)];
            const auto [ms, lines] = grepQuery(corpus.root.path(), query.words);
            grepTimes.push_back(ms);
            grepAgreed = grepAgreed && lines == qsizetype(query.files.size());
            for (int round = 0; round < queryRounds; ++round)
                indexTimes.push_back(times[size_t(round * queryCount + i)]);
        }
        const double ratio = median(grepTimes) / median(indexTimes);
        std::printf("grep -rlwiF            %s ms/query over %d queries%s\n", qPrintable(spread(grepTimes)),
                    grepQueries, grepAgreed ? "" : "  (HIT COUNTS DIFFER)");
        std::printf("same %d queries        index median %.2f ms, grep median %.0f ms: index %.0f× faster   "
                    "wanted: ≥ 20×   %s\n",
                    grepQueries, median(indexTimes), median(grepTimes), ratio, verdict(ratio >= 20));
        recollBeside(corpus.root.path(), corpus);
        std::fflush(stdout);
    }
}

// Runs one update of `folder`, giving every progress report it made.
QList<std::pair<int, int>> refreshed(SearchIndex &index, const QString &folder)
{
    QList<std::pair<int, int>> reports;
    pellam::test::await(index.update({FileUrl::fromPath(folder)}, true, [&reports](int done, int total) {
        reports.append({done, total});
    }));
    return reports;
}

// The first set indexed once through the real reading path, then refreshed unchanged round after round: progress
// counts the files a refresh reads, (0, 0) alone when it reads none.
void unchangedRefresh(benchmark::State &state)
{
    const Corpus &corpus = sharedCorpus();
    const QString watched = QDir(corpus.root.path()).filePath(u"set0"_s);
    const QTemporaryDir support;
    SearchIndex index(FileUrl::fromPath(QDir(support.path()).filePath(u"search-index.sqlite"_s)));
    QElapsedTimer first;
    first.start();
    const QList<std::pair<int, int>> firstReports = refreshed(index, watched);
    const double firstSeconds = msSince(first) / 1000;
    const int indexed = pellam::test::await(index.count());

    for (auto _ : state) {
        std::vector<double> seconds;
        bool readNothing = true;
        for (int round = 0; round < refreshRounds; ++round) {
            QElapsedTimer timer;
            timer.start();
            const QList<std::pair<int, int>> reports = refreshed(index, watched);
            seconds.push_back(msSince(timer) / 1000);
            readNothing = readNothing && reports == QList<std::pair<int, int>>{{0, 0}};
        }
        int agreeing = 0;
        for (const Query &query : corpus.queries)
            agreeing += pellam::test::await(index.contentMatches(query.words)) == pathsOf(corpus, query, setFiles);
        const double slowest = *std::max_element(seconds.begin(), seconds.end());
        std::printf("\nRefresh of %d text files in %d folders:\n", setFiles, foldersPerSet);
        std::printf("first indexing         %.1f s, read %d of %d files, %d items\n", firstSeconds,
                    firstReports.isEmpty() ? 0 : firstReports.last().first, setFiles, indexed);
        std::printf("unchanged refresh      %s s over %d rounds   wanted: < 2 s   %s\n", qPrintable(spread(seconds)),
                    refreshRounds, verdict(slowest < 2));
        std::printf("files read             %s   wanted: none   %s\n",
                    readNothing ? "none in any round (progress (0, 0) alone)" : "SOME", verdict(readNothing));
        std::printf("refresh's word index   agrees with the filled one on %d of %d queries\n", agreeing, queryCount);
        std::fflush(stdout);
    }
}

BENCHMARK(wordSearchBesideGrep)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(unchangedRefresh)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    pellam::test::moveHomeInto(home);
    // The index resumes its callers through their event loop.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("\nPeak memory of the run (ru_maxrss): %.0f MiB\n", double(usage.ru_maxrss) / 1024);
    return 0;
}
