// The welcome's pages, choices, counts and permission rows.
#include "Screens/Welcome/WelcomeController.h"

#include "Look/Localized.h"
#include "Model/DiskFacts.h"
#include "Model/Lesson.h"
#include "Model/PracticeFiles.h"
#include "Model/WatchedFolders.h"

#include "Async/Async.h"
#include "Files/FileInspector.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QMetaEnum>
#include <QStandardPaths>

namespace pellam {

namespace {

using namespace Qt::Literals::StringLiterals;
using Answer = Permissions::Answer;

// Pages count from 0 and the hello page has no step text, so page 2 is the one headed "2 of 3".
constexpr int foldersPage = 2;
constexpr int lastPage = 3;
// The wait between two looks at the states that keepFresh follows, 1.5 seconds.
constexpr std::chrono::milliseconds pollEvery(1500);

QString nameOf(const FileUrl &folder)
{
    return DiskFacts::displayName(QUrl::fromLocalFile(folder.path()));
}

// The enumerator's own name, read from Qt's meta-object data. The page gets this string as
// `answer`, so renaming an enumerator changes what the page has to compare with.
QString answerName(Answer answer)
{
    return QString::fromLatin1(QMetaEnum::fromType<Answer>().valueToKey(int(answer)));
}

// One permission row as the page shows it; the texts looked up.
struct PermissionRow
{
    // The same word that ask() and openSettings() compare with; a key they don't know does nothing
    // there.
    const char *key;
    QString symbol;
    // English here and looked up in row(), as are busy, allowed and ask. The detail, note and
    // steps must arrive finished, because row() passes them on unchanged.
    QString title;
    QString detail;
    Answer answer;
    // None goes out as an empty string.
    std::optional<QString> note;
    QStringList steps;
    QString busy = u"Asking\u2026"_s;
    QString allowed = u"Allowed"_s;
    QString ask = u"Allow\u2026"_s;

    QVariantMap row() const
    {
        // These keys are the column names the constructor gives to the permission list, so a new
        // one has to be added in both places.
        return {{u"key"_s, QString::fromLatin1(key)},
                {u"symbol"_s, symbol},
                {u"title"_s, localized(title)},
                {u"detail"_s, detail},
                {u"answer"_s, answerName(answer)},
                {u"note"_s, note.value_or(QString())},
                {u"steps"_s, steps},
                {u"busy"_s, localized(busy)},
                {u"allowed"_s, localized(allowed)},
                {u"ask"_s, localized(ask)}};
    }
};

// Takes the English title and detail and looks both up; the symbol is a name and stays
// untranslated.
QVariantMap point(const char *symbol, const char16_t *title, const char16_t *detail)
{
    return {{u"symbol"_s, QString::fromLatin1(symbol)},
            {u"title"_s, localized(QString::fromUtf16(title))},
            {u"detail"_s, localized(QString::fromUtf16(detail))}};
}

} // namespace

// The starting ticks come first, then the connections, then the first fill of both lists.
// suggested() already reads the parts and services here, so both must be set before the body runs.
WelcomeController::WelcomeController(Parts parts, Services services, QObject *parent)
    : QObject(parent), m_parts(std::move(parts)), m_services(std::move(services)),
      m_folderRows(std::make_unique<RowList>(QByteArrayList{"key", "name", "line", "on", "refused"})),
      m_permissionRows(std::make_unique<RowList>(
          QByteArrayList{"key", "symbol", "title", "detail", "answer", "note", "steps", "busy", "allowed", "ask"}))
{
    // The usual folders start ticked, Documents not; a tick already given stays.
    for (const FileUrl &folder : suggested()) {
        if (!startsUnticked(folder) && !m_chosen.contains(folder))
            m_chosen.insert(folder, true);
    }
    Permissions &access = m_parts.permissions;
    // The signals share one signature, which lets them stand in one list. Whichever fires, all the
    // permission rows are built anew.
    for (const auto changed :
         {&Permissions::foldersChanged, &Permissions::refusedFoldersChanged, &Permissions::notificationsChanged,
          &Permissions::finderChanged, &Permissions::finderOpenedChanged, &Permissions::calendarChanged,
          &Permissions::intelligenceChanged})
        connect(&access, changed, this, &WelcomeController::updatePermissions);
    connect(&m_parts.watchedFolders, &WatchedFolders::foldersChanged, this, &WelcomeController::updateFolders);
    // The hello page can always go on and m_couldGoOn starts true, so this first fill announces no
    // change of canGoOn.
    updateFolders();
    updatePermissions();
}

WelcomeController::~WelcomeController() = default;

// Lists the folder as of now and counts the candidates. A listing that throws becomes −1, the mark
// that countLine() words as not allowed and that count() answers by unticking the folder. It
// touches no member, so it can run on a pool thread.
int WelcomeController::looseFiles(const FileUrl &folder)
{
    try {
        return int(FileInspector::candidates(folder, QDateTime::currentDateTimeUtc()).size());
    } catch (const std::exception &) {
        return -1;
    }
}

// Documents goes last and is left out when the system names no such folder. Folders that don't
// exist or come up twice are dropped later, in suggested().
QList<FileUrl> WelcomeController::usualFolders()
{
    QList<FileUrl> folders = WatchedFolders::defaultFolders();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty())
        folders.append(FileUrl::fromPath(documents));
    return folders;
}

