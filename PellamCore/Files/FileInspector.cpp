// File facts and folder listings from one status request per file, without reading content beyond 8 bytes.
#include "Files/FileInspector.h"

#include "Files/FileSafety.h"
#include "Files/SortablePlaces.h"
#include "Foundation/Logging.h"
#include "Foundation/UnicodeText.h"
#include "Platform/FirstSeen.h"

#include <QUrl>
#include <QtEndian>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <system_error>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace pellam::FileInspector {
namespace {

// A copy still in progress carries this birth date (1984-01-24 08:00 UTC), set by the copying file manager.
constexpr FileTime copyDate{443779200s};
constexpr auto copyRange = 172800s;
constexpr auto writeWindowBefore = 2s;
constexpr auto writeWindowAfter = 3s;
constexpr qsizetype longestOrigin = 120;

// Linux records a download's address and the page it came from as two freedesktop attributes.
constexpr const char *downloadAddress = "user.xdg.origin.url";
constexpr const char *pageAddress = "user.xdg.referrer.url";

struct Kept
{
    FileUrl url;
    FileTime created;
};

// Many Linux file systems keep no birth time: the modification time is the closest date the file carries.
FileTime creationDate(const FileStatus &status)
{
    return status.born.value_or(status.modified);
}

bool isPartialDownload(const QString &name)
{
    return partialExtensions().contains(FileSafety::lowercasedExtension(name));
}

// Still being written (modified around now) or copied (the copy stamp as birth date); only a real birth time can
// carry the copy stamp.
bool isUnfinished(const FileStatus &status, FileTime now)
{
    const bool writing = status.modified >= now - writeWindowBefore && status.modified < now + writeWindowAfter;
    const bool copying = status.born && *status.born > copyDate - copyRange && *status.born < copyDate + copyRange;
    return writing || copying;
}

void keepNewest(std::vector<Kept> &kept, std::optional<size_t> count)
{
    std::stable_sort(kept.begin(), kept.end(), [](const Kept &a, const Kept &b) { return a.created > b.created; });
    if (count && kept.size() > *count)
        kept.resize(*count);
}

QList<FileUrl> urlsOf(const std::vector<Kept> &kept)
{
    QList<FileUrl> urls;
    urls.reserve(qsizetype(kept.size()));
    for (const Kept &each : kept)
        urls.append(each.url);
    return urls;
}

std::system_error unreadableFolder(const FileUrl &folder)
{
    return std::system_error(std::make_error_code(std::errc::permission_denied), folder.path().toStdString());
}

std::optional<ContentType> declaredType(const FileUrl &url, const FileStatus &status)
{
    if (status.kind == FileStatus::Kind::folder && url.pathExtension().compare("rtfd"_L1, Qt::CaseInsensitive) != 0)
        return ContentType::folder();
    return ContentType::forExtension(url.pathExtension());
}

std::optional<ContentType> sniff(const FileUrl &url, const std::optional<ContentType> &declared,
                                 const std::optional<FileStatus> &status, const FileSystem &system)
{
    if (!declared)
        return std::nullopt;
    const bool declaredPdf = declared->conforms(ContentType::pdf());
    if (!declaredPdf && !declared->conforms(ContentType::image()))
        return declared;
    if (!status || status->size < 8)
        return declared;
    const QByteArray bytes = system.firstBytes(url, 8);
    if (bytes.size() < 4)
        return declared;
    if (bytes.startsWith("%PDF"))
        return declaredPdf ? declared : ContentType::pdf();
    if (!declaredPdf)
        return declared;
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return ContentType::jpeg();
    if (bytes.startsWith("\x89PNG"))
        return ContentType::png();
    return declared;
}

// A web address gives its host without "www."; any other text is kept, cut short. Mail links say nothing.
std::optional<QString> originOf(const QString &text)
{
    if (text.startsWith("message:"_L1))
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    const QString host = url.isValid() ? url.host(QUrl::FullyEncoded) : QString();
    if (host.isEmpty())
        return leadingGraphemes(text, longestOrigin);
    return host.startsWith("www."_L1) ? host.mid(4) : host;
}

std::optional<QByteArray> attribute(const char *name, const FileUrl &url, Links links, const FileSystem &system)
{
    std::optional<QByteArray> value = system.extendedAttribute(url, name, links);
    if (value && value->isEmpty())
        return std::nullopt;
    return value;
}

QStringList originsOf(const FileUrl &url, Links links, const FileSystem &system)
{
    QStringList found;
    // The page is listed before the download, as browsers rank them.
    for (const char *name : {pageAddress, downloadAddress}) {
        const std::optional<QByteArray> value = attribute(name, url, links, system);
        if (!value)
            continue;
        QByteArray text = *value;
        while (text.endsWith('\0'))
            text.chop(1);
        const std::optional<QString> origin = originOf(QString::fromUtf8(text));
        if (origin && !found.contains(*origin))
            found.append(*origin);
    }
    return found;
}

// The screens of phones, then of tablets and computers, in pixels, long side first, as their screenshots save them.
const std::set<std::pair<quint32, quint32>> &screenSizes()
{
    static const std::set<std::pair<quint32, quint32>> sizes{
        {1136, 640},  {1334, 750},  {1792, 828},  {2208, 1242}, {2436, 1125}, {2532, 1170}, {2556, 1179},
        {2688, 1242}, {2778, 1284}, {2796, 1290}, {1280, 720},  {1480, 720},  {1520, 720},  {1600, 720},
        {1920, 1080}, {2220, 1080}, {2340, 1080}, {2400, 1080}, {2960, 1440}, {3040, 1440}, {3088, 1440},
        {3200, 1440}, {1024, 768},  {1280, 800},  {1280, 1024}, {1366, 768},  {1440, 900},  {1536, 864},
        {1600, 900},  {1680, 1050}, {1920, 1200}, {2048, 1536}, {2360, 1640}, {2388, 1668}, {2560, 1440},
        {2560, 1600}, {2732, 2048}, {2880, 1800}, {3024, 1964}, {3456, 2234}, {3840, 2160}};
    return sizes;
}

// A PNG exactly the size of a screen, read from its header: screenshots a phone or a copying tool renamed
// ("IMG_3318.PNG") keep the size of the screen they were taken on.
bool screenSized(const FileUrl &url, const FileSystem &system)
{
    if (url.pathExtension().toLower() != "png"_L1)
        return false;
    const QByteArray head = system.firstBytes(url, 24);
    if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR")
        return false;
    const quint32 width = qFromBigEndian<quint32>(head.constData() + 16);
    const quint32 height = qFromBigEndian<quint32>(head.constData() + 20);
    return screenSizes().contains({std::max(width, height), std::min(width, height)});
}

} // namespace

