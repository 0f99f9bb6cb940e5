// One folder's page: the folder, its state and stage as the model holds them, and its board of cards. The page's
// pieces (cards, bars, the stage) read the folder through it; the page itself reads its notices, its toolbar button,
// its widths, the milestone and its keys here.
#pragma once

#include "Model/FileManager.h"
#include "Model/FolderPages.h"
#include "Model/Keepsakes.h"
#include "Model/Springs.h"
#include "Screens/FolderView/Page/Board.h"
#include "Screens/FolderView/Page/FolderKeys.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace pellam {

class CloserLooks;
class FileMenu;
class HistoryKeeping;
class LanguageModelStatus;
class Lesson;
class Navigation;
class Preferences;
class SoundPlayer;
class SortRuns;
class Undoing;
class UserMessage;

// Made by the main window for the page of one watched folder, over the one model, which must outlive it (tests make
// their own). Main thread only. It keeps nothing of the folder's own: the state and the deck are read from the model
// when asked, the board is made again after the states or the settings change, and `changed` says any of them may
// differ. It owns the page's keys. Nothing fails here.
class FolderViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A folder page is made over the application's model")
    Q_PROPERTY(QUrl folder READ folderUrl CONSTANT)
    Q_PROPERTY(pellam::FlightDeck *deck READ deckObject CONSTANT)
    Q_PROPERTY(pellam::FolderKeys *keys READ keys CONSTANT)
    Q_PROPERTY(pellam::Keepsakes *keepsakes READ keepsakes CONSTANT)
    Q_PROPERTY(bool scanning READ scanning NOTIFY changed)
    Q_PROPERTY(bool sorting READ sorting NOTIFY changed)
    // Counts change in place while the folder is read or sorted.
    Q_PROPERTY(bool quiet READ quiet NOTIFY changed)
    Q_PROPERTY(int sortsFinished READ sortsFinished NOTIFY changed)
    // The card whose panel shows on this page; empty when none is open or the open one isn't on this board.
    Q_PROPERTY(QString openGroup READ openGroup NOTIFY changed)
    // The lesson step whose marks on this page glow ("sort", "undo", …); empty for none.
    Q_PROPERTY(QString tourMark READ tourMark NOTIFY tourMarkChanged)
    // The card the lesson's card step rings: the board's first while that step glows; empty otherwise.
    Q_PROPERTY(QString tourCard READ tourCard NOTIFY tourMarkChanged)
    // The language-model notice: shown, its sentence, and its action's title (empty when it has none).
    Q_PROPERTY(bool aiNoticeShown READ aiNoticeShown NOTIFY noticesChanged)
    Q_PROPERTY(QString aiNoticeText READ aiNoticeText NOTIFY noticesChanged)
    Q_PROPERTY(QString aiNoticeAction READ aiNoticeAction NOTIFY noticesChanged)
    // The message notice: the model's message about the last failure.
    Q_PROPERTY(bool messageShown READ messageShown NOTIFY noticesChanged)
    Q_PROPERTY(QString messageText READ messageText NOTIFY noticesChanged)
    // The toolbar button: Stop while reading, else Read Again.
    Q_PROPERTY(QString readLabel READ readLabel NOTIFY changed)
    Q_PROPERTY(QString readSymbol READ readSymbol NOTIFY changed)
    Q_PROPERTY(QString readHelp READ readHelp NOTIFY changed)
    Q_PROPERTY(QString readShortcut READ readShortcut CONSTANT)
    // The milestone mark while the model holds a count: "1,000 files sorted".
    Q_PROPERTY(bool milestoneShown READ milestoneShown NOTIFY milestoneChanged)
    Q_PROPERTY(QString milestoneText READ milestoneText NOTIFY milestoneChanged)
    Q_PROPERTY(QString milestoneSeal READ milestoneSeal CONSTANT)

