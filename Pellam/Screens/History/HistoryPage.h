// The History page's rules: its cards of batches and their rows as item models, which controls each shows, and what
// they do.
#pragma once

#include "Model/HistoryKeeping.h"
#include "Model/SaveChooser.h"
#include "Model/Springs.h"
#include "Screens/History/HistoryExports.h"

#include "Look/RowList.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QUuid>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace pellam {

class CloserLooks;
class FileMenu;
class Navigation;
class Undoing;

// Made by the main window over the model's parts (tests make their own), which must outlive it; main thread only. It
// keeps no data of its own but each card's `expanded`, which only ever turns true and goes with the page. The cards
// follow the history and the entries being undone as they change: a card or row whose batch or entry stays keeps its
// delegate. Nothing fails here: an unknown batch or entry id does nothing; undo failures come back as the model's
// message.
//
// `cards` rows: key (batch id), title, countLine, anyLeft, slot ("undone", "puttingBack" or "undo"), count, expanded,
// showAll, footer, rows. `rows` is the card's own list of rows: key (entry id), oldName, before, marked, after,
// accented, nameChanged, moved, folder (the destination folder's name), undone, tile (the current place), undoHelp.
class HistoryPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The history page is made over the application model")
    Q_PROPERTY(pellam::RowList *cards READ cards CONSTANT)
    // No batch at all: the empty state, without header or "Clear History".
    Q_PROPERTY(bool empty READ empty NOTIFY emptyChanged)
    // The page's fixed texts, localised.
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    // The file menu that each row's context menu begins with (the model's).
    Q_PROPERTY(QObject *fileMenu READ fileMenu CONSTANT)
    // The header's "Tax Pack" menu and "Export Receipts…".
    Q_PROPERTY(pellam::HistoryExports *exports READ exports CONSTANT)

public:
    struct Services
    {
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    };

    // The parts of the application model the page reads and acts through.
    struct Parts
    {
        HistoryKeeping &historyKeeping;
        Undoing &undoing;
        CloserLooks &closerLooks;
        Navigation &navigation;
        FileMenu *fileMenu;
        Springs withSpring;
        // Where exports go, the message and the file manager's reveal.
        std::shared_ptr<SaveChooser> saver;
        std::function<void(const QString &sentence)> tell;
        std::function<void(const QUrl &file)> showItem;
    };

    explicit HistoryPage(Parts parts);
    HistoryPage(Parts parts, Services services, QObject *parent = nullptr);
    ~HistoryPage() override;

    RowList *cards() const { return m_cards.get(); }
    // The rows of the card of `batch`; none for a batch not shown.
    RowList *rows(const QUuid &batch) const;
    bool empty() const;
    static QVariantMap texts();
    // The window's title while the page shows: "History" and its subtitle, joined on the one line a Linux window
    // title has.
    static QString windowTitle();
    QObject *fileMenu() const;
    HistoryExports *exports() const { return m_exports; }

    // The whole batch put back (its entries not undone yet).
    Q_INVOKABLE void undoBatch(const QString &batch);
    // One file put back.
    Q_INVOKABLE void undoEntry(const QString &entry);
    Q_INVOKABLE void showAll(const QString &batch);
    Q_INVOKABLE void showFileMap();
    Q_INVOKABLE void clearHistory();
    // The row's file at its current place: in the viewer alone, explained, its name copied.
    Q_INVOKABLE void look(const QString &entry);
    Q_INVOKABLE void explain(const QString &entry);
    Q_INVOKABLE void copyName(const QString &entry);

signals:
    void emptyChanged();

private:
    // Reads the model's batches and entries being undone into the cards and their rows.
    void refresh();
    QVariantMap card(const HistoryKeeping::Batch &batch, const QSet<QUuid> &undoing, const QDateTime &now);
    static QList<QVariantMap> rowsOf(const HistoryKeeping::Batch &batch, bool expanded);
    const HistoryKeeping::Batch *batch(const QString &id) const;
    std::optional<HistoryEntry> entry(const QString &id) const;

    Parts m_parts;
    Services m_services;
    std::unique_ptr<RowList> m_cards;
    // Each shown card's rows, kept while its batch is shown.
    QHash<QUuid, RowList *> m_rows;
    QSet<QUuid> m_expanded;
    bool m_empty = true;
    HistoryExports *m_exports;
};

} // namespace pellam
