// A folder page over a test model for the card tests: a watched folder with files written in it, a clock the test
// moves, the sounds and the file manager's requests recorded.
#pragma once

#include "Model/AppModel.h"
#include "Model/FolderPages.h"
#include "Model/Navigation.h"
#include "Screens/FolderView/Page/FolderViewModel.h"
#include "Screens/Main/MainViewModel.h"
#include "Shell/ScreenParts.h"

#include "../RecordingSounds.h"

#include "Support/TempFolder.h"

#include <QDBusConnection>

#include <memory>

namespace pellam::test {

// Main thread only.
struct CardFixture
{
    CardFixture()
    {
        auto services = AppModel::Services::test(home.path());
        services.sounds = sounds;
        model = std::make_unique<AppModel>(std::move(services));
        FolderViewModel::Services pageServices;
        pageServices.fileManager.bus = QDBusConnection(QStringLiteral("no bus"));
        pageServices.fileManager.start = [this](const QString &program, const QStringList &arguments) {
            started.append(program + u' ' + arguments.join(u' '));
            return true;
        };
        pageServices.fileManager.quilloryShowsFolders = [] { return false; };
        pageServices.now = [this] { return now; };
        page = std::make_unique<FolderViewModel>(ScreenParts::folder(*model), folder, std::move(pageServices));
        model->navigation().setSelection(SidebarItem::folderPage(folder));
    }

    // A waiting file written in the folder, going to `to` under the folder ("Finance"), or renamed in place.
    Proposal waiting(const QString &file, const std::optional<QString> &to, const QString &name = {}) const
    {
        home.write(QStringLiteral("Downloads/") + file, "Total due 12.40 EUR\n");
        return Proposal(folder.appending(file), name.isEmpty() ? file : name,
                        to ? std::optional(folder.appending(*to)) : std::nullopt, FileCategory::invoice, {},
                        Proposal::Source::basicRules, std::nullopt);
    }
    // A file sorted into `to` under the folder, on the card `group`; written there when `written`.
    SortedFile sorted(const QString &file, const QString &to, const QString &group, bool written = true) const
    {
        if (written)
            home.write(QStringLiteral("Downloads/") + to + u'/' + file, "sorted\n");
        return {folder.appending(to).appending(file), folder.appending(file), group};
    }
    // The page shows these files, each proposal on the card of its destination.
    void show(const QList<Proposal> &proposals, const QList<SortedFile> &done = {}, bool sorting = false)
    {
        FolderState state;
        state.proposals = proposals;
        for (const Proposal &each : proposals)
            state.groups.insert(each.original(),
                                model->folderPages().group(each.moves() ? each.destinationFolder : std::nullopt));
        state.sorted = done;
        state.sorting = sorting;
        model->folderPages().setStates({{folder, state}});
    }

    TempFolder home;
    FileUrl folder = FileUrl::fromPath(home.filePath(QStringLiteral("Downloads")));
    std::shared_ptr<RecordingSounds> sounds = std::make_shared<RecordingSounds>();
    std::unique_ptr<AppModel> model;
    std::unique_ptr<FolderViewModel> page;
    QDateTime now = QDateTime(QDate(2026, 5, 4), QTime(10, 0), Qt::UTC);
    QStringList started;
};

} // namespace pellam::test
