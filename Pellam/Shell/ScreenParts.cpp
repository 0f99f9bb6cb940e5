#include "Shell/ScreenParts.h"

#include "Model/AppModel.h"
#include "Model/Banners.h"
#include "Model/CleanUp.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/LanguageModelStatus.h"
#include "Model/NeedsYou.h"
#include "Model/SortRuns.h"
#include "Model/Suggestions.h"
#include "Model/Undoing.h"
#include "Model/UserMessage.h"

namespace pellam {

MainViewModel::Parts ScreenParts::main(AppModel &model)
{
    return {
        sidebar(model),         folder(model),       overview(model),     search(model),
        history(model),         model.searchEntry(), model.navigation(),  model.preferences(),
        model.watchedFolders(), model.closerLooks(), model.folderPages(), model.banners(),
        model.consent(),        model.cleanUp(),     model.sortRuns(),    commandBar(model),
    };
}

CommandRun::Parts ScreenParts::commandRun(AppModel &model)
{
    return {
        model.preferences(),  model.watchedFolders(), &model.historyKeeping(),
        &model.userMessage(), &model.searchEntry(),   &model.navigation(),
    };
}

CommandCardModel::Parts ScreenParts::commandCard(AppModel &model)
{
    return {model.searchEntry(), model.folderPages(), commandRun(model)};
}

SearchViewModel::Parts ScreenParts::search(AppModel &model)
{
    return {
        model.searchEntry(), model.preferences(), model.searchBody(),
        model.closerLooks(), model.fileMenu(),    commandCard(model),
    };
}

FolderViewModel::Parts ScreenParts::folder(AppModel &model)
{
    return {
        model.folderPages(), model.sortRuns(),    model.closerLooks(), model.historyKeeping(),  model.undoing(),
        model.preferences(), model.sounds(),      model.fileMenu(),    model.keepsakesObject(), model.navigation(),
        model.userMessage(), model.modelStatus(), model.springs(),
    };
}

SidebarModel::Parts ScreenParts::sidebar(AppModel &model)
{
    return {
        model.cleanUp(),     model.needsYou(),    model.watchedFolders(), model.navigation(),
        model.folderPages(), model.modelStatus(), model.preferences(),
    };
}

OverviewModel::Parts ScreenParts::overview(AppModel &model)
{
    return {
        model.historyKeeping(), model.folderPages(),
        model.watchedFolders(), model.needsYou(),
        model.navigation(),     model.closerLooks(),
        model.suggestions(),    [&model](const QString &sentence) { model.userMessage().setMessage(sentence); },
    };
}

HistoryPage::Parts ScreenParts::history(AppModel &model)
{
    return {
        model.historyKeeping(), model.undoing(),  model.closerLooks(),
        model.navigation(),     model.fileMenu(), model.springs(),
    };
}

CommandRows::Parts ScreenParts::commandBar(AppModel &model)
{
    return {
        model.watchedFolders(), model.folderPages(), model.navigation(),     model.sortRuns(), model.undoing(),
        model.preferences(),    model.searchEntry(), model.historyKeeping(), model.springs(),
    };
}

} // namespace pellam
