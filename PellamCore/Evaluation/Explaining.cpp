// Explaining one file: everything the engine read in it and decided about it, with each stage's time.
#include "Evaluation/Scoreboard.h"

#include "Evaluation/EvaluationText.h"
#include "Files/FileInspector.h"
#include "Naming/Pellamer.h"
#include "Naming/VideoKindRules.h"
#include "Reading/ContentReader.h"
#include "Reading/Pictures/WarmUp.h"
#include "Understanding/CategoryJudgement.h"
#include "Understanding/PaperFields.h"
#include "Understanding/PaperKinds.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace pellam::Scoreboard {

using namespace Qt::Literals::StringLiterals;

namespace {

// The shortest digits that read back the same, without an exponent for ordinary magnitudes.
QString plainNumber(double value)
{
    const double size = std::fabs(value);
    // Zero is tested by itself because it lies below the lower bound. 0.0001 is still written
    // plainly, while 0.00001 falls through to the exponent form.
    if (value == 0 || (size >= 1e-4 && size < 1e16)) {
        const QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
        // A whole number gets a decimal part, so 3 reads "3.0".
        return text.contains(u'.') ? text : text + u".0"_s;
    }
    return QString::number(value, 'e', QLocale::FloatingPointShortest);
}

QString elapsed(BootClock::time_point start)
{
    return plainNumber(EvaluationText::secondsSince(start)) + u" seconds"_s;
}

const char *certaintyName(Classifier::Certainty certainty)
{
    switch (certainty) {
    case Classifier::Certainty::weak:
        return "weak";
    case Classifier::Certainty::likely:
        return "likely";
    case Classifier::Certainty::certain:
        return "certain";
    }
    // Reached by a value that none of the cases names. With no default in the switch, a compiler
    // can warn when a case is added to the enumeration.
    return "weak";
}

// Works from the content alone and gives four lines: measures, sounds, the file's own record and
// the kind. A missing text in the record shows as "-", and a missing picture size as 0×0.
QStringList videoLines(const FileFacts &facts, const FileContent &content)
{
    QStringList frames;
    for (const double frame : content.goodFrames)
        frames.append(QString::asprintf("%.1f", frame));
    const QSizeF size = content.pictureSize.value_or(QSizeF(0, 0));
    QString sounds = u"none"_s;
    if (const auto &heard = content.sounds) {
        sounds = u"speech "_s + plainNumber(heard->speech) + u", music "_s + plainNumber(heard->music) + u", quiet "_s +
                 plainNumber(heard->quiet) + u", "_s + EvaluationText::quotedList(heard->others);
    }
    // Asks the video rules directly, so the last line shows what they say by themselves, whatever
    // the engine answers later in the report.
    const VideoKindRules::Answer kind =
        VideoKindRules::kind(facts.baseName, facts.origins, content, facts.isScreenshot);
    return {QString::asprintf("video: %.0f s, %.0f×%.0f, still %.2f, frames ", content.duration.value_or(0),
                              size.width(), size.height(), content.stillness) +
                frames.join(u' '),
            u"sounds: "_s + sounds,
            u"record: camera "_s + content.camera.value_or(u"-"_s) + u", software "_s +
                content.software.value_or(u"-"_s) + u", artist "_s + content.artist.value_or(u"-"_s) + u", title "_s +
                content.documentTitle.value_or(u"-"_s) + u", chapters "_s + QString::number(content.chapters.size()) +
                u", subtitles "_s + QString::number(content.subtitles.size()) + u" chars"_s,
            u"sort by itself: (kind: PellamCore.VideoKind."_s + kind.kind.rawValue() + u", certain: "_s +
                (kind.certain ? u"true"_s : u"false"_s) + u")"_s};
}

QString codesLine(const QList<PrintedCode> &codes)
{
    QStringList described;
    for (const PrintedCode &code : codes) {
        // The second part is the payee, or else the flight, or else empty. Missing parts keep
        // their separating spaces, so a code with a flight and a date but no amount shows two
        // spaces between them.
        described.append(code.kind.rawValue() + u' ' + code.payee.value_or(code.flight.value_or(QString())) + u' ' +
                         code.writtenAmount().value_or(QString()) + u' ' + code.date.value_or(QString()));
    }
    return u"codes: "_s + EvaluationText::quotedList(described);
}

// What the paper-kind model alone says: its label probabilities summed by category, the top three.
std::optional<QString> paperModelLine(const QString &text)
{
    // The hash has no dependable order, so the keys are also listed as they first appear; the
    // stable sort below then leaves equal sums in that order.
    QStringList keys;
    QHash<QString, double> sums;
    for (const PaperKinds::Hypothesis &guess : PaperKinds::hypotheses(text)) {
        const auto category = PaperKinds::fineKinds().constFind(guess.label);
        // A label without a category stands under its own name. Labels of one category add up: two
        // at 0.30 and 0.25 make 0.55 and come before a single one at 0.40.
        const QString key = category == PaperKinds::fineKinds().constEnd() ? guess.label : category->rawValue();
        if (!sums.contains(key))
            keys.append(key);
        sums[key] += guess.probability;
    }
    if (keys.isEmpty())
        return std::nullopt;
    std::stable_sort(keys.begin(), keys.end(), [&](const QString &a, const QString &b) { return sums[a] > sums[b]; });
    QStringList entries;
    // first() must not be asked for more than there is, hence the smaller of the size and 3.
    for (const QString &key : keys.first(std::min<qsizetype>(keys.size(), 3)))
        entries.append(key + QString::asprintf(" %.3f", sums[key]));
    return u"paper model alone: "_s + entries.join(u", "_s);
}

// The words and labels lines are given for every file; each later line depends on the content
// holding something for it. The caller passes the deepened content, so speech found in that step
// can show here.
QStringList contentLines(const FileFacts &facts, const FileContent &content)
{
    const Classifier::Judgement words = Classifier::judge(facts, content);
    const std::optional<Theme> theme =
        Theme::of(content.imageLabels, content.text, content.faceCount, content.largestFace);
    QStringList lines{u"words: (category: PellamCore.FileCategory."_s + words.category.rawValue() +
                          u", certainty: PellamCore.Classifier.Certainty."_s + certaintyName(words.certainty) + u")"_s,
                      u"labels: "_s + EvaluationText::quotedList(content.imageLabels) + u"  hints: "_s +
                          EvaluationText::quotedList(content.imageHints) + u"  theme: "_s +
                          (theme ? theme->rawValue() : u"none"_s)};
    if (content.duration)
        lines += videoLines(facts, content);
    if (!content.text.isEmpty()) {
        // Cut first, then flattened to one line. Each line feed grows to three characters, so the
        // result can be longer than 200.
        lines.append(u"text: "_s + content.text.left(200).replace(u'\n', u" / "_s));
        lines.append(u"fields: "_s + PaperFields::of(content).summary());
    }
    // Tests whether a list of codes is present, not whether it holds any: an empty list still
    // gives "codes: []".
    if (content.codes)
        lines.append(codesLine(*content.codes));
    if (!content.spoken.isEmpty())
        lines.append(u"said: "_s + content.said().left(200));
    return lines;
}

QStringList answerLines(const Proposal &proposal, const FileUrl &folder, BootClock::time_point naming)
{
    QStringList reasons;
    for (const Reason &reason : proposal.why)
        reasons.append(reason.kind.rawValue() + u": "_s + reason.text);
    QStringList lines{
        u"answered in "_s + elapsed(naming) + u": "_s + proposal.category.rawValue() + u", "_s +
            proposal.source.rawValue() + u", "_s + (proposal.sure ? u"sure"_s : u"NOT SURE"_s),
        u"name: "_s + proposal.newName,
        u"folder: "_s + (proposal.destinationFolder ? QString(proposal.destinationFolder->path()).remove(folder.path())
                                                    : u"stays"_s),
        u"summary: "_s + proposal.summary,
        u"why: "_s + EvaluationText::quotedList(reasons),
    };
    if (!proposal.doubts.isEmpty())
        lines.append(u"doubts: "_s + EvaluationText::quotedList(proposal.doubts));
    return lines;
}

} // namespace

