// The sidebar's rows, folder menu, auto-sort switch and naming status.
#include "Screens/Sidebar/SidebarModel.h"

#include "Look/Localized.h"
#include "Model/CleanUp.h"
#include "Model/DiskFacts.h"
#include "Model/FolderPages.h"
#include "Model/LanguageModelStatus.h"
#include "Model/NamingWords.h"
#include "Model/Navigation.h"
#include "Model/NeedsYou.h"
#include "Model/Preferences.h"
#include "Model/WatchedFolders.h"

#include <QLocale>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// Two folder URLs name the same folder: the same URL, with or without its trailing slash.
bool sameFolder(const QUrl &a, const QUrl &b)
{
    return !b.isEmpty() && a.adjusted(QUrl::StripTrailingSlash) == b.adjusted(QUrl::StripTrailingSlash);
}

QUrl standardFolder(QStandardPaths::StandardLocation location)
{
    // Qt gives an empty path when it can't determine the location; the empty URL then matches no
    // folder in sameFolder.
    const QString path = QStandardPaths::writableLocation(location);
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

// The page a row stands for: the insights page belongs to "Today", the file map to "History".
SidebarItem rowOf(const SidebarItem &selection)
{
    // This serves the highlight: pageRow and updateRows compare rows with the mapped page, while
    // selectedKey reports the selection unmapped. Folder pages pass through unchanged.
    switch (selection.kind()) {
    case SidebarItem::Page::insights:
        return SidebarItem::page(SidebarItem::Page::overview);
    case SidebarItem::Page::fileMap:
        return SidebarItem::page(SidebarItem::Page::history);
    default:
        return selection;
    }
}

// These names match the keys of the maps built in updateRows and pageRow; a value added to a row
// belongs in all three places.
const QByteArrayList rowRoles{"key",    "title", "symbol", "tint",      "selected",
                              "folder", "busy",  "count",  "countText", "countLabel"};

// The section carries a pointer to its row list, not a copy of the rows, so the constructor fills
// m_sections once and updateRows touches just the three lists.
QVariantMap section(const QString &key, const QString &title, RowList &rows)
{
    return {{u"key"_s, key}, {u"title"_s, localized(title)}, {u"rows"_s, QVariant::fromValue<QObject *>(&rows)}};
}

} // namespace

// The order matters. The tests for missing counts come before the defaults are filled in, since
// afterwards they would find every count given. The defaults in turn come before updateRows, which
// calls all three functions unchecked, and calling an empty std::function throws.
SidebarModel::SidebarModel(Parts parts, Services services, QObject *parent)
    : QObject(parent), m_parts(std::move(parts)), m_services(std::move(services)), m_folders(rowRoles, this),
      m_browse(rowRoles, this), m_activity(rowRoles, this), m_sections({"key", "title", "rows"}, this)
{
    // The model's own counts are brought up to date as the sidebar comes on screen, whichever page it opens on.
    if (!m_services.cleanupCount && !m_services.similarSets)
        m_parts.cleanUp.findCleanup();
    if (!m_services.nudgeCount)
        m_parts.needsYou.gather();
    // The lambda refers to the CleanUp object itself, not to this model or its m_parts, so it
    // relies just on that object outliving the sidebar.
    if (!m_services.cleanupCount)
        m_services.cleanupCount = [&cleanUp = m_parts.cleanUp] { return int(cleanUp.cleanup().size()); };
    if (!m_services.similarSets)
        m_services.similarSets = [&cleanUp = m_parts.cleanUp] { return int(cleanUp.similar().size()); };
    if (!m_services.nudgeCount)
        m_services.nudgeCount = [&needsYou = m_parts.needsYou] { return needsYou.nudgeCount(); };
    // Whatever findCleanup or gather announced before these connections is picked up by the
    // updateRows call below.
    connect(&m_parts.cleanUp, &CleanUp::cleanupChanged, this, &SidebarModel::updateRows);
    connect(&m_parts.cleanUp, &CleanUp::similarChanged, this, &SidebarModel::updateRows);
    connect(&m_parts.needsYou, &NeedsYou::changed, this, &SidebarModel::updateRows);
    m_sections.update({section(u"folders"_s, u"Folders"_s, m_folders), section(u"browse"_s, u"Browse"_s, m_browse),
                       section(u"activity"_s, u"Activity"_s, m_activity)});
    updateRows();
    connect(&m_parts.watchedFolders, &WatchedFolders::foldersChanged, this, &SidebarModel::updateRows);
    // Qt runs slots in the order they were connected. The rows are therefore worked out again
    // before selectedKeyChanged goes out further down, and a listener to that signal finds the
    // highlight already moved.
    connect(&m_parts.navigation, &Navigation::selectionChanged, this, &SidebarModel::updateRows);
    connect(&m_parts.folderPages, &FolderPages::statesChanged, this, &SidebarModel::updateRows);
    connect(&m_parts.navigation, &Navigation::selectionChanged, this, &SidebarModel::selectedKeyChanged);
    connect(&m_parts.modelStatus, &LanguageModelStatus::statusChanged, this, &SidebarModel::namingChanged);
    // Being welcomed changes no folder or selection, but it decides in pageRow whether the page
    // rows may show a count and a highlight.
    connect(&m_parts.preferences, &Preferences::welcomedChanged, this, &SidebarModel::updateRows);
    // The settings hold both the auto-sort switch and the language model switch, so one change
    // announces both concerns.
    connect(&m_parts.preferences, &Preferences::settingsChanged, this, &SidebarModel::automaticChanged);
    connect(&m_parts.preferences, &Preferences::settingsChanged, this, &SidebarModel::namingChanged);
}

