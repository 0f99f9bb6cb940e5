// One command line of quillory-eval: its verb, its arguments and how it runs.
#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace pellam::eval {

// What one run of the tool was asked, checked before anything is read or written.
struct EvalCommand
{
    QString verb;  // score, explain, calibrate, golden, timing, hostile or robust
    QString path;  // the folder or file the verb works on
    QString label; // score: the run's name
    bool record = false;
    bool json = false;    // explain: the stored records instead of the text
    QString against;      // golden: an earlier run's records to compare with and replay
    QString settings;     // a JSON file of engine settings; empty: the defaults with the language model off
    double seconds = 10;  // robust: the limit per entry
    bool verbose = false; // robust: print each proposed new name
};

// The usage text: one line per verb.
QString usage();
// The command in `arguments` (the program's name left out); nothing with a one-line reason when they make none.
std::optional<EvalCommand> parse(const QStringList &arguments, QString &problem);
// Runs the command, printing its result to standard output and progress to standard error. Returns the exit code:
// 0 done, 1 the operation failed (its reason on standard error).
QCoro::Task<int> execute(EvalCommand command);

} // namespace pellam::eval
