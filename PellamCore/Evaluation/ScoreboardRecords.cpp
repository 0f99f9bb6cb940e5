// The scoreboard's records, their coding, the evaluation folder's two files and the regression lines.
#include "Evaluation/ScoreboardRecords.h"

#include "Evaluation/EvaluationText.h"
#include "Foundation/Logging.h"
#include "Platform/FileWriting.h"

#include <QFile>

#include <system_error>

namespace pellam::json {

using namespace Qt::Literals::StringLiterals;

// Absent and empty stay apart: a missing "copyOf" means no copy check, while an empty one is a
// check that the file is no copy. Defaulting the optionals to empty values would turn ordinary
// entries into copy checks.
Scoreboard::Truth Coder<Scoreboard::Truth>::decode(const QJsonValue &value)
{
    const QJsonObject object = Coder<QJsonObject>::decode(value);
    Scoreboard::Truth truth;
    truth.file = require<QString>(object, "file"_L1);
    truth.group = require<QString>(object, "group"_L1);
    truth.category = maybe<QString>(object, "category"_L1);
    truth.videoKind = maybe<QString>(object, "videoKind"_L1);
    truth.theme = maybe<QString>(object, "theme"_L1);
    truth.nameHas = maybe<QList<QString>>(object, "nameHas"_L1);
    truth.nameAlsoHas = maybe<QList<QString>>(object, "nameAlsoHas"_L1);
    truth.nameAvoids = maybe<QList<QString>>(object, "nameAvoids"_L1);
    truth.amount = maybe<QString>(object, "amount"_L1);
    truth.copyOf = maybe<QString>(object, "copyOf"_L1);
    truth.datesInPaper = maybe<QList<QString>>(object, "datesInPaper"_L1);
    truth.sumsInPaper = maybe<QList<QString>>(object, "sumsInPaper"_L1);
    return truth;
}

// The keys must match those in decode(). A misspelt optional key would be ignored on reading and
// its value lost without an error; a misspelt required one would fail the whole document.
QJsonValue Coder<Scoreboard::Truth>::encode(const Scoreboard::Truth &truth)
{
    QJsonObject object;
    put(object, "file"_L1, truth.file);
    put(object, "group"_L1, truth.group);
    put(object, "category"_L1, truth.category);
    put(object, "videoKind"_L1, truth.videoKind);
    put(object, "theme"_L1, truth.theme);
    put(object, "nameHas"_L1, truth.nameHas);
    put(object, "nameAlsoHas"_L1, truth.nameAlsoHas);
    put(object, "nameAvoids"_L1, truth.nameAvoids);
    put(object, "amount"_L1, truth.amount);
    put(object, "copyOf"_L1, truth.copyOf);
    put(object, "datesInPaper"_L1, truth.datesInPaper);
    put(object, "sumsInPaper"_L1, truth.sumsInPaper);
    return object;
}

Scoreboard::Past Coder<Scoreboard::Past>::decode(const QJsonValue &value)
{
    const QJsonObject object = Coder<QJsonObject>::decode(value);
    Scoreboard::Past past;
    past.label = require<QString>(object, "label"_L1);
    past.date = require<QDateTime>(object, "date"_L1);
    const QJsonObject groups = require<QJsonObject>(object, "groups"_L1);
    for (auto group = groups.begin(); group != groups.end(); ++group) {
        // The group's name is put before the error, as in "groups: letters: ...", so the bad entry
        // can be found in a long file. The number of integers in the list is not checked here, so
        // users of the groups must allow for lists that don't hold exactly two.
        try {
            past.groups.insert(group.key(), Coder<QList<int>>::decode(group.value()));
        } catch (const DecodingError &error) {
            throw DecodingError("groups: " + group.key().toStdString() + ": " + error.what());
        }
    }
    past.withModel = maybe<bool>(object, "withModel"_L1);
    return past;
}

QJsonValue Coder<Scoreboard::Past>::encode(const Scoreboard::Past &past)
{
    QJsonObject object;
    put(object, "label"_L1, past.label);
    put(object, "date"_L1, past.date);
    QJsonObject groups;
    for (auto group = past.groups.begin(); group != past.groups.end(); ++group)
        groups.insert(group.key(), Coder<QList<int>>::encode(group.value()));
    put(object, "groups"_L1, groups);
    put(object, "withModel"_L1, past.withModel);
    return object;
}

namespace {

// Throws on the first value that is no number. The caller adds the "signals: " prefix to the
// message.
QHash<QString, double> decodeSignals(const QJsonValue &value)
{
    QHash<QString, double> signalValues;
    const QJsonObject object = Coder<QJsonObject>::decode(value);
    for (auto signal = object.begin(); signal != object.end(); ++signal)
        signalValues.insert(signal.key(), Coder<double>::decode(signal.value()));
    return signalValues;
}

// A QHash has no fixed order, but QJsonObject keeps its keys sorted, so equal signals are written
// in the same order each time.
QJsonObject encodeSignals(const QHash<QString, double> &signalValues)
{
    QJsonObject object;
    for (auto signal = signalValues.begin(); signal != signalValues.end(); ++signal)
        object.insert(signal.key(), signal.value());
    return object;
}

} // namespace

Scoreboard::Golden Coder<Scoreboard::Golden>::decode(const QJsonValue &value)
{
    const QJsonObject object = Coder<QJsonObject>::decode(value);
    Scoreboard::Golden golden;
    golden.file = require<QString>(object, "file"_L1);
    golden.name = require<QString>(object, "name"_L1);
    golden.folder = require<QString>(object, "folder"_L1);
    golden.category = require<QString>(object, "category"_L1);
    golden.kind = maybe<QString>(object, "kind"_L1);
    golden.sure = require<bool>(object, "sure"_L1);
    golden.summary = require<QString>(object, "summary"_L1);
    golden.why = maybe<QList<QString>>(object, "why"_L1);
    golden.model = maybe<ModelAnswer>(object, "model"_L1);
    golden.seconds = maybe<double>(object, "seconds"_L1);
    // Fetched as a plain object first, so that a missing key leaves the field absent while an
    // empty object gives a present but empty hash.
    if (const auto signalValues = maybe<QJsonObject>(object, "signals"_L1)) {
        try {
            golden.signalValues = decodeSignals(*signalValues);
        } catch (const DecodingError &error) {
            throw DecodingError(std::string("signals: ") + error.what());
        }
    }
    return golden;
}

QJsonValue Coder<Scoreboard::Golden>::encode(const Scoreboard::Golden &golden)
{
    QJsonObject object;
    put(object, "file"_L1, golden.file);
    put(object, "name"_L1, golden.name);
    put(object, "folder"_L1, golden.folder);
    put(object, "category"_L1, golden.category);
    put(object, "kind"_L1, golden.kind);
    put(object, "sure"_L1, golden.sure);
    put(object, "summary"_L1, golden.summary);
    put(object, "why"_L1, golden.why);
    put(object, "model"_L1, golden.model);
    put(object, "seconds"_L1, golden.seconds);
    // Tested by hand because encodeSignals() needs an actual hash. An empty hash is still written,
    // as an empty object, and so reads back as present.
    if (golden.signalValues)
        put(object, "signals"_L1, encodeSignals(*golden.signalValues));
    return object;
}

} // namespace pellam::json

