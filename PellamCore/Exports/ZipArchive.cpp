// The archive is assembled by libzip, which reads the files only while zip_close() writes it.
#include "Exports/ZipArchive.h"

#include "Moving/FreePlace.h"

#include <QFile>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace pellam::ZipArchive {

namespace {

[[noreturn]] void fail(const std::string &what, const std::string &reason)
{
    throw std::runtime_error("The zip could not be written: " + what + ": " + reason);
}

// An open archive that is thrown away unless closed.
class Archive
{
public:
    // ZIP_EXCL makes an existing file at `path` an error. Without an archive to ask for the error,
    // the code is turned into text through a zip_error_t, and that text is copied before
    // zip_error_fini() releases it.
    explicit Archive(const std::string &path)
    {
        int code = 0;
        m_zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
        if (!m_zip) {
            zip_error_t error;
            zip_error_init_with_code(&error, code);
            const std::string reason = zip_error_strerror(&error);
            zip_error_fini(&error);
            fail(path, reason);
        }
    }
    ~Archive()
    {
        // Still set when close() was not reached or failed; discarding frees the archive without
        // writing it.
        if (m_zip)
            zip_discard(m_zip);
    }
    Archive(const Archive &) = delete;
    Archive &operator=(const Archive &) = delete;

    void addFolder(const std::string &name)
    {
        const zip_int64_t index = zip_dir_add(m_zip, name.c_str(), ZIP_FL_ENC_UTF_8);
        check(index, name);
        setMode(index, S_IFDIR | 0755, name);
    }
    void addFile(const std::string &name, const fs::path &path)
    {
        // Start 0 and length -1 mean the whole file. The source only remembers the path, so the
        // file must stay in place and unchanged until close().
        zip_source_t *source = zip_source_file(m_zip, path.c_str(), 0, -1);
        const zip_int64_t index = add(name, source);
        check(zip_set_file_compression(m_zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 0), name);
        setMode(index, S_IFREG | 0644, name);
    }
    void close(const std::string &path)
    {
        // A failed zip_close() leaves the archive open, so the pointer is kept for the error text
        // and the destructor. After success the archive is freed, and clearing the pointer
        // prevents a second release.
        if (zip_close(m_zip) != 0)
            fail(path, zip_strerror(m_zip));
        m_zip = nullptr;
    }

private:
    zip_int64_t add(const std::string &name, zip_source_t *source)
    {
        if (!source)
            fail(name, zip_strerror(m_zip));
        const zip_int64_t index = zip_file_add(m_zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // libzip takes over the source only when zip_file_add() succeeds; after a failure it
            // still belongs to the caller.
            zip_source_free(source);
            fail(name, zip_strerror(m_zip));
        }
        return index;
    }
    void setMode(zip_int64_t index, mode_t mode, const std::string &name)
    {
        // Zip entries made on Unix keep the mode in the upper 16 bits of the external attributes:
        // a file's 0100644 is 0x81A4, stored as 0x81A40000.
        check(zip_file_set_external_attributes(m_zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(mode) << 16),
              name);
    }
    void check(zip_int64_t result, const std::string &name)
    {
        if (result < 0)
            fail(name, zip_strerror(m_zip));
    }

    zip_t *m_zip = nullptr;
};

// Adds the item at `path` as `name`, a folder with everything in it, in name order.
void addItem(Archive &archive, const fs::path &path, const std::string &name)
{
    // Does not follow links, so a link is neither folder nor file here and ends in fail() below,
    // even when its target is a regular file.
    const fs::file_status status = fs::symlink_status(path);
    if (fs::is_directory(status)) {
        // The folder gets its own entry before its contents, so an empty one is kept too.
        archive.addFolder(name + '/');
        std::vector<fs::path> inside;
        for (const fs::directory_entry &entry : fs::directory_iterator(path))
            inside.push_back(entry.path());
        // A directory iterator promises no order; sorting makes the order of entries repeatable.
        std::ranges::sort(inside);
        for (const fs::path &item : inside)
            addItem(archive, item, name + '/' + item.filename().string());
    } else if (fs::is_regular_file(status)) {
        archive.addFile(name, path);
    } else {
        fail(path.string(), "neither a file nor a folder");
    }
}

// Makes the written file durable before it takes its name.
void sync(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    // Saved at once, since close() may overwrite errno.
    const int reason = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        fail(path, std::strerror(reason));
}

} // namespace

FileUrl write(const FileUrl &folder, const FileUrl &destination)
{
    const fs::path source(folder.nativePath().toStdString());
    // Lies in the destination's own folder, so taking the final name needs no copy across file
    // systems. The UUID keeps simultaneous calls apart.
    const std::string partial =
        destination.parent()
            .appending(u'.' + destination.fileName() + u'.' + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                       QStringLiteral(".part"))
            .nativePath()
            .toStdString();
    try {
        Archive archive(partial);
        addItem(archive, source, source.filename().string());
        // The order matters: libzip writes the file in close(), sync() needs it written, and only
        // then may it take its name.
        archive.close(partial);
        sync(partial);
        try {
            return FreePlace::take(FileUrl::fromNativePath(QByteArray::fromStdString(partial)), destination);
        } catch (const std::system_error &error) {
            // Thrown inside the outer try, so it passes through the catch-all below, which removes
            // the temporary file.
            fail(destination.path().toStdString(), error.what());
        }
    } catch (const fs::filesystem_error &error) {
        ::unlink(partial.c_str());
        // Gives errors from walking the folder the same wording as the others. The archive was
        // already discarded when the try block was left, before the unlink.
        fail(partial, error.what());
    } catch (...) {
        ::unlink(partial.c_str());
        throw;
    }
}

} // namespace pellam::ZipArchive
