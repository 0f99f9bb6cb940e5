// The stored preferences and engine settings: the table of rows, how each type is stored, loading and assigning.
#include "Model/Preferences.h"

#include "Model/LaunchArguments.h"
#include "Model/Observed.h"

#include "Look/Studio.h"

#include "Foundation/Logging.h"
#include "Platform/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <tuple>
#include <type_traits>

namespace pellam {

using namespace Qt::StringLiterals;

namespace {

// How a preference of type T is kept in the preferences file: `read` gives nothing for an absent value or one of the
// wrong type, `write` an invalid variant for a value that removes the key.
template <typename T> struct StoredForm;

// A flag gives a valid variant for false as well as true, so assigning false stores it rather than
// removing the key.
template <> struct StoredForm<bool>
{
    static std::optional<bool> read(const UserDefaults &stored, const QString &key) { return stored.boolean(key); }
    static QVariant write(bool value) { return value; }
};

template <> struct StoredForm<double>
{
    static std::optional<double> read(const UserDefaults &stored, const QString &key) { return stored.number(key); }
    static QVariant write(double value) { return value; }
};

// The case name, matched exactly.
template <CaseEnumeration E> struct StoredForm<E>
{
    // Apart from `read` so that `load` can put the text of a launch argument through the same
    // match as a stored name.
    static std::optional<E> parse(const std::optional<QString> &text)
    {
        return text ? E::fromRawValue(*text) : std::nullopt;
    }
    static std::optional<E> read(const UserDefaults &stored, const QString &key) { return parse(stored.string(key)); }
    static QVariant write(E value) { return value.rawValue(); }
};

// The path; none removes the key.
template <> struct StoredForm<std::optional<FileUrl>>
{
    // The outer optional says whether a path was stored, the inner one is the preference's own
    // value. With no stored text the outer is empty and `load` takes the row's fallback, which is
    // no folder.
    static std::optional<std::optional<FileUrl>> read(const UserDefaults &stored, const QString &key)
    {
        if (const auto path = stored.string(key))
            return FileUrl::fromPath(*path);
        return std::nullopt;
    }
    static QVariant write(const std::optional<FileUrl> &value) { return value ? QVariant(value->path()) : QVariant(); }
};

// The newest `importedKept` keys, oldest first: the one list kept, the cards' imported files, can grow without end.
template <> struct StoredForm<ImportKeys>
{
    static std::optional<ImportKeys> read(const UserDefaults &stored, const QString &key)
    {
        const auto list = stored.strings(key);
        return list ? std::optional(ImportKeys(*list)) : std::nullopt;
    }
    // Cuts only what is stored: with 30001 keys in memory the oldest is left out of the file and
    // is no longer known after a restart.
    static QVariant write(const ImportKeys &value) { return value.newest(Preferences::importedKept); }
};

template <> struct StoredForm<QStringList>
{
    static std::optional<QStringList> read(const UserDefaults &stored, const QString &key)
    {
        return stored.strings(key);
    }
    // An empty list is still a valid variant, so it is stored as an empty list and the key stays.
    static QVariant write(const QStringList &value) { return value; }
};

// The settings with the fields that never read a page again taken from `previous`.
PellamSettings namingPart(PellamSettings settings, const PellamSettings &previous)
{
    // With these four fields made equal to the old ones, a comparison with `previous` sees only
    // the rest. A field added to the settings therefore counts as naming until it is copied here
    // too.
    settings.tagsFiles = previous.tagsFiles;
    settings.notesForSpotlight = previous.notesForSpotlight;
    settings.automatic = previous.automatic;
    settings.timing = previous.timing;
    return settings;
}

// The stored settings, and whether they decoded whole.
struct StoredSettings
{
    // Empty when nothing could be decoded, and the caller then starts from the defaults.
    std::optional<PellamSettings> settings;
    // True only when the first attempt succeeded; settings decoded after rules were left out are
    // present but not whole.
    bool whole = false;
};

// Tries the whole document, then the document without the rules that don't decode.
StoredSettings decodeStored(const QByteArray &data)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    // Text that doesn't parse gives a null document, so this one test covers broken JSON as well
    // as an array at the top.
    if (!document.isObject()) {
        qCWarning(logRecords) << "Stored settings aren't a JSON object; the defaults stand";
        return {};
    }
    QJsonObject object = document.object();
    try {
        return {json::Coder<PellamSettings>::decode(object), true};
    } catch (const DecodingError &error) {
        qCWarning(logRecords) << "Stored settings don't decode whole:" << error.what();
    }
    QJsonArray kept;
    // A missing "rules", or one that isn't an array, reads as an empty array, and the loop passes
    // over it.
    for (const QJsonValue &rule : object.value("rules"_L1).toArray()) {
        try {
            // Decoded only to see whether it throws; the JSON of the rule is what is kept, because
            // the whole object is decoded again below.
            json::Coder<Rule>::decode(rule);
            kept.append(rule);
        } catch (const DecodingError &error) {
            qCWarning(logRecords) << "A stored rule is passed over:" << error.what();
        }
    }
    // Of three rules whose second doesn't decode, the first and third remain in their order. When
    // the fault lay outside the rules, the second attempt throws as well and nothing is returned.
    object.insert("rules"_L1, kept);
    try {
        return {json::Coder<PellamSettings>::decode(object), false};
    } catch (const DecodingError &error) {
        qCWarning(logRecords) << "Stored settings don't decode; the defaults stand:" << error.what();
    }
    return {};
}

} // namespace

