// The main window's rules: which page shows, the page switch, the progress banner, the sheets, and what a drop on
// the window sorts or watches. MainView.qml binds to these and draws.
#pragma once

#include "Model/Banners.h"
#include "Model/CloserLooks.h"
#include "Model/Navigation.h"
#include "Model/Preferences.h"
#include "Model/SearchEntry.h"
#include "Model/WatchedFolders.h"
#include "Screens/Browser/BrowserPage.h"
#include "Screens/CameraImport/ImportSheet.h"
#include "Screens/Cleanup/CleanupPage.h"
#include "Screens/CommandBar/CommandRows.h"
#include "Screens/FileMap/FileMapPage.h"
#include "Screens/FolderView/Page/FolderViewModel.h"
#include "Screens/History/HistoryPage.h"
#include "Screens/Home/OverviewModel.h"
#include "Screens/Insights/InsightsPage.h"
#include "Screens/Lesson/TourOverlayModel.h"
#include "Screens/Main/ConsentSheet.h"
#include "Screens/Main/SplitSheet.h"
#include "Screens/Search/SearchViewModel.h"
#include "Screens/Sidebar/SidebarModel.h"
#include "Screens/Viewer/ViewerModel.h"
#include "Screens/Welcome/WelcomeController.h"
#include "Screens/WhySheet/WhySheet.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace pellam {

