/*
 * Turns the model's state into what the main window shows, and the window's gestures into calls on
 * the model. Page, title, switch and banner are not stored but worked out on reading: static
 * functions decide, and the members pass them the current search text, selection, welcome state
 * and folders. Model signals that can alter the page lead to followPage(), which compares page
 * keys and announces a page only when the key differs. Page models are made on request for a QML
 * item and deleted after it. A drop is filtered by kept() and handed to the `receive` service.
 */
#include "Screens/Main/MainViewModel.h"

#include "Look/Localized.h"
#include "Model/DiskFacts.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/Navigation.h"
#include "Model/SearchEntry.h"
#include "Model/SortRuns.h"
#include "Model/UserMessage.h"
#include "Model/WatchedFolders.h"
#include "Screens/Browser/Pickable.h"

namespace pellam {

using namespace Qt::Literals::StringLiterals;

namespace {

// The key is the page's raw value, which comes back through choose() when the user picks this
// half.
QVariantMap half(const char *title, SidebarItem::Page page)
{
    return {{u"title"_s, QString::fromUtf8(title)}, {u"key"_s, page.rawValue()}};
}

} // namespace

// Members are initialised in the order the class declares them, so m_parts and m_services must
// stay declared before the models built from them here. The parameters of the same content are
// already moved from by then.
MainViewModel::MainViewModel(Parts parts, Browser &browser, Services services, QObject *parent)
    : QObject(parent), m_parts(std::move(parts)), m_services(std::move(services)),
      m_sidebar(std::make_unique<SidebarModel>(m_parts.sidebar, m_services.sidebar)),
      m_whySheet(std::make_unique<WhySheet>(m_parts.closerLooks, m_services.fileManager)),
      m_consentSheet(std::make_unique<ConsentSheet>(m_parts.consent)),
      m_splitSheet(std::make_unique<SplitSheet>(m_parts.cleanUp)),
      m_importSheet(std::make_unique<ImportSheet>(m_parts.importSheet, m_services.importSheet)),
      m_browserPage(
          std::make_unique<BrowserPage>(browser, BrowserPage::Actions::standard(m_parts.closerLooks, m_parts.sortRuns,
                                                                                m_parts.renameInPlace, browser))),
      m_viewer(std::make_unique<ViewerModel>(m_parts.closerLooks, m_services.viewer)),
      m_commandBar(std::make_unique<CommandRows>(m_parts.commandBar, CommandRows::Services{m_services.startTour})),
      m_tourOverlay(std::make_unique<TourOverlayModel>(m_parts.tourOverlay))
{
    Navigation &navigation = m_parts.navigation;
    // Recorded before any signal is connected, so the opening page is the one later keys are
    // compared with and is not itself announced as a change.
    m_shownKey = pageKey();
    // drop() calls `receive` without testing it, and calling an empty std::function throws. The
    // fallback holds a reference to the sort runs, not to this object.
    if (!m_services.receive)
        m_services.receive = [&sortRuns = m_parts.sortRuns](const QList<FileUrl> &urls) { sortRuns.receive(urls); };
    // Slots run in the order they are connected, so the new text is announced before followPage()
    // acts on it.
    connect(&m_parts.searchEntry, &SearchEntry::searchTextChanged, this, &MainViewModel::searchTextChanged);
    connect(&m_parts.searchEntry, &SearchEntry::searchTextChanged, this, &MainViewModel::followPage);
    connect(&navigation, &Navigation::selectionChanged, this, &MainViewModel::followPage);
    // Finishing the welcome changes two things: which page shows, and whether the welcome is laid
    // over the window.
    connect(&m_parts.preferences, &Preferences::welcomedChanged, this, &MainViewModel::followPage);
    connect(&m_parts.preferences, &Preferences::welcomedChanged, this, &MainViewModel::welcomingChanged);
    // Watched folders decide whether the welcome is owed, so the page can change here while the
    // selection stays the same.
    connect(&m_parts.watchedFolders, &WatchedFolders::foldersChanged, this, &MainViewModel::followPage);
    connect(&m_parts.preferences, &Preferences::textSizeChanged, this, &MainViewModel::textSizeChanged);
    connect(&navigation, &Navigation::commandBarShownChanged, this, &MainViewModel::commandBarShownChanged);
    connect(&m_parts.closerLooks, &CloserLooks::previewingChanged, this, &MainViewModel::previewingChanged);
    connect(&m_parts.banners, &Banners::importingChanged, this, &MainViewModel::bannerChanged);
    connect(&m_parts.banners, &Banners::lookingInsideChanged, this, &MainViewModel::bannerChanged);
    // The title follows the page, and also the browse page, whose own title can change while the
    // page key stays the same.
    connect(this, &MainViewModel::pageChanged, this, &MainViewModel::titleChanged);
    connect(m_browserPage.get(), &BrowserPage::changed, this, &MainViewModel::titleChanged);
}

MainViewModel::~MainViewModel() = default;

bool MainViewModel::isSearch(const QString &text)
{
    return !text.trimmed().isEmpty();
}

// The key for a search is fixed, so typing on from "tax" to "taxes" keeps the same results page.
// Otherwise the selection's text form is the key, which lets two folders differ although page()
// names "FolderView" for both.
QString MainViewModel::pageKey(bool searching, bool welcomeOwed, const SidebarItem &selection)
{
    if (searching)
        return u"search"_s;
    return SidebarModel::welcomes(welcomeOwed, selection.kind()) ? u"welcome"_s : selection.textForm();
}

QString MainViewModel::page(bool searching, bool welcomeOwed, const SidebarItem &selection)
{
    // The tests come in the same order as in pageKey(). If they differed, a key could stand for
    // one page while another is drawn.
    if (searching)
        return u"SearchView"_s;
    if (SidebarModel::welcomes(welcomeOwed, selection.kind()))
        return u"WelcomeView"_s;
    switch (selection.kind()) {
    case SidebarItem::Page::folder:
        return u"FolderView"_s;
    case SidebarItem::Page::browse:
        return u"BrowserView"_s;
    case SidebarItem::Page::insights:
        return u"InsightsView"_s;
    case SidebarItem::Page::overview:
        return u"OverviewView"_s;
    case SidebarItem::Page::history:
        return u"HistoryView"_s;
    case SidebarItem::Page::fileMap:
        return u"FileMapView"_s;
    case SidebarItem::Page::cleanup:
        return u"CleanupView"_s;
    }
    // Reached only by a value outside the listed pages. The switch has no default label, so
    // compilers can warn when a page is added but not handled.
    return {};
}

QString MainViewModel::title() const
{
    // The welcome and a search are no page of their own to name.
    if (searching() || SidebarModel::welcomes(welcomeOwed(), m_parts.navigation.selection().kind()))
        return u"Quillory"_s;
    switch (m_parts.navigation.selection().kind()) {
    case SidebarItem::Page::folder:
        return DiskFacts::displayName(QUrl::fromLocalFile(m_parts.navigation.selection().folder().path()));
    case SidebarItem::Page::browse:
        return m_browserPage->title();
    case SidebarItem::Page::overview:
        return u"Today"_s;
    case SidebarItem::Page::history:
        return HistoryPage::windowTitle();
    case SidebarItem::Page::fileMap:
        return localized(u"File Map"_s);
    // Insights and Clean Up have no case of their own and take the application's name.
    default:
        return u"Quillory"_s;
    }
}

// Both pages of a pair return the same halves in the same order, so the switch keeps its shape
// when the user moves between them.
QVariantList MainViewModel::pageSwitch(bool welcomed, bool searching, const SidebarItem &selection)
{
    using Page = SidebarItem::Page;
    if (!welcomed || searching)
        return {};
    switch (selection.kind()) {
    case Page::overview:
    case Page::insights:
        return {half("Needs You", Page::overview), half("Insights", Page::insights)};
    case Page::history:
    case Page::fileMap:
        return {half("By Day", Page::history), half("Every File", Page::fileMap)};
    default:
        return {};
    }
}

MainViewModel::Banner MainViewModel::banner(const std::optional<std::pair<int, int>> &importing,
                                            const std::optional<FileUrl> &lookingInside)
{
    if (importing) {
        const auto [done, total] = *importing;
        // With 3 of 12 done the text counts the copies; at 12 of 12, and also at 0 of 0, it says
        // that sorting is under way.
        if (done < total)
            return {u"import"_s, u"Copying from the card, %1 of %2\u2026"_s.arg(done).arg(total)};
        return {u"import"_s, u"Sorting what was imported\u2026"_s};
    }
    if (lookingInside)
        return {u"looking"_s, u"Looking inside \u201c%1\u201d\u2026"_s.arg(lookingInside->fileName())};
    return {};
}

// Given a web address, a.pdf and b.pdf, with b.pdf waiting, a drag from inside keeps only a.pdf; a
// drag from elsewhere keeps both files. `isWaiting` is called only for drags from inside, and
// duplicates stay in the list.
QList<FileUrl> MainViewModel::kept(const QList<QUrl> &urls, bool fromInside,
                                   const std::function<bool(const FileUrl &)> &isWaiting)
{
    QList<FileUrl> result;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        const FileUrl file = FileUrl::fromPath(url.toLocalFile());
        if (fromInside && isWaiting(file))
            continue;
        result.append(file);
    }
    return result;
}

