// The copy checks of a scoring run: which labelled files copy which, found as the engine finds copies.
#include "Evaluation/CopyChecks.h"

#include "Async/Async.h"
#include "Foundation/Logging.h"
#include "Platform/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <thread>

#include <time.h>

namespace pellam::Scoreboard {

using namespace Qt::Literals::StringLiterals;

namespace {

// The folder of an entry's file, relative to the evaluation folder; empty for the folder itself.
QString placeOf(const QString &file)
{
    return file.contains(u'/') ? file.section(u'/', 0, -2) : QString();
}

// The names of the files in `listed` (the folder `place`), in the order the truth says they were born: those no entry
// calls a copy, by name, then the copies in the order of their entries.
QStringList birthOrder(const FileUrl &listed, const QString &place, const QList<Truth> &entries)
{
    QStringList copies;
    for (const Truth &entry : entries) {
        if (entry.copyOf && !entry.copyOf->isEmpty() && placeOf(entry.file) == place)
            copies.append(entry.file.section(u'/', -1));
    }
    QStringList order;
    for (const QString &name : QDir(listed.path()).entryList(QDir::Files, QDir::Name)) {
        if (!copies.contains(name))
            order.append(name);
    }
    for (const QString &name : copies) {
        if (QFile::exists(listed.path() + u'/' + name))
            order.append(name);
    }
    return order;
}

// Waits until the coarse clock that stamps births has passed `born`: whatever is made next is born later. A file
// system stamps a birth with that clock or a finer one, never an earlier time; the wait is at most one tick.
void waitPast(FileTime born)
{
    timespec now{};
    while (::clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0 && toFileTime(now) <= born)
        std::this_thread::yield();
}

// Copies the named files of `listed` into `scratch` one after another, each born after the one before; gives the
// copies made, in that order.
QList<FileUrl> copiedInOrder(const FileUrl &listed, const QStringList &names, const QString &scratch)
{
    QList<FileUrl> made;
    FileTime last = unknownFileTime;
    for (const QString &name : names) {
        waitPast(last);
        const QString source = listed.path() + u'/' + name;
        const FileUrl copy = FileUrl::fromPath(scratch + u'/' + name);
        if (!QFile::copy(source, copy.path())) {
            qCWarning(logNaming) << "copy check: could not copy" << source << "to" << scratch;
            continue;
        }
        made.append(copy);
        const auto status = FileSystem::real().status(copy, Links::dontFollow);
        last = status && status->born ? *status->born : FileSystem::real().now();
    }
    return made;
}

} // namespace

QCoro::Task<Duplicates::Copies> copiesOf(const FileUrl &folder, const QList<Truth> &entries)
{
    QSet<QString> places;
    for (const Truth &entry : entries) {
        if (entry.copyOf)
            places.insert(placeOf(entry.file));
    }
    Duplicates::Copies copies;
    for (const QString &place : places) {
        const FileUrl listed = place.isEmpty() ? folder : FileUrl::fromPath(folder.path() + u'/' + place);
        const QTemporaryDir scratch;
        if (!scratch.isValid()) {
            qCWarning(logNaming) << "copy check: no scratch folder for" << listed.path() << scratch.errorString();
            continue;
        }
        const QStringList names = birthOrder(listed, place, entries);
        const QList<FileUrl> made = co_await onParserPool([&] { return copiedInOrder(listed, names, scratch.path()); });
        const Duplicates::Copies found = co_await Duplicates::findAll(made);
        for (auto copy = found.begin(); copy != found.end(); ++copy) {
            copies.insert(listed.appending(copy.key().fileName()), listed.appending(copy.value().fileName()));
        }
    }
    co_return copies;
}

Outcome copyCheck(const FileUrl &file, const QString &copyOf, const Duplicates::Copies &copies)
{
    std::optional<QString> found;
    if (const auto copy = copies.constFind(file); copy != copies.constEnd())
        found = copy->fileName();
    const std::optional<QString> expected =
        copyOf.isEmpty() ? std::nullopt : std::optional(FileUrl::fromPath(u"/"_s + copyOf).fileName());
    if (found == expected)
        return {};
    if (expected)
        return {{u"not found as a copy of "_s + *expected}, {}};
    return {{u"taken for a copy of "_s + *found}, {}};
}

} // namespace pellam::Scoreboard
