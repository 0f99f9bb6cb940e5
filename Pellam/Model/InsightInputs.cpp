/*
 * Turns the searchable files into input for the insight cards. insightFiles gathers items and
 * suggested names, then walks the files one by one: it may have a kind judged again through
 * currentKind, and for paper kinds it takes key details from the cache or a fresh read. The kind
 * cache lives as long as the object, while the budgets start afresh with each call. After an
 * await, both coroutines check that the object still exists before touching its members.
 */
#include "Model/InsightInputs.h"

#include "Model/Preferences.h"

#include "Async/Async.h"
#include "Files/FileInspector.h"
#include "Foundation/Logging.h"
#include "Naming/Pellamer.h"
#include "Reading/ContentReader.h"

#include <QPointer>

#include <algorithm>

namespace pellam {

InsightInputs::InsightInputs(Sources sources, Preferences &preferences)
    : m_sources(std::move(sources)), m_preferences(preferences)
{}

bool InsightInputs::isPaper(FileCategory category)
{
    switch (category) {
    case FileCategory::invoice:
    case FileCategory::receipt:
    case FileCategory::bankStatement:
    case FileCategory::taxDocument:
    case FileCategory::idDocument:
    case FileCategory::ticket:
    case FileCategory::studyMaterial:
    case FileCategory::contract:
        return true;
    default:
        return false;
    }
}

QCoro::Task<std::optional<FileCategory>> InsightInputs::judged(FileUrl file)
{
    // An exception in any of the three steps ends as no answer, just as empty text does, so
    // insightFiles keeps the indexed kind.
    try {
        const FileFacts facts = co_await onPool([file] { return FileInspector::facts(file); });
        const FileContent content = co_await ContentReader::read(facts, OperationContext{});
        if (content.text.isEmpty())
            co_return std::nullopt;
        co_return co_await onPool([facts, content] { return Pellamer::certainKind(facts, content); });
    } catch (const std::exception &error) {
        qCWarning(logReading) << "Kind not judged again:" << file.path() << error.what();
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<FileCategory>> InsightInputs::currentKind(FileUrl file)
{
    // The test is on the iterator, not the value, because a stored none is an answer too.
    if (const auto cached = m_kindCache.constFind(file); cached != m_kindCache.constEnd())
        co_return *cached;
    const QPointer<InsightInputs> self(this);
    const std::optional<FileCategory> kind = co_await m_sources.judge(file);
    if (self)
        self->m_kindCache.insert(file, kind);
    co_return kind;
}

// Design: the budgets go to the newest files, so the items are ordered first; the two caches are only read and
// written here on the main thread, between the awaits.
QCoro::Task<QList<InsightFile>> InsightInputs::insightFiles(bool withDetails)
{
    const QPointer<InsightInputs> self(this);
    QList<SearchItem> items;
    {
        const SearchItemList found = co_await m_sources.items();
        items = QList<SearchItem>(found.begin(), found.end());
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const SearchItem &a, const SearchItem &b) { return a.date > b.date; });
    if (!self)
        co_return {};
    // Keyed by path; when two proposals share an original, the one read last wins.
    QHash<QString, QString> suggested;
    for (const FolderState &state : self->m_sources.pages())
        for (const Proposal &proposal : state.proposals)
            suggested.insert(proposal.original().path(), proposal.newName);

    QHash<FileCategory, int> judgements;
    QHash<FileCategory, int> reads;
    QList<InsightFile> files;
    files.reserve(items.size());
    for (const SearchItem &item : std::as_const(items)) {
        std::optional<FileCategory> kind = item.category;
        // The count goes by the indexed kind: after 400 judged invoices, the next invoice keeps
        // its indexed kind, while receipts still have their whole budget.
        if (withDetails && kind && (isPaper(*kind) || *kind == FileCategory::document) &&
            judgements.value(*kind) < budget) {
            ++judgements[*kind];
            const std::optional<FileCategory> judged = co_await self->currentKind(item.id);
            if (!self)
                co_return {};
            if (judged)
                kind = judged;
        }
        std::optional<KeyDetails> details;
        // From here the kind may be the newly judged one: a file indexed as document but judged an
        // invoice used up a document judgement and now draws on the invoice reads.
        if (kind && isPaper(*kind)) {
            // Fetched anew for each file; neither the reference nor the iterator is used after the
            // await below, during which the cache may change.
            const QHash<FileUrl, KeyDetails> &cache = self->m_sources.detailCache();
            if (const auto cached = cache.constFind(item.id); cached != cache.constEnd()) {
                details = *cached;
            } else if (withDetails && reads.value(*kind) < budget) {
                ++reads[*kind];
                details = co_await self->m_sources.details(item.id);
                if (!self)
                    co_return {};
            }
        }
        const auto name = suggested.constFind(item.id.path());
        files.append(InsightFile{
            .url = item.id,
            .category = kind,
            .date = item.date,
            .size = item.size,
            .folder = item.folder,
            .details = details,
            .suggestedName = name == suggested.constEnd() ? std::nullopt : std::optional(*name),
        });
    }
    co_return files;
}

QSet<QString> InsightInputs::billingNames() const
{
    const QStringList names = m_preferences.billingNames();
    return QSet<QString>(names.cbegin(), names.cend());
}

void InsightInputs::addBillingName(const QString &name)
{
    // The set drops a repeat, so adding ABC when abc is stored leaves one entry; sorting gives the
    // list a fixed order, which a QSet lacks.
    QSet<QString> names = billingNames();
    names.insert(name.toLower());
    QStringList sorted(names.cbegin(), names.cend());
    sorted.sort();
    m_preferences.setBillingNames(sorted);
    ++m_insightsChanged;
    emit insightsChangedChanged();
}

} // namespace pellam