// None gives "Counting…", −1 the not-allowed line, 0 "Already neat", 1 the singular and 12 "12
// loose files".
QString WelcomeController::countLine(std::optional<int> loose)
{
    if (!loose)
        return localized(u"Counting\u2026"_s);
    if (*loose < 0)
        return localized(u"The system hasn\u2019t allowed this folder yet"_s);
    if (*loose == 0)
        return localized(u"Already neat"_s);
    if (*loose == 1)
        return localized(u"1 loose file"_s);
    // The number goes in after the lookup, so a translation can put %@ wherever its sentence needs
    // it.
    return localized(u"%@ loose files"_s).replace(u"%@"_s, QString::number(*loose));
}

bool WelcomeController::startsUnticked(const FileUrl &folder)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Either test is enough: a folder named Documents on another disk starts unticked, and so does
    // the system's documents folder under another name.
    return folder.fileName() == u"Documents"_s || (!documents.isEmpty() && folder == FileUrl::fromPath(documents));
}

// Page 0 gives "Begin", pages 1 and 2 "Next", page 3 "Start Sorting".
QString WelcomeController::mainTitle() const
{
    if (m_page == 0)
        return localized(u"Begin"_s);
    return m_page < lastPage ? localized(u"Next"_s) : localized(u"Start Sorting"_s);
}

bool WelcomeController::canGoOn() const
{
    if (m_page != foldersPage)
        return true;
    // Only offered folders count. A tick that m_chosen still holds for a folder no longer offered
    // doesn't let the user go on, and an empty offer doesn't either.
    const QList<FileUrl> folders = offered();
    return std::any_of(folders.cbegin(), folders.cend(), [this](const FileUrl &folder) { return isChosen(folder); });
}

void WelcomeController::setAutomatic(bool automatic)
{
    // Setting the same value again emits nothing.
    if (m_automatic == automatic)
        return;
    m_automatic = automatic;
    emit automaticChanged();
}

// Usual folders come first, then the watched ones not yet listed. With Downloads, Desktop and
// Documents usual and Downloads and Projects watched, the result is Downloads, Desktop, Documents,
// Projects. Only the usual ones are checked for existence.
QList<FileUrl> WelcomeController::suggested() const
{
    const QList<FileUrl> &watched = m_parts.watchedFolders.folders();
    if (m_parts.profile.isTest)
        return watched;
    // A folder that isn't there is no choice to offer; one handed in before the welcome stays in reach.
    QList<FileUrl> folders;
    for (const FileUrl &folder : m_services.usual()) {
        if (QFileInfo::exists(folder.path()) && !folders.contains(folder))
            folders.append(folder);
    }
    // The practice folder may be among the watched ones, but outside a test profile it is not
    // offered as a choice.
    const FileUrl practice = PracticeFiles::folder(m_parts.profile);
    for (const FileUrl &folder : watched) {
        if (folder != practice && !folders.contains(folder))
            folders.append(folder);
    }
    return folders;
}

// The folder rows are built from this list and toggle() indexes into it, so both must keep using
// the same order.
QList<FileUrl> WelcomeController::offered() const
{
    QList<FileUrl> folders;
    // An added folder can later turn up among the watched ones; it then keeps only its earlier
    // place, among the suggested.
    for (const FileUrl &folder : suggested() + m_extra) {
        if (!folders.contains(folder))
            folders.append(folder);
    }
    return folders;
}

// None until the count has come back; −1 once the folder turned out to be unlistable.
std::optional<int> WelcomeController::loose(const FileUrl &folder) const
{
    const auto found = m_loose.constFind(folder);
    return found == m_loose.cend() ? std::nullopt : std::optional(*found);
}

