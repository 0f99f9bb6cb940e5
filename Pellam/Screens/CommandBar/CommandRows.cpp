// The command palette's commands, their filtering by typed words, the highlight and running a command.
#include "Screens/CommandBar/CommandRows.h"

#include "Look/Localized.h"
#include "Model/DiskFacts.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/Navigation.h"
#include "Model/Preferences.h"
#include "Model/SearchEntry.h"
#include "Model/SidebarItem.h"
#include "Model/SortRuns.h"
#include "Model/Undoing.h"
#include "Model/WatchedFolders.h"

#include <QTimer>

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// Spaces of every width and tabs; line breaks are not among them.
bool blank(QChar character)
{
    // A tab needs its own test because Unicode files it under control characters, not space
    // separators. The no-break space counts as blank, while the line separator U+2028 has a
    // category of its own and does not.
    return character == u'\t' || character.category() == QChar::Separator_Space;
}

// A row of texts already in the user's language.
CommandRows::Command command(QString id, QString title, QString detail, QString symbol, QString keys,
                             std::function<void()> run)
{
    // The words must be taken before title and detail are moved away below. The space between them
    // keeps the title's last word from merging with the detail's first: "Go to Today" and "What
    // needs you" give go, to, today, what, needs, you. The id, symbol and key hint are not matched
    // against typing.
    QStringList words = CommandRows::words(title + u' ' + detail);
    return {std::move(id),   std::move(title), std::move(detail), std::move(symbol),
            std::move(keys), std::move(words), std::move(run)};
}

// A fixed row, its texts translated.
CommandRows::Command fixed(QString id, const QString &title, const QString &detail, QString symbol, QString keys,
                           std::function<void()> run)
{
    // An empty detail skips translation and stays empty, so the row keeps its single line.
    return command(std::move(id), localized(title), detail.isEmpty() ? QString() : localized(detail), std::move(symbol),
                   std::move(keys), std::move(run));
}

// The singular text has no placeholder and is used for exactly 1; any other count, 0 included,
// fills the %1 of the plural one.
QString files(qsizetype count, const QString &one, const QString &many)
{
    return count == 1 ? localized(one) : localized(many).arg(count);
}

} // namespace

// The role names given to RowList are the same five that filter() writes into each row's map, so a
// role added here needs its entry there too.
CommandRows::CommandRows(Parts parts, Services services, QObject *parent)
    : RowList({"id", "title", "detail", "symbol", "keys"}, parent), m_parts(std::move(parts)),
      m_services(std::move(services))
{
    // While the palette is hidden a change costs nothing, since followShowing() rebuilds
    // everything at the next showing. While it shows, the rebuild keeps the typed text and the
    // highlight's index.
    const auto changed = [this] {
        if (m_parts.navigation.commandBarShown())
            rebuild();
    };
    connect(&m_parts.watchedFolders, &WatchedFolders::foldersChanged, this, changed);
    connect(&m_parts.folderPages, &FolderPages::statesChanged, this, changed);
    connect(&m_parts.historyKeeping, &HistoryKeeping::historyChanged, this, changed);
    connect(&m_parts.undoing, &Undoing::undoingChanged, this, changed);
    connect(&m_parts.preferences, &Preferences::settingsChanged, this, changed);
    connect(&m_parts.navigation, &Navigation::commandBarShownChanged, this, &CommandRows::followShowing);
    // Covers a palette that is already showing when the rows are made, for which no signal would
    // come.
    followShowing();
}

// Two indexes close in from the ends, so blanks in the middle stay. For "  tax 2024 ", 11 units
// long, first stops at 2 and end at 10, leaving the 8 units "tax 2024". When every character is
// blank, first reaches end and the result is empty.
QString CommandRows::trimmed(const QString &text)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && blank(text[first]))
        ++first;
    while (end > first && blank(text[end - 1]))
        --end;
    return text.mid(first, end - first);
}

