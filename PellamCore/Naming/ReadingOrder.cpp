// The order a folder's files are read in, and the proposals of copies.
#include "Files/FileInspector.h"
#include "Naming/Pellamer.h"
#include "Naming/UnreadProposal.h"

#include <QDateTime>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

struct Ranked
{
    FileUrl url;
    int cost = 0;
    std::optional<QDateTime> added; // absent ranks as the distant past
};

// What reading the file costs: movies are watched and heard, audio heard, pictures and PDFs may be read by eye.
int readingCost(const FileUrl &url)
{
    const ContentType type = ContentType::forExtension(url.pathExtension());
    if (type.conforms(ContentType::movie()))
        return 3;
    if (type.conforms(ContentType::audio()))
        return 2;
    if (type.conforms(ContentType::image()) || type.conforms(ContentType::pdf()))
        return 1;
    return 0;
}

// One status request per file. Linux keeps no "added to folder" date of its own; the date added stands for it and
// exists for every file that can be looked at, so the modification date is never needed as a second choice.
Ranked ranked(const FileUrl &url)
{
    std::optional<QDateTime> added = FileInspector::dateAdded(url);
    if (!added)
        return Ranked{.url = url};
    return Ranked{.url = url, .cost = readingCost(url), .added = std::move(added)};
}

} // namespace

QList<FileUrl> Pellamer::readingOrder(const QList<FileUrl> &files)
{
    QList<Ranked> keys;
    keys.reserve(files.size());
    std::transform(files.cbegin(), files.cend(), std::back_inserter(keys), ranked);
    std::stable_sort(keys.begin(), keys.end(), [](const Ranked &a, const Ranked &b) {
        if (a.cost != b.cost)
            return a.cost < b.cost;
        return a.added > b.added;
    });
    QList<FileUrl> ordered;
    ordered.reserve(keys.size());
    std::transform(keys.cbegin(), keys.cend(), std::back_inserter(ordered), [](const Ranked &key) { return key.url; });
    return ordered;
}

Proposal Pellamer::duplicate(const FileUrl &file, const FileUrl &original, const FileUrl &folder)
{
    const FileFacts facts = FileInspector::facts(file);
    Proposal proposal = UnreadProposal::unchanged(facts, UnreadProposal::categoryOf(facts),
                                                  folder.appending(Proposal::duplicatesFolder));
    proposal.summary = u"Same as \u201C"_s + original.fileName() + u"\u201D"_s;
    return proposal;
}

} // namespace pellam
