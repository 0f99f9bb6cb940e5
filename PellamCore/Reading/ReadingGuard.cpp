// The reading guard's log, its reading at start, and the remembered suspects in the preferences.
#include "Reading/ReadingGuard.h"

#include "Foundation/Logging.h"
#include "Platform/FileWriting.h"

#include <QFile>
#include <QSettings>
#include <QStringDecoder>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

std::mutex sharedLock;
std::shared_ptr<ReadingGuard> sharedGuard;

// A line of the log: "+ " or "- " and the path as it stands. A path holding a line break would spill into lines of
// their own, so it is written after "+% " or "-% " with "%", CR and LF percent-encoded. Plain lines, also those of
// logs older than the escaped form, are taken as they stand.
QByteArray logLine(char mark, const QString &path)
{
    QByteArray line(1, mark);
    QByteArray bytes = path.toUtf8();
    if (bytes.contains('\n') || bytes.contains('\r')) {
        line += '%';
        bytes.replace('%', "%25").replace('\n', "%0A").replace('\r', "%0D");
    }
    return line + ' ' + bytes + '\n';
}

// The mark (+1 for a begin, -1 for an end) and the path of a log line; nothing for a line of another form.
std::optional<std::pair<int, QString>> loggedPath(QStringView line)
{
    if (line.size() < 2 || (line[0] != u'+' && line[0] != u'-'))
        return std::nullopt;
    const int mark = line[0] == u'+' ? 1 : -1;
    if (line[1] == u' ')
        return std::pair(mark, line.sliced(2).toString());
    if (line.sliced(1).startsWith(u"% "))
        return std::pair(mark, QString::fromUtf8(QByteArray::fromPercentEncoding(line.sliced(3).toUtf8())));
    return std::nullopt;
}

// Takes the old log's suspects out before it is replaced by a new, empty one.
QSet<QString> joined(QSet<QString> remembered, const FileUrl &log)
{
    return remembered.unite(ReadingGuard::unfinished(log));
}

// A fresh, empty log; none when it can't be made. Appending keeps every line at the end, also after a cut to zero.
// The old log is removed first, so that a link left in its place is replaced, not written through.
FileDescriptor freshLog(const FileUrl &log)
{
    if (::unlink(log.nativePath().constData()) != 0 && errno != ENOENT) {
        const int error = errno;
        qCWarning(logReading) << "Reading guard: old log" << log.path() << "not removed:" << std::strerror(error);
    }
    FileDescriptor file(
        ::open(log.nativePath().constData(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600));
    if (!file) {
        const int error = errno;
        qCWarning(logReading) << "Reading guard: log" << log.path()
                              << "not made, readings go unguarded:" << std::strerror(error);
    }
    return file;
}

} // namespace

ReadingGuard::ReadingGuard(const FileUrl &log, QSet<QString> remembered)
    : m_log(log), m_suspects(joined(std::move(remembered), log)), m_file(freshLog(log))
{}

ReadingGuard::~ReadingGuard() = default;

std::shared_ptr<ReadingGuard> ReadingGuard::shared()
{
    const std::lock_guard lock(sharedLock);
    return sharedGuard;
}

void ReadingGuard::setShared(std::shared_ptr<ReadingGuard> guard)
{
    const std::lock_guard lock(sharedLock);
    sharedGuard = std::move(guard);
}

std::shared_ptr<ReadingGuard> ReadingGuard::install(const QString &supportFolder, QSettings &preferences)
{
    try {
        FileWriting::makeFolder(FileUrl::fromPath(supportFolder));
    } catch (const std::system_error &error) {
        qCWarning(logReading) << "Reading guard: could not make the support folder:" << error.what();
    }
    const QStringList stored = preferences.value(QLatin1StringView(crashedKey)).toStringList();
    const QSet<QString> remembered(stored.cbegin(), stored.cend());
    auto guard = std::make_shared<ReadingGuard>(FileUrl::fromPath(supportFolder).appending(QLatin1StringView(logName)),
                                                remembered);
    if (guard->suspects() != remembered) {
        QStringList suspects(guard->suspects().cbegin(), guard->suspects().cend());
        suspects.sort();
        preferences.setValue(QLatin1StringView(crashedKey), suspects);
    }
    setShared(guard);
    return guard;
}

void ReadingGuard::endRun()
{
    const std::lock_guard lock(m_lock);
    cutLog();
    m_file.reset();
}

QSet<QString> ReadingGuard::unfinished(const FileUrl &log)
{
    QFile file(log.path());
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.exists())
            qCWarning(logReading) << "Reading guard: log" << log.path() << "not read:" << file.errorString();
        return {};
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(file.readAll());
    if (decoder.hasError()) {
        qCWarning(logReading) << "Reading guard: log" << log.path() << "passed over: it isn't UTF-8";
        return {};
    }
    QHash<QString, int> counts;
    for (const QStringView line : QStringView(text).split(u'\n', Qt::SkipEmptyParts)) {
        if (const auto logged = loggedPath(line))
            counts[logged->second] += logged->first;
    }
    QSet<QString> paths;
    for (auto count = counts.cbegin(); count != counts.cend(); ++count) {
        if (count.value() > 0)
            paths.insert(count.key());
    }
    return paths;
}

void ReadingGuard::note(const QString &path, Mark mark)
{
    const std::lock_guard lock(m_lock);
    int &count = m_open[path];
    count += mark == Mark::begin ? 1 : -1;
    if (count == 0)
        m_open.remove(path);
    if (!m_file)
        return;
    // A failed write leaves the counts right, only the log behind. One write per line, unbuffered, so a line is in
    // the file the moment the program could end.
    if (m_open.isEmpty()) {
        cutLog();
        return;
    }
    const QByteArray line = logLine(mark == Mark::begin ? '+' : '-', path);
    const ssize_t written = ::write(m_file.get(), line.constData(), size_t(line.size()));
    if (written != line.size()) {
        const QString reason = written < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : u"short write"_s;
        qCWarning(logReading) << "Reading guard: the reading of" << path << "not noted in" << m_log.path() << ":"
                              << reason;
    }
}

void ReadingGuard::cutLog()
{
    if (m_file && ::ftruncate(m_file.get(), 0) != 0) {
        const int error = errno;
        qCWarning(logReading) << "Reading guard: log" << m_log.path() << "not emptied:" << std::strerror(error);
    }
}

ReadingGuard::Visit::Visit(ReadingGuard &guard, QString path) : m_guard(guard), m_path(std::move(path))
{
    m_guard.note(m_path, Mark::begin);
}

ReadingGuard::Visit::~Visit()
{
    m_guard.note(m_path, Mark::end);
}

} // namespace pellam
