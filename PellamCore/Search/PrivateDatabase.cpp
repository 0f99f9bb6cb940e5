// Opening the search's databases owner-only.
#include "Search/PrivateDatabase.h"

#include "Platform/FileDescriptor.h"
#include "Platform/FileWriting.h"
#include "Search/SearchLog.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace pellam {
namespace {

// A file that exists keeps its content; one that doesn't is made empty, owner-only, for SQLite to fill.
void makeOwnerOnly(const QByteArray &path, bool create)
{
    const FileDescriptor file(
        ::open(path.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT : 0), S_IRUSR | S_IWUSR));
    if (file.get() >= 0)
        ::fchmod(file.get(), S_IRUSR | S_IWUSR);
}

} // namespace

std::optional<SqliteDatabase> openPrivateDatabase(const FileUrl &file)
{
    try {
        FileWriting::makeFolder(file.parent());
    } catch (const std::system_error &error) {
        qCWarning(logSearch) << "Search database" << file.path() << "not opened; no folder for it:" << error.what();
        return std::nullopt;
    }
    ::chmod(file.parent().nativePath().constData(), S_IRWXU);
    makeOwnerOnly(file.nativePath(), true);
    makeOwnerOnly(file.nativePath() + "-wal", false);
    makeOwnerOnly(file.nativePath() + "-shm", false);
    std::optional<SqliteDatabase> database = SqliteDatabase::open(file);
    if (!database)
        return std::nullopt;
    // Without them the database still works, with a rollback journal or more syncing.
    (void)database->execute("PRAGMA journal_mode = WAL");
    (void)database->execute("PRAGMA synchronous = NORMAL");
    return database;
}

} // namespace pellam