QString SidebarModel::icon(const QUrl &folder)
{
    return icon(folder, standardFolder(QStandardPaths::DownloadLocation),
                standardFolder(QStandardPaths::DesktopLocation));
}

// The first match wins: a folder that is both Downloads and Desktop gets the Downloads symbol, and
// a Desktop folder is not tested for its name.
QString SidebarModel::icon(const QUrl &folder, const QUrl &downloads, const QUrl &desktop)
{
    if (sameFolder(folder, downloads))
        return u"arrow.down.circle.fill"_s;
    if (sameFolder(folder, desktop))
        return u"menubar.dock.rectangle"_s;
    // The slash is stripped because fileName() of a URL ending in one is empty. "Screenshots/"
    // becomes "screenshots", which contains the word.
    const QLocale locale;
    if (locale.toLower(folder.adjusted(QUrl::StripTrailingSlash).fileName()).contains(u"screenshot"))
        return u"camera.viewfinder"_s;
    return u"folder.fill"_s;
}

QString SidebarModel::countText(int count)
{
    // 0 gives no text, 999 gives "999" and 1000 gives "999+".
    if (count < 1)
        return {};
    return count >= 1000 ? u"999+"_s : QString::number(count);
}

QString SidebarModel::countLabel(int count)
{
    return localized(u"%1 waiting"_s).arg(count);
}

// The user's switch is tested before the status, so with it off the answer is naming by rules even
// when the model is ready. Both answers by rules are secondary; just the working model gets the
// accent.
SidebarModel::NamingStatus SidebarModel::namingStatus(bool useLanguageModel, AppleIntelligence::Status status)
{
    const QString byRules = localized(u"Naming by rules"_s);
    // The leading space is part of the text, because it is appended straight to a finished
    // sentence.
    const QString click = localized(u" Click to choose how files are named."_s);
    if (!useLanguageModel)
        return {byRules, true, localized(u"The local language model is off in Settings."_s) + click};
    if (status == AppleIntelligence::Status::ready)
        return {localized(u"Naming with the local language model"_s), false,
                localized(u"The local language model is naming your files on this computer."_s) + click};
    return {byRules, true, NamingWords::basicRules(status) + click};
}

AppleIntelligence::Status SidebarModel::statusOf(ModelStatus status)
{
    return NamingWords::statusOf(status);
}

// The title comes in untranslated and is localized here; `found` is the count before the welcome
// has its say. With nobody welcomed and no folder watched, 7 found on Clean Up becomes a count of
// 0, an empty badge text and no highlight, even if that page is selected. All Files is exempt from
// this.
QVariantMap SidebarModel::pageRow(SidebarItem::Page page, const QString &title, const QString &symbol, int found) const
{
    const SidebarItem item = SidebarItem::page(page);
    // Only a page that shows itself has a count: under the welcome it would point at what the window can't show.
    const bool owed = welcomeOwed(m_parts.preferences.welcomed(), m_parts.watchedFolders.folders());
    const int count = !welcomes(owed, page) ? found : 0;
    return {{u"key"_s, item.textForm()},
            {u"title"_s, localized(title)},
            {u"symbol"_s, symbol},
            {u"tint"_s, u"serif"_s},
            {u"selected"_s, rowOf(m_parts.navigation.selection()) == item && !welcomes(owed, page)},
            {u"folder"_s, QUrl()},
            {u"busy"_s, false},
            {u"count"_s, count},
            {u"countText"_s, countText(count)},
            {u"countLabel"_s, countLabel(count)}};
}

// Works out each row from the model's present state, then hands the finished rows to the lists.
// Nothing is carried over from the previous run, so any signal may call it, in any order and as
// often as it likes.
void SidebarModel::updateRows()
{
    QList<QVariantMap> folders;
    const SidebarItem shown = rowOf(m_parts.navigation.selection());
    for (const FileUrl &folder : m_parts.watchedFolders.folders()) {
        const FolderState state = m_parts.folderPages.state(folder);
        const QUrl url = QUrl::fromLocalFile(folder.path());
        // A folder's badge counts the proposals its page holds.
        const int count = int(state.proposals.size());
        folders.append(QVariantMap{{u"key"_s, SidebarItem::folderPage(folder).textForm()},
                                   {u"title"_s, DiskFacts::displayName(url)},
                                   {u"symbol"_s, icon(url)},
                                   {u"tint"_s, u"accent"_s},
                                   {u"selected"_s, shown == SidebarItem::folderPage(folder)},
                                   {u"folder"_s, url},
                                   {u"busy"_s, state.scanning || state.sorting},
                                   {u"count"_s, count},
                                   {u"countText"_s, countText(count)},
                                   {u"countLabel"_s, countLabel(count)}});
    }
    using Page = SidebarItem::Page;
    // One badge covers both kinds of finding: 12 suggestions and 3 similar sets show as 15.
    const int cleanUp = m_services.cleanupCount() + m_services.similarSets();
    m_folders.update(folders);
    // All Files and History pass 0, which countText turns into no badge.
    m_browse.update({pageRow(Page::browse, u"All Files"_s, u"square.grid.2x2"_s, 0)});
    m_activity.update({pageRow(Page::overview, u"Today"_s, u"sun.horizon"_s, m_services.nudgeCount()),
                       pageRow(Page::history, u"History"_s, u"clock.arrow.circlepath"_s, 0),
                       pageRow(Page::cleanup, u"Clean Up"_s, u"sparkles"_s, cleanUp)});
}