QStringList CommandRows::words(const QString &text)
{
    // Lower-casing comes first because it can change the length of a text; every offset below
    // counts in the lowered string.
    const QString lower = text.toLower();
    const auto *units = reinterpret_cast<const char16_t *>(lower.utf16());
    const auto length = int32_t(lower.size());
    QStringList found;
    int32_t start = -1;
    for (int32_t at = 0; at < length;) {
        // U16_NEXT moves the index past a whole code point, which takes two units when it is a
        // surrogate pair. The position before that step is where a word begins or where the
        // previous one ended.
        const int32_t here = at;
        UChar32 point = 0;
        U16_NEXT(units, at, length, point);
        // The mask has one bit set, for the character's general category, so a single AND tests it
        // against all letter, number or mark categories at once.
        const uint32_t kind = U_GET_GC_MASK(point);
        // A mark belongs to the letter before it, as the letter and its accent make one character.
        const bool inWord = (kind & (U_GC_L_MASK | U_GC_N_MASK)) || (start >= 0 && (kind & U_GC_M_MASK));
        if (inWord && start < 0)
            start = here;
        // The first character outside a word closes it. In "auto-sort" the hyphen at 4 adds the
        // units 0 to 3, "auto", and the next letter opens a new word at 5.
        if (!inWord && start >= 0) {
            found.append(lower.mid(start, here - start));
            start = -1;
        }
    }
    // A word that runs to the end of the text meets no character that closes it, so it is added
    // here.
    if (start >= 0)
        found.append(lower.mid(start));
    return found;
}

QList<CommandRows::Command> CommandRows::matching(const QList<Command> &commands, const QString &text,
                                                  const std::function<void(const QString &)> &find)
{
    const QString typed = trimmed(text);
    if (typed.isEmpty())
        return commands;
    // The typed words are lower-cased like the commands' own, so plain comparison is enough. Each
    // must begin some word of the command, in any order: "do so" keeps "Sort Downloads", as "do"
    // begins "downloads" and "so" begins "sort".
    const QStringList wanted = typed.toLower().split(u' ', Qt::SkipEmptyParts);
    QList<Command> kept;
    for (const Command &each : commands) {
        const bool all = std::all_of(wanted.cbegin(), wanted.cend(), [&each](const QString &word) {
            return std::any_of(each.words.cbegin(), each.words.cend(),
                               [&word](const QString &own) { return own.startsWith(word); });
        });
        if (all)
            kept.append(each);
    }
    // Added whether or not a command matched, so a text that is not blank leaves at least this row
    // to run. The search gets the text as typed, trimmed but with its case kept. The row joins the
    // result, not the command list, so it needs no words of its own.
    kept.append({u"search"_s,
                 localized(u"Find \u201c%1\u201d"_s).arg(typed),
                 localized(u"Files by what they are, in everything Quillory knows"_s),
                 u"magnifyingglass"_s,
                 QString(),
                 {},
                 [find, typed] { find(typed); }});
    return kept;
}

