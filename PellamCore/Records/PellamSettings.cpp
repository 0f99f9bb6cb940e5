// Engine settings: the enumerations, default folders, the JSON document and the key-wise merge with the defaults.
#include "Records/PellamSettings.h"

#include "Foundation/Logging.h"
#include "Foundation/SafeNames.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// Converts the engine settings to one JSON object and back, and builds the comparison and the
// merge on that form. differing() and keeping() work key by key on encoded objects, so a field
// handled by both encode() and decode() takes part in them without further code, while one missing
// there is invisible to them. folderName() works on the value itself and combines the category's
// default folder with the user's names and the switched-off folders.
constexpr std::array<const char *, PellamSettings::DateStyle::count> dateStyles{"day", "month", "none"};
// Each name table is indexed by the enum value, without a bounds check, so its order must match
// the enum's. Too few names would still compile and leave null pointers at the end. The names are
// also the stored form, so changing one makes older documents fail to decode.
constexpr std::array<const char *, PellamSettings::DatePosition::count> datePositions{"start", "end"};
constexpr std::array<const char *, PellamSettings::Separator::count> separators{"space", "dash", "underscore"};
constexpr std::array<const char *, PellamSettings::Timing::count> timings{"arrival", "hourly", "evening"};

// Private wrappers give the map and the set their stored form without claiming those Qt types' coding for the
// whole library.
struct StoredNames
{
    QMap<QString, QString> names;
};
struct StoredSet
{
    QSet<QString> set;
};

// Leaves `field` at its value when the key is missing or null.
template <typename T> void take(const QJsonObject &object, QLatin1StringView key, T &field)
{
    // Only an absent value keeps the default. A value of the wrong type throws from here and ends
    // the whole decode.
    if (auto value = json::maybe<T>(object, key))
        field = std::move(*value);
}

QJsonObject encoded(const PellamSettings &settings)
{
    return json::Coder<PellamSettings>::encode(settings).toObject();
}

} // namespace

namespace json {

// This specialization and the next must stay above the settings coder, because a template has to
// be specialized before the first use that would instantiate it.
template <> struct Coder<StoredNames>
{
    static StoredNames decode(const QJsonValue &value)
    {
        const QJsonObject object = Coder<QJsonObject>::decode(value);
        StoredNames stored;
        for (auto entry = object.begin(); entry != object.end(); ++entry)
            stored.names.insert(entry.key(), Coder<QString>::decode(entry.value()));
        return stored;
    }
    static QJsonValue encode(const StoredNames &stored)
    {
        QJsonObject object;
        for (auto entry = stored.names.begin(); entry != stored.names.end(); ++entry)
            object.insert(entry.key(), entry.value());
        return object;
    }
};

// Written sorted, so that equal sets always give equal documents.
template <> struct Coder<StoredSet>
{
    static StoredSet decode(const QJsonValue &value)
    {
        const QStringList list = Coder<QStringList>::decode(value);
        // Repeated names in the list collapse into one member.
        return {QSet<QString>(list.begin(), list.end())};
    }
    static QJsonValue encode(const StoredSet &stored)
    {
        QStringList list(stored.set.begin(), stored.set.end());
        // A QSet has no fixed order, and JSON arrays compare element by element. Unsorted, two
        // equal sets could make differing() report unsortedFolders as changed.
        list.sort();
        return Coder<QStringList>::encode(list);
    }
};

PellamSettings Coder<PellamSettings>::decode(const QJsonValue &value)
{
    const QJsonObject object = Coder<QJsonObject>::decode(value);
    // Starts from the defaults in the struct, so an empty object decodes to the default settings.
    PellamSettings settings;
    take(object, "renameFiles"_L1, settings.renameFiles);
    take(object, "tagsFiles"_L1, settings.tagsFiles);
    take(object, "notesForSpotlight"_L1, settings.notesForSpotlight);
    // take() needs the field to have the decoded type. The map and the set are read through their
    // wrappers and copied out instead, with the same result for a missing key.
    if (const auto names = maybe<StoredNames>(object, "folderNames"_L1))
        settings.folderNames = names->names;
    if (const auto unsorted = maybe<StoredSet>(object, "unsortedFolders"_L1))
        settings.unsortedFolders = unsorted->set;
    take(object, "rules"_L1, settings.rules);
    take(object, "gathersEvents"_L1, settings.gathersEvents);
    take(object, "coversEvents"_L1, settings.coversEvents);
    take(object, "namesFromCalendar"_L1, settings.namesFromCalendar);
    take(object, "dateStyle"_L1, settings.dateStyle);
    take(object, "datePosition"_L1, settings.datePosition);
    take(object, "separator"_L1, settings.separator);
    take(object, "includeAmount"_L1, settings.includeAmount);
    take(object, "sortIntoFolders"_L1, settings.sortIntoFolders);
    take(object, "onlyUnclearNames"_L1, settings.onlyUnclearNames);
    take(object, "useAppleIntelligence"_L1, settings.useAppleIntelligence);
    take(object, "automatic"_L1, settings.automatic);
    take(object, "timing"_L1, settings.timing);
    take(object, "sortByTheme"_L1, settings.sortByTheme);
    take(object, "gatherDuplicates"_L1, settings.gatherDuplicates);
    return settings;
}

QJsonValue Coder<PellamSettings>::encode(const PellamSettings &settings)
{
    QJsonObject object;
    put(object, "renameFiles"_L1, settings.renameFiles);
    put(object, "tagsFiles"_L1, settings.tagsFiles);
    put(object, "notesForSpotlight"_L1, settings.notesForSpotlight);
    put(object, "folderNames"_L1, StoredNames{settings.folderNames});
    put(object, "unsortedFolders"_L1, StoredSet{settings.unsortedFolders});
    put(object, "rules"_L1, settings.rules);
    put(object, "gathersEvents"_L1, settings.gathersEvents);
    put(object, "coversEvents"_L1, settings.coversEvents);
    put(object, "namesFromCalendar"_L1, settings.namesFromCalendar);
    put(object, "dateStyle"_L1, settings.dateStyle);
    put(object, "datePosition"_L1, settings.datePosition);
    put(object, "separator"_L1, settings.separator);
    put(object, "includeAmount"_L1, settings.includeAmount);
    put(object, "sortIntoFolders"_L1, settings.sortIntoFolders);
    put(object, "onlyUnclearNames"_L1, settings.onlyUnclearNames);
    put(object, "useAppleIntelligence"_L1, settings.useAppleIntelligence);
    put(object, "automatic"_L1, settings.automatic);
    put(object, "timing"_L1, settings.timing);
    put(object, "sortByTheme"_L1, settings.sortByTheme);
    put(object, "gatherDuplicates"_L1, settings.gatherDuplicates);
    return object;
}

} // namespace json

