// Typed move commands in tests: a search body with the real command reader that finds the hits the test names for
// each files text, and a model over a test profile searching with it.
#pragma once

#include "Model/AppModel.h"
#include "Model/CommandRun.h"
#include "Model/SearchEntry.h"
#include "Model/SearchParts.h"
#include "Model/TypedCommand.h"
#include "Model/WatchedFolders.h"
#include "Screens/Main/MainViewModel.h"
#include "Shell/ScreenParts.h"

#include "Foundation/FileUrl.h"
#include "History/HistoryStore.h"

#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QSignalSpy>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace pellam::test {

class CommandSearch final : public SearchBody
{
public:
    std::optional<FileCommand> readCommand(const QString &text) const override { return TypedCommand::read(text); }
    bool isQuestion(const QString &) const override { return false; }
    QCoro::Task<SearchFindings> find(QString query, SearchStyle, CancelToken,
                                     std::function<void(const SearchFindings &)>) override
    {
        co_return SearchFindings{found.value(query), {}};
    }
    QCoro::Task<std::optional<FileQuestions::Answer>> ask(QString) override { co_return std::nullopt; }
    void rebuildIndex() override {}
    void refreshIndex(std::chrono::seconds) override {}

    // An invoice found at each path, in order.
    static QList<SearchHit> hits(const QList<FileUrl> &files)
    {
        QList<SearchHit> made;
        for (const FileUrl &file : files)
            made.append(SearchHit{
                .item = {.id = file, .summary = QStringLiteral("A bill"), .category = FileCategory::invoice}});
        return made;
    }

    // What each files text finds.
    QHash<QString, QList<SearchHit>> found;
};

// A model over a test profile in `home/profile`, searching with the command body; the history may be kept where it
// can't be saved.
struct Commanding
{
    explicit Commanding(bool historyUnsaveable = false)
    {
        auto services = AppModel::Services::test(home.filePath(QStringLiteral("profile")));
        services.search = search;
        if (historyUnsaveable) {
            home.write(QStringLiteral("blocker"), "a file where the history's folder should be");
            services.profile.history = std::make_shared<HistoryStore>(
                FileUrl::fromPath(home.filePath(QStringLiteral("blocker/history.json"))));
        }
        model = std::make_unique<AppModel>(std::move(services));
    }
    // The saves asked for land before the folder goes.
    ~Commanding() { test::await(model->profile().history->flush()); }

    FileUrl at(const QString &name) const { return FileUrl::fromPath(home.filePath(name)); }
    FileUrl write(const QString &name, const QByteArray &contents = "contents") const
    {
        return FileUrl::fromPath(home.write(name, contents));
    }
    void watch(const QStringList &names) const
    {
        QList<FileUrl> folders;
        for (const QString &name : names) {
            QDir().mkpath(home.filePath(name));
            folders.append(at(name));
        }
        model->watchedFolders().setFolders(folders);
    }
    // Types `text` into the search field, its files words finding `files`, and waits for the search to end.
    void type(const QString &text, const QList<FileUrl> &files) const
    {
        if (const auto command = TypedCommand::read(text))
            search->found.insert(command->files, CommandSearch::hits(files));
        SearchEntry &entry = model->searchEntry();
        QSignalSpy ended(&entry, &SearchEntry::searchingChanged);
        entry.setSearchText(text);
        while (entry.searching())
            ASSERT_TRUE(ended.wait(patience()));
    }
    void run() const
    {
        const SearchEntry &entry = model->searchEntry();
        ASSERT_TRUE(entry.command().has_value());
        test::await(CommandRun::run(ScreenParts::commandRun(*model), *entry.command(), entry.searchResults()));
    }
    QString contents(const FileUrl &file) const
    {
        QFile opened(file.path());
        return opened.open(QIODevice::ReadOnly) ? QString::fromUtf8(opened.readAll()) : QString();
    }

    test::TempFolder home;
    std::shared_ptr<CommandSearch> search = std::make_shared<CommandSearch>();
    std::unique_ptr<AppModel> model;
};

} // namespace pellam::test