public:
    // What the page asks of the desktop and the clock; tests give their own.
    struct Services
    {
        FileManager::Services fileManager = FileManager::Services::standard();
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
    };

    // A notice's sentence and its action's title, empty when it has none.
    struct Notice
    {
        QString text;
        QString action;
        friend bool operator==(const Notice &, const Notice &) = default;
    };

    // The parts of the application model the page and its pieces read and act through, each living as long as the
    // model.
    struct Parts
    {
        FolderPages &folderPages;
        SortRuns &sortRuns;
        CloserLooks &closerLooks;
        HistoryKeeping &historyKeeping;
        Undoing &undoing;
        Preferences &preferences;
        SoundPlayer &sounds;
        FileMenu *fileMenu;
        Keepsakes *keepsakes;
        Navigation &navigation;
        UserMessage &message;
        LanguageModelStatus &modelStatus;
        Springs withSpring;
        const Lesson &lesson;
    };

    FolderViewModel(Parts parts, FileUrl folder, Services services, QObject *parent = nullptr);

    // The rules, pure: any thread (through the interface-text cache).
    // The language-model notice: only while the model may be used, isn't ready and the notice wasn't dismissed.
    static std::optional<Notice> aiNotice(bool useLanguageModel, ModelStatus status, bool dismissed);
    // The side of the pond for a page `height` tall: min(max((H − 300) × 0.62, 340), 480).
    Q_INVOKABLE static qreal pondSize(qreal height);
    // The page's column is at most 1440 wide, centred; the board takes it less 40 on either side.
    Q_INVOKABLE static qreal columnWidth(qreal width);
    Q_INVOKABLE static qreal boardWidth(qreal width);
    // The count in the user's locale, then " files sorted".
    static QString milestoneSentence(int count);
    // The message notice's tint: the desktop's orange in either appearance.
    Q_INVOKABLE static QColor messageTint(bool dark);

    // The model's parts the page's pieces work through.
    FolderPages &folderPages() const { return m_parts.folderPages; }
    SortRuns &sortRuns() const { return m_parts.sortRuns; }
    CloserLooks &closerLooks() const { return m_parts.closerLooks; }
    HistoryKeeping &historyKeeping() const { return m_parts.historyKeeping; }
    Undoing &undoing() const { return m_parts.undoing; }
    const Preferences &preferences() const { return m_parts.preferences; }
    SoundPlayer &sounds() const { return m_parts.sounds; }
    FileMenu *fileMenu() const { return m_parts.fileMenu; }
    Keepsakes *keepsakes() const { return m_parts.keepsakes; }
    // The folder whose page the window shows; none while it shows a page of another kind.
    std::optional<FileUrl> selectedFolder() const;
    // Runs `change` so that the signals it emits carry the named spring of the look.
    void withSpring(const char *spring, const std::function<void()> &change) const
    {
        m_parts.withSpring(spring, change);
    }
    const FileUrl &folder() const { return m_folder; }
    QUrl folderUrl() const { return QUrl::fromLocalFile(m_folder.path()); }
    const Services &services() const { return m_services; }
    FolderState state() const { return folderPages().state(m_folder); }
    FlightDeck &deck() const { return folderPages().deck(m_folder); }
    FlightDeck *deckObject() const { return &deck(); }
    FolderKeys *keys() { return &m_keys; }
    // Made from the state and the user's folder names when first asked for after either changed, then kept: every
    // card and bar of the page reads it, several times per change.
    const Board &board() const;
    bool scanning() const { return state().scanning; }
    bool sorting() const { return state().sorting; }
    bool quiet() const;
    int sortsFinished() const;
    // The model's open card when this board holds it, or held it when last asked and the model still names it.
    QString openGroup() const;
    QString tourMark() const;
    QString tourCard() const;
    bool aiNoticeShown() const { return aiNoticeNow().has_value(); }
    QString aiNoticeText() const { return aiNoticeNow().value_or(Notice{}).text; }
    QString aiNoticeAction() const { return aiNoticeNow().value_or(Notice{}).action; }
    bool messageShown() const;
    QString messageText() const;
    QString readLabel() const;
    QString readSymbol() const;
    QString readHelp() const;
    QString readShortcut() const;
    bool milestoneShown() const;
    QString milestoneText() const;
    QString milestoneSeal() const;

    // The page shows: a folder the model holds no state for is read in full; one that has a state is left as it is.
    Q_INVOKABLE void appeared();
    // The toolbar button (and Ctrl+R): stops the reading, or reads the folder again in full.
    Q_INVOKABLE void read();
    // The language-model notice's action: the application's Settings at the naming pane.
    Q_INVOKABLE void openNamingSettings();
    // Hiding a notice: the language-model notice stays away on every folder's page; the message is cleared.
    Q_INVOKABLE void dismissAiNotice();
    Q_INVOKABLE void dismissMessage();
    // The top bar asks for the check of the files Quillory isn't sure about: this folder's check sheet opens.
    Q_INVOKABLE void check();

signals:
    // The folder's state, the model's settings or the page's shared fields changed.
    void changed();
    void noticesChanged();
    void milestoneChanged();
    void tourMarkChanged();

private:
    std::optional<Notice> aiNoticeNow() const;

    Parts m_parts;
    FileUrl m_folder;
    Services m_services;
    FolderKeys m_keys;
    // Dropped when the model's states or settings change, before `changed` is emitted.
    mutable std::optional<Board> m_board;
    // The card last shown open here: it stays open while a read of the folder has it briefly off the board, so the
    // clicks meant for it never fall through to the board's other cards.
    mutable QString m_shownOpen;
};

} // namespace pellam
