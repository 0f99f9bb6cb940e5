// A model over a test profile for the History page's tests, with the page's model over it.
#pragma once

#include "Screens/History/HistoryPage.h"
#include "Screens/Main/MainViewModel.h"
#include "Shell/ScreenParts.h"

#include "Model/AppModel.h"
#include "Model/HistoryKeeping.h"

#include "IndexRefreshes.h"
#include "RecordingCovers.h"
#include "RecordingSounds.h"

#include "History/HistoryStore.h"
#include "Moving/Organizer.h"

#include "Support/AsyncTest.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace pellam::test {

using namespace Qt::Literals::StringLiterals;

// Answers every save dialog with `answer` (none: cancelled) and writes down what it was asked.
struct ScriptedSaver : SaveChooser
{
    QCoro::Task<std::optional<FileUrl>> chooseSave(Ask ask) override
    {
        asked.append(ask);
        co_return answer;
    }
    std::optional<FileUrl> answer;
    QList<Ask> asked;
};

// A model over a test profile with quiet sounds, covers and search; save dialogs and reveals are the desk's.
struct HistoryDesk
{
    HistoryDesk()
    {
        auto services = AppModel::Services::test(home.path());
        services.sounds = std::make_shared<RecordingSounds>();
        services.covers = std::make_shared<RecordingCovers>();
        services.search = std::make_shared<IndexRefreshes>();
        services.saver = saver;
        services.showItem = [this](const QUrl &file) { shown.append(file); };
        services.showItems = [this](const QList<QUrl> &files) { revealed.append(files); };
        model = std::make_unique<AppModel>(std::move(services));
        store = model->profile().history;
        page =
            std::make_unique<HistoryPage>(ScreenParts::history(*model), HistoryPage::Services{[this] { return now; }});
    }
    ~HistoryDesk()
    {
        page.reset();
        model.reset();
        await(store->flush());
    }

    // `count` entries of one batch, made up (no file behind them), `minutes` before now.
    QList<HistoryEntry> batch(int count, int minutes = 5) const
    {
        const QUuid id = QUuid::createUuid();
        QList<HistoryEntry> entries;
        for (int n = 0; n < count; ++n) {
            const QString name = u"file %1.pdf"_s.arg(n);
            entries.append({.id = QUuid::createUuid(),
                            .batch = id,
                            .date = now.addSecs(-60 * minutes),
                            .from = FileUrl::fromPath(home.filePath(u"Downloads/"_s + name)),
                            .to = FileUrl::fromPath(home.filePath(u"Documents/"_s + name))});
        }
        return entries;
    }
    // A real file in `from`, moved under `name` into `to` by the organizer: the entry of one batch.
    HistoryEntry moved(const QString &from, const QString &oldName, const QString &to, const QString &newName,
                       const QUuid &batch) const
    {
        QDir().mkpath(home.filePath(from));
        QFile file(home.filePath(from + u'/' + oldName));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Minutes of the garden club.\n");
        file.close();
        const Proposal proposal(FileUrl::fromPath(file.fileName()), newName, FileUrl::fromPath(home.filePath(to)),
                                FileCategory::other, {}, Proposal::Source::basicRules, std::nullopt);
        return Organizer::apply(proposal, batch, PellamSettings(), FileMover(), FileUrl::fromPath(home.path())).entry;
    }

    QVariantMap card(qsizetype index) const { return page->cards()->rows().value(index); }
    RowList *rowsOf(qsizetype index) const
    {
        return qobject_cast<RowList *>(card(index).value(u"rows"_s).value<QObject *>());
    }

    TempFolder home;
    std::shared_ptr<ScriptedSaver> saver = std::make_shared<ScriptedSaver>();
    QList<QUrl> shown;
    QList<QList<QUrl>> revealed;
    QDateTime now = QDateTime(QDate(2026, 12, 16), QTime(10, 0));
    std::unique_ptr<AppModel> model;
    std::shared_ptr<HistoryStore> store;
    std::unique_ptr<HistoryPage> page;
};

} // namespace pellam::test
