// Splitting a scanned stack into one PDF per document, the scan set aside into "Old files".
#include "Model/CleanUp.h"

#include "Async/Async.h"
#include "Foundation/PellamError.h"
#include "LanguageModel/AppleIntelligence.h"
#include "LanguageModel/PageContinues.h"
#include "Platform/MoveFailure.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

QString quoted(const FileUrl &file)
{
    return u"“"_s + file.fileName() + u"”"_s;
}

// The sentence of a failed split or move.
QString sentenceOf(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const PellamError &error) {
        return error.errorDescription();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
}

} // namespace

void CleanUp::setSplitOffer(const std::optional<SplitOffer> &value)
{
    if (m_splitOffer == value)
        return;
    m_splitOffer = value;
    emit splitOfferChanged();
}

PDFSplitter::Continues CleanUp::continues()
{
    if (AppleIntelligence::status() != AppleIntelligence::Status::ready)
        return {};
    return [](QString end, QString start) { return PageContinues::ask(std::move(end), std::move(start)); };
}

void CleanUp::lookForDocuments(const FileUrl &pdf)
{
    if (m_sources.lookingInside())
        return;
    emit lookingThrough(pdf);
    lookTask(QPointer<CleanUp>(this), pdf, continues());
}

QCoro::Task<> CleanUp::lookTask(QPointer<CleanUp> part, FileUrl pdf, PDFSplitter::Continues continues)
{
    // A PDF that doesn't open is said so, not taken for one document.
    const bool opens = co_await onParserPool([pdf] { return PDFSplitter::opens(pdf); });
    const QList<PDFSplitter::Part> parts =
        opens ? co_await PDFSplitter::parts(pdf, std::move(continues)) : QList<PDFSplitter::Part>{};
    if (!part)
        co_return;
    emit part->lookingThrough(std::nullopt);
    if (!opens)
        emit part->told(u"Quillory couldn’t open "_s + quoted(pdf) + u"."_s);
    else if (parts.size() < 2)
        emit part->told(quoted(pdf) + u" looks like one document."_s);
    else
        part->setSplitOffer(SplitOffer{QUuid::createUuid(), pdf, parts});
}

// The offer is a copy: the one asked for may be the part's own, which goes first.
void CleanUp::split(SplitOffer offer, std::function<void()> then)
{
    setSplitOffer(std::nullopt);
    splitTask(QPointer<CleanUp>(this), std::move(offer), std::move(then), m_stopMoves);
}

QCoro::Task<> CleanUp::splitTask(QPointer<CleanUp> part, SplitOffer offer, std::function<void()> then, CancelToken stop)
{
    std::exception_ptr failure;
    QList<FileUrl> written;
    try {
        written = co_await onParserPool([offer] { return PDFSplitter::split(offer.url, offer.parts); });
    } catch (...) {
        failure = std::current_exception();
    }
    if (part && failure)
        emit part->told(sentenceOf(failure));
    if (part && !failure) {
        const QList<Proposal> scan =
            part->oldFilesProposals({offer.url}, {u"Split into %1 documents"_s.arg(written.size())});
        const SetAside::Done moved = co_await SetAside::intoOldFiles(scan, QUuid::createUuid(), stop);
        if (part)
            part->finishSplit(offer, written, moved);
    }
    if (then)
        then();
}

void CleanUp::finishSplit(const SplitOffer &offer, const QList<FileUrl> &written, const SetAside::Done &moved)
{
    tellFailures(moved.failures);
    if (moved.entries.isEmpty())
        return;
    emit filesMoved(moved.entries, moved.failures);
    emit stackSplit(offer.url);
    // The first new PDF shown selected shows its folder with the others beside it.
    if (m_sources.showItem && !written.isEmpty())
        m_sources.showItem(QUrl::fromLocalFile(written.first().path()));
}

} // namespace pellam