// Goes through the stages one by one to time and describe each, then hands the engine the file
// itself rather than the content read here. The lines are added in the order of the stages:
// reading, looks, hearing, content, the engine's trace, the model alone and the answer.
QCoro::Task<QString> explain(FileUrl file, PellamSettings settings)
{
    const FileFacts facts = FileInspector::facts(file);
    const Pellamer engine(std::move(settings), Lessons{});
    // Awaited before the first clock starts, so that warming up doesn't count as reading time.
    co_await PictureReading::warmUp();

    const auto reading = BootClock::now();
    // Reading has a trace of its own; the engine gets a fresh one further down, so the looks made
    // here don't show up among the lines of its answer.
    Pellamer::Context looking;
    looking.trace = std::make_shared<EngineTrace>();
    PictureServices services = PictureServices::standard();
    // The services must carry the noter before the read begins, or the looks would leave no lines
    // in the trace.
    services.trace = looking.noter();
    FileContent content = co_await ContentReader::read(facts, looking.operation, services);
    // The time is taken here, straight after the read, before anything else is worked out.
    QStringList lines{facts.name + u"  read in "_s + elapsed(reading)};
    for (const QString &line : looking.trace->lines())
        lines.append(u"  look: "_s + line);

    const auto deepening = BootClock::now();
    // Replaces the content with the deepened one, which all the lines below describe. The time
    // appears only when something was heard.
    content = co_await ContentReader::deepen(content, facts, {});
    if (content.heard)
        lines.append(u"heard in "_s + elapsed(deepening) + u": "_s + QString::number(content.spoken.size()) +
                     u" pieces"_s);
    lines += contentLines(facts, content);

    const auto naming = BootClock::now();
    const FileUrl folder = file.parent();
    Pellamer::Context context;
    context.trace = std::make_shared<EngineTrace>();
    const Proposal proposal = co_await engine.proposal(file, folder, context);
    // Collected after the answer is complete, since the engine fills the trace while it works.
    lines += context.trace->lines();
    if (const auto paperModel = paperModelLine(content.text))
        lines.append(*paperModel);
    lines += answerLines(proposal, folder, naming);
    co_return lines.join(u'\n');
}

} // namespace pellam::Scoreboard