const QSet<QString> &partialExtensions()
{
    static const QSet<QString> extensions{u"crdownload"_s, u"download"_s,   u"part"_s,   u"partial"_s,
                                          u"tmp"_s,        u"opdownload"_s, u"dtapart"_s};
    return extensions;
}

FileFacts facts(const FileUrl &url, const FileSystem &system)
{
    // One request answers for every file that is no link; a link takes a second for its target.
    std::optional<FileStatus> status = system.status(url, Links::dontFollow);
    const bool link = status && status->kind == FileStatus::Kind::symbolicLink;
    if (link)
        status = system.status(url, Links::follow);
    const FileTime lookedUp = system.now();
    FileFacts facts;
    facts.url = url;
    facts.name = url.fileName();
    facts.baseName = url.baseName();
    facts.fileExtension = url.pathExtension();
    facts.type = sniff(url, status ? declaredType(url, *status) : std::optional<ContentType>(), status, system);
    facts.size = status && status->kind != FileStatus::Kind::folder ? status->size : 0;
    facts.created = toDateTime(status ? creationDate(*status) : lookedUp);
    facts.modified = toDateTime(status ? status->modified : lookedUp);
    facts.origins = originsOf(url, link ? Links::follow : Links::dontFollow, system);
    facts.isScreenshot = isScreenshot(url) || screenSized(url, system);
    return facts;
}

// Listing a folder:
//  1. The folder must be a readable folder that opens as a directory stream, else permission denied.
//  2. Entries are taken in the stream's order. Dot names and partial downloads are skipped by name alone, before
//     any status request; then one status request per entry (links not followed) skips all but regular files and
//     sets aside unfinished ones.
//  3. With a limit N, the kept list is cut to its N newest whenever it holds more than 2N, so memory stays in
//     proportion to N however large the folder is. Sorting is stable, so equal dates keep the directory's order.
Listing listing(const FileUrl &folder, std::optional<int> newest, const QDateTime &now, const FileSystem &system)
{
    if (newest && *newest < 0)
        throw std::invalid_argument("a listing's count of newest files must not be negative");
    const std::optional<size_t> limit = newest ? std::optional<size_t>(size_t(*newest)) : std::nullopt;
    const FileTime present = toFileTime(now);

    Listing result;
    std::vector<Kept> kept;
    const auto visit = [&](const QString &name) {
        if (name.startsWith(u'.') || isPartialDownload(name))
            return true;
        const FileUrl url = folder.appending(name);
        const std::optional<FileStatus> status = system.status(url, Links::dontFollow);
        if (!status || status->kind != FileStatus::Kind::regular)
            return true;
        if (isUnfinished(*status, present)) {
            result.unfinished = true;
            return true;
        }
        ++result.total;
        kept.push_back({url, creationDate(*status)});
        if (limit && kept.size() - 1 >= 2 * *limit)
            keepNewest(kept, limit);
        return true;
    };
    const std::optional<FileStatus> status = system.status(folder, Links::follow);
    if (!status || status->kind != FileStatus::Kind::folder || !system.isReadable(folder) ||
        !system.readFolder(folder, visit))
        throw unreadableFolder(folder);

    keepNewest(kept, limit);
    // Placeholders are tested only on the files that survived the cut.
    const size_t dropped = std::erase_if(kept, [](const Kept &each) { return FileSafety::isPlaceholder(each.url); });
    result.total -= int(dropped);
    result.files = urlsOf(kept);
    return result;
}