QList<CommandRows::Command> CommandRows::commands() const
{
    QList<Command> made;
    // The parts outlive the rows and every queued command.
    Navigation *navigation = &m_parts.navigation;
    // The actions run after this method has returned, so they capture these pointers and copies of
    // the folder, page and proposals, never references to the loop's locals.
    SortRuns *sortRuns = &m_parts.sortRuns;
    Undoing *undoing = &m_parts.undoing;
    for (const FileUrl &folder : m_parts.watchedFolders.folders()) {
        const FolderState state = m_parts.folderPages.state(folder);
        const QString name = DiskFacts::displayName(QUrl::fromLocalFile(folder.path()));
        const QString &path = folder.path();
        const SidebarItem page = SidebarItem::folderPage(folder);
        // The count takes in every proposal, sure or not. The action holds a copy of the
        // proposals, so it sorts what the row counted even if the folder's state changes before it
        // runs.
        if (!state.proposals.isEmpty()) {
            made.append(command(u"sort-"_s + path, localized(u"Sort %1"_s).arg(name),
                                files(state.proposals.size(), u"1 file ready"_s, u"%1 files ready"_s),
                                u"wand.and.sparkles"_s, u"Ctrl+Return"_s,
                                [navigation, sortRuns, page, folder, proposals = state.proposals] {
                                    navigation->setSelection(page);
                                    sortRuns->sort(proposals, folder);
                                }));
        }
        // These files are counted in the sort row as well: three proposals with one unsure give "3
        // files ready" there and "1 file" here.
        const auto notSure = std::count_if(state.proposals.cbegin(), state.proposals.cend(),
                                           [](const Proposal &proposal) { return !proposal.sure; });
        if (notSure > 0) {
            made.append(command(u"check-"_s + path, localized(u"Check Not Sure in %1"_s).arg(name),
                                files(notSure, u"1 file"_s, u"%1 files"_s), u"questionmark.circle"_s, QString(),
                                [navigation, sortRuns, page, folder] {
                                    navigation->setSelection(page);
                                    sortRuns->setChecking(folder);
                                }));
        }
        if (!state.sorted.isEmpty() && undoing->canUndoLastSort(folder)) {
            made.append(command(u"undo-"_s + path, localized(u"Undo the Last Sort in %1"_s).arg(name),
                                localized(u"Every file back where it was"_s), u"arrow.uturn.backward"_s,
                                u"Ctrl+Alt+Z"_s, [undoing, folder] { undoing->undoLastSort(folder); }));
        }
        QString shownPath = path;
        // An empty home is skipped because an empty search string would match throughout the path.
        // With home "/home/me", the path "/home/me/Desktop" is shown as "~/Desktop".
        if (!m_services.home.isEmpty())
            shownPath.replace(m_services.home, u"~"_s);
        // Added without a condition, so a watched folder has between one and four rows. The prefix
        // and the path together keep the ids of different folders and actions apart.
        made.append(command(u"open-"_s + path, localized(u"Open %1"_s).arg(name), shownPath, u"folder"_s, QString(),
                            [navigation, page] { navigation->setSelection(page); }));
    }

    using Page = SidebarItem::Page;
    const auto goTo = [navigation](Page page) {
        return [navigation, page] { navigation->setSelection(SidebarItem::page(page)); };
    };
    made.append(
        fixed(u"today"_s, u"Go to Today"_s, u"What needs you"_s, u"sun.horizon"_s, u"Ctrl+3"_s, goTo(Page::overview)));
    made.append(fixed(u"insights"_s, u"Go to Insights"_s, u"Bills, trips, studies, memories"_s, u"lightbulb"_s,
                      u"Ctrl+4"_s, goTo(Page::insights)));
    made.append(fixed(u"history"_s, u"Go to History"_s, u"Every change, with Undo"_s, u"clock.arrow.circlepath"_s,
                      u"Ctrl+5"_s, goTo(Page::history)));
    made.append(fixed(u"filemap"_s, u"Go to Every File Sorted"_s, u"The File Map"_s, u"map"_s, u"Ctrl+6"_s,
                      goTo(Page::fileMap)));
    made.append(fixed(u"cleanup"_s, u"Go to Clean Up"_s, u"Installers, copies, old screenshots"_s, u"sparkles"_s,
                      u"Ctrl+7"_s, goTo(Page::cleanup)));
    made.append(fixed(u"browse"_s, u"Go to All Files"_s, u"Browse any folder"_s, u"square.grid.2x2"_s, u"Ctrl+2"_s,
                      goTo(Page::browse)));
    // The wording follows the setting at the time of building, and a settings change while the
    // palette shows builds it again.
    const bool automatic = m_parts.preferences.settings().automatic;
    made.append(fixed(u"auto"_s, automatic ? u"Turn Off Auto-sort"_s : u"Turn On Auto-sort"_s,
                      automatic ? u"New files will wait for you"_s : u"New files sorted as they arrive"_s, u"bolt"_s,
                      QString(), [preferences = &m_parts.preferences, spring = m_parts.withSpring] {
                          spring("snap", [preferences] {
                              // The settings are read again when the action runs, so the whole set
                              // written back carries their current values, with this one flipped.
                              PellamSettings settings = preferences->settings();
                              settings.automatic = !settings.automatic;
                              preferences->setSettings(settings);
                          });
                      }));
    made.append(fixed(u"add"_s, u"Add a Folder\u2026"_s, u"Choose another folder to look after"_s, u"plus"_s, QString(),
                      [watched = &m_parts.watchedFolders] { watched->addFolder(); }));
    made.append(fixed(u"rule"_s, u"Write a Rule in Your Own Words\u2026"_s,
                      u"Like \u201cbank statements go in Finance, by year\u201d"_s, u"text.word.spacing"_s, QString(),
                      [navigation] { navigation->showSettings(u"rules"_s); }));
    // The places the Folders pane offers beyond the watched folders, in its own words.
    QStringList places;
    for (const WatchedFolders::ExtraPlace &place : WatchedFolders::extraPlaces())
        places.append(localized(place.title));
    // Made with command() rather than fixed() because the detail is a list of names that are
    // already translated.
    made.append(command(u"places"_s, localized(u"Watch More Places\u2026"_s), places.join(u", "_s),
                        u"tray.and.arrow.down"_s, QString(), [navigation] { navigation->showSettings(u"folders"_s); }));
    made.append(fixed(u"lesson"_s, u"Take the Lesson"_s, u"A minute, with practice files"_s, u"graduationcap"_s,
                      QString(), m_services.startTour));
    made.append(fixed(u"settings"_s, u"Open Settings"_s, QString(), u"gearshape"_s, u"Ctrl+,"_s,
                      [navigation] { navigation->showSettings(std::nullopt); }));
    return made;
}