namespace pellam::Scoreboard {

using namespace Qt::Literals::StringLiterals;

namespace {

// The whole file; std::system_error when it can't be opened or read.
QByteArray readWhole(const FileUrl &file)
{
    QFile input(file.path());
    // The error code is the same whatever kept the file from opening; only the message text tells
    // a missing file from, say, a forbidden one.
    if (!input.open(QIODevice::ReadOnly))
        throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory),
                                file.path().toStdString() + ": " + input.errorString().toStdString());
    const QByteArray bytes = input.readAll();
    // readAll() has no failure result of its own: it returns the bytes it got. Without this check
    // a file cut short by a read error would pass for the whole.
    if (input.error() != QFileDevice::NoError)
        throw std::system_error(std::make_error_code(std::errc::io_error), file.path().toStdString());
    return bytes;
}

// Turns each way of failing into a DecodingError: broken JSON, valid JSON whose top level is an
// object instead of a list, and a record that doesn't decode. One bad record therefore fails the
// list, and no partial list is returned.
template <typename Record> QList<Record> decodeList(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = json::parse(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw DecodingError("not JSON: " + error.errorString().toStdString());
    if (!document.isArray())
        throw DecodingError("not a list");
    return json::Coder<QList<Record>>::decode(document.array());
}

} // namespace

