// The pack is assembled in a WorkFolder and leaves it only as the finished zip.
#include "Exports/TaxPackMaker.h"

#include "Exports/PaperCopy.h"
#include "Exports/SummaryPdf.h"
#include "Exports/TaxPack.h"
#include "Exports/TaxPackSummary.h"
#include "Exports/WorkFolder.h"
#include "Exports/ZipArchive.h"
#include "Platform/FileWriting.h"

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace pellam::TaxPack {

namespace {

// Copies each paper into its kind's folder in `pack`, under its own name made portable and unique there.
QList<PackedPaper> copyPapers(const QList<HistoryEntry> &papers, const FileUrl &pack)
{
    std::map<QString, PackNames> folders;
    QList<PackedPaper> packed;
    packed.reserve(papers.size());
    for (const HistoryEntry &paper : papers) {
        const QString folder = papersName(*paper.category);
        PackNames &names = folders.try_emplace(folder, pack.appending(folder)).first->second;
        packed.append(PaperCopy::copy(paper, pack, folder, names));
    }
    return packed;
}

} // namespace

qsizetype make(const QList<HistoryEntry> &history, const Period &period, const FileUrl &destination)
{
    const WorkFolder work;
    const FileUrl pack = work.url().appending(period.packName());
    FileWriting::makeFolder(pack);
    const QList<PackedPaper> packed = copyPapers(entries(history, period), pack);
    QList<HistoryEntry> copied;
    for (const PackedPaper &paper : packed) {
        if (!paper.inPack.isEmpty())
            copied.append(paper.entry);
    }
    FileWriting::writeAtomically(pack.appending(u"Summary.csv"_s), spreadsheet(packed).toUtf8());
    summaryPDF(copied, period.title(), pack.appending(u"Summary.pdf"_s));
    ZipArchive::write(pack, destination);
    return copied.size();
}

qsizetype make(const QList<HistoryEntry> &history, qint64 year, const FileUrl &destination)
{
    return make(history, Period::calendar(year), destination);
}

} // namespace pellam::TaxPack
