// The General pane's rules: the look, sound and login preferences it edits, and the lines that follow their values.
#pragma once

#include "Screens/Settings/PaneRules.h"

#include "Look/DisplaySettings.h"
#include "Look/Seasons.h"
#include "Model/PreferenceKinds.h"

#include <QVariantList>

namespace pellam {

// Made by the General pane (see PaneRules). Each property reads and writes one preference (the login switch goes
// through the login entry, which then says what the disk holds); the automatic update check is a stored flag that
// nothing online reads, since the package manager brings updates. Without a view the properties read the defaults and
// writes are passed over. A voice changed here plays the sound demonstration once. Nothing fails here.
class GeneralRows : public PaneRules
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString appearance READ appearance WRITE setAppearance NOTIFY lookChanged)
    Q_PROPERTY(QString motion READ motion WRITE setMotion NOTIFY lookChanged)
    Q_PROPERTY(QString motionHelp READ motionHelp NOTIFY lookChanged)
    Q_PROPERTY(QString season READ season WRITE setSeason NOTIFY lookChanged)
    // The season menu: label and value of every season, the automatic one naming today's.
    Q_PROPERTY(QVariantList seasons READ seasons NOTIFY lookChanged)
    Q_PROPERTY(QString textSize READ textSize WRITE setTextSize NOTIFY lookChanged)
    Q_PROPERTY(bool playsSounds READ playsSounds WRITE setPlaysSounds NOTIFY soundChanged)
    Q_PROPERTY(QString soundVoice READ soundVoice WRITE setSoundVoice NOTIFY soundChanged)
    Q_PROPERTY(QString voiceHelp READ voiceHelp NOTIFY soundChanged)
    Q_PROPERTY(double soundVolume READ soundVolume WRITE setSoundVolume NOTIFY soundChanged)
    Q_PROPERTY(bool trackpadTaps READ trackpadTaps WRITE setTrackpadTaps NOTIFY soundChanged)
    Q_PROPERTY(bool checksForUpdates READ checksForUpdates WRITE setChecksForUpdates NOTIFY updatesChanged)
    Q_PROPERTY(bool opensAtLogin READ opensAtLogin WRITE setOpensAtLogin NOTIFY loginChanged)

public:
    explicit GeneralRows(QObject *parent = nullptr);

    // The stored key of the automatic update check.
    static constexpr auto updatesKey = "automaticallyChecksForUpdates";

    // The rules, pure.
    static QString motionHelp(Motion motion);
    static QString voiceHelp(SoundVoice voice);
    // The season menu's items on `now` in `region`: "Follow the calendar (now snow)" and the four fixed seasons.
    static QVariantList seasons(const QDateTime &now, const std::optional<QString> &region);
    // The tile's name and its accessible label: "Match System", "Match System appearance".
    static QString appearanceName(Appearance appearance);

    QString appearance() const;
    void setAppearance(const QString &value);
    QString motion() const;
    void setMotion(const QString &value);
    QString motionHelp() const;
    QString season() const;
    void setSeason(const QString &value);
    QVariantList seasons() const;
    QString textSize() const;
    void setTextSize(const QString &value);
    bool playsSounds() const;
    void setPlaysSounds(bool on);
    QString soundVoice() const;
    // A voice other than the current one plays the demonstration in it.
    void setSoundVoice(const QString &value);
    QString voiceHelp() const;
    double soundVolume() const;
    // Kept within 0.1 and 1, so the cues never go silent here.
    void setSoundVolume(double value);
    bool trackpadTaps() const;
    void setTrackpadTaps(bool on);
    bool checksForUpdates() const;
    void setChecksForUpdates(bool on);
    bool opensAtLogin() const;
    void setOpensAtLogin(bool on);

    // The sound cues' demonstration in the current voice and volume.
    Q_INVOKABLE void preview();
    Q_INVOKABLE QString nameOf(const QString &appearance) const;

signals:
    void lookChanged();
    void soundChanged();
    void updatesChanged();
    void loginChanged();

protected:
    void follow(const SettingsViewModel::Parts &parts) override;
};

} // namespace pellam