QString SidebarModel::selectedKey() const
{
    return m_parts.navigation.selection().textForm();
}

QString SidebarModel::showInFileManagerTitle() const
{
    return localized(u"Show in File Manager"_s);
}

QString SidebarModel::stopSortingTitle() const
{
    return localized(u"Stop Sorting This Folder"_s);
}

QString SidebarModel::addFolderTitle() const
{
    return localized(u"Add Folder\u2026"_s);
}

bool SidebarModel::automatic() const
{
    return m_parts.preferences.settings().automatic;
}

void SidebarModel::setAutomatic(bool on)
{
    // The whole settings value is copied, changed in one field and written back, so the other
    // settings keep their values. automaticChanged follows from the preferences' settingsChanged,
    // not from here.
    PellamSettings settings = m_parts.preferences.settings();
    settings.automatic = on;
    m_parts.preferences.setSettings(settings);
}

QString SidebarModel::autoSortTitle() const
{
    return localized(u"Auto-sort"_s);
}

QString SidebarModel::autoSortState() const
{
    return localized(automatic() ? u"On"_s : u"Off"_s);
}

QString SidebarModel::autoSortSymbol() const
{
    return automatic() ? u"bolt.fill"_s : u"bolt"_s;
}

QString SidebarModel::autoSortTip() const
{
    return localized(automatic() ? u"On, even with the window closed. Files already in a folder wait for you to press "
                                   u"Sort."_s
                                 : u"Off. New files wait in their folder until you sort them."_s);
}

QString SidebarModel::autoSortToggleName() const
{
    return localized(u"Sort new files as they arrive"_s);
}

QString SidebarModel::namingSymbol() const
{
    return u"apple.intelligence"_s;
}

SidebarModel::NamingStatus SidebarModel::namingStatus() const
{
    // Both inputs are read afresh on each call, so title, colour and tip agree as long as they are
    // read after the same namingChanged.
    return namingStatus(m_parts.preferences.settings().useAppleIntelligence, statusOf(m_parts.modelStatus.status()));
}

void SidebarModel::choose(const QString &key)
{
    // The key is resolved against the folders watched now. A key kept from a row whose folder has
    // since gone gives no item, and the selection stays.
    if (const std::optional<SidebarItem> item = SidebarItem::saved(key, m_parts.watchedFolders.folders()))
        m_parts.navigation.setSelection(*item);
}

// Lays the three sections end to end as one list of keys and moves within it. With two folders the
// keys are 0 and 1 for the folders, 2 for All Files, 3 Today, 4 History and 5 Clean Up, so one
// step down from 1 crosses into the next section at 2.
void SidebarModel::step(int by)
{
    QStringList keys;
    qsizetype highlighted = -1;
    for (const RowList *section : {&m_folders, &m_browse, &m_activity}) {
        for (const QVariantMap &row : section->rows()) {
            // The start is the highlighted row, not selectedKey: on the insights page, which has
            // no row, stepping begins from Today.
            if (row.value(u"selected"_s).toBool())
                highlighted = keys.size();
            keys.append(row.value(u"key"_s).toString());
        }
    }
    // With no keys `next` would be 0 and keys.at(0) out of range.
    if (keys.isEmpty())
        return;
    // With nothing highlighted, as can happen under the welcome, a step in either direction goes
    // to the first row. Otherwise the clamp holds at the ends: from 5 of 0 to 5, one more down
    // stays 5, and the test below then leaves the selection alone.
    const qsizetype next = highlighted < 0 ? 0 : std::clamp<qsizetype>(highlighted + by, 0, keys.size() - 1);
    if (next != highlighted)
        choose(keys.at(next));
}

void SidebarModel::showInFileManager(const QUrl &folder)
{
    FileManager::showFolder(folder, m_services.fileManager);
}

void SidebarModel::stopSorting(const QUrl &folder)
{
    // The row is not removed here; it goes when foldersChanged brings updateRows.
    m_parts.watchedFolders.removeFolder(FileUrl::fromPath(folder.toLocalFile()));
}

void SidebarModel::addFolder()
{
    m_parts.watchedFolders.addFolder();
}

void SidebarModel::showNamingSettings()
{
    m_parts.navigation.showSettings(NamingWords::settingsPane());
}

} // namespace pellam