// The one table: key, default, field, changed signal, then the effect and when it runs.
const auto &Preferences::rows()
{
    using P = Preferences;
    // Built on first use and then kept, so references to its rows stay valid. The rows are loaded
    // in this order at start. A row with an effect but no `runEffect`, such as the two for
    // searching, emits its signal on assignments and not at start.
    static const auto table = std::tuple{
        Row<Appearance>{"appearance"_L1, Appearance::light, &P::m_appearance, &P::appearanceChanged, nullptr,
                        AtStart::argumentsWin},
        Row<bool>{"aiNoticeDismissed"_L1, false, &P::m_aiNoticeDismissed, &P::aiNoticeDismissedChanged},
        Row<bool>{"showsIsland"_L1, true, &P::m_showsIsland, &P::showsIslandChanged},
        Row<bool>{"sendsNotifications"_L1, true, &P::m_sendsNotifications, &P::sendsNotificationsChanged},
        Row<Motion>{"motion"_L1, Motion::full, &P::m_motion, &P::motionChanged},
        Row<bool>{"playsSounds"_L1, true, &P::m_playsSounds, &P::playsSoundsChanged},
        Row<double>{"soundVolume"_L1, 0.7, &P::m_soundVolume, &P::soundVolumeChanged},
        Row<TextSize>{"textSize"_L1, TextSize::standard, &P::m_textSize, &P::textSizeChanged,
                      [](P &, const TextSize &value) { Studio::instance()->setTextScale(value.textScale()); },
                      AtStart::runEffect},
        Row<SoundVoice>{"soundVoice"_L1, SoundVoice::water, &P::m_soundVoice, &P::soundVoiceChanged},
        Row<bool>{"islandShowsNames"_L1, true, &P::m_islandShowsNames, &P::islandShowsNamesChanged},
        Row<bool>{"quietDuringFocus"_L1, true, &P::m_quietDuringFocus, &P::quietDuringFocusChanged},
        Row<bool>{"islandGlowsUntilSeen"_L1, true, &P::m_islandGlowsUntilSeen, &P::islandGlowsUntilSeenChanged},
        Row<bool>{"trackpadTaps"_L1, true, &P::m_trackpadTaps, &P::trackpadTapsChanged},
        Row<bool>{"offersCameraImport"_L1, true, &P::m_offersCameraImport, &P::offersCameraImportChanged},
        Row<std::optional<FileUrl>>{"importFolder"_L1, std::nullopt, &P::m_importFolder, &P::importFolderChanged},
        Row<ImportKeys>{"importedFromCards"_L1, {}, &P::m_importedFromCards, &P::importedFromCardsChanged},
        Row<Season>{"season"_L1, Season::automatic, &P::m_season, &P::seasonChanged, nullptr, AtStart::argumentsWin},
        Row<bool>{"weeklyNote"_L1, true, &P::m_weeklyNote, &P::weeklyNoteChanged},
        Row<SearchStyle>{"searchStyle"_L1, SearchStyle::smart, &P::m_searchStyle, &P::searchStyleChanged,
                         [](P &preferences, const SearchStyle &) { emit preferences.searchStyleAssigned(); }},
        Row<bool>{"searchReadsInsides"_L1, true, &P::m_searchReadsInsides, &P::searchReadsInsidesChanged,
                  [](P &preferences, const bool &) { emit preferences.searchReadsInsidesAssigned(); }},
        Row<bool>{"welcomed"_L1, false, &P::m_welcomed, &P::welcomedChanged},
        Row<QStringList>{"billingNames"_L1, {}, &P::m_billingNames, &P::billingNamesChanged},
    };
    return table;
}

