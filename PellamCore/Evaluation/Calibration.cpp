// Calibration rows: the signals the engine's sureness could be told from, beside each labelled file's outcome.
#include "Evaluation/Scoreboard.h"

#include "Evaluation/EvaluationText.h"
#include "Files/FileInspector.h"
#include "Naming/Pellamer.h"
#include "Reading/ContentReader.h"
#include "Reading/Pictures/WarmUp.h"
#include "Understanding/CategoryJudgement.h"
#include "Understanding/Letterhead.h"
#include "Understanding/PaperKinds.h"

namespace pellam::Scoreboard {

using namespace Qt::Literals::StringLiterals;

namespace {

// Scores the engine on a labelled folder and sets beside each outcome the single signals its
// sureness could rest on. calibration() asks the engine for a proposal, then reads the same file
// again itself, because the signals are worked out from the facts and the content rather than from
// the proposal. row() turns both into one list of named texts, with flag() and certaintyText()
// spelling out the values.
QString flag(bool value)
{
    return value ? u"1"_s : u"0"_s;
}

QString certaintyText(Classifier::Certainty certainty)
{
    // The enumeration's number picks the name, so this order has to follow the order of its cases.
    // A number past the end gives an empty text.
    static const QStringList names{u"weak"_s, u"likely"_s, u"certain"_s};
    return names.value(int(certainty));
}

CalibrationRow row(const Truth &entry, const Proposal &proposal, const FileFacts &facts, const FileContent &content)
{
    const Classifier::Judgement rules = Classifier::judge(facts, content);
    const std::optional<PaperKinds::Kind> model = PaperKinds::kind(content.text);
    const QStringList wrong = mistakes(proposal, entry);
    const bool picture = facts.type && facts.type->conforms(ContentType::image());
    // kindRight looks only at the mistakes that begin with "is ", so a file with just a wrong name
    // gets right 0 and kindRight 1. paper is 0 only for a picture not found to be paper; any other
    // file gets 1. Without a model answer, classifier is empty and classifierAgree 0.
    return {
        {u"file"_s, entry.file},
        {u"group"_s, entry.group},
        {u"right"_s, flag(wrong.isEmpty())},
        {u"kindRight"_s,
         flag(std::none_of(wrong.begin(), wrong.end(), [](const QString &text) { return text.startsWith(u"is "_s); }))},
        {u"sure"_s, flag(proposal.sure)},
        {u"source"_s, proposal.source.rawValue()},
        {u"category"_s, proposal.category.rawValue()},
        {u"rules"_s, rules.category.rawValue() + u':' + certaintyText(rules.certainty)},
        {u"rulesAgree"_s, flag(rules.category == proposal.category)},
        {u"known"_s, flag(Pellamer::known(facts, content).has_value())},
        {u"classifier"_s,
         model ? model->category.rawValue() + u':' + QString::asprintf("%.2f", model->probability) : QString()},
        {u"classifierAgree"_s, flag(model && model->category == proposal.category)},
        {u"paper"_s, flag(!(picture && content.paper != true))},
        {u"scanned"_s, flag(content.scanned || content.paper == true)},
        {u"sender"_s, flag(Letterhead::sender(content).has_value())},
        {u"kindHeading"_s, flag(Letterhead::kindHeading(content).has_value())},
    };
}

} // namespace

QCoro::Task<QList<CalibrationRow>> calibration(FileUrl folder, PellamSettings settings)
{
    QList<Truth> entries = readTruth(folder);
    // An entry with copyOf set, even to an empty text, is a copy check and gets no row; held-out
    // groups get none either.
    entries.removeIf([](const Truth &entry) { return entry.copyOf || EvaluationText::isSealed(entry.group); });
    co_await PictureReading::warmUp();
    // Has to come before the next line, which moves the settings into the engine.
    settings.gathersEvents = false;
    const Pellamer engine(std::move(settings), Lessons{});
    QList<CalibrationRow> rows;
    for (const Truth &entry : entries) {
        const FileUrl file = FileUrl::fromPath(folder.path() + u'/' + entry.file);
        const Proposal proposal = co_await engine.proposal(file, file.parent());
        const FileFacts facts = FileInspector::facts(file);
        const FileContent content = co_await ContentReader::read(facts, {});
        rows.append(row(entry, proposal, facts, content));
    }
    co_return rows;
}

} // namespace pellam::Scoreboard
