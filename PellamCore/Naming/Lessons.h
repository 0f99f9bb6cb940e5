// What the user taught the naming engine by correcting its proposals: chosen names, kinds and folders.
#pragma once

#include "Foundation/FileUrl.h"
#include "Records/FileCategory.h"
#include "Records/FileContent.h"
#include "Records/FileFacts.h"
#include "Records/Proposal.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace pellam {

// A plain value, copied and never shared: the application model owns one, changes it on the main thread and writes
// it after every change (LessonsFile.h); the engine reads its own copy from any thread. Each list is kept oldest
// first and holds at most `most` entries; the oldest leaves first. Nothing throws or reports an error: a noting
// operation that finds no marking word, or a rename that changes nothing, leaves the lessons as they were.
//
// A marking word is the word that tells a file apart: the shown name of the site it came from, else the first word
// of its name that is long enough and neither generic nor a month. The generic words are the name quality's.
class Lessons
{
public:
    static constexpr qsizetype most = 200;

    struct Renamed
    {
        FileCategory category;
        QString suggested; // the engine's name, without extension
        QString chosen;    // the user's name, without extension
        friend bool operator==(const Renamed &, const Renamed &) = default;
    };
    struct Taught
    {
        QString word; // lower case
        FileCategory category;
        std::optional<int> times; // taught so in a row; absent counts as 1
        friend bool operator==(const Taught &, const Taught &) = default;
    };
    struct Placed
    {
        QString word; // lower case
        FileCategory category;
        QString folder; // as the application model names it; kept unchanged
        friend bool operator==(const Placed &, const Placed &) = default;
    };
    struct Kind
    {
        FileCategory category;
        QString because; // the marking word
        friend bool operator==(const Kind &, const Kind &) = default;
    };

    QList<Renamed> renamed;
    QList<Taught> taught;
    QList<Placed> placed;

    // Records the name the user gave instead of the suggested one (all three are file names); nothing when the
    // user kept the old name, took the suggestion or gave no name. A later correction of the same suggestion
    // replaces the earlier one.
    void noteRename(FileCategory category, const QString &suggested, const QString &chosen, const QString &old);
    // Records that files marked like the proposal's file are of `category`; reads the file's facts afresh.
    void noteKind(const Proposal &proposal, FileCategory category);
    // Records the folder the user chose for files of `category` marked like the file at `url`.
    void notePlace(const FileUrl &url, FileCategory category, const QString &folder);
    // Removes every taught kind of the word, whatever its category.
    void forgetKind(const QString &word);
    // Removes every chosen folder of the word and the folder.
    void forgetPlace(const QString &word, const QString &folder);
    void forgetAll();

    // The kinds taught at least twice in a row, in stored order.
    QList<Taught> repeated() const;
    // The newest taught kind whose word stands in the file's name or origins, else in its top lines or sender.
    std::optional<Kind> kind(const FileFacts &facts, const FileContent &content) const;
    // The same among the chosen folders of the category.
    std::optional<Placed> place(const FileFacts &facts, const FileContent &content, FileCategory category) const;
    // At most three of the newest renames of the category, newest first: "Not “suggested” but “chosen”."
    QStringList styleExamples(FileCategory category) const;
    // The chosen names of the category, lower case, each also without its date stamps.
    QSet<QString> exampleTitles(FileCategory category) const;

    // The word that marks the file: its first web origin's shown site name, else the first word of `name` (without
    // extension or date stamp) of at least 4 letters that is neither generic nor a month; lower case.
    static std::optional<QString> markingWord(const FileFacts &facts, const QString &name);
    // The content's first two lines, its sender and its letterhead's sender, in plain form.
    static QString identity(const FileContent &content);
    // The month words that never mark a file (May is not among them).
    static const QSet<QString> &monthWords();

    friend bool operator==(const Lessons &, const Lessons &) = default;
};

} // namespace pellam
