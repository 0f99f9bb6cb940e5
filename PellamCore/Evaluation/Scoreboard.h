// The naming scoreboard: the engine scored against labelled files, its runs compared, one file explained, its stages
// timed and its confidence signals gathered, for a developer's tool.
#pragma once

#include "Evaluation/ScoreboardRecords.h"
#include "Foundation/FileUrl.h"
#include "Naming/Lessons.h"
#include "Records/PellamSettings.h"
#include "Records/Proposal.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

// No state of its own: every operation works on its arguments and the files of the evaluation folder. The rules are
// pure and any thread may call them; the runs are coroutines that answer one file at a time and must be awaited on
// a thread with an event loop. The runs change no file but "scores.json" (and only when asked to record); the
// reader's cache fills as it always does. Evaluation runs take the engine's whole proposal for each file, with no
// time limit of their own.
namespace pellam::Scoreboard {

// Scoring rules.

// Every way the proposal falls short of the truth, one short text per failed check, in the checks' order; empty
// when the proposal is right.
QStringList mistakes(const Proposal &proposal, const Truth &truth);
// A money sum written in a file name: the sum as written and its value (absent when its digits make no number).
std::optional<std::pair<QString, std::optional<double>>> sumInName(const QString &name);
// The file as found is a picture, by its extension.
bool isPicture(const Proposal &proposal);
// A picture whose new name is nothing but the heading read in it (a date and number after it, or the word
// "screenshot" before or after it, allowed).
bool namedByHeading(const Proposal &proposal);
// The visible regular files of the folder and its visible sub-folders, in the order the walk meets them; links,
// hidden names and everything under them left out. Empty when the folder can't be walked.
QList<FileUrl> allFiles(const FileUrl &folder);

// Runs.

// The files a golden run or timing report takes: the labelled files of "truth.json" without copy checks, in its
// order; when it can't be read or decoded, allFiles() of the folder, sorted by path in code-point order when
// `sorted`.
QList<FileUrl> filesToRun(const FileUrl &folder, bool sorted);

// Scores the engine over the labelled files of `folder` (only group `only` when given) and returns the report, each
// group compared with the last recorded run of another label. With `record`, the run is appended to "scores.json";
// failing to write it is logged and the report returned all the same. Throws std::system_error when "truth.json"
// can't be read and DecodingError when it doesn't decode; nothing is read or named then. `progress`, when set, is
// called on the calling thread after each file with the files done and the files in all. A file whose reading ran
// out of time is read again after the others, as the application reads it (ReadingRetries); one still out of time
// after its tries is reported as "not read (time)" and not scored, nor counted in its group's files.
using Progress = std::function<void(qsizetype done, qsizetype total)>;
QCoro::Task<QString> run(FileUrl folder, PellamSettings settings, QString label, std::optional<QString> only,
                         Lessons lessons, bool record, Progress progress = {});

// Everything read and decided for one file, with each stage's time, as labelled lines. Never fails.
QCoro::Task<QString> explain(FileUrl file, PellamSettings settings);

// One row per labelled file (copy checks and sealed groups left out), in the order of "truth.json": the confidence
// signals beside the outcome, 16 keys of text values. Throws as run() does, before any file is named.
using CalibrationRow = QMap<QString, QString>;
QCoro::Task<QList<CalibrationRow>> calibration(FileUrl folder, PellamSettings settings);

// Model answers to replay, by the file's path relative to the folder run over.
using ReplayMap = QHash<QString, ModelAnswer>;
// The engine's answer for each file of the folder (the labelled ones, else every file, by path), each with its trace
// lines, model answer, signals and time. With `replay`, the language model is never asked: a map with entries counts
// the model as on and gives each file its recorded answer. Never fails.
QCoro::Task<QList<Golden>> golden(FileUrl folder, PellamSettings settings, std::optional<ReplayMap> replay);
// One line per file of `later` whose answer changed since `earlier` (or that `earlier` lacks), in `later`'s order.
// A file listed twice in `earlier` is judged against the last of its records.
QStringList differences(const QList<Golden> &earlier, const QList<Golden> &later);

// How long the engine takes over the folder's files: the total, the slowest files, the time per kind of file and
// the stopwatch's stages. Switches Stopwatch::on for the run and leaves it off. Never fails.
QCoro::Task<QString> time(FileUrl folder, PellamSettings settings);

} // namespace pellam::Scoreboard
