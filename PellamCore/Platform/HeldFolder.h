// A folder held open by descriptor, so that the folder a move checked is the folder it writes in.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/FileDescriptor.h"
#include "Platform/FileIdentity.h"

#include <QString>

#include <memory>
#include <optional>

namespace pellam {

// Holds one folder open (O_PATH) for as long as a batch of moves runs, so that every move of the batch is made
// relative to that descriptor: should the path come to name another folder meanwhile (the folder renamed away and a
// link or another folder put in its place), the moves still land in the folder that was checked, or fail. A folder is
// never reached through a link: links above the first folder opened are followed as the system follows them, but that
// folder and every folder below it must be real folders.
//
// A plain value; copies share the descriptor, which closes with the last copy. Any thread may use it, several at
// once. Failures are std::system_error: the system's errno, or MoveError::folderIsLink for a link where a folder
// should be. Every call blocks on the disk.
class HeldFolder
{
public:
    enum class Missing { fail, make };

    // Opens `folder` itself (not what a link there points to).
    [[nodiscard]] static HeldFolder open(const FileUrl &folder);

    // The folder `name` right inside this one; with Missing::make it is made first when nothing has that name, and a
    // file in its place fails with EEXIST (else ENOTDIR).
    [[nodiscard]] HeldFolder child(const QString &name, Missing missing = Missing::fail) const;
    // `folder` reached one name at a time from this folder through child(), when it lies within this folder; a copy of
    // this one when it is this folder; otherwise open(folder) on its own.
    [[nodiscard]] HeldFolder descend(const FileUrl &folder, Missing missing = Missing::fail) const;

    // True while the path still names the folder held: the same device and inode, not through a link at its end.
    bool isStillAt() const;
    // What is at `name` in this folder now (a link as itself); nothing when nothing is there.
    std::optional<FileIdentity> identityOf(const QString &name) const;

    const FileUrl &url() const { return m_url; }
    int fd() const { return m_fd->get(); }

private:
    HeldFolder(FileUrl url, FileDescriptor fd, const FileIdentity &identity);
    static HeldFolder opened(int parent, const QByteArray &name, const FileUrl &url, int inTheWay);

    FileUrl m_url;
    std::shared_ptr<const FileDescriptor> m_fd;
    FileIdentity m_identity;
};

// One name in a held folder: where a move starts or ends.
struct HeldPlace
{
    HeldFolder folder;
    QString name;

    FileUrl url() const { return folder.url().appending(name); }
    QByteArray nativeName() const { return name.toUtf8(); }
};

} // namespace pellam
