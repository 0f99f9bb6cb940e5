// The cover comment's counts and dates, and dressing and undressing a folder.
#include "Occasions/EventCover.h"

#include "Files/FinderMarks.h"
#include "Foundation/Logging.h"
#include "Occasions/CoverIcon.h"
#include "Platform/FolderIcon.h"
#include "Reading/Pictures/BestShot.h"
#include "Reading/Pictures/Capture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::EventCover {
namespace {

constexpr qint64 oneMoment = 120; // seconds under which two times are written as one

// Goes by the extension alone, in any letter case. A file that is neither a photo nor one of these
// three is left out of the counts.
bool isVideo(const FileUrl &file)
{
    const QString extension = QFileInfo(file.path()).suffix().toLower();
    return extension == "mov"_L1 || extension == "mp4"_L1 || extension == "m4v"_L1;
}

QString counted(qsizetype count, const QString &one, const QString &many)
{
    // One gives "a photo", three give "3 photos".
    return count == 1 ? u"a "_s + one : QString::number(count) + u' ' + many;
}

QString countsLine(qsizetype photos, qsizetype videos)
{
    QString line;
    if (photos > 0)
        line = counted(photos, u"photo"_s, u"photos"_s);
    if (videos > 0)
        line += (line.isEmpty() ? QString() : u" and "_s) + counted(videos, u"video"_s, u"videos"_s);
    // Capitalised last, once the phrase is whole: one photo and two videos give "A photo and 2
    // videos". A leading digit stays as it is, and the test keeps index 0 from being read in an
    // empty line.
    if (!line.isEmpty())
        line[0] = line[0].toUpper();
    return line;
}

std::optional<QDateTime> dateOf(const FileUrl &photo)
{
    if (auto taken = Capture::photo(photo).taken)
        return taken;
    // Used only when the photo itself gives no date; the complete base name drops just the last
    // extension.
    return Capture::inName(QFileInfo(photo.path()).completeBaseName());
}

QString datesLine(QList<QDateTime> dates, const LocalCalendar &calendar)
{
    if (dates.isEmpty())
        return {};
    // The dates arrive in file order, and first and last below need them by time. The list is a
    // copy, so the caller's order is kept.
    std::sort(dates.begin(), dates.end());
    const QDateTime &first = dates.first();
    const QDateTime &last = dates.last();
    const QString firstDay = calendar.written(first, u"yMMMd");
    // Across several days only the two dates are written, without times.
    if (!calendar.sameDay(first, last))
        return firstDay + u" to "_s + calendar.written(last, u"yMMMd");
    QString times = calendar.written(first, u"jmm");
    // Photos 119 seconds apart show one time; from 120 seconds on, the line shows a range.
    if (first.secsTo(last) >= oneMoment)
        times += u" – "_s + calendar.written(last, u"jmm");
    return calendar.written(first, u"EEE") + u' ' + firstDay + u", "_s + times;
}

} // namespace

QString note(const QList<FileUrl> &files, const LocalCalendar &calendar)
{
    qsizetype photos = 0;
    qsizetype videos = 0;
    QList<QDateTime> dates;
    for (const FileUrl &file : files) {
        // Only photos give dates, so a folder of videos alone gets its counts and no date line.
        if (BestShot::isPhoto(file)) {
            ++photos;
            if (const auto date = dateOf(file))
                dates.append(*date);
        } else if (isVideo(file)) {
            ++videos;
        }
    }
    QStringList lines{countsLine(photos, videos), datesLine(dates, calendar)};
    // A null QString equals an empty one, so this drops whichever line came out empty and no stray
    // separator is left.
    lines.removeAll(QString());
    return lines.join(u" · "_s);
}

bool apply(const FileUrl &folder, const FileUrl &photo, const QString &comment)
{
    // Drawn before the folder is touched: when the photo can't be drawn, neither icon nor comment
    // is set.
    const QImage icon = CoverIcon::drawn(photo, iconSide);
    if (icon.isNull())
        return false;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The folder gets its icon only if the PNG was encoded. The comment is tried either way, and
    // its failure is only logged: the result speaks for the icon alone.
    const bool took = icon.save(&buffer, "PNG") && FolderIcon::apply(folder, png);
    if (!comment.isEmpty() && !FinderMarks::addComment(comment, folder))
        qCDebug(logFiles) << "The folder keeps its comment or takes none:" << folder.path();
    return took;
}

void remove(const FileUrl &folder)
{
    FolderIcon::remove(folder);
    FinderMarks::removeComment(folder);
}

} // namespace pellam::EventCover
