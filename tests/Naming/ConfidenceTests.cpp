// The confidence of a finished proposal: its signals, the installed classifiers, the cuts and the switch.
#include "Naming/Confidence.h"
#include "Support/TempFolder.h"

#include "Support/ScopedVariable.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>

using namespace pellam;
using test::ScopedVariable;
using namespace Qt::Literals::StringLiterals;

namespace {

// No paper-kind model: the second opinion stays silent.
const PaperKinds::Models &noPaperKinds()
{
    // Both statics are built on the first call and reused by later ones. The folder is declared
    // first, so it outlives the models that were made from its path.
    static const test::TempFolder empty;
    static const PaperKinds::Models models(QStringList{empty.path()});
    return models;
}

// Nothing is written to disk: the facts come from the name alone. The same fixed moment, noon on 6
// May 2024, is passed for both times, so no result depends on the day the tests run.
FileFacts factsFor(const QString &name, std::optional<ContentType> type = std::nullopt)
{
    const FileUrl url = FileUrl::fromPath(u"/home/someone/Downloads/"_s + name);
    const QDateTime made(QDate(2024, 5, 6), QTime(12, 0));
    return {url, name, url.baseName(), url.pathExtension(), std::move(type), 1, made, made, {}, false};
}

// The starting point is a proposal with nothing remarkable about it: the rules' reading has the
// same category at likely certainty, the new name equals the old one, and there is neither a
// description nor a model answer. A test then overrides the fields whose signals it wants to move.
Confidence::Inputs inputsFor(const QString &name, const QString &text, FileCategory category,
                             std::optional<ContentType> type = std::nullopt)
{
    FileContent content;
    content.text = text;
    return Confidence::Inputs{.facts = factsFor(name, std::move(type)),
                              .content = content,
                              .category = category,
                              .reading = {category, Classifier::Certainty::likely},
                              .newName = name};
}

// Midnight in local time, since no time zone is given to QDateTime.
QDateTime localDay(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0));
}

// Writes a two-label model whose "yes" probability is the logistic function of bias + Σ weight × signal.
void writeModel(const test::TempFolder &folder, const QString &name, double bias,
                const QList<std::pair<QString, double>> &weights, const QStringList &labels = {u"no"_s, u"yes"_s})
{
    // A row holds one number per label, in label order. The first column stays 0, so the two-label
    // probability reduces to the logistic function of the second. With bias -1 and weight 2, a
    // signal of 1 gives -1 + 2 = 1, and so about 0.73 for "yes".
    QJsonObject rows;
    for (const auto &[signal, weight] : weights)
        rows.insert(signal, QJsonArray{0.0, weight});
    const QJsonObject model{{u"format"_s, u"quillory-confidence-classifier"_s},
                            {u"version"_s, 1},
                            {u"labels"_s, QJsonArray::fromStringList(labels)},
                            {u"bias"_s, QJsonArray{0.0, bias}},
                            {u"weights"_s, rows}};
    // The file name decides the classifier's role: the tests use "Confidence" for the main one and
    // "ConfidenceRules" for the one that weighs rules-only proposals.
    folder.write(name + u".json"_s, QJsonDocument(model).toJson());
}

double logistic(double x)
{
    return 1 / (1 + std::exp(-x));
}

} // namespace

// A classifier's weights are matched to signals by name, so the list and the computed values must
// carry exactly the same keys, even for a file with no text, no description and category other.
TEST(Confidence, EverySignalIsAlwaysThere)
{
    const QStringList &names = Confidence::signalNames();
    EXPECT_EQ(names.size(), 54);
    // A set drops duplicates, so the same count here proves that the 54 names are distinct.
    EXPECT_EQ(QSet<QString>(names.cbegin(), names.cend()).size(), 54);
    const auto values = Confidence::signalValues(inputsFor(u"a.bin"_s, {}, FileCategory::other),
                                                 QDateTime::currentDateTimeUtc(), noPaperKinds());
    EXPECT_EQ(QSet<QString>(values.keyBegin(), values.keyEnd()), QSet<QString>(names.cbegin(), names.cend()));
}

