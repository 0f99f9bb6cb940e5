// The parts of the application model each screen reads, gathered from the model for the windows, the screenshots
// and the tests.
#pragma once

#include "Screens/Main/MainViewModel.h"
#include "Screens/Viewer/ViewerServices.h"

namespace pellam {

class AppModel;

// Pure gathering: any thread that may read the model's accessors (the main thread). The parts are the model's and
// live as long as it.
struct ScreenParts
{
    static MainViewModel::Parts main(AppModel &model);
    static CommandRun::Parts commandRun(AppModel &model);
    static CommandCardModel::Parts commandCard(AppModel &model);
    static SearchViewModel::Parts search(AppModel &model);
    static FolderViewModel::Parts folder(AppModel &model);
    static SidebarModel::Parts sidebar(AppModel &model);
    static OverviewModel::Parts overview(AppModel &model);
    static InsightsPage::Parts insights(AppModel &model);
    static HistoryPage::Parts history(AppModel &model);
    // What the viewer reads and does through the model and the desktop, translating with `apertium`; in a test
    // profile it shows nothing in the file manager.
    static ViewerServices viewer(AppModel &model, Apertium apertium = {});
    static FileMapPage::Parts fileMap(AppModel &model);
    static CleanupPage::Parts cleanup(AppModel &model);
    static CommandRows::Parts commandBar(AppModel &model);
    static WelcomeController::Parts welcome(AppModel &model);
    static TourOverlayModel::Parts tourOverlay(AppModel &model);
};

} // namespace pellam
