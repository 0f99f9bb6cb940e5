// The engine's suggestion for one file: new name, destination, kind, summary, sureness, reasons and doubts.
#pragma once

#include "Foundation/EnumCases.h"
#include "Foundation/FileUrl.h"
#include "Records/FileCategory.h"
#include "Records/Moment.h"
#include "Records/Reason.h"
#include "Records/VideoKind.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace pellam {

// A plain value, memory only, identified by the file it is about. The naming engine makes it; the application model
// keeps and edits it; the organizer carries it out. Pure; safe from any thread.
struct Proposal
{
    struct SourceCases
    {
        // The stored form is the case name.
        enum Value : quint8 {
            appleIntelligence, // the on-device language model's answer shaped the proposal
            basicRules,        // the built-in rules made the proposal and changed the name
            unchanged,         // the built-in rules kept the file's present name
        };
    };

    class Source : public EnumCases<Source, SourceCases, 3>
    {
    public:
        using EnumCases::EnumCases;
        static const char *rawName(Value value);
    };

    // The folder that holds one subfolder per occasion, and the one duplicates are gathered into.
    static const QString eventsFolder;
    static const QString duplicatesFolder;

    Proposal(FileUrl original, QString newName, std::optional<FileUrl> destinationFolder, FileCategory category,
             QString summary, Source source, std::optional<QString> amount);

    const FileUrl &original() const { return m_original; }
    const FileUrl &id() const { return m_original; }

    QString newName;                          // extension included
    std::optional<FileUrl> destinationFolder; // absent: the file stays in its folder
    FileCategory category;
    QString summary;
    Source source;
    bool sure = true;
    QList<Reason> why;
    QStringList doubts;
    bool sharpens = false; // the fast answer wants a closer look with the language model
    std::optional<VideoKind> videoKind;
    std::optional<QString> amount; // written out
    std::optional<QString> rule;   // the text of the user's rule that decided the proposal
    std::optional<Moment> moment;
    std::optional<QString> occasion;

    // Whether the file was read in time. One whose reading ran out waits to be read again, keeping its name
    // meanwhile; one still out of time after its last try is named with what was read.
    enum class Reading : quint8 { inTime, waiting, ranOut };
    Reading reading = Reading::inTime;

    // Names and folders compare under canonical equivalence; letter case counts.
    bool renames() const;
    // Compares the standardized URLs, not the disk: a folder reached through a link counts as another folder.
    bool moves() const;
    bool changesSomething() const { return renames() || moves(); }
    // The wanted place; the organizer may still make the name unique.
    FileUrl target() const;
    // The tag a sorted file receives: theme and video subfolders tag as their parent, occasions as "Events".
    std::optional<QString> tagName() const;

    friend bool operator==(const Proposal &, const Proposal &) = default;

private:
    FileUrl m_original;
};

size_t qHash(const Proposal &proposal, size_t seed = 0) noexcept;

} // namespace pellam