namespace {

// The table's row of `field`; every field has one.
template <typename T, typename Table> const Preferences::Row<T> &rowOf(const Table &table, T Preferences::*field)
{
    const Preferences::Row<T> *found = nullptr;
    const auto pick = [&](const auto &row) {
        // Rows of another type must be dropped at compile time, since their field pointers can't
        // be compared with this one. For `m_soundVolume` only the one double row is left; for a
        // flag, the field pointer picks among all the bool rows.
        if constexpr (std::is_same_v<std::decay_t<decltype(row)>, Preferences::Row<T>>) {
            if (row.field == field)
                found = &row;
        }
    };
    // Calls `pick` on the rows one after another; the types of the rows differ, so a plain loop
    // can't walk the tuple.
    std::apply([&](const auto &...row) { (pick(row), ...); }, table);
    // Null only for a field without a row of exactly its type, so a new setter needs its row in
    // the table first.
    Q_ASSERT(found);
    return *found;
}

} // namespace

// The island is switched on once for everyone, whatever an earlier version stored.
Preferences::Preferences(std::shared_ptr<UserDefaults> defaults, const LaunchArguments &arguments,
                         std::shared_ptr<PersonalCalendar> calendar, QObject *parent)
    : QObject(parent), m_defaults(std::move(defaults)), m_calendar(std::move(calendar))
{
    UserDefaults &stored = *m_defaults;
    // The key "islandOnByDefault" marks that this was done, so a user who later switches the
    // island off keeps it off. It has to come before the rows are loaded, or this start would
    // still read the old value.
    if (!stored.object(u"islandOnByDefault"_s).isValid()) {
        stored.set(u"islandOnByDefault"_s, true);
        stored.set(u"showsIsland"_s, true);
    }
    loadSettings();
    std::apply([&](const auto &...row) { (load(row, arguments), ...); }, rows());
}

Preferences::~Preferences() = default;

// Fills the field directly: no changed signal is emitted and nothing is written, so a launch
// argument lasts for this run unless the preference is assigned.
template <typename T> void Preferences::load(const Row<T> &row, const LaunchArguments &arguments)
{
    T &field = this->*row.field;
    const QString key(row.key);
    std::optional<T> value;
    // Only case enumerations have `parse`, so the branch for arguments must not be compiled for
    // other types.
    if constexpr (CaseEnumeration<T>) {
        // An argument that names no case leaves `value` empty: the row's fallback is then used,
        // and the stored value isn't looked at.
        const auto argument = row.start == AtStart::argumentsWin ? arguments.string(key) : std::nullopt;
        if (argument)
            value = StoredForm<T>::parse(argument);
        else
            value = StoredForm<T>::read(*m_defaults, key);
    } else {
        value = StoredForm<T>::read(*m_defaults, key);
    }
    field = value.value_or(row.fallback);
    // The effect is called without a null check, so a row marked `runEffect` must have one. It
    // runs after the field is set, which lets it read the preferences as well as its argument.
    if (row.start == AtStart::runEffect)
        row.effect(*this, field);
}

