// Camera cards listed without leaving the card: a walk of the DCIM folder that follows no links and crosses no mounts.
#include "Reading/Pictures/CameraCard.h"

#include "Platform/FileSystem.h"

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace pellam::CameraCard {
namespace {

struct Found
{
    FileUrl url;
    FileTime born;
};

// A symbolic link reports its own kind here, neither folder nor regular file, which is how dcim()
// and walk() come to pass over links.
std::optional<FileStatus> statusOf(const FileUrl &url)
{
    return FileSystem::real().status(url, Links::dontFollow);
}

// The media files of the folder tree, walked with a stack of folders so that deep nesting can't exhaust the stack.
std::vector<Found> walk(const FileUrl &top, quint64 device)
{
    std::vector<Found> found;
    std::vector<FileUrl> folders{top};
    while (!folders.empty()) {
        // Copied out before the pop, which destroys the element; the callback below also pushes to
        // this vector and may move its storage.
        const FileUrl folder = folders.back();
        folders.pop_back();
        FileSystem::real().readFolder(folder, [&](const QString &name) {
            if (name.startsWith(u'.'))
                return true;
            const FileUrl entry = folder.appending(name);
            const auto status = statusOf(entry);
            // An entry on another device than the DCIM folder is where a different file system is
            // mounted; one whose status can't be read is skipped alike, and the walk goes on.
            if (!status || status->device != device)
                return true;
            if (status->kind == FileStatus::Kind::folder)
                folders.push_back(entry);
            else if (status->kind == FileStatus::Kind::regular &&
                     mediaExtensions().contains(entry.pathExtension().toLower()))
                found.push_back(Found{entry, status->born.value_or(unknownFileTime)});
            return true;
        });
    }
    return found;
}

} // namespace

const QSet<QString> &mediaExtensions()
{
    // walk() lowers an extension before looking it up, so an entry with a capital letter would
    // never match.
    static const QSet<QString> extensions{u"jpg"_s, u"jpeg"_s, u"heic"_s, u"heif"_s, u"png"_s,  u"dng"_s, u"cr2"_s,
                                          u"cr3"_s, u"nef"_s,  u"arw"_s,  u"raf"_s,  u"orf"_s,  u"rw2"_s, u"mov"_s,
                                          u"mp4"_s, u"m4v"_s,  u"mts"_s,  u"avi"_s,  u"insv"_s, u"lrv"_s};
    return extensions;
}

std::optional<FileUrl> dcim(const FileUrl &volume)
{
    // When "DCIM" is missing, a plain file or a link, the loop still tries "dcim".
    for (const QString &name : {u"DCIM"_s, u"dcim"_s}) {
        const FileUrl candidate = volume.appending(name);
        if (const auto status = statusOf(candidate); status && status->kind == FileStatus::Kind::folder)
            return candidate;
    }
    return std::nullopt;
}

QList<FileUrl> media(const FileUrl &volume)
{
    const std::optional<FileUrl> folder = dcim(volume);
    if (!folder)
        return {};
    const auto status = statusOf(*folder);
    if (!status)
        return {};
    std::vector<Found> found = walk(*folder, status->device);
    // Paths differ between entries, so the tie-break leaves no two equal: the unstable sort gives
    // one order, whatever order the folders were read in.
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        if (a.born != b.born)
            return a.born < b.born;
        return a.url.path() < b.url.path();
    });
    QList<FileUrl> urls;
    urls.reserve(qsizetype(found.size()));
    for (const Found &item : found)
        urls.append(item.url);
    return urls;
}

QString key(const FileUrl &file, const FileUrl &volume)
{
    const auto status = FileSystem::real().status(file, Links::follow);
    const qint64 size = status ? status->size : 0;
    QString path = file.path();
    // Only a whole folder of the path is cut off: "/media/CARD_AB/x" does not lie below "/media/CARD_A".
    if (path.startsWith(volume.path() + u'/'))
        path = path.mid(volume.path().size());
    // The cut path keeps its leading slash, which parts it from the card's name:
    // "/media/CARD_A/DCIM/x.jpg" on "/media/CARD_A" loses 13 characters, and with 500 bytes gives
    // "CARD_A/DCIM/x.jpg#500". A file whose size changes gets a new key.
    return volume.fileName() + path + u'#' + QString::number(size);
}

// A card whose DCIM folder is empty is listed too; media() then gives an empty list for it.
QList<FileUrl> cards(const QList<MountTable::Mount> &mounts, const QStringList &roots)
{
    QList<FileUrl> found;
    for (const FileUrl &volume : MountTable::volumesUnder(mounts, roots))
        if (dcim(volume))
            found.append(volume);
    return found;
}

} // namespace pellam::CameraCard