// A recorded withModel wins over the label. Without it, "rules only" counts as a run without the
// model and "baseline" as one with it. The match is case-sensitive, so "Rules" does not count as
// "rules".
bool Past::usedModel() const
{
    return withModel ? *withModel : !label.contains("rules"_L1);
}

// Lets both kinds of error through, unlike readScores(): there is nothing to score without the
// labels, whereas a run can do without earlier scores.
QList<Truth> readTruth(const FileUrl &folder)
{
    return decodeList<Truth>(readWhole(folder.appending(u"truth.json"_s)));
}

QList<Past> readScores(const FileUrl &folder)
{
    // A folder not scored yet has no such file, which is an ordinary case. The empty list stands
    // for that and for a damaged file alike, so the caller can't tell them apart.
    try {
        return decodeList<Past>(readWhole(folder.appending(u"scores.json"_s)));
    } catch (const std::exception &) {
        return {};
    }
}

// The list given becomes the whole file, so it must hold the earlier runs as well as the new one,
// with the newest last, because regressions() takes the last as the latest.
bool writeScores(const FileUrl &folder, const QList<Past> &runs)
{
    // Encoding is inside the try as well, so a failure there also ends as a warning and false
    // instead of an exception.
    try {
        const QJsonValue list = json::Coder<QList<Past>>::encode(runs);
        FileWriting::writeAtomically(folder.appending(u"scores.json"_s), json::compactText(list.toArray()));
        return true;
    } catch (const std::exception &error) {
        qCWarning(logNaming) << "scores.json in" << folder.path() << "not written:" << error.what();
        return false;
    }
}

// Takes each group of the last run and looks for the most files right among comparable earlier
// runs. With 3 of 5, 2 of 5 and 4 of 6 recorded earlier in the same mode and 2 of 5 now, the 4 of
// 6 is passed over, the best is 3, and the group is reported.
QStringList regressions(const FileUrl &folder)
{
    const QList<Past> runs = readScores(folder);
    if (runs.size() < 2)
        return {};
    const Past &latest = runs.last();
    QStringList lines;
    // The map orders its keys by UTF-16 units, which differs from code-point order once characters
    // beyond U+FFFF occur, hence the separate sort.
    for (const QString &group : EvaluationText::scalarSorted(latest.groups.keys())) {
        const QList<int> now = latest.groups.value(group);
        // The indexing below needs both numbers, and decoding accepts lists of any length.
        if (now.size() != 2)
            continue;
        std::optional<int> best;
        // Stops before the last run, so the latest score is never compared with itself.
        for (qsizetype i = 0; i + 1 < runs.size(); ++i) {
            // Runs with and without the model are kept apart; otherwise a run by rules alone could
            // be reported merely for scoring below one that had the model.
            if (runs[i].usedModel() != latest.usedModel() || !runs[i].groups.contains(group))
                continue;
            const QList<int> then = runs[i].groups.value(group);
            // Only an equal number of files makes the counts comparable, so adding or removing
            // labelled files in a group starts its comparison afresh. The first match seeds the
            // best with its own score.
            if (then.size() == 2 && then[1] == now[1])
                best = std::max(best.value_or(then[0]), then[0]);
        }
        // An empty best means no comparable earlier run, so a new group gives no line. Equalling
        // the best gives none either.
        if (best && now[0] < *best)
            lines.append(group + u": "_s + QString::number(now[0]) + u" of "_s + QString::number(now[1]) +
                         u", best was "_s + QString::number(*best));
    }
    return lines;
}

} // namespace pellam::Scoreboard
