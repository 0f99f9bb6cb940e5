// The verbs of quillory-eval: each parses its arguments, calls one harness operation and prints what it returns.
#include "EvalCommand.h"

#include "Evaluation/Fuzz.h"
#include "Evaluation/Scoreboard.h"
#include "Files/FileInspector.h"
#include "Foundation/JsonCoding.h"
#include "Naming/Pellamer.h"
#include "Reading/ContentReader.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstdio>

namespace pellam::eval {

using namespace Qt::Literals::StringLiterals;

namespace {

void print(const QString &text)
{
    std::fputs(qPrintable(text + u'\n'), stdout);
    // Standard output is fully buffered when it goes to a pipe or file; flushing hands over each
    // result as soon as it is printed.
    std::fflush(stdout);
}

void complain(const QString &text)
{
    std::fputs(qPrintable(text + u'\n'), stderr);
}

// Reads the file in one piece. A file that can't be opened throws with its path and the system's
// reason, which execute turns into a line on standard error and exit code 1.
QByteArray readWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(path.toStdString() + ": " + file.errorString().toStdString());
    return file.readAll();
}

QJsonValue readJson(const QString &path)
{
    QJsonParseError error;
    const QJsonDocument document = json::parse(readWhole(path), &error);
    if (error.error != QJsonParseError::NoError)
        throw DecodingError(path.toStdString() + ": not JSON: " + error.errorString().toStdString());
    // A QJsonDocument holds either an array or an object at its root, so one test is enough.
    // Golden records come as an array, settings as an object.
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// The settings of the command: its settings file, else the defaults with the language model off (it isn't part of
// the engine yet, so the first answer is what is measured).
PellamSettings settingsOf(const EvalCommand &command)
{
    // A settings file is taken just as it decodes: the language model is switched off below only
    // when no file was named.
    if (!command.settings.isEmpty())
        return json::Coder<PellamSettings>::decode(readJson(command.settings));
    PellamSettings settings;
    settings.useAppleIntelligence = false;
    return settings;
}

FileUrl pathOf(const EvalCommand &command)
{
    return FileUrl::fromPath(command.path);
}

QCoro::Task<> score(const EvalCommand &command)
{
    const FileUrl folder = pathOf(command);
    const auto progress = [](qsizetype done, qsizetype total) {
        // The carriage return rewrites the same terminal line for each file, and the last call
        // ends it with a line feed. It goes to standard error so that redirected results hold no
        // progress text.
        std::fprintf(stderr, "\rscored %lld of %lld files", static_cast<long long>(done),
                     static_cast<long long>(total));
        if (done == total)
            std::fputc('\n', stderr);
        std::fflush(stderr);
    };
    print(co_await Scoreboard::run(folder, settingsOf(command), command.label, std::nullopt, Lessons{}, command.record,
                                   progress));
    // Looked up only after the run above has finished. The lookup happens with or without
    // --record, but its result is printed only for a recorded run.
    if (const QStringList fell = Scoreboard::regressions(folder); command.record && !fell.isEmpty())
        print(u"\nRegressions:\n"_s + fell.join(u'\n'));
}

// Lists the fields by hand, so a field added to Proposal stays out of the output of "explain
// --json" until it gets a line here.
QJsonObject proposalJson(const Proposal &proposal)
{
    QJsonObject object;
    json::put(object, "original"_L1, proposal.original());
    json::put(object, "newName"_L1, proposal.newName);
    json::put(object, "destinationFolder"_L1, proposal.destinationFolder);
    json::put(object, "category"_L1, proposal.category);
    json::put(object, "summary"_L1, proposal.summary);
    json::put(object, "source"_L1, proposal.source);
    json::put(object, "sure"_L1, proposal.sure);
    json::put(object, "why"_L1, proposal.why);
    json::put(object, "doubts"_L1, QList<QString>(proposal.doubts));
    json::put(object, "sharpens"_L1, proposal.sharpens);
    json::put(object, "videoKind"_L1, proposal.videoKind);
    json::put(object, "amount"_L1, proposal.amount);
    json::put(object, "rule"_L1, proposal.rule);
    json::put(object, "moment"_L1, proposal.moment);
    json::put(object, "occasion"_L1, proposal.occasion);
    return object;
}

QCoro::Task<> explain(const EvalCommand &command)
{
    const FileUrl file = pathOf(command);
    // Without --json the Scoreboard does the reading and the wording, and nothing below runs.
    if (!command.json) {
        print(co_await Scoreboard::explain(file, settingsOf(command)));
        co_return;
    }
    const Pellamer engine(settingsOf(command), Lessons{});
    // This reading is for the output only. The engine below is given the file and its parent
    // folder, not this content.
    const FileContent content = co_await ContentReader::read(FileInspector::facts(file), {});
    const Proposal proposal = co_await engine.proposal(file, file.parent());
    QJsonObject both;
    both.insert("content"_L1, json::Coder<FileContent>::encode(content));
    both.insert("proposal"_L1, proposalJson(proposal));
    print(QString::fromUtf8(QJsonDocument(both).toJson(QJsonDocument::Indented)).trimmed());
}

QCoro::Task<> calibrate(const EvalCommand &command)
{
    const QList<Scoreboard::CalibrationRow> rows =
        co_await Scoreboard::calibration(pathOf(command), settingsOf(command));
    // The header and every row are built from this one list, which keeps the columns in step: two
    // rows print as three lines of 16 tab-separated fields. Reordering or adding a key changes the
    // table for whoever parses it.
    const QStringList keys{u"file"_s,       u"group"_s,   u"right"_s,      u"kindRight"_s,
                           u"sure"_s,       u"source"_s,  u"category"_s,   u"rules"_s,
                           u"rulesAgree"_s, u"known"_s,   u"classifier"_s, u"classifierAgree"_s,
                           u"paper"_s,      u"scanned"_s, u"sender"_s,     u"kindHeading"_s};
    QStringList lines{keys.join(u'\t')};
    for (const Scoreboard::CalibrationRow &row : rows) {
        QStringList values;
        for (const QString &key : keys)
            values.append(row.value(key));
        lines.append(values.join(u'\t'));
    }
    print(lines.join(u'\n'));
}

QCoro::Task<> golden(const EvalCommand &command)
{
    // Empty unless --against names a file, and this decides the outcome below: without earlier
    // records the new ones are printed as JSON, with them only the differences are.
    std::optional<QList<Scoreboard::Golden>> earlier;
    std::optional<Scoreboard::ReplayMap> replay;
    if (!command.against.isEmpty()) {
        earlier = json::Coder<QList<Scoreboard::Golden>>::decode(readJson(command.against));
        replay.emplace();
        // Only records that hold a model answer go into the map, keyed by file. With --against the
        // map is passed on even when it ends up empty.
        for (const Scoreboard::Golden &record : *earlier) {
            if (record.model)
                replay->insert(record.file, *record.model);
        }
    }
    // The earlier file has been read and decoded by now, so a bad one fails before the folder is
    // worked through.
    const QList<Scoreboard::Golden> records = co_await Scoreboard::golden(pathOf(command), settingsOf(command), replay);
    if (!earlier) {
        const QJsonValue list = json::Coder<QList<Scoreboard::Golden>>::encode(records);
        print(QString::fromUtf8(QJsonDocument(list.toArray()).toJson(QJsonDocument::Indented)).trimmed());
        co_return;
    }
    // The earlier records go first and the new ones second.
    const QStringList changed = Scoreboard::differences(*earlier, records);
    print(changed.isEmpty() ? u"no differences"_s : changed.join(u'\n'));
}

QCoro::Task<> hostile(const EvalCommand &command)
{
    // The work is done without suspending; the co_return at the end is what makes this function a
    // coroutine that dispatch can await like the others.
    const int made = Fuzz::make(pathOf(command));
    print(QString::number(made) + u" samples made in "_s + pathOf(command).path());
    co_return;
}

// The last branch is "robust" and tests no name: it relies on parse letting through only verbs
// from the optionsOf table. A verb added to the table but not here would run as "robust".
QCoro::Task<> dispatch(const EvalCommand &command)
{
    if (command.verb == u"score"_s)
        co_await score(command);
    else if (command.verb == u"explain"_s)
        co_await explain(command);
    else if (command.verb == u"calibrate"_s)
        co_await calibrate(command);
    else if (command.verb == u"golden"_s)
        co_await golden(command);
    else if (command.verb == u"timing"_s)
        print(co_await Scoreboard::time(pathOf(command), settingsOf(command)));
    else if (command.verb == u"hostile"_s)
        co_await hostile(command);
    else
        print(co_await Fuzz::run(pathOf(command), settingsOf(command), command.seconds, command.verbose));
}

// The options each verb takes; a value option is followed by its value.
const QHash<QString, QStringList> &optionsOf()
{
    // Also the list of known verbs: parse refuses a verb without an entry, so one that takes no
    // options still needs an empty list.
    static const QHash<QString, QStringList> options{
        {u"score"_s, {u"--label"_s, u"--record"_s, u"--settings"_s}},
        {u"explain"_s, {u"--json"_s, u"--settings"_s}},
        {u"calibrate"_s, {u"--settings"_s}},
        {u"golden"_s, {u"--against"_s, u"--settings"_s}},
        {u"timing"_s, {u"--settings"_s}},
        {u"hostile"_s, {}},
        {u"robust"_s, {u"--seconds"_s, u"--verbose"_s, u"--settings"_s}},
    };
    return options;
}

// Sets a value option; false when the value doesn't fit it.
bool setValue(EvalCommand &command, const QString &option, const QString &value)
{
    if (option == u"--label"_s)
        command.label = value;
    else if (option == u"--against"_s)
        command.against = value;
    else if (option == u"--settings"_s)
        command.settings = value;
    else {
        // Only --seconds gets here, as parse handles the flags itself and refuses options outside
        // the verb's list. "2.5" is accepted; "0", "-1", "inf", "2e6" and "abc" are not. A refused
        // value may already be stored in the command, which parse then drops.
        bool ok = false;
        command.seconds = value.toDouble(&ok);
        return ok && std::isfinite(command.seconds) && command.seconds > 0 && command.seconds <= 1e6;
    }
    return true;
}

} // namespace

// Kept by hand, apart from the optionsOf table that parse goes by, so a change to a verb or option
// has to be made in both.
QString usage()
{
    return u"Usage: quillory-eval VERB PATH [OPTIONS]   (every verb takes --settings FILE, engine settings as JSON)\n"
           "  score FOLDER [--label L] [--record]   score the engine over a labelled folder; --record keeps the run\n"
           "                                        (readings that ran out are tried again; the rest: \"not read "
           "(time)\")\n"
           "  explain FILE [--json]                 everything read and decided for one file, or its records as JSON\n"
           "  calibrate FOLDER                      the confidence signals beside each labelled file's outcome\n"
           "  golden FOLDER [--against FILE]        the engine's answers as JSON, or what changed since FILE's\n"
           "  timing FOLDER                         the slowest files, kinds of file and engine stages\n"
           "  hostile FOLDER                        make a new folder of hostile sample files\n"
           "  robust FOLDER [--seconds S] [--verbose]  the engine over every entry, each within S seconds (10)\n"_s;
}

std::optional<EvalCommand> parse(const QStringList &arguments, QString &problem)
{
    // The emptiness test comes first, as first() must not be called on an empty list.
    if (arguments.isEmpty() || !optionsOf().contains(arguments.first())) {
        problem = arguments.isEmpty() ? u"No verb given."_s : u"Unknown verb “"_s + arguments.first() + u"”."_s;
        return std::nullopt;
    }
    EvalCommand command;
    command.verb = arguments.first();
    // The default run name, set before the options are read so that --label can replace it.
    command.label = u"rules"_s;
    // value() returns a temporary; binding it to a const reference keeps it alive to the end of
    // the function.
    const QStringList &allowed = optionsOf().value(command.verb);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // Whatever doesn't start with two dashes is the path, "-x" included. Path and options may
        // come in any order.
        if (!argument.startsWith(u"--"_s)) {
            if (!command.path.isEmpty()) {
                problem = u"One path only: “"_s + argument + u"”."_s;
                return std::nullopt;
            }
            command.path = argument;
        } else if (!allowed.contains(argument)) {
            // Options of other verbs stop here, so "timing DIR --json" is refused and the branches
            // below needn't ask which verb they serve.
            problem = command.verb + u" takes no option "_s + argument + u"."_s;
            return std::nullopt;
        } else if (argument == u"--record"_s || argument == u"--json"_s || argument == u"--verbose"_s) {
            (argument == u"--record"_s ? command.record
             : argument == u"--json"_s ? command.json
                                       : command.verbose) = true;
        } else if (i + 1 >= arguments.size() || !setValue(command, argument, arguments[i + 1])) {
            // Reached when the option is the last argument or setValue refuses its value. The
            // bound is tested first, so arguments[i + 1] is never read past the end.
            problem = argument + u" needs a value"_s + (argument == u"--seconds"_s ? u" above 0."_s : u"."_s);
            return std::nullopt;
        } else {
            // Steps over the value just used. In "score DIR --label L --record" the option is at
            // index 2 and its value at 3; this and the loop's own step lead to 4, so "L" isn't
            // taken for a second path.
            ++i;
        }
    }
    // Can only be judged after the loop, since the path may follow the options.
    if (command.path.isEmpty()) {
        problem = command.verb + u" needs a path."_s;
        return std::nullopt;
    }
    return command;
}

// Takes the command by value so that it lives in this coroutine's frame. The verbs' coroutines
// hold it by reference across their suspensions, which is sound only while this frame waits for
// them.
QCoro::Task<int> execute(EvalCommand command)
{
    try {
        co_await dispatch(command);
        co_return 0;
    } catch (const std::exception &error) {
        // The verb in front tells which operation failed. Results printed before the failure stay
        // on standard output.
        complain(command.verb + u": "_s + QString::fromUtf8(error.what()));
        co_return 1;
    }
}

} // namespace pellam::eval
