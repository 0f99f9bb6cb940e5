// The lessons file, forgetting lessons, and what the user's own word on waiting files teaches.
#include "Model/AppModel.h"

#include "Foundation/Logging.h"
#include "Naming/LessonsFile.h"
#include "Platform/UserDefaults.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <limits>

namespace pellam {

namespace {

using namespace Qt::StringLiterals;

FileUrl lessonsFile(const Profile &profile)
{
    return LessonsFile::location(profile.supportFolder());
}

// Keeps a copy of a file that doesn't decode before it is replaced; false when the copy can't be made.
bool keepAside(const FileUrl &file)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd'T'HHmmsszzz'Z'"_s);
    QFile damaged(file.path());
    if (damaged.copy(file.path() + u".unreadable-"_s + stamp))
        return true;
    qCWarning(logNaming) << "Lessons file" << file.path()
                         << "not copied aside, so it is kept:" << damaged.errorString();
    return false;
}

// The stored counts, an object from kind to count kept as JSON data (the preferences file keeps no dictionaries);
// anything else counts as empty, so the next count writes a fresh object over it.
QJsonObject keptNameCounts(const std::optional<QByteArray> &stored)
{
    if (!stored)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(*stored);
    const QJsonObject counts = document.object();
    const bool counted = std::all_of(counts.begin(), counts.end(), [](const QJsonValueConstRef &count) {
        const double number = count.toDouble(-1);
        return number >= 0 && number <= std::numeric_limits<int>::max() && std::floor(number) == number;
    });
    return document.isObject() && counted ? counts : QJsonObject();
}

} // namespace

// A file that doesn't decode leaves the lessons empty and is copied aside at the first write.
void AppModel::loadLessons()
{
    QFile file(lessonsFile(profile()).path());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray text = file.readAll();
    if (!QJsonDocument::fromJson(text).isObject()) {
        m_lessonsUnreadable = true;
        return;
    }
    setLessons(LessonsFile::decode(text));
}

void AppModel::setLessons(const Lessons &value)
{
    assign(m_lessons, value, &AppModel::lessonsChanged);
    saveLessons();
}

void AppModel::saveLessons()
{
    const FileUrl file = lessonsFile(profile());
    if (m_lessonsUnreadable) {
        if (!keepAside(file))
            return;
        m_lessonsUnreadable = false;
    }
    // A failed write is logged by the file's own layer; the next change writes again.
    (void)LessonsFile::save(m_lessons, file);
}

void AppModel::forgetKind(const QString &word)
{
    withSpring("snap", [&] {
        m_lessons.forgetKind(word);
        emit lessonsChanged();
    });
    saveLessons();
}

void AppModel::forgetPlace(const QString &word, const QString &folder)
{
    withSpring("snap", [&] {
        m_lessons.forgetPlace(word, folder);
        emit lessonsChanged();
    });
    saveLessons();
}

void AppModel::forgetAllLessons()
{
    withSpring("snap", [&] {
        m_lessons.forgetAll();
        emit lessonsChanged();
    });
    saveLessons();
}

void AppModel::noteKeptName(FileCategory category)
{
    const QString key = u"keptNames"_s;
    QJsonObject counts = keptNameCounts(m_services.profile.defaults->data(key));
    counts.insert(category.rawValue(), counts.value(category.rawValue()).toInt() + 1);
    writeKey(key, QJsonDocument(counts).toJson(QJsonDocument::Compact));
}

void AppModel::noteKind(const Proposal &proposal, FileCategory category)
{
    Lessons lessons = m_lessons;
    lessons.noteKind(proposal, category);
    setLessons(lessons);
}

} // namespace pellam
