// The General pane's preferences, descriptions and season menu.
#include "Screens/Settings/GeneralRows.h"

#include "Look/Localized.h"
#include "Model/LoginStart.h"
#include "Model/Preferences.h"

#include "Platform/UserDefaults.h"

#include <algorithm>

namespace pellam {

using namespace Qt::Literals::StringLiterals;

// Passes the pane's values between its controls and the preferences, keeping no copy here: each
// getter reads the current value and each setter writes it through. Kinds such as motion or season
// travel as their raw strings. For the look and sound values, the preferences' own signals, joined
// in follow(), tell the pane to read again. The update flag has no such signal here, so its setter
// emits one itself, and the login setter emits too.
GeneralRows::GeneralRows(QObject *parent) : PaneRules(parent)
{
    // Another view can bring other values for every property, so all four groups are announced.
    connect(this, &PaneRules::viewChanged, this, [this] {
        emit lookChanged();
        emit soundChanged();
        emit updatesChanged();
        emit loginChanged();
    });
}

void GeneralRows::follow(const SettingsViewModel::Parts &parts)
{
    const Preferences *preferences = &parts.preferences;
    const auto look = [this] { emit lookChanged(); };
    const auto sound = [this] { emit soundChanged(); };
    // The braced list compiles only while all the signals in it have the same type; one with other
    // arguments needs its own connect.
    for (auto signal : {&Preferences::appearanceChanged, &Preferences::motionChanged, &Preferences::seasonChanged,
                        &Preferences::textSizeChanged})
        connect(preferences, signal, followed(), look);
    for (auto signal : {&Preferences::playsSoundsChanged, &Preferences::soundVoiceChanged,
                        &Preferences::soundVolumeChanged, &Preferences::trackpadTapsChanged})
        connect(preferences, signal, followed(), sound);
    connect(&parts.loginStart, &LoginStart::opensAtLoginChanged, followed(), [this] { emit loginChanged(); });
}

QString GeneralRows::motionHelp(Motion motion)
{
    // The switch has no default, so a compiler can warn when a new case lacks its sentence; a
    // value outside the cases ends in the empty text below.
    switch (Motion::Value(motion)) {
    case Motion::full:
        return localized(u"Files lift off the pond and fly into their folders, about three seconds in all."_s);
    case Motion::quick:
        return localized(u"The same, in about a second."_s);
    case Motion::off:
        return localized(u"Nothing flies or turns. Files simply appear in their folders."_s);
    }
    return {};
}

QString GeneralRows::voiceHelp(SoundVoice voice)
{
    switch (SoundVoice::Value(voice)) {
    case SoundVoice::mallet:
        return localized(u"Warm wood, like a marimba."_s);
    case SoundVoice::glass:
        return localized(u"A soft celesta, bell-like and clear."_s);
    case SoundVoice::water:
        return localized(u"Droplets on a still pond."_s);
    }
    return {};
}

QVariantList GeneralRows::seasons(const QDateTime &now, const std::optional<QString> &region)
{
    // The automatic season is resolved for the given date and region, so the first item can name
    // what falls today. On a winter day the word is "snow" and the label reads "Follow the
    // calendar (now snow)".
    const Season today = Season(Season::automatic).resolved(now, region);
    // Winter has no test of its own: whatever isn't spring, summer or autumn gives "snow".
    const QString word = localized(today == Season::spring   ? u"petals"_s
                                   : today == Season::summer ? u"fireflies"_s
                                   : today == Season::autumn ? u"leaves"_s
                                                             : u"snow"_s);
    const auto item = [](const QString &label, Season season) {
        return QVariantMap{{u"label"_s, label}, {u"value"_s, season.rawValue()}};
    };
    return {item(localized(u"Follow the calendar (now %1)"_s).arg(word), Season::automatic),
            item(localized(u"Spring: plum blossom"_s), Season::spring),
            item(localized(u"Summer: fireflies"_s), Season::summer),
            item(localized(u"Autumn: golden leaves"_s), Season::autumn),
            item(localized(u"Winter: snow"_s), Season::winter)};
}

QString GeneralRows::appearanceName(Appearance appearance)
{
    switch (Appearance::Value(appearance)) {
    case Appearance::system:
        return localized(u"Match System"_s);
    case Appearance::light:
        return localized(u"Light"_s);
    case Appearance::dark:
        return localized(u"Dark"_s);
    }
    return {};
}

QString GeneralRows::nameOf(const QString &appearance) const
{
    // A string that is no appearance's raw value gives an empty name.
    const auto value = Appearance::fromRawValue(appearance);
    return value ? appearanceName(*value) : QString();
}

QString GeneralRows::appearance() const
{
    return caseOf(&Preferences::appearance, Appearance(Appearance::light));
}

void GeneralRows::setAppearance(const QString &value)
{
    choose(&Preferences::setAppearance, value);
}

QString GeneralRows::motion() const
{
    return caseOf(&Preferences::motion, Motion(Motion::full));
}

void GeneralRows::setMotion(const QString &value)
{
    choose(&Preferences::setMotion, value);
}

QString GeneralRows::motionHelp() const
{
    // The fallback is the same case that motion() names, so the sentence and the selected choice
    // agree.
    return motionHelp(Motion::fromRawValue(motion()).value_or(Motion::full));
}

QString GeneralRows::season() const
{
    return caseOf(&Preferences::season, Season(Season::automatic));
}

void GeneralRows::setSeason(const QString &value)
{
    choose(&Preferences::setSeason, value);
}

QVariantList GeneralRows::seasons() const
{
    // Date and region are taken anew at each read, but the pane reads again only on lookChanged.
    return seasons(QDateTime::currentDateTime(), Season::currentRegion());
}

QString GeneralRows::textSize() const
{
    return caseOf(&Preferences::textSize, TextSize(TextSize::standard));
}

void GeneralRows::setTextSize(const QString &value)
{
    choose(&Preferences::setTextSize, value);
}

bool GeneralRows::playsSounds() const
{
    // On without a view; the same holds for the trackpad taps and the update check.
    return !parts() || parts()->preferences.playsSounds();
}

void GeneralRows::setPlaysSounds(bool on)
{
    if (parts())
        parts()->preferences.setPlaysSounds(on);
}

QString GeneralRows::soundVoice() const
{
    return caseOf(&Preferences::soundVoice, SoundVoice(SoundVoice::water));
}

void GeneralRows::setSoundVoice(const QString &value)
{
    // Compared before the write, because afterwards the old voice is gone.
    const bool changes = value != soundVoice();
    choose(&Preferences::setSoundVoice, value);
    // The second comparison makes sure the new voice was really taken. Going from water to glass
    // plays once; choosing glass again, or a value that the preferences don't end up holding,
    // plays nothing.
    if (changes && value == soundVoice())
        preview();
}

QString GeneralRows::voiceHelp() const
{
    return voiceHelp(SoundVoice::fromRawValue(soundVoice()).value_or(SoundVoice::water));
}

double GeneralRows::soundVolume() const
{
    // 0.7 stands in while there is no view. The stored volume is passed on as it is; only writing
    // limits it.
    return parts() ? parts()->preferences.soundVolume() : 0.7;
}

void GeneralRows::setSoundVolume(double value)
{
    // 0 is stored as 0.1 and 1.4 as 1.0.
    if (parts())
        parts()->preferences.setSoundVolume(std::clamp(value, 0.1, 1.0));
}

bool GeneralRows::trackpadTaps() const
{
    return !parts() || parts()->preferences.trackpadTaps();
}

void GeneralRows::setTrackpadTaps(bool on)
{
    if (parts())
        parts()->preferences.setTrackpadTaps(on);
}

bool GeneralRows::checksForUpdates() const
{
    // A flag that was never stored counts as on, so only a stored false turns the switch off.
    return !parts() || parts()->defaults->boolean(QString::fromLatin1(updatesKey)).value_or(true);
}

void GeneralRows::setChecksForUpdates(bool on)
{
    if (!parts())
        return;
    // Written straight to the defaults, past the preferences, so no connection in follow() would
    // report it; the signal has to be sent here.
    parts()->defaults->set(QString::fromLatin1(updatesKey), on);
    emit updatesChanged();
}

bool GeneralRows::opensAtLogin() const
{
    // Unlike the other switches, this one reads as off without a view.
    return parts() && parts()->loginStart.opensAtLogin();
}

void GeneralRows::setOpensAtLogin(bool on)
{
    if (!parts())
        return;
    parts()->loginStart.setOpensAtLogin(on);
    // The switch shows what the entry holds, also when the write failed and nothing changed.
    emit loginChanged();
}

void GeneralRows::preview()
{
    // The demonstration is optional in the parts, so it is tested before the call.
    if (parts() && parts()->previewSounds)
        parts()->previewSounds();
}

} // namespace pellam