// Made by the window scene over the model's parts, which must outlive it (tests make their own); as it is made, the
// page shown becomes the opening page. Main thread only. It owns the sidebar's, the why sheet's, the consent sheet's,
// the import sheet's, the browse page's, the viewer's, the command bar's, the lesson overlay's and the shown folder
// pages' rules, and keeps one state of its own, `dropping`; everything else is read from the model when asked. Nothing
// fails here: a drop that keeps nothing is refused.
class MainViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view is made over the application's model")
    Q_PROPERTY(SidebarModel *sidebar READ sidebar CONSTANT)
    Q_PROPERTY(WhySheet *whySheet READ whySheet CONSTANT)
    Q_PROPERTY(ConsentSheet *consentSheet READ consentSheet CONSTANT)
    Q_PROPERTY(SplitSheet *splitSheet READ splitSheet CONSTANT)
    Q_PROPERTY(ImportSheet *importSheet READ importSheet CONSTANT)
    Q_PROPERTY(BrowserPage *browserPage READ browserPage CONSTANT)
    Q_PROPERTY(CommandRows *commandBar READ commandBar CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY switchChanged)
    // Equal keys show the same page: a new key replaces the page.
    Q_PROPERTY(QString pageKey READ pageKey NOTIFY pageChanged)
    // The page's type: "SearchView", "FolderView", "BrowserView", "InsightsView", …; "WelcomeView" in the place of
    // the pages that need a folder until the user has one or the welcome is done.
    Q_PROPERTY(QString page READ page NOTIFY pageChanged)
    // The window's title: the page's own (a folder's or the browsed folder's name, "Today"), else "Quillory".
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    // The halves {title, key} of the page switch; empty when none shows.
    Q_PROPERTY(QVariantList pageSwitch READ pageSwitch NOTIFY switchChanged)
    // Changes with the text size: the sidebar and the page are made anew.
    Q_PROPERTY(int textSize READ textSize NOTIFY textSizeChanged)
    Q_PROPERTY(bool commandBarShown READ commandBarShown WRITE setCommandBarShown NOTIFY commandBarShownChanged)
    Q_PROPERTY(bool previewing READ previewing NOTIFY previewingChanged)
    Q_PROPERTY(ViewerModel *viewer READ viewer CONSTANT)
    // The lesson over the whole window.
    Q_PROPERTY(TourOverlayModel *tourOverlay READ tourOverlay CONSTANT)
    // The banner: kind "import" (with the dotted ring) or "looking" (with a spinner), or "" for none; and its text.
    Q_PROPERTY(QString bannerKind READ bannerKind NOTIFY bannerChanged)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY bannerChanged)
    Q_PROPERTY(bool dropping READ dropping NOTIFY droppingChanged)
    // The welcome is laid over everything until the user has finished it.
    Q_PROPERTY(bool welcoming READ welcoming NOTIFY welcomingChanged)
    // The fixed texts: searchPrompt, settings, settingsTip, dropTitle, dropLine.
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    struct Services
    {
        SidebarModel::Services sidebar;
        FileManager::Services fileManager = FileManager::Services::standard();
        SearchViewModel::Services search = SearchViewModel::Services::standard();
        // The notch island's notices are seen.
        std::function<void()> markSeen = [] {};
        // The lesson picks up where it was left.
        std::function<void()> resumeTour = [] {};
        // The lesson from its first step.
        std::function<void()> startTour = [] {};
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
        // What a drop hands in; none: the model's own `receive`.
        std::function<void(const QList<FileUrl> &)> receive;
        // What the viewer reads and does; made as it is, nothing.
        ViewerServices viewer;
        // The import sheet's folders and dialog.
        ImportSheet::Services importSheet = ImportSheet::Services::standard();
        // How the welcome counts loose files and which folders it suggests.
        WelcomeController::Services welcome;
    };

    // The parts of the model the main view and the pages it makes read.
    struct Parts
    {
        SidebarModel::Parts sidebar;
        FolderViewModel::Parts folder;
        OverviewModel::Parts overview;
        SearchViewModel::Parts search;
        HistoryPage::Parts history;
        SearchEntry &searchEntry;
        Navigation &navigation;
        const Preferences &preferences;
        const WatchedFolders &watchedFolders;
        CloserLooks &closerLooks;
        FolderPages &folderPages;
        const Banners &banners;
        Consent &consent;
        CleanUp &cleanUp;
        SortRuns &sortRuns;
        RenameInPlace &renameInPlace;
        InsightsPage::Parts insights;
        FileMapPage::Parts fileMap;
        CleanupPage::Parts cleanup;
        CommandRows::Parts commandBar;
        ImportSheet::Parts importSheet;
        WelcomeController::Parts welcome;
        TourOverlayModel::Parts tourOverlay;
    };

    // The banner: which, and what it says.
    struct Banner
    {
        QString kind;
        QString text;
        friend bool operator==(const Banner &, const Banner &) = default;
    };

    // `browser` is the browse page's; it must outlive this.
    MainViewModel(Parts parts, Browser &browser, Services services, QObject *parent = nullptr);
    ~MainViewModel() override;

    // The rules, pure: any thread.
    // A search is on when the text holds more than white space.
    static bool isSearch(const QString &text);
    // A search stands in for every page; then the welcome, while it is owed, for every page but the file browser.
    static QString pageKey(bool searching, bool welcomeOwed, const SidebarItem &selection);
    static QString page(bool searching, bool welcomeOwed, const SidebarItem &selection);
    static QVariantList pageSwitch(bool welcomed, bool searching, const SidebarItem &selection);
    // The import banner wins over the look inside a PDF.
    static Banner banner(const std::optional<std::pair<int, int>> &importing,
                         const std::optional<FileUrl> &lookingInside);
    // What a drop hands to the model: file URLs only, in drag order; during a drag from inside, not the files that
    // wait on a folder page.
    static QList<FileUrl> kept(const QList<QUrl> &urls, bool fromInside,
                               const std::function<bool(const FileUrl &)> &isWaiting);

    SidebarModel *sidebar() const { return m_sidebar.get(); }
    WhySheet *whySheet() const { return m_whySheet.get(); }
    ConsentSheet *consentSheet() const { return m_consentSheet.get(); }
    SplitSheet *splitSheet() const { return m_splitSheet.get(); }
    ImportSheet *importSheet() const { return m_importSheet.get(); }
    BrowserPage *browserPage() const { return m_browserPage.get(); }
    CommandRows *commandBar() const { return m_commandBar.get(); }
    QString searchText() const { return m_parts.searchEntry.searchText(); }
    void setSearchText(const QString &text);
    bool searching() const { return isSearch(m_parts.searchEntry.searchText()); }
    QString pageKey() const { return pageKey(searching(), welcomeOwed(), m_parts.navigation.selection()); }
    QString page() const { return page(searching(), welcomeOwed(), m_parts.navigation.selection()); }
    QString title() const;
    QVariantList pageSwitch() const
    {
        return pageSwitch(m_parts.preferences.welcomed(), searching(), m_parts.navigation.selection());
    }
    int textSize() const { return int(m_parts.preferences.textSize()); }
    // Nobody welcomed yet and no folder watched: the window says how to begin.
    bool welcomeOwed() const
    {
        return SidebarModel::welcomeOwed(m_parts.preferences.welcomed(), m_parts.watchedFolders.folders());
    }
    bool welcoming() const { return !m_parts.preferences.welcomed(); }
    bool commandBarShown() const { return m_parts.navigation.commandBarShown(); }
    void setCommandBarShown(bool shown) { m_parts.navigation.setCommandBarShown(shown); }
    bool previewing() const { return m_parts.closerLooks.previewing().has_value(); }
    ViewerModel *viewer() const { return m_viewer.get(); }
    TourOverlayModel *tourOverlay() const { return m_tourOverlay.get(); }
    QString bannerKind() const { return banner(m_parts.banners.importing(), m_parts.banners.lookingInside()).kind; }
    QString bannerText() const { return banner(m_parts.banners.importing(), m_parts.banners.lookingInside()).text; }
    bool dropping() const { return m_dropping; }
    QVariantMap texts() const;

    // The folder of the folder page shown; empty on other pages.
    Q_INVOKABLE QUrl folder() const;
    // The model of the folder page now shown, made for the page item `owner`: it is this view's child and goes (later)
    // with `owner`, so a page fading out keeps its own. None on other pages.
    Q_INVOKABLE pellam::FolderViewModel *folderPage(QObject *owner);
    // The home page's model, made for the page item `owner` in the same way; none on other pages.
    Q_INVOKABLE pellam::OverviewModel *overviewPage(QObject *owner);
    // The insights page's model, made for the page item `owner` in the same way; none on other pages.
    Q_INVOKABLE pellam::InsightsPage *insightsPage(QObject *owner);
    // The model of the search results, made for the page item `owner` as folderPage(); none when no search is on.
    Q_INVOKABLE pellam::SearchViewModel *searchPage(QObject *owner);
    // The History page's model, made for the page item `owner` in the same way.
    Q_INVOKABLE pellam::HistoryPage *historyPage(QObject *owner);
    // The File Map's model, made for the page item `owner` in the same way.
    Q_INVOKABLE pellam::FileMapPage *fileMapPage(QObject *owner);
    // The Clean Up page's model, made for the page item `owner` in the same way.
    Q_INVOKABLE pellam::CleanupPage *cleanupPage(QObject *owner);
    // The welcome's model, made for the welcome item `owner` in the same way; none once the welcome is done.
    Q_INVOKABLE pellam::WelcomeController *welcome(QObject *owner);
    // Shows the page switch's or the sidebar's page.
    Q_INVOKABLE void choose(const QString &key) { m_sidebar->choose(key); }
    // The content shows for the first time.
    Q_INVOKABLE void appeared() { m_services.resumeTour(); }
    Q_INVOKABLE void showSettings() { m_parts.navigation.showSettings(std::nullopt); }
    // Closes the viewer, else the command bar: false when neither is open.
    Q_INVOKABLE bool closeTop();
    // A drag starts (true) or stops (false) targeting the window; `fromBrowser` when it carries the mark of a drag
    // begun in the browser.
    Q_INVOKABLE void hover(bool targeting, bool fromBrowser);
    // The dropped URLs in drag order: true when some were received.
    Q_INVOKABLE bool drop(const QList<QUrl> &urls, bool fromBrowser);
    // The mark a drag begun in the browser carries.
    Q_INVOKABLE static QString insideMark();

signals:
    void searchTextChanged();
    void pageChanged();
    void titleChanged();
    void switchChanged();
    void textSizeChanged();
    void commandBarShownChanged();
    void previewingChanged();
    void bannerChanged();
    void droppingChanged();
    void welcomingChanged();

private:
    bool fromInside() const;
    void followPage();

    Parts m_parts;
    Services m_services;
    std::unique_ptr<SidebarModel> m_sidebar;
    std::unique_ptr<WhySheet> m_whySheet;
    std::unique_ptr<ConsentSheet> m_consentSheet;
    std::unique_ptr<SplitSheet> m_splitSheet;
    std::unique_ptr<ImportSheet> m_importSheet;
    std::unique_ptr<BrowserPage> m_browserPage;
    std::unique_ptr<ViewerModel> m_viewer;
    std::unique_ptr<CommandRows> m_commandBar;
    std::unique_ptr<TourOverlayModel> m_tourOverlay;
    QString m_shownKey;
    bool m_dropping = false;
};

} // namespace pellam