void WelcomeController::goOn()
{
    // Checked here too, so no call gets past the folders page with nothing ticked, whatever state
    // the button shows.
    if (!canGoOn())
        return;
    if (m_page < lastPage)
        setPage(m_page + 1);
    else
        finish();
}

void WelcomeController::back()
{
    if (m_page > 0)
        setPage(m_page - 1);
}

void WelcomeController::setPage(int page)
{
    // Set before anything else, because canGoOn(), which updateFolders() compares, depends on the
    // page.
    m_page = page;
    emit pageChanged();
    // The rows don't depend on the page, but canGoOn does: going from page 1 to page 2 with
    // nothing ticked turns it false, and this call announces that.
    updateFolders();
    // Not awaited: the counts come in while the page already shows. Coming back to the page counts
    // only folders that have no result yet.
    if (page == foldersPage)
        count(this, offered());
    if (page == 1) {
        CancelToken stop;
        // The handle and the coroutine share one token, so the polling can be ended from here. Any
        // other page puts an empty handle in its place.
        m_polling = TaskHandle(stop);
        keepFresh(this, stop);
    } else {
        m_polling = TaskHandle();
    }
}

void WelcomeController::toggle(int row)
{
    const QList<FileUrl> folders = offered();
    // A row number from the page may no longer fit the list, so one out of range is ignored.
    if (row < 0 || row >= folders.size())
        return;
    setChosen(folders[row], !isChosen(folders[row]));
}

void WelcomeController::setChosen(const FileUrl &folder, bool on)
{
    // An untick is stored as false rather than removed; isChosen() reads both the same way.
    m_chosen.insert(folder, on);
    updateFolders();
}

void WelcomeController::addFolder()
{
    choose(this);
}

// The welcome can close while the chooser is open, hence the guarded pointer, which is looked at
// again after the wait.
QCoro::Task<> WelcomeController::choose(QPointer<WelcomeController> self)
{
    // A copy of the shared pointer keeps the chooser alive through the wait even if the controller
    // goes.
    const std::shared_ptr<FolderChooser> chooser = self->m_parts.chooser;
    const std::optional<FileUrl> folder = co_await chooser->chooseFolder();
    if (!self || !folder || self->offered().contains(*folder))
        co_return;
    // Added before it is ticked, so that the update inside setChosen() already finds it among the
    // offered folders.
    self->m_extra.append(*folder);
    self->setChosen(*folder, true);
    co_await count(self, self->offered());
}

// Counts one folder after another, each on the pool, and shows each result as it comes. The list
// is taken by value because the coroutine runs on after its caller has returned.
QCoro::Task<> WelcomeController::count(QPointer<WelcomeController> self, QList<FileUrl> folders)
{
    for (const FileUrl &folder : folders) {
        if (!self)
            co_return;
        if (self->m_loose.contains(folder))
            continue;
        // The lambda holds copies of the function and the folder, so the pool thread never reaches
        // into the controller.
        const int loose = co_await onPool([count = self->m_services.count, folder] { return count(folder); });
        if (!self)
            co_return;
        self->m_loose.insert(folder, loose);
        // A counted folder is skipped from then on, so this untick isn't repeated and a tick the
        // user gives afterwards stays.
        if (loose < 0)
            self->m_chosen.insert(folder, false);
        // The rows are updated before the signal, so whoever hears counted() finds the new line in
        // place.
        self->updateFolders();
        emit self->counted(folder);
    }
}

QCoro::Task<> WelcomeController::keepFresh(QPointer<WelcomeController> self, CancelToken stop)
{
    // One full refresh as the page opens; the loop then looks again at only two of the states.
    co_await self->m_parts.permissions.refresh(self->suggested());
    while (self && !stop.isCancelled()) {
        // Copied, because the controller and its parts may go during the wait.
        const Pause pause = self->m_parts.pause;
        // A pause that reports false ends the polling. The pointer and the token are checked again
        // because either may have changed meanwhile.
        if (!co_await pause(pollEvery, stop) || !self || stop.isCancelled())
            co_return;
        Permissions &access = self->m_parts.permissions;
        // Once allowed, a state isn't looked up again. The model's is also left alone when
        // unavailable.
        if (access.finder() != Answer::allowed)
            access.refreshFinder();
        if (access.intelligence() != Answer::allowed && access.intelligence() != Answer::unavailable)
            access.refreshIntelligence();
    }
}

