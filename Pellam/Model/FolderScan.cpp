// The arithmetic of a folder page's read.
#include "Model/FolderScan.h"

#include <QSet>

#include <algorithm>

namespace pellam::FolderScan {

QString codeProjectMessage()
{
    return QStringLiteral("This folder is a code project, so Quillory leaves it as it is: moving or renaming a file "
                          "here could break it. Its downloads and documents are safe to sort in other folders.");
}

QString cannotOpenMessage()
{
    return QString::fromUtf8("Quillory can’t open this folder. Check that it still exists, and that Quillory is "
                             "allowed to use it in the file manager (Properties › Permissions).");
}

ReadList readList(const QList<FileUrl> &fresh, const FileInspector::Listing &listing)
{
    ReadList made;
    made.files = fresh.mid(0, readCap);
    // With 5200 fresh files, 5000 enter the read and 200 wait here.
    made.waitingBeyond = int(fresh.size() - made.files.size());
    // If the listing holds 6000 of 7000 loose files, 1000 more are added to those 200, giving
    // 1200. The max keeps a total below the listed count from lowering the sum.
    if (!listing.removed)
        made.waitingBeyond += std::max(listing.total - int(listing.files.size()), 0);
    return made;
}

QList<FileUrl> sphere(const QList<Proposal> &proposals, const QList<FileUrl> &read)
{
    QList<FileUrl> files;
    QSet<FileUrl> taken;
    const auto add = [&](const FileUrl &file) {
        if (!taken.contains(file)) {
            taken.insert(file);
            files.append(file);
        }
    };
    for (const auto &proposal : proposals)
        add(proposal.original());
    for (const auto &file : read)
        add(file);
    // Files from different folders can share a name. The stable sort leaves those in the order
    // they were added, proposals before read files, so equal input draws them in the same order.
    std::stable_sort(files.begin(), files.end(),
                     [](const FileUrl &a, const FileUrl &b) { return a.fileName() < b.fileName(); });
    return files;
}

} // namespace pellam::FolderScan
