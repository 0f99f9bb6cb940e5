/*
 * Gathers what each screen works with from the one AppModel: mostly the model's own objects, with
 * a few settings and small callbacks. Nothing is kept between calls, so each call asks the model's
 * accessors again and builds fresh parts. main() puts the main window's parts together by calling
 * the other gatherers, and search() nests further, through commandCard() to commandRun(). viewer()
 * stands apart: it wraps static readers, the save dialog and the clipboard as callbacks, next to a
 * guarded pointer to the model. Parts written without field names are filled by position, so their
 * order here must follow the order in which the target takes them.
 */
#include "Shell/ScreenParts.h"

#include "Model/AppModel.h"
#include "Model/Banners.h"
#include "Model/CleanUp.h"
#include "Model/FileManager.h"
#include "Model/FileMap.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/InsightInputs.h"
#include "Model/LanguageModelStatus.h"
#include "Model/Lesson.h"
#include "Model/NeedsYou.h"
#include "Model/Permissions.h"
#include "Model/Preferences.h"
#include "Model/RenameInPlace.h"
#include "Model/SortRuns.h"
#include "Model/Suggestions.h"
#include "Model/Undoing.h"
#include "Model/UserMessage.h"
#include "Model/WidgetFeed.h"

#include "Files/FileInspector.h"
#include "Platform/DefaultApp.h"
#include "Reading/ContentReader.h"
#include "Search/FileQuestions.h"
#include "Understanding/LanguageIdentifier.h"

#include <QApplication>
#include <QClipboard>
#include <QCoroSignal>
#include <QFileDialog>
#include <QPointer>

namespace pellam {

using namespace Qt::Literals::StringLiterals;

namespace {

// The file is taken by value because a coroutine copies its parameters into its frame: a reference
// could be left dangling once the caller moves on during the read. Only the text of what was read
// is handed on.
QCoro::Task<QString> plainText(FileUrl file)
{
    const FileContent content = co_await ContentReader::read(FileInspector::facts(file), OperationContext());
    co_return content.text;
}

// The desktop's save dialog, window-modal rather than in a nested event loop, for plain text only.
QCoro::Task<std::optional<QUrl>> savePanel(QUrl suggested)
{
    // File dialogs are widgets and need a QApplication. Under a plain QGuiApplication the cast
    // gives null, and the caller gets the same empty answer as when the user cancels.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        co_return std::nullopt;
    // The dialog has no parent and can be deleted while the coroutine is suspended. The QPointer
    // then turns null, which is why it is tested again after the wait.
    QPointer<QFileDialog> dialog = new QFileDialog;
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilter(QApplication::translate("Viewer", "Plain text (*.txt)"));
    // A name typed without an extension gets this one: "notes" is saved as "notes.txt".
    dialog->setDefaultSuffix(u"txt"_s);
    dialog->selectUrl(suggested);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->open();
    // open() returns at once, so the wait for finished() happens here, with the event loop running
    // on as usual.
    const int result = co_await qCoro(dialog.data(), &QFileDialog::finished);
    std::optional<QUrl> chosen;
    // An accepted dialog with no selected file counts as cancelled; otherwise constFirst() would
    // be called on an empty list.
    if (dialog && result == QDialog::Accepted && !dialog->selectedUrls().isEmpty())
        chosen = dialog->selectedUrls().constFirst();
    // The coroutine is resumed by the dialog's own signal, so the dialog may still be on the call
    // stack. deleteLater() leaves the deletion to the event loop.
    if (dialog)
        dialog->deleteLater();
    co_return chosen;
}

} // namespace

// The nested calls each return a complete set of parts, so a screen has the same parts here as
// when it is made alone. The inner braces build the parts of the camera import in place. The
// viewer's services are not among them: viewer() is called separately.
MainViewModel::Parts ScreenParts::main(AppModel &model)
{
    return {
        sidebar(model),        folder(model),       overview(model),
        search(model),         history(model),      model.searchEntry(),
        model.navigation(),    model.preferences(), model.watchedFolders(),
        model.closerLooks(),   model.folderPages(), model.banners(),
        model.consent(),       model.cleanUp(),     model.sortRuns(),
        model.renameInPlace(), insights(model),     fileMap(model),
        cleanup(model),        commandBar(model),   {model.cameraImport(), model.preferences()},
        welcome(model),        tourOverlay(model),
    };
}

// The chooser and the pause come from the model's services and not from its state, so whatever the
// model was given for them is used here too.
WelcomeController::Parts ScreenParts::welcome(AppModel &model)
{
    return {
        model.profile(), model.watchedFolders(),   model.permissions(),
        model.lesson(),  model.services().chooser, model.services().pause,
    };
}

// The fields are named, so a missing or misplaced one is easier to see, but C++ still requires
// them in the order of their declaration. `arrival` is left empty here.
TourOverlayModel::Parts ScreenParts::tourOverlay(AppModel &model)
{
    return {
        .lesson = model.lesson(),
        .navigation = model.navigation(),
        .folderPages = model.folderPages(),
        .sortRuns = model.sortRuns(),
        .searchEntry = model.searchEntry(),
        .preferences = model.preferences(),
        .watchedFolders = model.watchedFolders(),
        .historyKeeping = model.historyKeeping(),
        .modelStatus = model.modelStatus(),
        .permissions = model.permissions(),
        .profile = model.profile(),
        .pause = model.services().pause,
        .askModel = model.services().askModel,
        .arrival = {},
    };
}

// Addresses are passed for the last four, pointing into the model: a command run must not be used
// after the model has gone.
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
        model.userMessage(), model.modelStatus(), model.springs(),     model.lesson(),
    };
}

