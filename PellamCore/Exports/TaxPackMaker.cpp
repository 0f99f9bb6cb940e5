// The pack is assembled in a WorkFolder and leaves it only as the finished zip.
#include "Exports/TaxPackMaker.h"

#include "Exports/ReceiptExport.h"
#include "Exports/SummaryPdf.h"
#include "Exports/TaxPack.h"
#include "Exports/WorkFolder.h"
#include "Exports/ZipArchive.h"
#include "Naming/NameBuilder.h"
#include "Platform/FileWriting.h"

#include <QSet>

#include <filesystem>

using namespace Qt::Literals::StringLiterals;

namespace pellam::TaxPack {

namespace {

// Copies each paper into its kind's folder in `pack`, under its own name made unique there.
void copyPapers(const QList<HistoryEntry> &papers, const FileUrl &pack)
{
    namespace fs = std::filesystem;
    for (const HistoryEntry &paper : papers) {
        const FileUrl folder = pack.appending(papersName(*paper.category));
        FileWriting::makeFolder(folder);
        const FileUrl copy = NameBuilder::uniqueURL(folder.appending(paper.to.fileName()), std::nullopt);
        fs::copy(fs::path(paper.to.nativePath().toStdString()), fs::path(copy.nativePath().toStdString()),
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    }
}

} // namespace

qsizetype make(const QList<HistoryEntry> &history, const Period &period, const FileUrl &destination)
{
    const QList<HistoryEntry> papers = entries(history, period);
    const WorkFolder work;
    const FileUrl pack = work.url().appending(period.packName());
    FileWriting::makeFolder(pack);
    copyPapers(papers, pack);
    const QSet<FileCategory> packKinds(kinds().begin(), kinds().end());
    FileWriting::writeAtomically(pack.appending(u"Summary.csv"_s), ReceiptExport::csv(papers, packKinds).toUtf8());
    summaryPDF(papers, period.title(), pack.appending(u"Summary.pdf"_s));
    ZipArchive::write(pack, destination);
    return papers.size();
}

qsizetype make(const QList<HistoryEntry> &history, qint64 year, const FileUrl &destination)
{
    return make(history, Period::calendar(year), destination);
}

} // namespace pellam::TaxPack
