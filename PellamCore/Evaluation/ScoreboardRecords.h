// The records of the naming scoreboard: what a labelled file should become, a recorded scoring run and one recorded
// engine answer, with their JSON coding and the two files of an evaluation folder.
#pragma once

#include "Foundation/FileUrl.h"
#include "Foundation/JsonCoding.h"
#include "Naming/EngineTrace.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// Plain values, safe to copy between threads. Coding: field names as keys, absent optionals left out on writing,
// missing or null keys absent on reading, unknown keys ignored; a missing required key or a value of the wrong type
// fails the whole document with DecodingError, so not one record of a bad file is used.
namespace pellam::Scoreboard {

// What one labelled file should become; "truth.json" holds a list of them, written by hand.
struct Truth
{
    QString file;  // relative to the evaluation folder, "/" between folders
    QString group; // a name beginning with "sealed" is held out: counted, never listed
    std::optional<QString> category;
    std::optional<QString> videoKind;
    std::optional<QString> theme;
    std::optional<QStringList> nameHas;
    std::optional<QStringList> nameAlsoHas;
    std::optional<QStringList> nameAvoids;
    std::optional<QString> amount;
    std::optional<QString> copyOf; // present: a copy check; empty: the file must be taken for no copy
    std::optional<QStringList> datesInPaper;
    std::optional<QStringList> sumsInPaper;

    friend bool operator==(const Truth &, const Truth &) = default;
};

// One recorded scoring run; "scores.json" holds them oldest first.
struct Past
{
    QString label;
    QDateTime date;
    QMap<QString, QList<int>> groups; // group name to (files right, files scored)
    std::optional<bool> withModel;

    // The run's mode: its withModel, else whether its label lacks "rules".
    bool usedModel() const;

    friend bool operator==(const Past &, const Past &) = default;
};

// The engine's answer for one file, as a golden run records it.
struct Golden
{
    QString file;     // relative to the folder run over
    QString name;     // extension included
    QString folder;   // destination below the file's own folder, beginning with "/"; empty: the file stays
    QString category; // FileCategory case name
    std::optional<QString> kind;
    bool sure = false;
    QString summary;
    std::optional<QStringList> why;
    std::optional<ModelAnswer> model;
    std::optional<double> seconds;
    std::optional<QHash<QString, double>> signalValues; // stored under "signals" (a Qt keyword)

    friend bool operator==(const Golden &, const Golden &) = default;
};

// "truth.json" of the folder. Throws std::system_error when it can't be read, DecodingError when it doesn't decode.
QList<Truth> readTruth(const FileUrl &folder);
// "scores.json" of the folder; empty when it is missing, unreadable or doesn't decode.
QList<Past> readScores(const FileUrl &folder);
// Replaces "scores.json" of the folder with the runs, through a temporary file beside it; false on failure.
bool writeScores(const FileUrl &folder, const QList<Past> &runs);

// One line per group whose latest recorded score fell below its best earlier score among the runs of the same mode
// that scored as many files: "group: 2 of 5, best was 3", groups in code-point order. Never fails, writes nothing.
QStringList regressions(const FileUrl &folder);

} // namespace pellam::Scoreboard

namespace pellam::json {
template <> struct Coder<Scoreboard::Truth>
{
    static Scoreboard::Truth decode(const QJsonValue &value);
    static QJsonValue encode(const Scoreboard::Truth &truth);
};
template <> struct Coder<Scoreboard::Past>
{
    static Scoreboard::Past decode(const QJsonValue &value);
    static QJsonValue encode(const Scoreboard::Past &past);
};
template <> struct Coder<Scoreboard::Golden>
{
    static Scoreboard::Golden decode(const QJsonValue &value);
    static QJsonValue encode(const Scoreboard::Golden &golden);
};
} // namespace pellam::json
