// The lessons file, and forgetting lessons.
#include "Model/LessonsKeeping.h"

#include "Model/Observed.h"

#include "Foundation/Logging.h"
#include "Naming/LessonsFile.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>

namespace pellam {

namespace {

using namespace Qt::StringLiterals;

// Keeps a copy of a file that doesn't decode before it is replaced; false when the copy can't be made.
bool keepAside(const FileUrl &file)
{
    // Milliseconds keep the names of copies apart. QFile::copy doesn't overwrite, so should the
    // name exist all the same, the copy fails and the damaged file is kept.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd'T'HHmmsszzz'Z'"_s);
    QFile damaged(file.path());
    if (damaged.copy(file.path() + u".unreadable-"_s + stamp))
        return true;
    qCWarning(logNaming) << "Lessons file" << file.path()
                         << "not copied aside, so it is kept:" << damaged.errorString();
    return false;
}

} // namespace

LessonsKeeping::LessonsKeeping(FileUrl supportFolder, Springs withSpring)
    : m_file(LessonsFile::location(supportFolder)), m_withSpring(std::move(withSpring))
{}

void LessonsKeeping::load()
{
    QFile file(m_file.path());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray text = file.readAll();
    // Checked before decoding, so that an empty or cut-off file is remembered as unreadable
    // instead of passing for a file without lessons.
    if (!QJsonDocument::fromJson(text).isObject()) {
        m_unreadable = true;
        return;
    }
    setLessons(LessonsFile::decode(text));
}

void LessonsKeeping::setLessons(const Lessons &value)
{
    assignObserved(*this, m_lessons, value, &LessonsKeeping::lessonsChanged);
    save();
}

void LessonsKeeping::save()
{
    // The mark is cleared only after the copy succeeded. Until then each save tries the copy again
    // and leaves the file alone; afterwards saves write directly.
    if (m_unreadable) {
        if (!keepAside(m_file))
            return;
        m_unreadable = false;
    }
    // A failed write is logged by the file's own layer; the next change writes again.
    (void)LessonsFile::save(m_lessons, m_file);
}

void LessonsKeeping::forget(const std::function<void(Lessons &)> &edit)
{
    // The lessons are edited in place, so there is no old value to compare with, and the change is
    // told even when nothing was forgotten. `edit` is captured by reference and has to run before
    // this call returns.
    m_withSpring("snap", [&] {
        edit(m_lessons);
        emit lessonsChanged();
    });
    save();
}

void LessonsKeeping::forgetKind(const QString &word)
{
    forget([&](Lessons &lessons) { lessons.forgetKind(word); });
}

void LessonsKeeping::forgetPlace(const QString &word, const QString &folder)
{
    forget([&](Lessons &lessons) { lessons.forgetPlace(word, folder); });
}

void LessonsKeeping::forgetAll()
{
    forget([](Lessons &lessons) { lessons.forgetAll(); });
}

void LessonsKeeping::noteKind(const Proposal &proposal, FileCategory category)
{
    // Worked on as a copy so that `setLessons` can compare it with the old lessons and tell only
    // of a real change.
    Lessons lessons = m_lessons;
    lessons.noteKind(proposal, category);
    setLessons(lessons);
}

} // namespace pellam
