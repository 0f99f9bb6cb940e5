// The stored preferences: reading them at start, and what each assignment writes and sets off.
#include "Model/AppModel.h"
#include "Model/SearchEntry.h"

#include "Studio.h"

#include "Platform/UserDefaults.h"

#include <QDir>

namespace pellam {

namespace {

using namespace Qt::StringLiterals;

template <typename E> E caseOr(const std::optional<QString> &text, E fallback)
{
    return text ? E::fromRawValue(*text).value_or(fallback) : fallback;
}

// A stored path: a leading "~" is the home folder.
FileUrl folderOf(const QString &path)
{
    if (path == u"~"_s || path.startsWith(u"~/"_s))
        return FileUrl::fromPath(QDir::homePath() + path.mid(1));
    return FileUrl::fromPath(path);
}

QStringList pathsOf(const QList<FileUrl> &folders)
{
    QStringList paths;
    for (const auto &folder : folders)
        paths.append(folder.path());
    return paths;
}

} // namespace

void AppModel::loadPreferences()
{
    const UserDefaults &stored = *m_services.profile.defaults;
    const auto &arguments = m_services.arguments;
    const auto flag = [&](const QString &key, bool fallback) { return stored.boolean(key).value_or(fallback); };

    const auto appearance = arguments.string(u"appearance"_s);
    m_appearance = caseOr<Appearance>(appearance ? appearance : stored.string(u"appearance"_s), Appearance::light);
    m_aiNoticeDismissed = flag(u"aiNoticeDismissed"_s, false);
    if (!stored.object(u"islandOnByDefault"_s).isValid()) {
        m_services.profile.defaults->set(u"islandOnByDefault"_s, true);
        m_services.profile.defaults->set(u"showsIsland"_s, true);
    }
    m_showsIsland = flag(u"showsIsland"_s, true);
    m_sendsNotifications = flag(u"sendsNotifications"_s, true);
    m_motion = caseOr<Motion>(stored.string(u"motion"_s), Motion::full);
    m_playsSounds = flag(u"playsSounds"_s, true);
    m_soundVolume = stored.number(u"soundVolume"_s).value_or(0.7);
    m_textSize = caseOr<TextSize>(stored.string(u"textSize"_s), TextSize::standard);
    Studio::instance()->setTextScale(m_textSize.textScale());
    m_soundVoice = caseOr<SoundVoice>(stored.string(u"soundVoice"_s), SoundVoice::water);
    m_islandShowsNames = flag(u"islandShowsNames"_s, true);
    m_quietDuringFocus = flag(u"quietDuringFocus"_s, true);
    m_islandGlowsUntilSeen = flag(u"islandGlowsUntilSeen"_s, true);
    m_trackpadTaps = flag(u"trackpadTaps"_s, true);
    m_offersCameraImport = flag(u"offersCameraImport"_s, true);
    if (const auto folder = stored.string(u"importFolder"_s))
        m_importFolder = FileUrl::fromPath(*folder);
    const auto imported = stored.strings(u"importedFromCards"_s).value_or(QStringList());
    m_importedFromCards = QSet<QString>(imported.cbegin(), imported.cend());
    const auto season = arguments.string(u"season"_s);
    m_season = caseOr<Season>(season ? season : stored.string(u"season"_s), Season::automatic);
    m_weeklyNote = flag(u"weeklyNote"_s, true);
    m_searchStyle = caseOr<SearchStyle>(stored.string(u"searchStyle"_s), SearchStyle::smart);
    m_searchReadsInsides = flag(u"searchReadsInsides"_s, true);
}

// The welcome (a history counts as one), the watched folders and the page last shown; assigned without writing them
// back.
void AppModel::loadPages()
{
    const UserDefaults &stored = *m_services.profile.defaults;
    const bool foldersStored = stored.object(u"folders"_s).isValid();
    m_welcomed = stored.boolean(u"welcomed"_s).value_or(false) || foldersStored || !m_history.isEmpty() ||
                 m_services.profile.isTest;

    const auto &arguments = m_services.arguments;
    std::optional<QStringList> paths = arguments.strings(u"folders"_s);
    if (const auto path = arguments.string(u"folders"_s); !paths && path)
        paths = QStringList{*path};
    if (!paths)
        paths = stored.strings(u"folders"_s);
    if (paths) {
        for (const auto &path : *paths)
            m_folders.append(folderOf(path));
    } else if (m_welcomed && !m_services.profile.isTest) {
        m_folders = defaultFolders();
    }

    if (const auto page = SidebarItem::saved(stored.string(u"lastPage"_s), m_folders))
        m_selection = *page;
    else if (!m_folders.isEmpty())
        m_selection = SidebarItem::folderPage(m_folders.first());
}

void AppModel::writeKey(const QString &key, const QVariant &value)
{
    m_services.profile.defaults->set(key, value);
}

void AppModel::setAppearance(Appearance value)
{
    assign(m_appearance, value, &AppModel::appearanceChanged);
    writeKey(u"appearance"_s, value.rawValue());
}

void AppModel::setAiNoticeDismissed(bool value)
{
    assign(m_aiNoticeDismissed, value, &AppModel::aiNoticeDismissedChanged);
    writeKey(u"aiNoticeDismissed"_s, value);
}

void AppModel::setShowsIsland(bool value)
{
    assign(m_showsIsland, value, &AppModel::showsIslandChanged);
    writeKey(u"showsIsland"_s, value);
}

// No desktop asks an application's leave to post notifications, so there is no permission to request.
void AppModel::setSendsNotifications(bool value)
{
    assign(m_sendsNotifications, value, &AppModel::sendsNotificationsChanged);
    writeKey(u"sendsNotifications"_s, value);
}

void AppModel::setMotion(Motion value)
{
    assign(m_motion, value, &AppModel::motionChanged);
    writeKey(u"motion"_s, value.rawValue());
}

void AppModel::setPlaysSounds(bool value)
{
    assign(m_playsSounds, value, &AppModel::playsSoundsChanged);
    writeKey(u"playsSounds"_s, value);
}

void AppModel::setSoundVolume(double value)
{
    assign(m_soundVolume, value, &AppModel::soundVolumeChanged);
    writeKey(u"soundVolume"_s, value);
}

void AppModel::setTextSize(TextSize value)
{
    assign(m_textSize, value, &AppModel::textSizeChanged);
    writeKey(u"textSize"_s, value.rawValue());
    Studio::instance()->setTextScale(value.textScale());
}

void AppModel::setSoundVoice(SoundVoice value)
{
    assign(m_soundVoice, value, &AppModel::soundVoiceChanged);
    writeKey(u"soundVoice"_s, value.rawValue());
}

void AppModel::setIslandShowsNames(bool value)
{
    assign(m_islandShowsNames, value, &AppModel::islandShowsNamesChanged);
    writeKey(u"islandShowsNames"_s, value);
}

void AppModel::setQuietDuringFocus(bool value)
{
    assign(m_quietDuringFocus, value, &AppModel::quietDuringFocusChanged);
    writeKey(u"quietDuringFocus"_s, value);
}

void AppModel::setIslandGlowsUntilSeen(bool value)
{
    assign(m_islandGlowsUntilSeen, value, &AppModel::islandGlowsUntilSeenChanged);
    writeKey(u"islandGlowsUntilSeen"_s, value);
}

void AppModel::setTrackpadTaps(bool value)
{
    assign(m_trackpadTaps, value, &AppModel::trackpadTapsChanged);
    writeKey(u"trackpadTaps"_s, value);
}

void AppModel::setOffersCameraImport(bool value)
{
    assign(m_offersCameraImport, value, &AppModel::offersCameraImportChanged);
    writeKey(u"offersCameraImport"_s, value);
}

void AppModel::setImportFolder(const std::optional<FileUrl> &value)
{
    assign(m_importFolder, value, &AppModel::importFolderChanged);
    if (value)
        writeKey(u"importFolder"_s, value->path());
    else
        m_services.profile.defaults->remove(u"importFolder"_s);
}

void AppModel::setImportedFromCards(const QSet<QString> &value)
{
    assign(m_importedFromCards, value, &AppModel::importedFromCardsChanged);
    QStringList kept;
    kept.reserve(std::min(value.size(), importedKept));
    for (auto it = value.cbegin(); it != value.cend() && kept.size() < importedKept; ++it)
        kept.append(*it);
    writeKey(u"importedFromCards"_s, kept);
}

void AppModel::setSeason(Season value)
{
    assign(m_season, value, &AppModel::seasonChanged);
    writeKey(u"season"_s, value.rawValue());
}

void AppModel::setWeeklyNote(bool value)
{
    assign(m_weeklyNote, value, &AppModel::weeklyNoteChanged);
    writeKey(u"weeklyNote"_s, value);
}

void AppModel::setSearchStyle(SearchStyle value)
{
    assign(m_searchStyle, value, &AppModel::searchStyleChanged);
    writeKey(u"searchStyle"_s, value.rawValue());
    searchEntry().search();
}

void AppModel::setSearchReadsInsides(bool value)
{
    assign(m_searchReadsInsides, value, &AppModel::searchReadsInsidesChanged);
    writeKey(u"searchReadsInsides"_s, value);
    m_services.search->rebuildIndex();
}

void AppModel::setWelcomed(bool value)
{
    assign(m_welcomed, value, &AppModel::welcomedChanged);
    writeKey(u"welcomed"_s, value);
}

void AppModel::setFolders(const QList<FileUrl> &value)
{
    assign(m_folders, value, &AppModel::foldersChanged);
    writeKey(u"folders"_s, pathsOf(m_folders));
    watchFolders();
    refreshIndexSoon();
}

void AppModel::refreshIndexSoon(std::chrono::seconds after)
{
    if (easyGoing())
        m_indexWaitsForPower = true;
    else
        m_services.search->refreshIndex(after);
}

void AppModel::setSelection(const SidebarItem &value)
{
    if (!(m_selection == value)) {
        setOpenGroup(std::nullopt);
        setFocusedCard(std::nullopt);
    }
    assign(m_selection, value, &AppModel::selectionChanged);
    writeKey(u"lastPage"_s, value.textForm());
}

void AppModel::setOpenGroup(const std::optional<QString> &value)
{
    assign(m_openGroup, value, &AppModel::openGroupChanged);
}

void AppModel::setFocusedCard(const std::optional<QString> &value)
{
    assign(m_focusedCard, value, &AppModel::focusedCardChanged);
}

} // namespace pellam
