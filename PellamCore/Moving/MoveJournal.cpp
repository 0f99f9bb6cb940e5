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

using namespace Qt::Literals::StringLiterals;

namespace pellam {

struct MoveJournal::Line
{
    std::optional<HistoryEntry> made;
    std::optional<QUuid> undone;

    QByteArray text() const
    {
        QJsonObject object;
        json::put(object, "made"_L1, made);
        json::put(object, "undone"_L1, undone);
        return json::compactText(object) + '\n';
    }

    // Nothing for a line of `journal` that does not decode, such as one torn by a crash.
    static std::optional<Line> decode(const QString &text, const FileUrl &journal)
    {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
        try {
            if (!document.isObject())
                throw DecodingError(error.error == QJsonParseError::NoError ? "not an object"
                                                                            : error.errorString().toStdString());
            const QJsonObject object = document.object();
            return Line{json::maybe<HistoryEntry>(object, "made"_L1), json::maybe<QUuid>(object, "undone"_L1)};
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

std::mutex currentLock;
std::shared_ptr<MoveJournal> currentJournal;

} // namespace

MoveJournal::MoveJournal(FileUrl url) : m_url(std::move(url)) {}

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

void MoveJournal::noteMove(const HistoryEntry &entry)
{
    write(Line{entry, std::nullopt});
}

void MoveJournal::noteUndo(const QUuid &id)
{
    write(Line{std::nullopt, id});
}

void MoveJournal::write(const Line &line)
{
    QByteArray text = line.text();
    std::lock_guard lock(m_lock);
    try {
        FileWriting::makeFolder(m_url.parent());
    } catch (const std::system_error &error) {
        qCWarning(logMoves) << "Move journal: could not make its folder:" << error.what();
    }
    const FileDescriptor file(::open(m_url.nativePath().constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    if (!file) {
        const int error = errno;
        qCWarning(logMoves) << "Move journal" << m_url.path() << "could not be opened:" << qt_error_string(error);
        return;
    }
    // A line cut short by a failed write must not swallow this one: start it on a line of its own.
    struct stat status = {};
    char last = '\n';
    if (::fstat(file.get(), &status) != 0 ||
        (status.st_size > 0 && ::pread(file.get(), &last, 1, status.st_size - 1) != 1)) {
        const int error = errno;
        qCWarning(logMoves) << "Move journal" << m_url.path() << "end not read:" << qt_error_string(error);
    }
    if (last != '\n')
        text.prepend('\n');
    // One write keeps the line whole; the sync makes it outlast a power cut before the move counts as done.
    if (::write(file.get(), text.constData(), size_t(text.size())) != text.size() || ::fdatasync(file.get()) != 0) {
        const int error = errno;
        qCWarning(logMoves) << "Move journal" << m_url.path() << "line not written whole:" << qt_error_string(error);
    }
}

void MoveJournal::clear()
{
    std::lock_guard lock(m_lock);
    removeJournal(m_url);
}

std::optional<QStringList> MoveJournal::readLines() const
{
    QFile file(m_url.path());
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.exists())
            qCWarning(logMoves) << "Move journal" << m_url.path() << "not read:" << file.errorString();
        return std::nullopt;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(file.readAll());
    if (decoder.hasError()) {
        qCWarning(logMoves) << "Move journal" << m_url.path() << "not read: not UTF-8 text";
        return std::nullopt;
    }
    return text.split(u'\n', Qt::SkipEmptyParts);
}

void MoveJournal::forget(const QList<HistoryEntry> &savedIn)
{
    const auto undoneById = byId<bool>(savedIn, [](const HistoryEntry &entry) { return entry.undone; });
    std::lock_guard lock(m_lock);
    const std::optional<QStringList> lines = readLines();
    if (!lines)
        return;
    QByteArray kept;
    for (const QString &text : *lines) {
        const std::optional<Line> line = Line::decode(text, m_url);
        if (!line)
            continue;
        const bool keep =
            line->made ? !undoneById.contains(line->made->id) : line->undone && !undoneById.value(*line->undone, false);
        if (keep)
            kept += text.toUtf8() + '\n';
    }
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
    QStringList lines;
    {
        std::lock_guard lock(m_lock);
        lines = readLines().value_or(QStringList());
    }
    const auto history = byId<HistoryEntry>(knownTo, [](const HistoryEntry &entry) { return entry; });
    Unsaved unsaved;
    QHash<QUuid, qsizetype> moveAt;
    for (const QString &text : lines) {
        const std::optional<Line> line = Line::decode(text, m_url);
        if (!line)
            continue;
        if (const auto &made = line->made;
            made && !history.contains(made->id) && !moveAt.contains(made->id) && existsAt(made->to)) {
            moveAt.insert(made->id, unsaved.moves.size());
            unsaved.moves.append(*made);
        }
        if (!line->undone)
            continue;
        const auto known = history.constFind(*line->undone);
        const HistoryEntry *entry = known != history.constEnd()      ? &*known
                                    : moveAt.contains(*line->undone) ? &unsaved.moves[moveAt.value(*line->undone)]
                                                                     : nullptr;
        if (entry && !entry->undone && !existsAt(entry->to))
            unsaved.undone.insert(entry->id);
    }
    return unsaved;
}

} // namespace pellam