Listing listing(const QList<FileUrl> &among, const QDateTime &now, const FileSystem &system)
{
    const FileTime present = toFileTime(now);
    Listing result;
    result.removed = QList<FileUrl>();
    std::vector<Kept> kept;
    for (const FileUrl &url : among) {
        const std::optional<FileStatus> status = system.status(url, Links::dontFollow);
        const bool exists =
            status && (status->kind != FileStatus::Kind::symbolicLink || system.status(url, Links::follow).has_value());
        if (!exists) {
            result.removed->append(url);
            continue;
        }
        if (url.fileName().startsWith(u'.') || status->kind != FileStatus::Kind::regular)
            continue;
        const bool partial = isPartialDownload(url.fileName());
        if (!partial && isUnfinished(*status, present)) {
            result.unfinished = true;
            continue;
        }
        if (!partial && !FileSafety::isPlaceholder(url))
            kept.push_back({url, creationDate(*status)});
    }
    keepNewest(kept, std::nullopt);
    result.files = urlsOf(kept);
    return result;
}

QList<FileUrl> candidates(const FileUrl &folder, const QDateTime &now, const FileSystem &system)
{
    if (const auto refused = SortablePlaces::refusal(folder)) {
        qCInfo(logFiles) << *refused;
        return {};
    }
    if (FileSafety::isProject(folder, system))
        return {};
    return listing(folder, std::nullopt, now, system).files;
}

QList<FileUrl> arrivals(const FileUrl &folder, const QDateTime &since, const QDateTime &now, const FileSystem &system)
{
    if (FileSafety::isProject(folder, system))
        return {};
    return arrivals(listing(folder, arrivalsCap, now, system).files, since, now, system);
}

QList<FileUrl> arrivals(const QList<FileUrl> &among, const QDateTime &since, const QDateTime &now,
                        const FileSystem &system)
{
    QList<FileUrl> arrived;
    for (const FileUrl &url : listing(among, now, system).files) {
        const std::optional<QDateTime> added = dateAdded(url, system);
        if (added && *added > since)
            arrived.append(url);
    }
    return arrived;
}

bool hasUnfinishedFiles(const FileUrl &folder, const QDateTime &now, const FileSystem &system)
{
    try {
        return listing(folder, 1, now, system).unfinished;
    } catch (const std::system_error &error) {
        qCWarning(logFiles) << "Folder" << folder.path() << "not looked at for unfinished files:" << error.what();
        return false;
    }
}

std::optional<QDateTime> dateAdded(const FileUrl &url, const FileSystem &system)
{
    const std::optional<FileStatus> status = system.status(url, Links::dontFollow);
    if (!status)
        return std::nullopt;
    return toDateTime(FirstSeen::shared().firstSeen(url, *status).value_or(status->statusChanged));
}

std::optional<QDateTime> firstSeen(const FileUrl &url, const FileSystem &system)
{
    const std::optional<FileStatus> status = system.status(url, Links::dontFollow);
    if (!status)
        return std::nullopt;
    const std::optional<FileTime> seen = FirstSeen::shared().firstSeen(url, *status);
    return seen ? std::optional(toDateTime(*seen)) : std::nullopt;
}

QStringList origins(const FileUrl &url, const FileSystem &system)
{
    return originsOf(url, Links::follow, system);
}

bool isScreenshot(const FileUrl &url)
{
    // As screenshot tools name their files in the languages a desktop speaks.
    static const QStringList beginnings{u"screenshot"_s,          u"screen shot"_s,     u"cleanshot"_s,
                                        u"bildschirmfoto"_s,      u"capture d’écran"_s, u"capture d'écran"_s,
                                        u"captura de pantalla"_s, u"captura de tela"_s, u"captura de ecrã"_s,
                                        u"schermafbeelding"_s,    u"schermata"_s,       u"zrzut ekranu"_s,
                                        u"skärmbild"_s,           u"skärmavbild"_s,     u"skærmbillede"_s,
                                        u"skjermbilde"_s,         u"tangkapan layar"_s, u"ekran görüntüsü"_s};
    const QString name = url.fileName().toLower();
    return std::any_of(beginnings.cbegin(), beginnings.cend(),
                       [&name](const QString &beginning) { return name.startsWith(beginning); });
}

std::optional<ContentType> sniffed(const FileUrl &url, const std::optional<ContentType> &declared,
                                   const FileSystem &system)
{
    if (!declared)
        return std::nullopt;
    return sniff(url, declared, system.status(url, Links::follow), system);
}

std::optional<QByteArray> extendedAttribute(const char *name, const FileUrl &url, const FileSystem &system)
{
    return attribute(name, url, Links::follow, system);
}

} // namespace pellam::FileInspector