// The file manager and the language model have no question to ask: for them the button opens the
// settings, just as openSettings() does.
void WelcomeController::ask(const QString &key)
{
    Permissions &access = m_parts.permissions;
    // The asks run on by themselves: they finish even when the page goes.
    if (key == u"folders"_s)
        access.askFolders(suggested());
    else if (key == u"notifications"_s)
        access.askNotifications();
    else if (key == u"finder"_s)
        access.openFinderSettings();
    else if (key == u"intelligence"_s)
        access.openIntelligenceSettings();
    else if (key == u"calendar"_s)
        access.askCalendar();
}

void WelcomeController::openSettings(const QString &key)
{
    Permissions &access = m_parts.permissions;
    if (key == u"folders"_s)
        access.openFolderSettings();
    else if (key == u"notifications"_s)
        access.openNotificationSettings();
    else if (key == u"finder"_s)
        access.openFinderSettings();
    else if (key == u"intelligence"_s)
        access.openIntelligenceSettings();
    else if (key == u"calendar"_s)
        access.openCalendarSettings();
}

void WelcomeController::finish()
{
    if (m_finished)
        return;
    // Set before the hand-over, so a second press or a call coming back in during it does nothing.
    m_finished = true;
    QList<FileUrl> folders;
    for (const FileUrl &folder : offered()) {
        if (isChosen(folder))
            folders.append(folder);
    }
    // finish() can be called from any page, so the polling is ended here too and not only by
    // setPage().
    m_polling = TaskHandle();
    m_parts.lesson.finishWelcome(folders, m_automatic);
}

void WelcomeController::updateFolders()
{
    QList<QVariantMap> rows;
    for (const FileUrl &folder : offered()) {
        const std::optional<int> counted = loose(folder);
        rows.append({{u"key"_s, folder.path()},
                     {u"name"_s, nameOf(folder)},
                     {u"line"_s, countLine(counted)},
                     {u"on"_s, isChosen(folder)},
                     {u"refused"_s, counted && *counted < 0}});
    }
    m_folderRows->update(rows);
    // Compared with the value last announced, so that unticking one of two ticked folders emits
    // nothing and unticking the last one does.
    if (const bool could = canGoOn(); could != m_couldGoOn) {
        m_couldGoOn = could;
        emit canGoOnChanged();
    }
}

// The suggested folders without the added ones, the same list that ask() requests access for.
QString WelcomeController::folderNames() const
{
    QStringList names;
    for (const FileUrl &folder : suggested())
        names.append(nameOf(folder));
    return QLocale().createSeparatedList(names);
}

void WelcomeController::updatePermissions()
{
    const Permissions &access = m_parts.permissions;
    const auto refusedNote = [](Answer answer) -> std::optional<QString> {
        if (answer != Answer::refused)
            return std::nullopt;
        return localized(u"Not allowed. You can change that in Settings."_s);
    };

    std::optional<QString> foldersNote;
    // Needs the names as well as the answer, so the sentence never shows with an empty list.
    if ((access.folders() == Answer::some || access.folders() == Answer::refused) && !access.refusedFolders().isEmpty())
        foldersNote = localized(u"Not allowed: %@. Quillory can\u2019t sort there until it is."_s)
                          .replace(u"%@"_s, QLocale().createSeparatedList(access.refusedFolders()));

    std::optional<QString> modelNote;
    // The allowed and unasked states take the default and get no note.
    switch (access.intelligence()) {
    case Answer::asking:
        modelNote = localized(u"Its model is loading. The tick appears once it\u2019s ready."_s);
        break;
    case Answer::refused:
        modelNote = localized(u"The local language model isn\u2019t available right now. Quillory uses its own rules "
                              u"until it is."_s);
        break;
    case Answer::unavailable:
        modelNote = localized(u"This computer can\u2019t run the local language model. Quillory names your files "
                              u"with its own rules instead."_s);
        break;
    default:
        break;
    }

    // The values follow the order of PermissionRow's fields. A row with its own button text must
    // therefore also spell out the steps, busy and allowed before it; the shorter rows keep the
    // defaults. The rows show in this order.
    const PermissionRow rows[] = {
        {"folders",
         u"folder"_s,
         u"Your folders"_s,
         localized(u"%@, so Quillory can read the loose files there and sort them. Quillory checks each once."_s)
             .replace(u"%@"_s, folderNames()),
         access.folders(),
         foldersNote,
         {}},
        {"notifications",
         u"bell"_s,
         u"Notifications"_s,
         localized(u"A short note when new files are sorted as they arrive, with what each one became."_s),
         access.notifications(),
         refusedNote(access.notifications()),
         {}},
        {"finder", u"cursorarrow.click.2"_s, u"Rename in the file manager"_s,
         localized(u"Right-click files in the file manager and choose Rename with Quillory. Files it sorted wear a "
                   u"small blossom."_s),
         access.finder(), std::nullopt,
         access.finderOpened() && access.finder() != Answer::allowed ? Permissions::finderSteps() : QStringList(),
         u"Asking\u2026"_s, u"Allowed"_s, u"Turn On\u2026"_s},
        {"intelligence", u"sparkles"_s, u"Local language model"_s,
         localized(u"Reads each file and names it, on this computer only. Without it, Quillory still sorts and names "
                   u"your files with its own rules."_s),
         access.intelligence(), modelNote,
         access.intelligence() == Answer::unasked ? Permissions::intelligenceSteps() : QStringList(),
         u"Loading\u2026"_s, u"Turned on"_s, u"Turn On\u2026"_s},
        {"calendar",
         u"calendar"_s,
         u"Calendar and Contacts"_s,
         localized(u"Names photos after the day, like \u201cTeo & Mirela\u2019s wedding\u201d or a birthday. Read on "
                   u"this computer while sorting, never kept."_s),
         access.calendar(),
         refusedNote(access.calendar()),
         {}},
    };
    QList<QVariantMap> shown;
    for (const PermissionRow &row : rows)
        shown.append(row.row());
    m_permissionRows->update(shown);
}

