// What stands between the user's files and the insight cards: the indexed files as the engine's input, with kinds
// judged again and key details read within a budget, and the user's own billing names.
#pragma once

#include "Model/FolderState.h"

#include "Foundation/FileUrl.h"
#include "Insights/InsightFile.h"
#include "Records/FileCategory.h"
#include "Search/SearchItemList.h"
#include "Understanding/KeyDetails.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace pellam {

class Preferences;

// Made and owned by the application model over what it reads, which outlives it; main thread only. It owns the
// kinds judged so far (a file judged once, even without an answer, is never judged again while it lives) and the
// count that tells the insight pages to compute their cards again. Its coroutines hold it by QPointer and give
// what they have when it goes. Nothing fails here: a file that can't be read keeps its indexed kind.
class InsightInputs : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int insightsChanged READ insightsChanged NOTIFY insightsChangedChanged)

public:
    // What the inputs read; the functions are called on the main thread.
    struct Sources
    {
        // The searchable files: the index's and the waiting ones.
        std::function<QCoro::Task<SearchItemList>()> items;
        // The folder pages' states, whose proposals give suggested names.
        std::function<const QHash<FileUrl, FolderState> &()> pages;
        // The key details read so far, and the reading of one file's (cached by the reader).
        std::function<const QHash<FileUrl, KeyDetails> &()> detailCache;
        std::function<QCoro::Task<KeyDetails>(FileUrl)> details;
        // The file's certain kind from its content, or none; off the main thread. Default: read and judged here.
        std::function<QCoro::Task<std::optional<FileCategory>>(FileUrl)> judge = &InsightInputs::judged;
    };

    // Per call and per kind: at most this many judgements (cached answers count) and fresh reads of key details.
    static constexpr int budget = 400;

    InsightInputs(Sources sources, Preferences &preferences);

    // One input per searchable file, newest first (equal dates in the items' order). With `withDetails` false only
    // cached details are used and nothing is read; with true kinds of papers and documents are judged again and
    // details read, newest first, within the budgets.
    QCoro::Task<QList<InsightFile>> insightFiles(bool withDetails);
    // The file's kind judged again once per run: from the cache, else read and judged off the main thread.
    QCoro::Task<std::optional<FileCategory>> currentKind(FileUrl file);
    // Records `name` in lower case among the user's own names ("billingNames") and tells the pages to compute again,
    // also when it was there already.
    void addBillingName(const QString &name);
    // The user's own names, lower case.
    QSet<QString> billingNames() const;
    // The searchable files and one file's key details as the inputs read them, for the spending page.
    QCoro::Task<SearchItemList> searchableItems() const { return m_sources.items(); }
    QCoro::Task<KeyDetails> details(FileUrl file) const { return m_sources.details(std::move(file)); }
    // Counts up at every change the insight pages compute their cards again for.
    int insightsChanged() const { return m_insightsChanged; }

    // The kinds whose files carry key details.
    static bool isPaper(FileCategory category);
    // Reads the file and judges its kind; none when its text is empty. Any thread but the main one may run it.
    static QCoro::Task<std::optional<FileCategory>> judged(FileUrl file);

signals:
    void insightsChangedChanged();

private:
    Sources m_sources;
    Preferences &m_preferences;
    QHash<FileUrl, std::optional<FileCategory>> m_kindCache;
    int m_insightsChanged = 0;
};

} // namespace pellam