// The path of every preference setter: field and changed signal first, then the key, then the
// effect. A slot called directly by the changed signal therefore runs before the key is written.
template <typename T> void Preferences::set(const Row<T> &row, const T &value)
{
    assignObserved(*this, this->*row.field, value, row.changed);
    UserDefaults &stored = *m_defaults;
    // An invalid variant means the value is stored as an absent key, which is how clearing the
    // import folder works.
    if (const QVariant written = StoredForm<T>::write(value); written.isValid())
        stored.set(QString(row.key), written);
    else
        stored.remove(QString(row.key));
    // Last, so that a listener of `searchStyleAssigned`, for one, finds the new value both in the
    // field and under its key.
    if (row.effect)
        row.effect(*this, value);
}

// This setter and those after it, down to `setWelcomed`, differ only in the field they name:
// `rowOf` finds its row and `set` does the work.
void Preferences::setAppearance(Appearance value)
{
    set(rowOf(rows(), &Preferences::m_appearance), value);
}

void Preferences::setAiNoticeDismissed(bool value)
{
    set(rowOf(rows(), &Preferences::m_aiNoticeDismissed), value);
}

void Preferences::setShowsIsland(bool value)
{
    set(rowOf(rows(), &Preferences::m_showsIsland), value);
}

void Preferences::setSendsNotifications(bool value)
{
    set(rowOf(rows(), &Preferences::m_sendsNotifications), value);
}

void Preferences::setMotion(Motion value)
{
    set(rowOf(rows(), &Preferences::m_motion), value);
}

void Preferences::setPlaysSounds(bool value)
{
    set(rowOf(rows(), &Preferences::m_playsSounds), value);
}

// No range is applied here; the number is stored as the caller gives it.
void Preferences::setSoundVolume(double value)
{
    set(rowOf(rows(), &Preferences::m_soundVolume), value);
}

void Preferences::setTextSize(TextSize value)
{
    set(rowOf(rows(), &Preferences::m_textSize), value);
}

void Preferences::setSoundVoice(SoundVoice value)
{
    set(rowOf(rows(), &Preferences::m_soundVoice), value);
}

void Preferences::setIslandShowsNames(bool value)
{
    set(rowOf(rows(), &Preferences::m_islandShowsNames), value);
}

void Preferences::setQuietDuringFocus(bool value)
{
    set(rowOf(rows(), &Preferences::m_quietDuringFocus), value);
}

void Preferences::setIslandGlowsUntilSeen(bool value)
{
    set(rowOf(rows(), &Preferences::m_islandGlowsUntilSeen), value);
}

void Preferences::setTrackpadTaps(bool value)
{
    set(rowOf(rows(), &Preferences::m_trackpadTaps), value);
}

void Preferences::setOffersCameraImport(bool value)
{
    set(rowOf(rows(), &Preferences::m_offersCameraImport), value);
}

void Preferences::setImportFolder(const std::optional<FileUrl> &value)
{
    set(rowOf(rows(), &Preferences::m_importFolder), value);
}

void Preferences::setImportedFromCards(const ImportKeys &value)
{
    set(rowOf(rows(), &Preferences::m_importedFromCards), value);
}

void Preferences::setBillingNames(const QStringList &value)
{
    set(rowOf(rows(), &Preferences::m_billingNames), value);
}

