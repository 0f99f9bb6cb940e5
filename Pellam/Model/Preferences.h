// The stored preferences and engine settings: declared once as rows of key, default and effect, loaded at start.
#pragma once

#include "Model/PreferenceKinds.h"

#include "Look/DisplaySettings.h"
#include "Look/Seasons.h"

#include "Foundation/FileUrl.h"
#include "Records/PellamSettings.h"

#include <QCoroTask>
#include <QLatin1StringView>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>

namespace pellam {

class LaunchArguments;
class PersonalCalendar;
class UserDefaults;

// Made and owned by the model, living as long as it; main thread only. It owns the preference fields, the engine
// settings and the names of the settings the user chose. What a change means elsewhere (a search again, the index
// rebuilt, the folder pages read again, automatic sorting's start, a refusal to tell) it announces by signal.
//
// Every preference comes from one row of the table in Preferences.cpp: its key (named after the field), its default,
// its stored form (from its type: a case name, a flag, a number, a path, a list) and its effect. An assignment stores
// the value, writes the key and runs the effect every time, equal or not; the changed signal only when it differs.
// A stored value of the wrong type or an unknown case name reads as the default. Nothing here fails towards its
// caller: the preferences file that can't be written leaves a log line (UserDefaults).
class Preferences : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool aiNoticeDismissed READ aiNoticeDismissed WRITE setAiNoticeDismissed NOTIFY aiNoticeDismissedChanged)
    Q_PROPERTY(bool welcomed READ welcomed WRITE setWelcomed NOTIFY welcomedChanged)

public:
    // Reads the settings and the preferences from `defaults` (the `arguments` win for appearance and season) and sets
    // the look's text scale. Switching names from the calendar on asks `calendar` for leave; none asks nothing (a test
    // profile).
    Preferences(std::shared_ptr<UserDefaults> defaults, const LaunchArguments &arguments,
                std::shared_ptr<PersonalCalendar> calendar, QObject *parent = nullptr);
    ~Preferences() override;

    Appearance appearance() const { return m_appearance; }
    void setAppearance(Appearance value);
    bool aiNoticeDismissed() const { return m_aiNoticeDismissed; }
    void setAiNoticeDismissed(bool value);
    bool showsIsland() const { return m_showsIsland; }
    void setShowsIsland(bool value);
    // No desktop asks an application's leave to post notifications, so there is no permission to request.
    bool sendsNotifications() const { return m_sendsNotifications; }
    void setSendsNotifications(bool value);
    Motion motion() const { return m_motion; }
    void setMotion(Motion value);
    bool playsSounds() const { return m_playsSounds; }
    void setPlaysSounds(bool value);
    double soundVolume() const { return m_soundVolume; }
    void setSoundVolume(double value);
    TextSize textSize() const { return m_textSize; }
    // Also sets the look's text scale.
    void setTextSize(TextSize value);
    SoundVoice soundVoice() const { return m_soundVoice; }
    void setSoundVoice(SoundVoice value);
    bool islandShowsNames() const { return m_islandShowsNames; }
    void setIslandShowsNames(bool value);
    bool quietDuringFocus() const { return m_quietDuringFocus; }
    void setQuietDuringFocus(bool value);
    bool islandGlowsUntilSeen() const { return m_islandGlowsUntilSeen; }
    void setIslandGlowsUntilSeen(bool value);
    bool trackpadTaps() const { return m_trackpadTaps; }
    void setTrackpadTaps(bool value);
    bool offersCameraImport() const { return m_offersCameraImport; }
    void setOffersCameraImport(bool value);
    const std::optional<FileUrl> &importFolder() const { return m_importFolder; }
    // None removes the key.
    void setImportFolder(const std::optional<FileUrl> &value);
    const ImportKeys &importedFromCards() const { return m_importedFromCards; }
    // Stores the newest `importedKept` keys; the value in memory keeps them all.
    void setImportedFromCards(const ImportKeys &value);
    Season season() const { return m_season; }
    void setSeason(Season value);
    bool weeklyNote() const { return m_weeklyNote; }
    void setWeeklyNote(bool value);
    SearchStyle searchStyle() const { return m_searchStyle; }
    // Searches again with the current text, on every assignment.
    void setSearchStyle(SearchStyle value);
    bool searchReadsInsides() const { return m_searchReadsInsides; }
    // Rebuilds the search index, on every assignment.
    void setSearchReadsInsides(bool value);
    bool welcomed() const { return m_welcomed; }
    void setWelcomed(bool value);
    // The user's own names on invoices they send, lower case and sorted; stored as given.
    const QStringList &billingNames() const { return m_billingNames; }
    void setBillingNames(const QStringList &value);
    // Someone who used the application before (a history, stored folders) or a test counts as welcomed; the key is
    // not written.
    void countAsWelcomed() { m_welcomed = true; }

    static constexpr qsizetype importedKept = 30000;

    // Engine settings. Every assignment, equal or not, saves "settings", records the fields the user chose, follows
    // automatic sorting being switched (the model's `automaticSince`), and reads every open folder page again when
    // the change touches naming.
    const PellamSettings &settings() const { return m_settings; }
    void setSettings(const PellamSettings &value);
    // Names of the settings' fields the user ever changed; saved as "chosenSettings".
    const QSet<QString> &chosenSettings() const { return m_chosenSettings; }

    // Naming occasions from the calendar and contacts, saved like any setting. Switched on outside a test profile
    // while neither may be read, it asks the user; refused, the setting goes off again and `message` says why.
    void setNamesFromCalendar(bool on);

    // What a row does at start: read the stored value; let a launch argument of the key win without storing it;
    // read the stored value and run the effect with it.
    enum class AtStart : quint8 { readStored, argumentsWin, runEffect };

    // One preference: its key, its value until the user chooses, its field and signal, and what an assignment sets
    // off besides writing the key (none for most; it runs on every assignment).
    template <typename T> struct Row
    {
        QLatin1StringView key;
        T fallback;
        T Preferences::*field;
        void (Preferences::*changed)();
        void (*effect)(Preferences &preferences, const T &value) = nullptr;
        AtStart start = AtStart::readStored;
    };