QVariantMap WelcomeController::texts() const
{
    const auto text = [](const char16_t *english) { return localized(QString::fromUtf16(english)); };
    return {
        {u"back"_s, text(u"Back")},
        {u"welcome"_s, text(u"Welcome to Quillory")},
        {u"helloBefore"_s, text(u"Your files, ")},
        {u"helloAccent"_s, u"arranged"_s},
        {u"points"_s,
         QVariantList{
             point("doc.text.magnifyingglass", u"It reads what's inside",
                   u"The words in a PDF, what a photo shows, what's said in a recording."),
             point("character.cursor.ibeam", u"It names and sorts",
                   u"\u201cIMG_4410.HEIC\u201d becomes \u201cBirthday dinner 2026-03-14\u201d, filed with the rest "
                   u"of that day."),
             point("lock", u"It all happens on this computer",
                   u"Nothing is uploaded, ever. Every change can be undone, file by file."),
             point("sparkle", u"It tells you softly",
                   u"A drop of sound when a sort is done, and a gold glow at the top of the screen for anything "
                   u"sorted while you were away."),
         }},
        {u"permissionsStep"_s, text(u"1 of 3")},
        {u"permissionsBefore"_s, text(u"A few ")},
        {u"permissionsAccent"_s, u"permissions"_s},
        {u"permissionsLine"_s,
         text(u"Quillory asks before it uses any of these. Allow what you\u2019d like; any of it can be changed "
              u"later in Settings.")},
        {u"ifYouLike"_s, text(u"If you like")},
        {u"openSettings"_s, text(u"Open Settings\u2026")},
        {u"notHere"_s, text(u"Not on this computer")},
        {u"foldersStep"_s, text(u"2 of 3")},
        {u"foldersBefore"_s, text(u"Which folders ")},
        {u"foldersAccent"_s, u"need care?"_s},
        {u"foldersLine"_s,
         text(u"Quillory sorts the loose files at the top of each folder. Folders inside are left as they are, and "
              u"so are code projects.")},
        {u"addFolder"_s, text(u"Add Another Folder\u2026")},
        {u"sortStep"_s, text(u"3 of 3")},
        {u"sortBefore"_s, text(u"How should it ")},
        {u"sortAccent"_s, u"sort?"_s},
        {u"askFirst"_s,
         point("hand.raised", u"Ask me first",
               u"Quillory suggests a name and a folder for each file. You look them over and sort them when you "
               u"like.")},
        {u"sortArriving"_s,
         point("wand.and.sparkles", u"Sort as files arrive",
               u"New downloads and screenshots are named and filed a moment after they land. Undo is always in "
               u"History.")},
        {u"goodToKnow"_s, text(u"Good to know")},
        {u"notes"_s,
         QVariantList{
             point("graduationcap", u"A one-minute lesson comes next",
                   u"With practice files, so nothing of yours is touched: open a card, sort, undo, search. Skip it "
                   u"any time."),
             point("questionmark.bubble", u"Ask why",
                   u"Right-click any sorted file, here or in the file manager, for \u201cWhy This Name?\u201d: what "
                   u"Quillory read, and how it chose."),
         }},
    };
}

} // namespace pellam
