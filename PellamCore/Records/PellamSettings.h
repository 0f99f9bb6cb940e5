// The user's choice of how files are named and sorted: one plain value, stored as one JSON document.
#pragma once

#include "Foundation/EnumCases.h"
#include "Foundation/JsonCoding.h"
#include "Records/FileCategory.h"
#include "Records/Rule.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>

namespace pellam {

// The application model owns the current value; every naming run takes a copy. Pure; safe from any thread.
struct PellamSettings
{
    struct DateStyleCases
    {
        // How much of the date a name carries: year, month and day; year and month; none.
        enum Value : quint8 { day, month, none };
    };

    class DateStyle : public EnumCases<DateStyle, DateStyleCases, 3>
    {
    public:
        using EnumCases::EnumCases;
        static const char *rawName(Value value);
    };

    struct DatePositionCases
    {
        // Whether the date goes before or after the name's words.
        enum Value : quint8 { start, end };
    };

    class DatePosition : public EnumCases<DatePosition, DatePositionCases, 2>
    {
    public:
        using EnumCases::EnumCases;
        static const char *rawName(Value value);
    };

    struct SeparatorCases
    {
        // The character between a name's parts.
        enum Value : quint8 { space, dash, underscore };
    };

    class Separator : public EnumCases<Separator, SeparatorCases, 3>
    {
    public:
        using EnumCases::EnumCases;
        static const char *rawName(Value value);
        // " ", "-" or "_".
        QString character() const;
    };

    struct TimingCases
    {
        // When automatic sorting runs: as files arrive, hourly or every evening.
        enum Value : quint8 { arrival, hourly, evening };
    };

    class Timing : public EnumCases<Timing, TimingCases, 3>
    {
    public:
        using EnumCases::EnumCases;
        static const char *rawName(Value value);
    };

    bool renameFiles = true;
    bool tagsFiles = true;
    bool notesForSpotlight = true;
    QMap<QString, QString> folderNames; // default folder name → the user's name for it
    QSet<QString> unsortedFolders;      // default folder names whose files stay where they are
    QList<Rule> rules;                  // in the order they are tried
    bool gathersEvents = true;
    bool coversEvents = true;
    bool namesFromCalendar = false;
    DateStyle dateStyle = DateStyle::day;
    DatePosition datePosition = DatePosition::end;
    Separator separator = Separator::space;
    bool includeAmount = true;
    bool sortIntoFolders = true;
    bool onlyUnclearNames = true;
    bool useAppleIntelligence = true;
    bool automatic = false;
    Timing timing = Timing::arrival;
    bool sortByTheme = true;
    bool gatherDuplicates = true;

    // The twelve distinct default folder names, in the order of the kinds; the only meaningful keys of folderNames
    // and members of unsortedFolders.
    static const QStringList &folders();

    // The JSON keys whose values differ between the two settings.
    static QSet<QString> differing(const PellamSettings &a, const PellamSettings &b);
    // The defaults, with the fields named by `keys` taken from this value.
    PellamSettings keeping(const QSet<QString> &keys) const;
    // The folder for files of `category`: the user's name for its default folder when it cleans to something, else the
    // default; nothing for a kind without a folder or a folder the user switched off.
    std::optional<QString> folderName(FileCategory category) const;

    friend bool operator==(const PellamSettings &, const PellamSettings &) = default;
};

namespace json {
// Writes all twenty keys. Reading takes the default for a missing or null key; a wrong type or an unknown case name
// fails the whole document with DecodingError.
template <> struct Coder<PellamSettings>
{
    static PellamSettings decode(const QJsonValue &value);
    static QJsonValue encode(const PellamSettings &settings);
};
} // namespace json

} // namespace pellam
