// The lessons the naming learned from the user, kept in "lessons.json", and forgetting them.
#pragma once

#include "Model/Springs.h"

#include "Foundation/FileUrl.h"
#include "Naming/Lessons.h"

#include <QObject>
#include <QString>

#include <functional>

namespace pellam {

// Made and owned by the application model over the support folder; main thread only. It owns the lessons and their
// file: every assignment and every forgetting writes "lessons.json" (store always, tell only of a change). A file
// that doesn't decode at start leaves the lessons empty and is copied aside before the first write replaces it; when
// the copy can't be made, the file is kept and nothing is written. A failed write leaves one line in logNaming and
// the next change writes again.
class LessonsKeeping : public QObject
{
    Q_OBJECT

public:
    LessonsKeeping(FileUrl supportFolder, Springs withSpring);

    // Reads "lessons.json"; nothing when it is missing.
    void load();

    const Lessons &lessons() const { return m_lessons; }
    void setLessons(const Lessons &value);
    // Forgetting goes with the snap spring.
    void forgetKind(const QString &word);
    void forgetPlace(const QString &word, const QString &folder);
    void forgetAll();
    // Notes the kind the user gave the proposal's file.
    void noteKind(const Proposal &proposal, FileCategory category);

signals:
    void lessonsChanged();

private:
    void forget(const std::function<void(Lessons &)> &edit);
    void save();

    FileUrl m_file;
    Springs m_withSpring;
    Lessons m_lessons;
    bool m_unreadable = false;
};

} // namespace pellam
