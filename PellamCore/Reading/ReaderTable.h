// The one table that picks a file's reader: each row names the extensions and content types it takes and reads them.
#pragma once

#include "Async/OperationContext.h"
#include "Reading/Pictures/PictureServices.h"
#include "Records/ContentType.h"
#include "Records/FileContent.h"
#include "Records/FileFacts.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The table is built once, on first use, and never changes: any thread may read it. A row's read function may be
// called from any thread with an event loop, for many files at once; it runs its parser on the parser pool and
// resumes on the caller's thread. A reader that can't read its file gives an empty record and leaves one line in
// logReading; one whose context is cancelled stops early with what it has. A reader may also throw: the content
// reader wraps every row once with the crash guard, the stopwatch (under the row's label) and the empty record on
// failure.
namespace pellam::ReaderTable {

// How a row's content types are matched.
enum class TypeMatch {
    conforming, // the file's type is the row's type or conforms to it
    exact,      // the file's type is the row's type itself, not a variant of it
};

struct Row
{
    // The picture services serve the rows that read pictures (pictures, PDF page pictures); the others ignore them.
    using Read = std::function<QCoro::Task<FileContent>(FileFacts, OperationContext, const PictureServices &)>;

    QString label;          // the stopwatch's name for the reading
    QStringList extensions; // lower-cased, without the dot
    QList<ContentType> types;
    TypeMatch match = TypeMatch::conforming;
    bool readsWords = false; // worth reading for its words (canRead); media are heard and watched instead
    Read read;

    bool takes(const ContentType &type) const;
};

// Limits of every record an extension row gives, in user-perceived characters.
inline constexpr qsizetype mostTextCharacters = 6000;
inline constexpr qsizetype mostTitleCharacters = 300;
inline constexpr qsizetype mostSenderCharacters = 120;

// Every row, in the order the types are tried.
const QList<Row> &rows();

// The row that takes the extension (any letter case); none for an extension no row names.
const Row *forExtension(const QString &extension);
// The first row, in table order, that takes the type; none when no row does.
const Row *forType(const ContentType &type);
// The file's row: by its extension first, then by its type; none when neither has a row.
const Row *choose(const FileFacts &facts);

// The limits an extension row's record is held to: the text's first 6000 characters through TextReading::pellam,
// the title's first 300 characters, the sender's first 120.
FileContent finished(FileContent content);

} // namespace pellam::ReaderTable