signals:
    void settingsChanged();
    void appearanceChanged();
    void aiNoticeDismissedChanged();
    void showsIslandChanged();
    void sendsNotificationsChanged();
    void motionChanged();
    void playsSoundsChanged();
    void soundVolumeChanged();
    void textSizeChanged();
    void soundVoiceChanged();
    void islandShowsNamesChanged();
    void quietDuringFocusChanged();
    void islandGlowsUntilSeenChanged();
    void trackpadTapsChanged();
    void offersCameraImportChanged();
    void importFolderChanged();
    void importedFromCardsChanged();
    void seasonChanged();
    void weeklyNoteChanged();
    void searchStyleChanged();
    void searchReadsInsidesChanged();
    void welcomedChanged();
    void billingNamesChanged();
    // Every assignment of the search style, equal or not: the search runs again.
    void searchStyleAssigned();
    // Every assignment of reading the insides, equal or not: the search index is built again.
    void searchReadsInsidesAssigned();
    // Automatic sorting was switched on or off in the settings.
    void automaticSwitched(bool on);
    // The settings that name files changed: every folder page is read again.
    void namingChanged();
    // Something the user asked for was refused: the sentence for the user.
    void refused(const QString &message);

private:
    // The table of rows, in Preferences.cpp.
    static const auto &rows();
    template <typename T> void load(const Row<T> &row, const LaunchArguments &arguments);
    template <typename T> void set(const Row<T> &row, const T &value);
    void loadSettings();
    void settingsChangedFrom(const PellamSettings &previous);
    static QCoro::Task<> askForCalendar(QPointer<Preferences> self);

    std::shared_ptr<UserDefaults> m_defaults;
    std::shared_ptr<PersonalCalendar> m_calendar;

    // Each set from its row at start.
    Appearance m_appearance{Appearance::Value{}};
    bool m_aiNoticeDismissed{};
    bool m_showsIsland{};
    bool m_sendsNotifications{};
    Motion m_motion{Motion::Value{}};
    bool m_playsSounds{};
    double m_soundVolume{};
    TextSize m_textSize{TextSize::Value{}};
    SoundVoice m_soundVoice{SoundVoice::Value{}};
    bool m_islandShowsNames{};
    bool m_quietDuringFocus{};
    bool m_islandGlowsUntilSeen{};
    bool m_trackpadTaps{};
    bool m_offersCameraImport{};
    std::optional<FileUrl> m_importFolder;
    ImportKeys m_importedFromCards;
    Season m_season{Season::Value{}};
    bool m_weeklyNote{};
    SearchStyle m_searchStyle{SearchStyle::Value{}};
    bool m_searchReadsInsides{};
    bool m_welcomed{};
    QStringList m_billingNames;

    PellamSettings m_settings;
    QSet<QString> m_chosenSettings;
};

} // namespace pellam
