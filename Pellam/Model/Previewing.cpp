// Opening and stepping the viewer's list.
#include "Model/Previewing.h"

namespace pellam {

// Builds and steps the viewer's list by value: opening puts a file missing from the list in front,
// and stepping returns a new Previewing, going round at both ends.
Previewing Previewing::opened(const FileUrl &file, const QList<FileUrl> &among, std::optional<double> at)
{
    if (among.contains(file))
        return {file, among, at};
    QList<FileUrl> list{file};
    list.append(among);
    return {file, list, at};
}

std::optional<Previewing> Previewing::stepped(int step) const
{
    const std::optional<qsizetype> from = position();
    if (!from || !several())
        return std::nullopt;
    const qsizetype size = among.size();
    // A remainder keeps its sign in C++, so the size is added before the second one: from 0 by -1
    // among 3, -1 becomes 2.
    const qsizetype to = ((*from + step) % size + size) % size;
    return Previewing{among[to], among, std::nullopt};
}

std::optional<qsizetype> Previewing::position() const
{
    const qsizetype found = among.indexOf(url);
    return found < 0 ? std::nullopt : std::optional<qsizetype>(found);
}

QList<QUrl> Previewing::amongUrls() const
{
    QList<QUrl> urls;
    urls.reserve(among.size());
    for (const FileUrl &each : among)
        urls.append(QUrl::fromLocalFile(each.path()));
    return urls;
}

} // namespace pellam
