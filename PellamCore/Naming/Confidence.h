// How likely a finished proposal is to be right: the proposal's signals, weighed by a learned classifier.
#pragma once

#include "Naming/ConfidenceModel.h"
#include "Naming/FileDescription.h"
#include "Records/FileCategory.h"
#include "Records/FileContent.h"
#include "Records/FileFacts.h"
#include "Understanding/CategoryJudgement.h"
#include "Understanding/PaperKinds.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>

// Two classifiers may be installed, "Confidence.json" (proposals made while the language model is on) and
// "ConfidenceRules.json" (proposals made by the rules alone), looked up like every model of the engine
// (ModelFile::standardFolders(): the installed data folder, or the build tree's for a program run from it). None is
// shipped: without them there is no probability and a proposal keeps the sureness the rules gave it.
//
// Nothing throws. The cuts and the shared models are made once, on first use, safely under concurrent first use,
// and never change; every function may be called from any thread at once.
namespace pellam::Confidence {

// What the signals read of the language model's answer (its Judgement): the category it gave and whether it named
// the file. The naming pipeline fills it from the answer.
struct ModelAnswer
{
    std::optional<FileCategory> category;
    bool titled = false;
};

// One finished proposal, as the naming pipeline gathers it.
struct Inputs
{
    FileFacts facts;
    FileContent content;
    FileCategory category;                      // the proposal's final category
    Classifier::Judgement reading;              // the rules' own category and certainty
    std::optional<ModelAnswer> judged;          // absent when the model was not asked
    bool known = false;                         // a known document
    bool headed = false;                        // a heading of the paper named a category
    bool formatKind = false;                    // the file's format named a category
    bool pickedRules = false;                   // the rules' title won over the model's
    std::optional<FileDescription> description; // the rules' description of the file
    QString newName;                            // the proposed file name
    bool evidenceDoubt = false;
    bool nameDoubt = false;
};

// The 54 signal names, the input names of both classifiers, in a fixed order.
const QStringList &signalNames();

// The 54 signals of a proposal, every name present. `now` dates the text's dates; `paperKinds` gives the second
// opinion on a paper's kind. Pure apart from the paper-kind models' first load.
QHash<QString, double> signalValues(const Inputs &inputs, const QDateTime &now = QDateTime::currentDateTimeUtc(),
                                    const PaperKinds::Models &paperKinds = PaperKinds::Models::shared());

// The two classifiers found in one list of folders, each loaded on its first use, once; one that fails to load stays
// missing and later folders are not tried for it.
class Models
{
public:
    explicit Models(QStringList folders);
    Models(const Models &) = delete;
    Models &operator=(const Models &) = delete;

    // The classifiers of the standard model folders, for the life of the program.
    static const Models &shared();

    const ConfidenceModel *main() const { return loaded(m_main); }
    const ConfidenceModel *rulesOnly() const { return loaded(m_rules); }

private:
    struct Slot
    {
        QString name;
        std::once_flag once;
        std::optional<ConfidenceModel> model;
    };
    const ConfidenceModel *loaded(Slot &slot) const;

    QStringList m_folders;
    mutable Slot m_main;
    mutable Slot m_rules;
};

// False when the environment variable "QUILLORY_NO_CONFIDENCE" is "1" (read on every call); otherwise whether the
// main classifier is installed.
bool isOn(const Models &models = Models::shared());

// The probability that the proposal is right: the rules-only classifier when `rulesOnly` and it is installed, else
// the main one; a missing signal counts 0. Nothing without a classifier or without a usable probability.
std::optional<double> chance(const QHash<QString, double> &signalMap, bool rulesOnly,
                             const Models &models = Models::shared());

// The cut below which a proposal is not sure: "QUILLORY_CONFIDENCE_CUT" (default 0.75) and
// "QUILLORY_CONFIDENCE_RULES_CUT" (default 0.9), each read once, on first use.
double cut();
double rulesCut();
// A cut variable's value read as a decimal number; `fallback` when it is absent or no number.
double cutFrom(const std::optional<QByteArray> &value, double fallback);

// What the confidence says of one proposal: its probability, the cut it was held against, whether it stays sure,
// and the engine-trace line for a proposal it makes unsure.
struct Verdict
{
    double probability = 0;
    double cut = 0;
    bool sure = true;
    QString trace; // empty while the proposal stays sure
};

// The pipeline's use of the confidence for one proposal: nothing when it is off or gives no probability (the
// proposal's sureness stays as it was). The cut is `rulesCut` for a rules-only proposal judged by the rules-only
// classifier, else `cut`.
std::optional<Verdict> weigh(const QHash<QString, double> &signalMap, bool rulesOnly,
                             const Models &models = Models::shared());
// The same with the cuts given, for callers that hold their own.
std::optional<Verdict> weigh(const QHash<QString, double> &signalMap, bool rulesOnly, double mainCut,
                             double rulesOnlyCut, const Models &models);

} // namespace pellam::Confidence