SidebarModel::Parts ScreenParts::sidebar(AppModel &model)
{
    return {
        model.cleanUp(),     model.needsYou(),    model.watchedFolders(), model.navigation(),
        model.folderPages(), model.modelStatus(), model.preferences(),
    };
}

// The last part is a callback that shows a sentence as the model's user message. It holds the
// model by reference, so it must not be called once the model has gone; the same callback is given
// to the insights, history and file map pages.
OverviewModel::Parts ScreenParts::overview(AppModel &model)
{
    return {
        model.historyKeeping(), model.folderPages(),
        model.watchedFolders(), model.needsYou(),
        model.navigation(),     model.closerLooks(),
        model.suggestions(),    [&model](const QString &sentence) { model.userMessage().setMessage(sentence); },
    };
}

// Two values are read once, when the parts are gathered: whether the profile is a test's, and the
// string of the "insight" argument. Later changes to either don't reach parts already made.
InsightsPage::Parts ScreenParts::insights(AppModel &model)
{
    return {
        .loads = {model.insightInputs(), model.folderPages(), model.historyKeeping(), model.watchedFolders()},
        .closerLooks = model.closerLooks(),
        .fileTags = model.fileTags(),
        .consent = model.consent(),
        .testing = model.profile().isTest,
        .tell = [&model](const QString &sentence) { model.userMessage().setMessage(sentence); },
        .insight = model.arguments().string(u"insight"_s),
    };
}

HistoryPage::Parts ScreenParts::history(AppModel &model)
{
    return {
        model.historyKeeping(),    model.undoing(),
        model.closerLooks(),       model.navigation(),
        model.fileMenu(),          model.springs(),
        model.services().saver,    [&model](const QString &sentence) { model.userMessage().setMessage(sentence); },
        model.services().showItem,
    };
}

// Details of a file come from the widget feed through a callback, which owns its copy of the file
// and moves it on. It holds the model by reference, like the message callback after it.
FileMapPage::Parts ScreenParts::fileMap(AppModel &model)
{
    return {
        model.fileMap(),
        model.undoing(),
        model.closerLooks(),
        model.consent(),
        [&model](FileUrl file) { return model.widgetFeed().details(std::move(file)); },
        model.services().saver,
        [&model](const QString &sentence) { model.userMessage().setMessage(sentence); },
        model.services().showItems,
    };
}

CleanupPage::Parts ScreenParts::cleanup(AppModel &model)
{
    return {model.cleanUp(), model.closerLooks(), model.services().showItem};
}

// Callbacks that read the model's state hold a QPointer and have an answer for when the model is
// gone. `details` captures the model itself, so it may be called only while the model lives.
ViewerServices ScreenParts::viewer(AppModel &model, Apertium apertium)
{
    QPointer<AppModel> held(&model);
    ViewerServices services;
    services.text = &plainText;
    services.summary = [](QString text, QString name, QString language) {
        return FileQuestions::summary(std::move(text), std::move(name), std::move(language));
    };
    // A guess counts only with a probability above 0: at 0.4 the language is returned, while at 0
    // the answer is the same as with no guess at all.
    services.language = [](const QString &text) -> std::optional<QString> {
        const auto best = LanguageIdentifier::best(text);
        // CLD2 gives an unreliable guess a probability of 0.
        return best && best->probability > 0 ? std::optional(best->language) : std::nullopt;
    };
    // The Apertium set-up is copied into the callback, as the parameter ends with this call while
    // the services live on.
    services.translate = [apertium](QString text, QString from, QString to) {
        return Translator::translate(std::move(text), std::move(from), std::move(to), apertium);
    };
    services.listen = [](FileUrl file, double longest) {
        return SpeechReader::segments(std::move(file), longest, std::nullopt);
    };
    services.outline = [](QList<SpokenPiece> pieces, double duration) {
        return FileQuestions::outline(std::move(pieces), duration);
    };
    // Without a model the status reads as unavailable and, in the next callback, use of the model
    // as switched off, so a viewer that outlasts the application model simply offers less.
    services.modelStatus = [held] { return held ? held->modelStatus().status() : ModelStatus::unavailable; };
    services.useModel = [held] { return held && held->preferences().settings().useAppleIntelligence; };
    services.applicationName = &DefaultApp::applicationName;
    services.open = &DefaultApp::open;
    // The test flag is copied when the services are made, so this callback never touches the
    // model. In a test profile it does nothing.
    services.showItem = [test = model.profile().isTest](const QUrl &file) {
        if (!test)
            FileManager::showItem(file);
    };
    services.saveAs = &savePanel;
    services.copy = [](const QString &text) {
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(text);
    };
    // A sentence that arrives after the model has gone is dropped.
    services.tell = [held](const QString &sentence) {
        if (held)
            held->userMessage().setMessage(sentence);
    };
    services.details = [&model] {
        return DetailsCardModel::Reads{[&model](FileUrl file) { return model.widgetFeed().details(std::move(file)); },
                                       model.consent()};
    };
    return services;
}

CommandRows::Parts ScreenParts::commandBar(AppModel &model)
{
    return {
        model.watchedFolders(), model.folderPages(), model.navigation(),     model.sortRuns(), model.undoing(),
        model.preferences(),    model.searchEntry(), model.historyKeeping(), model.springs(),
    };
}

} // namespace pellam