void MainViewModel::setSearchText(const QString &text)
{
    m_parts.searchEntry.setSearchText(text);
}

QVariantMap MainViewModel::texts() const
{
    return {{u"searchPrompt"_s, u"Find a file by what it is"_s},
            {u"settings"_s, u"Settings"_s},
            {u"settingsTip"_s, u"Settings (Ctrl+,)"_s},
            {u"dropTitle"_s, u"Drop to sort"_s},
            {u"dropLine"_s, u"Files are named and filed where they are. A folder is added to your folders."_s}};
}

QUrl MainViewModel::folder() const
{
    // The selection's folder is read only once its kind is known to be a folder.
    if (searching() || m_parts.navigation.selection().kind() != SidebarItem::Page::folder)
        return {};
    return QUrl::fromLocalFile(m_parts.navigation.selection().folder().path());
}

WelcomeController *MainViewModel::welcome(QObject *owner)
{
    // This goes by welcoming(), the preference alone, and not by welcomeOwed(), so watching a
    // folder does not withhold the controller.
    if (!welcoming() || !owner)
        return nullptr;
    auto *welcome = new WelcomeController(m_parts.welcome, m_services.welcome, this);
    // deleteLater leaves the deletion to the event loop, so the model still exists while its owner
    // is being torn down. As a child of this view it also goes when the view goes first.
    connect(owner, &QObject::destroyed, welcome, &QObject::deleteLater);
    return welcome;
}