void Preferences::setSeason(Season value)
{
    set(rowOf(rows(), &Preferences::m_season), value);
}

void Preferences::setWeeklyNote(bool value)
{
    set(rowOf(rows(), &Preferences::m_weeklyNote), value);
}

void Preferences::setSearchStyle(SearchStyle value)
{
    set(rowOf(rows(), &Preferences::m_searchStyle), value);
}

void Preferences::setSearchReadsInsides(bool value)
{
    set(rowOf(rows(), &Preferences::m_searchReadsInsides), value);
}

// Unlike `countAsWelcomed`, this writes the key and announces the change.
void Preferences::setWelcomed(bool value)
{
    set(rowOf(rows(), &Preferences::m_welcomed), value);
}

// Fields the user never chose follow the defaults of this version. Stored data that doesn't decode whole is copied
// to "settingsUnreadable" before the next change can overwrite it; its rules that decode, and the rest, are kept.
void Preferences::loadSettings()
{
    UserDefaults &stored = *m_defaults;
    const std::optional<QByteArray> data = stored.data(u"settings"_s);
    StoredSettings decoded;
    if (data) {
        decoded = decodeStored(*data);
        // Tested only when there was data, since `whole` is also false on a first start.
        // "settings" itself isn't rewritten here, so the copy is made again at each start until
        // the settings are next assigned.
        if (!decoded.whole)
            stored.set(u"settingsUnreadable"_s, *data);
    }
    // The stored names win. Without them, the fields in which the stored settings differ from the
    // defaults count as chosen; without settings either, the set stays empty. Names found this way
    // aren't saved until a later change adds one.
    if (const auto chosen = stored.strings(u"chosenSettings"_s))
        m_chosenSettings = QSet<QString>(chosen->cbegin(), chosen->cend());
    else if (decoded.settings)
        m_chosenSettings = PellamSettings::differing(*decoded.settings, PellamSettings());
    // Assigned directly, with no signal and nothing saved, as this runs inside the constructor.
    m_settings = decoded.settings.value_or(PellamSettings()).keeping(m_chosenSettings);
}

void Preferences::setSettings(const PellamSettings &value)
{
    // Copied before the assignment overwrites it; the comparisons in `settingsChangedFrom` need
    // the old values.
    const PellamSettings previous = m_settings;
    assignObserved(*this, m_settings, value, &Preferences::settingsChanged);
    settingsChangedFrom(previous);
}

void Preferences::settingsChangedFrom(const PellamSettings &previous)
{
    UserDefaults &stored = *m_defaults;
    const QJsonValue encoded = json::Coder<PellamSettings>::encode(m_settings);
    // Written on every assignment, also an equal one. This replaces data that didn't decode, which
    // `loadSettings` has by then copied aside.
    stored.set(u"settings"_s, QJsonDocument(encoded.toObject()).toJson(QJsonDocument::Compact));

    const QSet<QString> changed = PellamSettings::differing(previous, m_settings);
    // Equal settings give an empty set, which any set contains, so the names are written only when
    // a new one joins them.
    if (!m_chosenSettings.contains(changed)) {
        // The set only grows: a field changed and then set back to its default still counts as
        // chosen.
        m_chosenSettings.unite(changed);
        QStringList chosen(m_chosenSettings.cbegin(), m_chosenSettings.cend());
        // A QSet has no fixed order, so sorting makes the same names give the same stored list.
        chosen.sort();
        stored.set(u"chosenSettings"_s, chosen);
    }

    // Desktop notifications need no permission here, so switching automatic sorting on asks nothing.
    if (m_settings.automatic != previous.automatic)
        emit automaticSwitched(m_settings.automatic);

    // When only automatic sorting was switched, the two sides are equal and no page is read again.
    // When a naming field changed with it, both signals go out, `automaticSwitched` first.
    if (namingPart(m_settings, previous) != previous)
        emit namingChanged();
}

} // namespace pellam
