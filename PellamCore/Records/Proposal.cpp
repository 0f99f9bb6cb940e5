// Proposals: what they change, where the file is to go and the tag it receives.
#include "Records/Proposal.h"

#include "Foundation/UnicodeText.h"
#include "Records/Theme.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// Answers what a proposal would change, where the file would end up and which tag it would get.
// renames() and moves() compare the original's name and folder with the proposed ones, target()
// joins folder and name, and tagName() reads the tag from the last two parts of the destination
// path. Text is compared in canonical form, so an accented letter matches its decomposed spelling.
constexpr std::array<const char *, Proposal::Source::count> sourceNames{"appleIntelligence", "basicRules", "unchanged"};

// The theme and video-kind folder names in canonical form: files in such a subfolder are tagged by its parent.
const QSet<QString> &subfolderNames()
{
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (Theme theme : Theme::allCases())
            set.insert(canonicalForm(theme.folderName()));
        // Not every video kind has a folder; those without one add nothing to the set.
        for (VideoKind kind : VideoKind::allCases()) {
            if (const auto folder = kind.folderName())
                set.insert(canonicalForm(*folder));
        }
        return set;
    }();
    return names;
}

} // namespace

const QString Proposal::eventsFolder = u"Events"_s;
const QString Proposal::duplicatesFolder = u"Duplicates"_s;

const char *Proposal::Source::rawName(Value value)
{
    return sourceNames[value];
}

// Inside the parentheses each name means the parameter, not the field. m_original comes last
// because members are initialized in declaration order. Fields not listed keep their defaults from
// the header.
Proposal::Proposal(FileUrl original, QString newName, std::optional<FileUrl> destinationFolder, FileCategory category,
                   QString summary, Source source, std::optional<QString> amount)
    : newName(std::move(newName)), destinationFolder(std::move(destinationFolder)), category(category),
      summary(std::move(summary)), source(source), amount(std::move(amount)), m_original(std::move(original))
{}

bool Proposal::renames() const
{
    return !canonicallyEqual(m_original.fileName(), newName);
}

bool Proposal::moves() const
{
    if (!destinationFolder)
        return false;
    const FileUrl destination = FileUrl::fromPath(destinationFolder->path());
    return !canonicallyEqual(destination.path(), m_original.parent().path());
}

FileUrl Proposal::target() const
{
    // Without a destination this is the new name in the file's present folder.
    return destinationFolder.value_or(m_original.parent()).appending(newName);
}

std::optional<QString> Proposal::tagName() const
{
    if (!destinationFolder)
        return std::nullopt;
    const QString folder = destinationFolder->fileName();
    const QString parent = destinationFolder->parent().fileName();
    // The order of the tests matters: a folder named Duplicates gets no tag even inside Events.
    // After that, Events/Trip gives "Events", a theme folder inside Papers gives "Papers", and
    // Papers itself gives "Papers". Only names are looked at, so any folder that shares a theme's
    // name is tagged by its parent.
    if (canonicallyEqual(folder, duplicatesFolder))
        return std::nullopt;
    if (canonicallyEqual(parent, eventsFolder))
        return eventsFolder;
    if (subfolderNames().contains(canonicalForm(folder)))
        return parent;
    return folder;
}

size_t qHash(const Proposal &proposal, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, proposal.original());
    seed = combine(seed, proposal.newName);
    // The presence flag goes in before the value, so a missing folder is marked as such and not
    // just skipped.
    seed = combine(seed, proposal.destinationFolder.has_value());
    if (proposal.destinationFolder)
        seed = combine(seed, *proposal.destinationFolder);
    seed = combine(seed, proposal.category.rawValue());
    seed = combine(seed, proposal.summary);
    seed = combine(seed, proposal.source.rawValue());
    seed = combine(seed, proposal.sure);
    seed = combine(seed, proposal.why);
    seed = combine(seed, proposal.doubts);
    seed = combine(seed, proposal.sharpens);
    seed = combine(seed, int(proposal.reading));
    seed = combine(seed, proposal.videoKind.has_value());
    if (proposal.videoKind)
        seed = combine(seed, *proposal.videoKind);
    for (const auto *text : {&proposal.amount, &proposal.rule}) {
        // Here the flag also separates an absent text from an empty one, since both mix in an
        // empty string on the next line.
        seed = combine(seed, text->has_value());
        seed = combine(seed, text->value_or(QString()));
    }
    seed = combine(seed, proposal.moment.has_value());
    if (proposal.moment)
        seed = combine(seed, *proposal.moment);
    seed = combine(seed, proposal.occasion.has_value());
    return combine(seed, proposal.occasion.value_or(QString()));
}

} // namespace pellam
