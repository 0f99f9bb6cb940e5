// Copies by descriptor: each item opened with O_NOFOLLOW below the folder it was listed in, then told apart by fstat.
#include "Exports/PaperCopy.h"

#include "Platform/FileDescriptor.h"
#include "Platform/FileWriting.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>
#include <vector>

namespace pellam::PaperCopy {

namespace {

// Ends the copying of the whole paper with an exception that carries the system's error and the
// item's path.
[[noreturn]] void fail(int error, const FileUrl &item)
{
    throw std::system_error(error, std::generic_category(), "Can't copy " + item.path().toStdString());
}

// An item opened for reading, with what fstat says of it.
struct Opened
{
    // Closed when the value goes. The facts come from this descriptor, so they describe the item
    // that will be read even if its path is given to another one meanwhile.
    FileDescriptor fd;
    struct stat facts;
};

// `name` in the folder `at` opened without following a link at its end; nothing when it is a link. O_NONBLOCK keeps a
// named pipe from holding the open up.
std::optional<Opened> openItem(int at, const char *name, const FileUrl &item)
{
    Opened opened{FileDescriptor(::openat(at, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)), {}};
    if (!opened.fd && errno == ELOOP)
        return std::nullopt;
    if (!opened.fd || ::fstat(opened.fd.get(), &opened.facts) != 0)
        fail(errno, item);
    // Pipes, sockets and devices fail the copy, whereas a link is merely left out.
    if (!S_ISREG(opened.facts.st_mode) && !S_ISDIR(opened.facts.st_mode))
        fail(ENOTSUP, item);
    return opened;
}

void copyData(int in, int out, const FileUrl &item)
{
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        // A signal interrupted the read before any data came, so it is tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail(errno, item);
        if (got == 0)
            return;
        // A write may take less than it was offered: if 400000 of 1048576 bytes went out, the next
        // one starts at 400000 with the other 648576. An interrupted write counts as zero bytes
        // and is repeated.
        for (ssize_t done = 0; done < got;) {
            const ssize_t written = ::write(out, buffer.data() + done, size_t(got - done));
            if (written < 0 && errno != EINTR)
                fail(errno, item);
            done += std::max<ssize_t>(written, 0);
        }
    }
}

// The entry names of an opened folder, in byte order.
std::vector<QByteArray> namesIn(int folder, const FileUrl &item)
{
    // The listing takes over the descriptor it gets and closes it at the end; the duplicate leaves
    // the caller's open for opening the entries.
    DIR *listing = ::fdopendir(::dup(folder));
    if (!listing)
        fail(errno, item);
    std::vector<QByteArray> names;
    // readdir() returns null both at the end and on an error, and only errno tells the two apart,
    // so it has to be zero beforehand.
    errno = 0;
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    // Saved before closedir(), which may change errno.
    const int error = errno;
    ::closedir(listing);
    if (error != 0)
        fail(error, item);
    // With a fixed order, which of two clashing names gets the number doesn't depend on how the
    // disk lists them: "Bill.pdf" sorts before "bill.pdf" and keeps its name.
    std::ranges::sort(names);
    return names;
}

// Copies one paper, be it a file or a whole folder tree: copy() makes a folder and hands it to
// copyInside(), which calls copy() for the entries. The counts go straight into the caller's
// PackedPaper, which must outlive the copier.
class Copier
{
public:
    explicit Copier(PackedPaper &packed) : m_packed(packed) {}

    // Copies the opened item to `name` in the folder `into` (`intoUrl`).
    void copy(const Opened &source, const FileUrl &item, int into, const FileUrl &intoUrl, const QString &name)
    {
        const QByteArray native = QFile::encodeName(name);
        if (S_ISREG(source.facts.st_mode)) {
            // O_EXCL makes an existing file an error rather than overwriting it. Only the owner
            // may read or write the copy.
            const FileDescriptor out(
                ::openat(into, native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (!out)
                fail(errno, intoUrl.appending(name));
            copyData(source.fd.get(), out.get(), item);
            return;
        }
        if (::mkdirat(into, native.constData(), 0700) != 0)
            fail(errno, intoUrl.appending(name));
        // The new folder is opened once and its entries are created through the descriptor, so
        // they land in it even if its path changes during the copy.
        const FileDescriptor folder(
            ::openat(into, native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!folder)
            fail(errno, intoUrl.appending(name));
        copyInside(source.fd.get(), item, folder.get(), intoUrl.appending(name));
    }

private:
    void copyInside(int from, const FileUrl &fromUrl, int into, const FileUrl &intoUrl)
    {
        // Names can clash only within one folder, so each folder starts with an empty set.
        PackNames names(intoUrl);
        for (const QByteArray &native : namesIn(from, fromUrl)) {
            const FileUrl item = fromUrl.appending(QFile::decodeName(native));
            const std::optional<Opened> opened = openItem(from, native.constData(), item);
            if (!opened) {
                // Left out before a name is claimed, so a link never causes another entry to be
                // numbered.
                ++m_packed.linksLeftOut;
                continue;
            }
            const PortableName portable = PortableName::of(QByteArrayView(native));
            // Counts names that were no UTF-8 and not other replacements: "a:b.txt" becomes
            // "a_b.txt" without being counted.
            m_packed.namesMadeSafe += portable.wasUtf8 ? 0 : 1;
            copy(*opened, item, into, intoUrl, names.claim(portable.name));
        }
    }

    PackedPaper &m_packed;
};

} // namespace

// `names` must be the set kept for this very folder and shared by the calls that fill it, or two
// papers could claim the same name.
PackedPaper copy(const HistoryEntry &entry, const FileUrl &pack, const QString &folderName, PackNames &names)
{
    PackedPaper packed{entry, {}, 0, 0};
    // Opened before the folder is made, so a paper that is itself a link leaves no empty folder
    // behind and returns with inPack empty.
    const std::optional<Opened> opened = openItem(AT_FDCWD, entry.to.nativePath().constData(), entry.to);
    if (!opened)
        return packed;
    const FileUrl folderUrl = pack.appending(folderName);
    FileWriting::makeFolder(folderUrl);
    const FileDescriptor folder(
        ::open(folderUrl.nativePath().constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder)
        fail(errno, folderUrl);
    const QString name = names.claim(entry.to.fileName());
    Copier(packed).copy(*opened, entry.to, folder.get(), folderUrl, name);
    // Set once the copy is complete, since a failure leaves by exception before this point.
    packed.inPack = folderName + u'/' + name;
    return packed;
}

} // namespace pellam::PaperCopy