// Four proposals are checked against hand-worked values. Where a question can't be asked at all
// the signal is -1, which keeps it apart from a plain no at 0: date_printed is -1 when the
// description has no date, and 0 when it has one that the text doesn't show.
TEST(Confidence, SignalsOfRealisticProposals)
{
    // The date and the amount stand in the text in other forms than in the description: 15/03/2024
    // against a date value, and "€ 82.40" with a space against "€82.40". The date must still count
    // as printed.
    const QString bill = u"ACME POWER LTD\nTax Invoice\nInvoice date 15/03/2024\nElectricity for March\n"
                         "Total due € 82.40\nPay by 30/03/2024"_s;
    Confidence::Inputs invoice = inputsFor(u"scan0042.pdf"_s, bill, FileCategory::invoice, ContentType::pdf());
    invoice.description = FileDescription(u"Acme electricity invoice"_s, localDay(2024, 3, 15), u"€82.40"_s,
                                          FileCategory::invoice, QString(), false);
    // Set by hand, as the settled signal follows this flag and not the description's other fields.
    invoice.description->settled = true;
    // It differs from scan0042.pdf, which makes name_changed 1. The date in it isn't counted as a
    // word: name_words is 3, for "Acme electricity invoice".
    invoice.newName = u"Acme electricity invoice 2024-03-15.pdf"_s;
    // A recorded answer turns model_asked on, and its category matches the proposal's, so
    // model_agree is 1 as well. The photo below has no answer and gets 0 for model_asked.
    invoice.judged = Confidence::ModelAnswer{FileCategory::invoice, true};

    // The text has the sender and heading of the invoice above, but the proposal is for a photo.
    // The paper signals therefore stay quiet: has_sender and kind_heading are 0 and sender_in_name
    // is -1.
    Confidence::Inputs photo = inputsFor(u"IMG_2041.jpg"_s, u"ACME POWER LTD\nTax Invoice\nTotal € 82.40"_s,
                                         FileCategory::photo, ContentType::jpeg());
    photo.content.imageLabels = {u"cat"_s, u"sofa"_s};
    // Another category than the proposal's gives rules_agree 0, and weak certainty gives
    // rules_certainty 0, where likely gives 1.
    photo.reading = {FileCategory::graphic, Classifier::Certainty::weak};

    // Without text, text_len is log10(0 + 1) = 0 and there is nothing to look the name up in, so
    // name_printed is -1. The new name is still Dune.epub, yet name_words is 2: the words are
    // counted in the description's title, "Final copy".
    Confidence::Inputs book = inputsFor(u"Dune.epub"_s, {}, FileCategory::ebook);
    book.description = FileDescription(u"Final copy"_s, std::nullopt, std::nullopt, FileCategory::ebook, {}, true);

    // Nine of the fourteen letters are Cyrillic (6 + 3, against 5 in "hello"), which gives
    // non_latin 9/14; the spaces don't count. Neither the title nor 2 January 2024 is in the text,
    // so name_printed and date_printed are 0.
    Confidence::Inputs note = inputsFor(u"notes.md"_s, u"Привет мир hello"_s, FileCategory::document);
    note.description =
        FileDescription(u"Shopping list"_s, localDay(2024, 1, 2), std::nullopt, FileCategory::document, {}, false);

    struct Case
    {
        const char *name;
        Confidence::Inputs inputs;
        // A case lists just the signals it is about; the others are not compared.
        QList<std::pair<const char *, double>> expected;
    };
    const Case cases[] = {
        {"invoice",
         invoice,
         {{"paper", 1},        {"image", 0},           {"cat_invoice", 1},
          {"cat_receipt", 0},  {"rules_certainty", 1}, {"rules_agree", 1},
          {"model_asked", 1},  {"model_agree", 1},     {"model_named", 1},
          {"name_changed", 1}, {"old_unclear", 1},     {"name_words", 3},
          {"name_printed", 1}, {"sender_in_name", 1},  {"kind_in_name", 1},
          {"has_date", 1},     {"date_printed", 1},    {"has_amount", 1},
          {"settled", 1},      {"non_latin", 0},       {"text_len", std::log10(double(bill.size()) + 1)}}},
        {"photo",
         photo,
         {{"paper", 0},
          {"image", 1},
          {"has_sender", 0},
          {"sender_in_name", -1},
          {"kind_heading", 0},
          {"second_prob", 0},
          {"cat_photo", 1},
          {"rules_agree", 0},
          {"rules_certainty", 0},
          {"model_asked", 0},
          {"labels", 2},
          {"name_changed", 0},
          {"old_unclear", 1},
          {"has_date", 0},
          {"date_printed", -1}}},
        {"ebook",
         book,
         {{"name_printed", -1},
          {"text_len", 0},
          {"has_date", 0},
          {"date_printed", -1},
          {"name_words", 2},
          {"kind_in_name", 0}}},
        {"note",
         note,
         {{"note", 1},
          {"office", 0},
          {"cat_document", 1},
          {"date_printed", 0},
          {"non_latin", 9.0 / 14.0},
          {"name_printed", 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The current time is an argument of signalValues, so a fixed one keeps these values the
        // same on any day.
        const auto values =
            Confidence::signalValues(c.inputs, QDateTime(QDate(2024, 6, 1), QTime(9, 0)), noPaperKinds());
        // The fallback of 99 is a value no case expects, so a misspelt or absent signal fails
        // instead of passing as 0.
        for (const auto &[signal, value] : c.expected)
            EXPECT_DOUBLE_EQ(values.value(QString::fromLatin1(signal), 99), value) << signal;
    }

    // No cat_ signal stands for ebooks, so the whole group must be 0. A category without a signal
    // of its own must not borrow another's.
    const auto bookValues = Confidence::signalValues(book, QDateTime::currentDateTimeUtc(), noPaperKinds());
    for (const QString &name : Confidence::signalNames()) {
        if (name.startsWith(u"cat_"_s))
            EXPECT_EQ(bookValues.value(name), 0) << name.toStdString();
    }
}

// The fallback cut, 0.75 here, is returned when the value is absent, empty, not a number, "nan" or
// written with a decimal comma. Spaces around a number are accepted, and so is a whole number such
// as "1".
TEST(Confidence, CutsReadDecimalNumbersOnly)
{
    struct Case
    {
        std::optional<QByteArray> value;
        double cut;
    };
    const Case cases[] = {{std::nullopt, 0.75}, {"abc", 0.75}, {"", 0.75},    {"0.6", 0.6},
                          {" 0.5 ", 0.5},       {"1", 1},      {"nan", 0.75}, {"0,6", 0.75}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.value_or("(absent)").toStdString());
        EXPECT_DOUBLE_EQ(Confidence::cutFrom(c.value, 0.75), c.cut);
    }
}

TEST(Confidence, InstalledClassifiersWeighTheSignals)
{
    // Unset for the length of this test, so a value in the environment of whoever runs it can't
    // switch the classifiers off.
    const ScopedVariable on("QUILLORY_NO_CONFIDENCE", std::nullopt);
    const test::TempFolder folder;
    // For the signals below the sum is -1 + 2 × 1 + 1 × 0.5 = 1.5, a probability of about 0.82.
    // Were the "unknown" weight counted, it would add 5 × 9 = 45 and push the result to almost 1.
    writeModel(folder, u"Confidence"_s, -1, {{u"rules_agree"_s, 2}, {u"name_printed"_s, 1}, {u"unknown"_s, 5}});
    const Confidence::Models models(QStringList{folder.path()});
    ASSERT_TRUE(Confidence::isOn(models));

    const QHash<QString, double> agreeing{{u"rules_agree"_s, 1}, {u"name_printed"_s, 0.5}, {u"unknown"_s, 9}};
    ASSERT_TRUE(Confidence::chance(agreeing, false, models).has_value());
    EXPECT_NEAR(*Confidence::chance(agreeing, false, models), logistic(1.5), 1e-12) << "only the 54 signals count";
    EXPECT_NEAR(*Confidence::chance({}, false, models), logistic(-1), 1e-12) << "a missing signal counts 0";

    // Without a rules-only classifier a rules-only proposal is weighed by the main one against the main cut.
    struct Case
    {
        const char *name;
        QHash<QString, double> signalMap;
        bool rulesOnly;
        bool sure;
        QString trace;
    };
    // A sure verdict leaves an empty trace. With no signals just the bias counts: logistic(-1) is
    // about 0.2689, printed as 0.27 and below the cut. The third case names itself rules only in
    // its trace but still has the main cut.
    const Case cases[] = {
        {"sure", agreeing, false, true, {}},
        {"unsure", {}, false, false, u"confidence: 0.27 below 0.75"_s},
        {"unsure, rules only", {}, true, false, u"confidence (rules only): 0.27 below 0.75"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The first number is the main cut and the second the rules-only cut. The latter must not
        // show up here, as this folder has no rules-only classifier.
        const auto verdict = Confidence::weigh(c.signalMap, c.rulesOnly, 0.75, 0.9, models);
        ASSERT_TRUE(verdict.has_value());
        EXPECT_EQ(verdict->sure, c.sure);
        EXPECT_DOUBLE_EQ(verdict->cut, 0.75);
        EXPECT_EQ(verdict->trace, c.trace);
    }

    // A bias of 0 and no weights give 0.5 whatever the signals. The folder now holds both files,
    // and a new Models object is made to load the pair.
    writeModel(folder, u"ConfidenceRules"_s, 0, {});
    const Confidence::Models both(QStringList{folder.path()});
    const auto rulesOnly = Confidence::weigh({}, true, 0.75, 0.9, both);
    ASSERT_TRUE(rulesOnly.has_value());
    EXPECT_DOUBLE_EQ(rulesOnly->probability, 0.5);
    // The rules-only classifier brings its own cut of 0.9 with it. The probability is printed with
    // two decimals, the cut without padding.
    EXPECT_EQ(rulesOnly->trace, u"confidence (rules only): 0.50 below 0.9"_s);
    // Adding the second classifier must leave other proposals with the main one, hence
    // logistic(-1) and not 0.5.
    EXPECT_NEAR(Confidence::weigh({}, false, 0.75, 0.9, both)->probability, logistic(-1), 1e-12);
}

// Whatever the cause, the outcome is an empty optional and not a low probability, so callers can
// tell "not weighed" from "unsure".
TEST(Confidence, TheSwitchAndMissingOrBadClassifiersGiveNoProbability)
{
    const test::TempFolder folder;
    writeModel(folder, u"Confidence"_s, 0, {});
    const Confidence::Models models(QStringList{folder.path()});
    struct Switch
    {
        std::optional<QByteArray> value;
        bool on;
    };
    // Exactly "1" switches the classifiers off. "0", "yes" and an empty value leave them on.
    const Switch switches[] = {{std::nullopt, true}, {"1", false}, {"0", true}, {"yes", true}, {"", true}};
    for (const Switch &s : switches) {
        SCOPED_TRACE(s.value.value_or("(absent)").toStdString());
        // The models were loaded before the variable changes, so isOn and weigh must look at the
        // variable when they are called and not when the models load.
        const ScopedVariable variable("QUILLORY_NO_CONFIDENCE", s.value);
        EXPECT_EQ(Confidence::isOn(models), s.on);
        EXPECT_EQ(Confidence::weigh({}, false, 0.75, 0.9, models).has_value(), s.on);
    }

    const ScopedVariable on("QUILLORY_NO_CONFIDENCE", std::nullopt);
    const test::TempFolder empty;
    // A folder without classifier files counts as off even though the switch is on, and a
    // rules-only request has nothing to fall back to.
    const Confidence::Models none(QStringList{empty.path()});
    EXPECT_FALSE(Confidence::isOn(none));
    EXPECT_EQ(Confidence::chance({}, true, none), std::nullopt);

    struct Bad
    {
        const char *name;
        QByteArray file;
        bool loads;
    };
    // The first case is a well-formed file with labels that can't be used: it loads and counts as
    // on, yet gives no probability. The others are refused while loading, for a foreign format
    // name, a row with one number for two labels, and text that isn't JSON.
    const Bad bads[] = {
        {"other labels", {}, true},
        {"other format",
         R"({"format":"quillory-text-classifier","version":1,"labels":["no","yes"],"bias":[0,0],)"
         R"("weights":{}})",
         false},
        {"short weights",
         R"({"format":"quillory-confidence-classifier","version":1,"labels":["no","yes"],)"
         R"("bias":[0,0],"weights":{"known":[1]}})",
         false},
        {"not json", "Confidence", false},
    };
    for (const Bad &bad : bads) {
        SCOPED_TRACE(bad.name);
        const test::TempFolder other;
        // An empty file in the table stands for a model with the labels "wrong" and "right",
        // written here.
        if (bad.file.isEmpty())
            writeModel(other, u"Confidence"_s, 0, {}, {u"wrong"_s, u"right"_s});
        else
            other.write(u"Confidence.json"_s, bad.file);
        const Confidence::Models badModels(QStringList{other.path()});
        EXPECT_EQ(Confidence::isOn(badModels), bad.loads);
        EXPECT_EQ(Confidence::chance({}, false, badModels), std::nullopt);
    }

    // A "1" label serves when there is no "yes".
    const test::TempFolder numbered;
    writeModel(numbered, u"Confidence"_s, 0, {}, {u"0"_s, u"1"_s});
    EXPECT_DOUBLE_EQ(*Confidence::chance({}, false, Confidence::Models(QStringList{numbered.path()})), 0.5);
}
