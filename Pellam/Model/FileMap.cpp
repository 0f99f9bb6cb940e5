// Where every sorted file went, and the file map's spreadsheet.
#include "Model/FileMap.h"

#include "Exports/CsvText.h"
#include "Insights/Cleanup.h"
#include "Platform/FileWriting.h"

#include <QStringList>

#include <array>
#include <charconv>
#include <cmath>
#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// A set-aside moved the file into an "Old files" folder and carries no kind.
bool setAside(const HistoryEntry &entry)
{
    // Both tests are needed: a file with a category that went into a folder of this name still
    // gets its row, and so does a file without a category that went elsewhere.
    return !entry.category && entry.to.parent().fileName() == QLatin1StringView(Cleanup::folderName);
}

// The day can differ from the user's: a change at 00:30 on 7 March, one hour ahead of UTC, is
// written as 6 March.
QString utcDay(const QDateTime &instant)
{
    return instant.toUTC().date().toString(Qt::ISODate);
}

// Days read from a paper mean the user's day there, not the UTC one.
QString paperDay(const std::optional<QDateTime> &instant, const LocalCalendar &calendar)
{
    return instant ? calendar.dayOf(*instant).toString(Qt::ISODate) : QString();
}

} // namespace

FileMap::FileMap(Sources sources) : m_sources(std::move(sources)) {}

// The reference points into the cache, so it must not be kept across forget(), which destroys the
// list.
const QList<FileMapRow> &FileMap::rows()
{
    if (!m_fileMapCache)
        m_fileMapCache = makeFileMap();
    return *m_fileMapCache;
}

void FileMap::forget()
{
    // With nothing cached no signal goes out, so several changes in a row are announced once until
    // somebody asks for the rows again.
    if (!m_fileMapCache)
        return;
    // Dropped before the signal, so a slot that calls rows() at once gets newly made rows and not
    // the old ones.
    m_fileMapCache.reset();
    emit forgotten();
}

QString FileMap::relative(const FileUrl &folder, const QList<FileUrl> &folders)
{
    const QString &path = folder.path();
    for (const FileUrl &watched : folders) {
        const QString &root = watched.path();
        // The slash test keeps a folder from matching a longer sibling name: /home/a/Documents
        // starts with /home/a/Doc but doesn't lie in it. sliced() is in range because startsWith()
        // has passed first.
        if (path != root && !(path.startsWith(root) && path.sliced(root.size()).startsWith(u'/')))
            continue;
        // For the watched folder /home/a/Downloads, the folder /home/a/Downloads/Bills/Water
        // leaves "Bills" and "Water" and reads "Downloads › Bills › Water". The watched folder
        // itself leaves no pieces, so its name stands alone.
        QStringList pieces = path.sliced(root.size()).split(u'/', Qt::SkipEmptyParts);
        pieces.prepend(watched.fileName());
        return pieces.join(u" \u203A "_s);
    }
    return folder.fileName();
}

QList<FileMapRow> FileMap::makeFileMap(const QList<HistoryEntry> &history, const QList<FileUrl> &folders)
{
    QList<FileMapRow> rows;
    rows.reserve(history.size());
    // Folder texts repeat across thousands of entries: each is worked out once.
    QHash<FileUrl, QString> shown;
    const auto display = [&](const FileUrl &folder) {
        auto found = shown.find(folder);
        if (found == shown.end())
            found = shown.insert(folder, relative(folder, folders));
        // A copy is returned because the next insertion may rehash the table and invalidate
        // anything that points into it.
        return QString(*found);
    };
    for (auto entry = history.crbegin(); entry != history.crend(); ++entry) {
        if (setAside(*entry))
            continue;
        rows.append(FileMapRow{*entry, entry->to.fileName(), entry->from.fileName(), display(entry->from.parent()),
                               display(entry->to.parent())});
    }
    return rows;
}

QString FileMap::valueText(double value)
{
    // In fixed notation the largest double takes 309 digits and the smallest ones some 330
    // characters with sign and point, so 400 always suffice and the error code needn't be looked
    // at.
    std::array<char, 400> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
    QString text = QString::fromLatin1(digits.data(), written.ptr - digits.data());
    // 12 is written by to_chars as "12" and becomes "12.0", while 12.5 stays as it is. Infinity
    // and NaN have no point either, and the finite test keeps them from getting a suffix.
    if (std::isfinite(value) && !text.contains(u'.'))
        text += u".0"_s;
    return text;
}

QString FileMap::csv(const QList<FileMapRow> &rows, const QHash<FileUrl, KeyDetails> &details,
                     const LocalCalendar &calendar)
{
    // The column names must stay in the same order as the fields built below; nothing else ties
    // the two together.
    QStringList lines{u"File,Was,From,Now in,When,Vendor,Number,Amount,Value,Currency,Dated,Due,Runs out"_s};
    lines.reserve(rows.size() + 1);
    const KeyDetails none;
    for (const FileMapRow &row : rows) {
        // A change that was put back is looked up under its old place, since that is where the
        // file lies. A row without details borrows the empty `none`, so its paper columns come out
        // as empty quoted fields.
        const auto found = details.constFind(row.current());
        const KeyDetails &paper = found == details.cend() ? none : *found;
        QStringList fields{
            CsvText::quoted(row.name),
            CsvText::quoted(row.was),
            CsvText::quoted(row.from),
            CsvText::quoted(row.nowIn),
            CsvText::quoted(utcDay(row.date())),
            CsvText::quoted(paper.vendor.value_or(QString())),
            CsvText::quoted(paper.number.value_or(QString())),
            CsvText::quoted(paper.amount.value_or(QString())),
            // Our own number: never a formula, and its minus must stay a minus.
            u'"' + (paper.value ? valueText(*paper.value) : QString()) + u'"',
            CsvText::quoted(paper.currency.value_or(QString())),
            CsvText::quoted(paperDay(paper.date, calendar)),
            CsvText::quoted(paperDay(paper.due, calendar)),
            CsvText::quoted(paperDay(paper.expires, calendar)),
        };
        lines.append(fields.join(u','));
    }
    // The newline stands between lines and not after the last one; without rows the text is the
    // header alone.
    return lines.join(u'\n');
}

std::optional<QString> FileMap::write(const FileUrl &file, const QString &csv)
{
    // The exception ends here and becomes the returned text, so callers test the result instead of
    // catching.
    try {
        FileWriting::writeAtomically(file, csv.toUtf8());
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return std::nullopt;
}

} // namespace pellam
