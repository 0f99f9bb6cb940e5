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

namespace pellam {
namespace {

std::mutex sharedLock;
std::shared_ptr<ReadingGuard> sharedGuard;

// Takes the old log's suspects out before it is replaced by a new, empty one.
QSet<QString> joined(QSet<QString> remembered, const FileUrl &log)
{
    return remembered.unite(ReadingGuard::unfinished(log));
}

// A fresh, empty log; -1 when it can't be made. Appending keeps every line at the end, also after a cut to zero.
int freshLog(const FileUrl &log)
{
    const QByteArray path = QFile::encodeName(log.path());
    ::unlink(path.constData());
    return ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
}

} // namespace

ReadingGuard::ReadingGuard(const FileUrl &log, QSet<QString> remembered)
    : m_log(log), m_suspects(joined(std::move(remembered), log)), m_handle(freshLog(log))
{}

ReadingGuard::~ReadingGuard()
{
    closeLog();
}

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
    if (m_handle >= 0) {
        [[maybe_unused]] const int cut = ::ftruncate(m_handle, 0);
    }
    closeLog();
}

QSet<QString> ReadingGuard::unfinished(const FileUrl &log)
{
    QFile file(log.path());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(file.readAll());
    if (decoder.hasError())
        return {};
    QHash<QString, int> counts;
    for (const QStringView line : QStringView(text).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u"+ "))
            counts[line.sliced(2).toString()] += 1;
        else if (line.startsWith(u"- "))
            counts[line.sliced(2).toString()] -= 1;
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
    if (m_handle < 0)
        return;
    // Failed writes are ignored: the counts stay right, only the log falls behind. One write per line, unbuffered,
    // so a line is in the file the moment the program could end.
    if (m_open.isEmpty()) {
        [[maybe_unused]] const int cut = ::ftruncate(m_handle, 0);
        return;
    }
    const QByteArray line = (mark == Mark::begin ? QByteArray("+ ") : QByteArray("- ")) + path.toUtf8() + '\n';
    [[maybe_unused]] const ssize_t written = ::write(m_handle, line.constData(), size_t(line.size()));
}

void ReadingGuard::closeLog()
{
    if (m_handle >= 0)
        ::close(m_handle);
    m_handle = -1;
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