FolderViewModel *MainViewModel::folderPage(QObject *owner)
{
    if (searching() || m_parts.navigation.selection().kind() != SidebarItem::Page::folder || !owner)
        return nullptr;
    // The folder is taken from the selection at this moment, and each call makes a new model.
    auto *page = new FolderViewModel(m_parts.folder, m_parts.navigation.selection().folder(),
                                     {m_services.fileManager, m_services.now}, this);
    connect(owner, &QObject::destroyed, page, &QObject::deleteLater);
    return page;
}

OverviewModel *MainViewModel::overviewPage(QObject *owner)
{
    // The test uses page(), not the selection's kind, so a search or the welcome standing in for
    // the home page yields none. The local `page` below hides that method from its declaration on.
    if (page() != u"OverviewView"_s || !owner)
        return nullptr;
    auto *page = new OverviewModel(m_parts.overview, {.now = m_services.now, .startTour = m_services.startTour}, this);
    connect(owner, &QObject::destroyed, page, &QObject::deleteLater);
    return page;
}

InsightsPage *MainViewModel::insightsPage(QObject *owner)
{
    if (page() != u"InsightsView"_s || !owner)
        return nullptr;
    auto *page = new InsightsPage(m_parts.insights, {.now = m_services.now}, this);
    connect(owner, &QObject::destroyed, page, &QObject::deleteLater);
    return page;
}

