// Making an occasion's film or journal.
#include "Model/Keepsakes.h"

#include "Model/FolderEntries.h"

#include "Look/AppLogging.h"

#include "Async/Async.h"
#include "Foundation/SafeNames.h"
#include "Naming/NameBuilder.h"
#include "Occasions/EventCover.h"
#include "Occasions/HighlightReel.h"
#include "Occasions/Journal.h"
#include "Platform/ExtendedAttributes.h"
#include "Platform/LocalCalendar.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// output builds film names with this ending and gather leaves files out by it, so both must keep
// using the same text.
const QString filmEnding = u" highlights.mp4"_s;

// What the maker gets: the folder's visible files without an earlier film, and where the keepsake goes.
struct Material
{
    QList<FileUrl> files;
    FileUrl output;
};

bool isKeepsake(const FileUrl &file)
{
    return xattr::get(file, Keepsakes::marker).has_value();
}

// A film, or any keepsake made here (a numbered film too), is never material for another.
Material gather(Keepsakes::Kind kind, const FileUrl &folder, const QString &title)
{
    Material material;
    for (const FileUrl &file : FolderEntries::visible(folder)) {
        // Two tests, because marking can fail: an unmarked film is still known by its ending,
        // while journals and films with another ending are known by the mark alone.
        if (!file.fileName().endsWith(filmEnding) && !isKeepsake(file))
            material.files.append(file);
    }
    material.output = Keepsakes::output(kind, folder, title);
    return material;
}

QCoro::Task<FileUrl> makeKeepsake(Keepsakes::Kind kind, Material material, QString title)
{
    if (kind == Keepsakes::Kind::journal)
        co_return co_await Journal::make(material.files, title, material.output, LocalCalendar::user());
    const QString subtitle = co_await onPool([files = material.files] { return EventCover::note(files); });
    co_return co_await HighlightReel::make(material.files, title, subtitle, material.output, Keepsakes::reelSeconds);
}

} // namespace

Keepsakes::Keepsakes(std::function<void(const QUrl &file)> showMade) : m_showMade(std::move(showMade)) {}

QString Keepsakes::rawValue(Kind kind)
{
    return kind == Kind::journal ? u"journal"_s : u"reel"_s;
}

std::optional<Keepsakes::Kind> Keepsakes::kind(const QString &text)
{
    // Compares with rawValue instead of repeating the texts, so the two directions can't drift
    // apart; other text, including different case, gives none.
    for (const Kind each : {Kind::reel, Kind::journal}) {
        if (text == rawValue(each))
            return each;
    }
    return std::nullopt;
}

FileUrl Keepsakes::key(Kind kind, const FileUrl &folder)
{
    // An identifier, not a file to write: the folder with reel or journal appended, so the two
    // kinds of one folder differ.
    return folder.appending(rawValue(kind));
}

FileUrl Keepsakes::output(Kind kind, const FileUrl &folder, const QString &title)
{
    // The title is shown text: made safe, so that the keepsake lands in the folder itself whatever it holds.
    QString stem = SafeNames::sanitize(title);
    if (stem.isEmpty())
        stem = SafeNames::sanitize(folder.fileName());
    // A stem of Rome gives Rome journal.pdf or Rome highlights.mp4; the loop then tries numbers
    // from 1 up until a name is free.
    const FileUrl wanted = folder.appending(stem + (kind == Kind::journal ? u" journal.pdf"_s : filmEnding));
    for (qint64 number = 1;; ++number) {
        const FileUrl candidate = NameBuilder::numbered(wanted, number);
        const QFileInfo found(candidate.path());
        // exists follows links and is false when the target is gone; the isSymLink test keeps such
        // a name from counting as free.
        if (!found.isSymLink() && !found.exists())
            return candidate;
    }
}

void Keepsakes::make(Kind kind, const FileUrl &folder, const QString &title)
{
    // One keepsake at a time, whatever the folder: a request made meanwhile is dropped, not
    // queued.
    if (m_making)
        return;
    setMaking(key(kind, folder));
    run(this, kind, folder, title);
}

// Takes its arguments by value because they must outlive the awaits. If the owner goes meanwhile,
// the keepsake is still written and marked, but finish isn't called.
QCoro::Task<> Keepsakes::run(QPointer<Keepsakes> self, Kind kind, FileUrl folder, QString title)
{
    Material material = co_await onPool([kind, folder, title] { return gather(kind, folder, title); });
    std::optional<FileUrl> written;
    std::optional<QString> failure;
    try {
        written = co_await makeKeepsake(kind, std::move(material), title);
        // Marked as ours, so that no later keepsake of the folder takes it as material.
        if (!xattr::set(*written, marker, QByteArrayLiteral("1")))
            qCWarning(logModel) << "A keepsake couldn't be marked as made here:" << written->path();
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (self)
        self->finish(written, failure, kind);
}

void Keepsakes::finish(const std::optional<FileUrl> &made, const std::optional<QString> &failure, Kind kind)
{
    if (made && m_showMade)
        m_showMade(QUrl::fromLocalFile(made->path()));
    if (failure) {
        const QString what = kind == Kind::journal ? u"journal"_s : u"highlight reel"_s;
        emit failed(u"Quillory couldn\u2019t make the "_s + what + u": "_s + *failure);
    }
    // Cleared last, after success and failure alike, so a make called from within m_showMade or
    // directly from the failed signal is still turned away.
    setMaking(std::nullopt);
}

void Keepsakes::setMaking(const std::optional<FileUrl> &key)
{
    if (key == m_making)
        return;
    m_making = key;
    emit makingKeepsakeChanged();
}

} // namespace pellam
