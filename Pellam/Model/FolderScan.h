// The outcome of listing a watched folder, and the arithmetic that turns it into a folder page's read.
#pragma once

#include "Files/FileInspector.h"
#include "Foundation/FileUrl.h"
#include "Records/Proposal.h"

#include <QList>
#include <QString>

#include <chrono>

// Pure; any thread.
namespace pellam::FolderScan {

// A folder with more loose files than this is big: only the files the watcher named are listed for new files.
inline constexpr int bigFolder = 5000;
// At most this many new files enter one read; the rest wait for the next.
inline constexpr int readCap = 5000;
// Up to this many listed files, copies are looked for among all of them; above it, among the read files only.
inline constexpr int duplicatesAmongAllUpTo = 5000;
// A listing that met a file still being written looks again after the first wait, then in steps while it scans.
inline constexpr std::chrono::milliseconds firstLookAgain{3200};
inline constexpr std::chrono::milliseconds lookAgainStep{500};

// The page's messages when a folder isn't read.
QString codeProjectMessage();
QString cannotOpenMessage();

// A listing: refused as a code project, failed, or the files found.
struct Outcome
{
    enum class Form : quint8 { project, failure, listed };
    Form form = Form::project;
    FileInspector::Listing listing; // only for `listed`

    static Outcome listed(FileInspector::Listing listing) { return {Form::listed, std::move(listing)}; }
};

// How many of the newest files a listing takes: those the page has seen and the user left out, and 6000 more.
inline int listingLimit(qsizetype seen, qsizetype ignored)
{
    return int(seen + ignored) + readCap + 1000;
}
inline bool isBig(int listedCount)
{
    return listedCount > bigFolder;
}

// The files one read takes (the first readCap fresh files, in listing order) and how many loose files wait beyond
// them: fresh files left over, and, for a listing of the whole folder, the loose files past its limit.
struct ReadList
{
    QList<FileUrl> files;
    int waitingBeyond = 0;
};
ReadList readList(const QList<FileUrl> &fresh, const FileInspector::Listing &listing);

// The pond: the files of the proposals and of the read, each once, by file name in plain string order.
QList<FileUrl> sphere(const QList<Proposal> &proposals, const QList<FileUrl> &read);

} // namespace pellam::FolderScan