void CommandRows::setText(const QString &text)
{
    // Writing the same text back must not move the highlight to the first row, which setChosen(0)
    // below would do.
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
    filter();
    setChosen(0);
}

QString CommandRows::placeholder() const
{
    return localized(u"Sort, undo, go to, or find a file\u2026"_s);
}

QString CommandRows::keyCap() const
{
    return localized(u"Esc"_s);
}

QString CommandRows::label() const
{
    return localized(u"Command bar"_s);
}

void CommandRows::step(int by)
{
    // The outer max covers an empty list, where count() - 1 is -1. A highlight left at 7 in a list
    // that shrank to 3 rows goes to min(8, 2) = 2.
    if (by > 0)
        setChosen(std::max(0, std::min(m_chosen + by, count() - 1)));
    else if (by < 0)
        setChosen(std::max(m_chosen + by, 0));
}

void CommandRows::choose(int index)
{
    setChosen(index);
}

bool CommandRows::run()
{
    if (m_chosen < 0 || m_chosen >= m_shown.size())
        return false;
    // The action is copied out because a rebuild can replace m_shown before the timer fires, and
    // the highlight would then point at another command.
    const std::function<void()> action = m_shown[m_chosen].run;
    close();
    // With this object as the timer's context, the action is dropped if the rows are destroyed
    // before the event loop turns.
    QTimer::singleShot(0, this, action);
    return true;
}

void CommandRows::close()
{
    if (m_parts.navigation.commandBarShown())
        m_parts.withSpring("snap", [this] { m_parts.navigation.setCommandBarShown(false); });
}

// Every showing starts afresh: an empty field, every command, the first one highlighted.
void CommandRows::followShowing()
{
    // The signal comes for hiding as well; the rows then stay as they are, so the palette does not
    // change while it closes.
    if (!m_parts.navigation.commandBarShown())
        return;
    if (!m_text.isEmpty()) {
        // Cleared directly, since setText() would first filter the old commands, which rebuild()
        // is about to replace.
        m_text.clear();
        emit textChanged();
    }
    rebuild();
    setChosen(0);
}

void CommandRows::rebuild()
{
    m_commands = commands();
    filter();
}

void CommandRows::filter()
{
    // The last row's action keeps this reference to the search entry, which holds because the
    // model's parts outlive the rows.
    m_shown = matching(m_commands, m_text,
                       [&searchEntry = m_parts.searchEntry](const QString &text) { searchEntry.setSearchText(text); });
    QList<QVariantMap> rows;
    rows.reserve(m_shown.size());
    for (const Command &each : m_shown)
        rows.append({{u"id"_s, each.id},
                     {u"title"_s, each.title},
                     {u"detail"_s, each.detail},
                     {u"symbol"_s, each.symbol},
                     {u"keys"_s, each.keys}});
    // The rows have the same order and number as m_shown, which run() relies on when it uses the
    // highlighted row's index there.
    update(rows);
}

void CommandRows::setChosen(int index)
{
    if (index == m_chosen)
        return;
    m_chosen = index;
    emit chosenChanged();
}

} // namespace pellam