const char *PellamSettings::DateStyle::rawName(Value value)
{
    return dateStyles[value];
}

const char *PellamSettings::DatePosition::rawName(Value value)
{
    return datePositions[value];
}

const char *PellamSettings::Separator::rawName(Value value)
{
    return separators[value];
}

QString PellamSettings::Separator::character() const
{
    // Without a default label the compiler can warn when a new case is not handled. The space case
    // leaves the switch and shares the final return.
    switch (m_value) {
    case dash:
        return u"-"_s;
    case underscore:
        return u"_"_s;
    case space:
        break;
    }
    return u" "_s;
}

const char *PellamSettings::Timing::rawName(Value value)
{
    return timings[value];
}

const QStringList &PellamSettings::folders()
{
    // Built once, on the first call; C++ makes that initialization safe when several threads
    // arrive together.
    static const QStringList names = [] {
        QStringList list;
        for (FileCategory category : FileCategory::allCases()) {
            const auto folder = category.folderName();
            // Kinds may share a folder, and some have none. Kinds with the folders A, B, none, A
            // give the list A, B, so the first appearance sets the order.
            if (folder && !list.contains(*folder))
                list.append(*folder);
        }
        return list;
    }();
    return names;
}

QSet<QString> PellamSettings::differing(const PellamSettings &a, const PellamSettings &b)
{
    const QJsonObject first = encoded(a);
    const QJsonObject second = encoded(b);
    QSet<QString> keys;
    // Keys present in both objects are visited twice, which the result set absorbs. Values are
    // compared whole: one renamed folder reports the entire folderNames key.
    for (const QString &key : first.keys() + second.keys()) {
        if (first.contains(key) != second.contains(key) || first.value(key) != second.value(key))
            keys.insert(key);
    }
    return keys;
}

PellamSettings PellamSettings::keeping(const QSet<QString> &keys) const
{
    // Starts from the encoded defaults and overwrites just the wanted keys. If this value has a
    // dash separator and automatic on, keeping only "separator" gives the dash with automatic off.
    // Names in `keys` that are not settings keys have no effect.
    QJsonObject merged = encoded(PellamSettings());
    const QJsonObject own = encoded(*this);
    for (auto entry = own.begin(); entry != own.end(); ++entry) {
        if (keys.contains(entry.key()))
            merged.insert(entry.key(), entry.value());
    }
    try {
        return json::Coder<PellamSettings>::decode(merged);
    } catch (const DecodingError &error) {
        qCWarning(logRecords) << "Settings kept whole; the kept keys do not decode:" << error.what();
        // The fallback returns every field of this value, including those whose keys were not
        // asked for.
        return *this;
    }
}

std::optional<QString> PellamSettings::folderName(FileCategory category) const
{
    const auto folder = category.folderName();
    // The switched-off set holds default names, so this test comes before the user's name is
    // looked up, and renaming a folder does not switch it back on.
    if (!folder || unsortedFolders.contains(*folder))
        return std::nullopt;
    // A folder without an entry yields an empty string here. If "Papers" were a default mapped to
    // "Bills", files would go to "Bills"; mapped to text that cleans to nothing, they would go to
    // "Papers".
    const QString own = SafeNames::sanitize(folderNames.value(*folder));
    return own.isEmpty() ? *folder : own;
}

} // namespace pellam
