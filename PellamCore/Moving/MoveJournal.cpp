// Appending, forgetting and replaying the lines of the move journal.
#include "Moving/MoveJournal.h"

#include "Foundation/Logging.h"
#include "Platform/FileDescriptor.h"
#include "Platform/FileIdentity.h"
#include "Platform/FileWriting.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

struct MoveJournal::Line
{
    std::optional<HistoryEntry> made;
    std::optional<QUuid> undone;
    // The line as read, without its line feed; empty for a line made here.
    QByteArray read;

    QByteArray text() const
    {
        QJsonObject object;
        json::put(object, "made"_L1, made);
        json::put(object, "undone"_L1, undone);
        return json::compactText(object) + '\n';
    }

    // Nothing for a line of `journal` that does not decode, such as one torn by a crash or a failed write.
    static std::optional<Line> decode(const QByteArray &bytes, const FileUrl &journal)
    {
        QJsonParseError error;
        try {
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            (void)QString(utf8(bytes));
            if (utf8.hasError())
                throw DecodingError("not UTF-8 text");
            const QJsonDocument document = json::parse(bytes, &error);
            if (!document.isObject())
                throw DecodingError(error.error == QJsonParseError::NoError ? "not an object"
                                                                            : error.errorString().toStdString());
            const QJsonObject object = document.object();
            return Line{json::maybe<HistoryEntry>(object, "made"_L1), json::maybe<QUuid>(object, "undone"_L1), bytes};
        } catch (const DecodingError &failure) {
            qCWarning(logMoves) << "Move journal" << journal.path() << "line skipped:" << failure.what();
            return std::nullopt;
        }
    }
};

namespace {

// A symbolic link that was moved counts as there even when what it points to is gone.
bool existsAt(const FileUrl &url)
{
    return FileIdentity::of(url).has_value();
}

// Removes the journal; its absence is what removing wants.
void removeJournal(const FileUrl &journal)
{
    if (::unlink(journal.nativePath().constData()) == 0)
        return;
    if (const int error = errno; error != ENOENT)
        qCWarning(logMoves) << "Move journal" << journal.path() << "not removed:" << qt_error_string(error);
}

// The first entry of each id counts.
template <typename Value, typename Pick> QHash<QUuid, Value> byId(const QList<HistoryEntry> &entries, Pick pick)
{
    QHash<QUuid, Value> map;
    for (const HistoryEntry &entry : entries) {
        if (!map.contains(entry.id))
            map.insert(entry.id, pick(entry));
    }
    return map;
}

// Takes `made` as the first line of its change, when `admit` allows, or as the correction of the identity that the
// change's first line recorded.
void collect(QList<HistoryEntry> &moves, QHash<QUuid, qsizetype> &at, const HistoryEntry &made,
             const std::function<bool(const HistoryEntry &)> &admit)
{
    if (const auto first = at.constFind(made.id); first != at.constEnd()) {
        HistoryEntry &entry = moves[*first];
        if (entry.from == made.from && entry.to == made.to) {
            entry.fileID = made.fileID;
            entry.device = made.device;
            entry.size = made.size;
        }
        return;
    }
    if (!admit(made))
        return;
    at.insert(made.id, moves.size());
    moves.append(made);
}

std::mutex currentLock;
std::shared_ptr<MoveJournal> currentJournal;

} // namespace

MoveJournal::MoveJournal(FileUrl url, FileSystemCalls calls) : m_url(std::move(url)), m_calls(std::move(calls)) {}

std::shared_ptr<MoveJournal> MoveJournal::current()
{
    std::lock_guard lock(currentLock);
    return currentJournal;
}

void MoveJournal::setCurrent(std::shared_ptr<MoveJournal> journal)
{
    std::lock_guard lock(currentLock);
    currentJournal = std::move(journal);
}

void MoveJournal::noteMoves(const QList<HistoryEntry> &entries)
{
    QList<Line> lines;
    for (const HistoryEntry &entry : entries)
        lines.append(Line{entry, std::nullopt, {}});
    write(lines);
}

void MoveJournal::noteUndos(const QList<QUuid> &ids)
{
    QList<Line> lines;
    for (const QUuid &id : ids)
        lines.append(Line{std::nullopt, id, {}});
    try {
        write(lines);
    } catch (const std::system_error &error) {
        qCWarning(logMoves) << "Move journal" << m_url.path() << "undo of" << ids << "not written:" << error.what();
    }
}

