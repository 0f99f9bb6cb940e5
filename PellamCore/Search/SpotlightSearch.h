// The word search of the desktop: which files under the watched folders hold every one of a few words, in their text
// or their name, answered within a hard time limit.
#pragma once

#include "Foundation/FileUrl.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

namespace pellam::SpotlightSearch {

// The answer never comes later than this after the search started.
constexpr std::chrono::milliseconds timeLimit{3000};
// Nor holds more files than this.
constexpr int mostResults = 5000;

// Each word keeps, in order, only the characters that are letters or numbers (of any script, a letter's marks with
// it) and the hyphen; words left empty are dropped. Nothing is lower-cased: the back ends ignore case and accents.
QStringList cleaned(const QStringList &words);

// A query for the desktop's indexer: SPARQL text naming each word and each folder only as a parameter
// ("~word0", "~folder0"), and the values the indexer binds to them. Every word must be in the file's name or text
// (case and accents ignored); the file's URI must start with a folder's URI and "/". At most mostResults rows.
struct IndexerQuery
{
    QString sparql;
    QHash<QString, QString> bindings;
};
IndexerQuery indexerQuery(const QStringList &cleanedWords, const QList<FileUrl> &folders);

// True when `path` is one of `folders` or lies inside one: "/a/bc" is not inside "/a/b".
bool inScope(const QString &path, const QList<FileUrl> &folders);

// The standardized files of `paths` that are in scope, each once, at most mostResults (the first ones given).
QSet<FileUrl> found(const QStringList &paths, const QList<FileUrl> &folders);

// A back end that blocks: paths() runs on a thread of its own and may take as long as it likes; cancel(), from any
// thread, asks it to give up soon. Failures give no paths. Shared by that thread and the time limit.
class Backend
{
public:
    virtual ~Backend() = default;
    virtual QStringList paths(const QStringList &cleanedWords, const QList<FileUrl> &folders) = 0;
    virtual void cancel() = 0;
};

// The desktop's indexer (through its D-Bus endpoint) when one answers, else the application's own word index at
// `wordIndex` (read only; no paths when the file isn't there).
std::shared_ptr<Backend> desktopBackend(const FileUrl &wordIndex);

// Calls `ring` once after `delay` on the calling thread; tests give their own.
using Alarm = std::function<void(std::chrono::milliseconds delay, std::function<void()> ring)>;

// The files under `folders` holding every word. Never fails: no usable word or no folder gives the empty set at once
// without asking the back end; a back end that has not answered by the time limit is cancelled and gives the empty
// set, and its late answer is dropped. Await on a thread with an event loop; the answer resumes the caller there.
QCoro::Task<QSet<FileUrl>> files(QStringList words, QList<FileUrl> folders, std::shared_ptr<Backend> backend,
                                 Alarm alarm = {});

} // namespace pellam::SpotlightSearch
