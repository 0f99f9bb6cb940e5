// Opening the search's databases so that only their owner can read them: they hold the text of the user's files.
#pragma once

#include "Foundation/FileUrl.h"
#include "Foundation/Sqlite.h"

#include <optional>

namespace pellam {

// Makes the database's folder (mode 0700, tightened when it exists), gives the file and any "-wal" and "-shm" beside
// it mode 0600 before SQLite opens it (SQLite gives the logs it makes the database's mode), then opens it in WAL
// mode with normal syncing. Nothing when the folder can't be made or SQLite refuses, which is logged. Blocking; any
// thread may call.
std::optional<SqliteDatabase> openPrivateDatabase(const FileUrl &file);

} // namespace pellam