SearchViewModel *MainViewModel::searchPage(QObject *owner)
{
    if (!searching() || !owner)
        return nullptr;
    auto *page = new SearchViewModel(m_parts.search, m_services.search, this);
    connect(owner, &QObject::destroyed, page, &QObject::deleteLater);
    return page;
}

HistoryPage *MainViewModel::historyPage(QObject *owner)
{
    // Unlike overviewPage(), this does not ask which page shows; a non-null owner is enough. The
    // File Map and Clean Up pages follow the same rule.
    if (!owner)
        return nullptr;
    auto *page = new HistoryPage(m_parts.history, {m_services.now}, this);
    connect(owner, &QObject::destroyed, page, &QObject::deleteLater);
    return page;
}

FileMapPage *MainViewModel::fileMapPage(QObject *owner)
{
    if (!owner)
        return nullptr;
    auto *page = new FileMapPage(m_parts.fileMap, {.now = m_services.now}, this);
    connect(owner, &QObject::destroyed, page, &QObject::deleteLater);
    return page;
}

CleanupPage *MainViewModel::cleanupPage(QObject *owner)
{
    if (!owner)
        return nullptr;
    auto *page = new CleanupPage(m_parts.cleanup, {}, this);
    connect(owner, &QObject::destroyed, page, &QObject::deleteLater);
    return page;
}

// One layer closes per call: with both open, the first call closes the viewer and the second the
// command bar.
bool MainViewModel::closeTop()
{
    if (previewing()) {
        m_parts.closerLooks.closePreview();
        return true;
    }
    if (commandBarShown()) {
        setCommandBarShown(false);
        return true;
    }
    return false;
}

void MainViewModel::hover(bool targeting, bool fromBrowser)
{
    // The drop hint shows only for drags from elsewhere; neither the browser's mark nor a live
    // inside drag may raise it.
    const bool dropping = targeting && !fromBrowser && !fromInside();
    if (dropping == m_dropping)
        return;
    m_dropping = dropping;
    emit droppingChanged();
}

bool MainViewModel::drop(const QList<QUrl> &urls, bool fromBrowser)
{
    // Must be read before the next line clears the deadline that fromInside() looks at; otherwise
    // files waiting on a folder page would pass the filter below.
    const bool inside = fromInside();
    m_parts.folderPages.setDraggingInside(std::nullopt);
    // Takes the drop hint down before any return, so a refused drop clears it too.
    hover(false, false);
    // The browser's own drags go out to other applications; dropped back on the window they are nothing to sort.
    if (fromBrowser)
        return false;
    const QList<FileUrl> files =
        kept(urls, inside, [this](const FileUrl &file) { return m_parts.folderPages.isWaiting(file); });
    if (files.isEmpty())
        return false;
    m_services.receive(files);
    return true;
}

QString MainViewModel::insideMark()
{
    return QString::fromLatin1(Pickable::insideMark);
}

bool MainViewModel::fromInside() const
{
    // The inside drag counts only while its deadline lies strictly ahead; at the deadline itself
    // it is over. A mark left behind therefore lapses without being cleared.
    const std::optional<QDateTime> &deadline = m_parts.folderPages.draggingInside();
    return deadline && *deadline > m_services.now();
}

void MainViewModel::followPage()
{
    // Sent before the key is compared, because the switch can change on the same page. With a
    // folder watched and the home page selected, finishing the welcome leaves the key alone but
    // turns an empty switch into two halves.
    emit switchChanged();
    const QString key = pageKey();
    if (key == m_shownKey)
        return;
    // Stored before the calls below, so a nested call to followPage() compares with the new key
    // and does not announce the page twice.
    m_shownKey = key;
    // The island's notices count as seen once the page of sorted files comes into view.
    const SidebarItem::Page kind = m_parts.navigation.selection().kind();
    // Clearing a search while History or the File Map is selected changes the key, so it marks the
    // notices seen as well.
    if (!searching() && (kind == SidebarItem::Page::history || kind == SidebarItem::Page::fileMap))
        m_services.markSeen();
    emit pageChanged();
}

} // namespace pellam