void MoveJournal::write(const QList<Line> &lines)
{
    if (lines.isEmpty())
        return;
    QByteArray text;
    for (const Line &line : lines)
        text += line.text();
    std::lock_guard lock(m_lock);
    try {
        FileWriting::makeFolder(m_url.parent());
    } catch (const std::system_error &error) {
        // A file where the folder should be says "exists"; what it means here is that no folder is there.
        const int reason = error.code().value() == EEXIST ? ENOTDIR : error.code().value();
        throw std::system_error(reason, std::generic_category(), "its folder could not be made");
    }
    const FileDescriptor file(::open(m_url.nativePath().constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    if (!file)
        throw std::system_error(errno, std::generic_category(), "it could not be opened");
    // A line cut short by a failed write must not swallow this one: start it on a line of its own.
    struct stat status = {};
    const bool sized = ::fstat(file.get(), &status) == 0;
    char last = '\n';
    if (!sized || (status.st_size > 0 && ::pread(file.get(), &last, 1, status.st_size - 1) != 1)) {
        const int error = errno;
        qCWarning(logMoves) << "Move journal" << m_url.path() << "end not read:" << qt_error_string(error);
    }
    if (last != '\n')
        text.prepend('\n');
    // One write keeps the lines whole; the sync makes them outlast a power cut before the moves count as done.
    const ssize_t written = m_calls.write(file.get(), text.constData(), size_t(text.size()));
    int error = written == text.size() ? 0 : written < 0 ? errno : ENOSPC;
    if (error == 0 && m_calls.sync(file.get()) != 0)
        error = errno;
    if (error == 0)
        return;
    // The changes these lines were for are not covered: take back whatever part of them reached the file.
    if (written > 0 && sized && ::ftruncate(file.get(), status.st_size) != 0) {
        const int kept = errno;
        qCWarning(logMoves) << "Move journal" << m_url.path() << "unfinished line left:" << qt_error_string(kept);
    }
    throw std::system_error(error, std::generic_category(), "the lines were not written and synced");
}

void MoveJournal::clear()
{
    std::lock_guard lock(m_lock);
    removeJournal(m_url);
}

std::optional<QList<QByteArray>> MoveJournal::readLines() const
{
    QFile file(m_url.path());
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.exists())
            qCWarning(logMoves) << "Move journal" << m_url.path() << "not read:" << file.errorString();
        return std::nullopt;
    }
    return file.readAll().split('\n');
}

QList<MoveJournal::Line> MoveJournal::decodedLines() const
{
    QList<QByteArray> lines;
    {
        std::lock_guard lock(m_lock);
        lines = readLines().value_or(QList<QByteArray>());
    }
    QList<Line> decoded;
    for (const QByteArray &bytes : lines) {
        if (bytes.isEmpty())
            continue;
        if (std::optional<Line> line = Line::decode(bytes, m_url))
            decoded.append(std::move(*line));
    }
    return decoded;
}

void MoveJournal::forget(const QList<HistoryEntry> &savedIn)
{
    const auto undoneById = byId<bool>(savedIn, [](const HistoryEntry &entry) { return entry.undone; });
    keepOnly([&](const Line &line) {
        return line.made ? !undoneById.contains(line.made->id) : line.undone && !undoneById.value(*line.undone, false);
    });
}

void MoveJournal::forgetUndos(const QList<QUuid> &ids)
{
    const QSet<QUuid> dropped(ids.begin(), ids.end());
    keepOnly([&](const Line &line) { return !line.undone || !dropped.contains(*line.undone); });
}

void MoveJournal::forgetLines(const QSet<QByteArray> &lines)
{
    keepOnly([&](const Line &line) { return !lines.contains(line.read); });
}

void MoveJournal::keepOnly(const std::function<bool(const Line &)> &keep)
{
    std::lock_guard lock(m_lock);
    const std::optional<QList<QByteArray>> lines = readLines();
    if (!lines)
        return;
    // Torn lines go with the first rewrite; a journal with nothing to forget is left as it is.
    QByteArray kept;
    bool forgotten = false;
    for (const QByteArray &bytes : *lines) {
        if (bytes.isEmpty())
            continue;
        const std::optional<Line> line = Line::decode(bytes, m_url);
        if (!line)
            continue;
        const bool keeps = keep(*line);
        if (keeps)
            kept += bytes + '\n';
        forgotten = forgotten || !keeps;
    }
    if (!forgotten)
        return;
    if (kept.isEmpty()) {
        removeJournal(m_url);
        return;
    }
    try {
        FileWriting::writeAtomically(m_url, kept);
    } catch (const std::exception &error) {
        // The old file stays: it holds every line kept here and more.
        qCWarning(logMoves) << "Move journal" << m_url.path() << "not compacted:" << error.what();
    }
}

MoveJournal::Unsaved MoveJournal::unsaved(const QList<HistoryEntry> &knownTo) const
{
    const auto history = byId<HistoryEntry>(knownTo, [](const HistoryEntry &entry) { return entry; });
    const auto admit = [&](const HistoryEntry &made) { return !history.contains(made.id) && existsAt(made.to); };
    Unsaved unsaved;
    QHash<QUuid, qsizetype> moveAt;
    for (const Line &line : decodedLines()) {
        unsaved.read.insert(line.read);
        if (line.made)
            collect(unsaved.moves, moveAt, *line.made, admit);
        if (!line.undone)
            continue;
        const auto known = history.constFind(*line.undone);
        const HistoryEntry *entry = known != history.constEnd()     ? &*known
                                    : moveAt.contains(*line.undone) ? &unsaved.moves[moveAt.value(*line.undone)]
                                                                    : nullptr;
        if (entry && !entry->undone && !existsAt(entry->to))
            unsaved.undone.insert(entry->id);
    }
    return unsaved;
}

QList<HistoryEntry> MoveJournal::moves() const
{
    QList<HistoryEntry> moves;
    QHash<QUuid, qsizetype> at;
    for (const Line &line : decodedLines()) {
        if (line.made)
            collect(moves, at, *line.made, [](const HistoryEntry &) { return true; });
    }
    return moves;
}

} // namespace pellam
