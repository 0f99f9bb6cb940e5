// The paper-kind text classifiers over tiny models written by the tests: loading, averaging, language routing, the
// category of the labels, and no opinion without a model.
#include "Support/TempFolder.h"
#include "Understanding/PaperKinds.h"
#include "Understanding/SampleFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;

namespace {

// Twelve words, enough for the main model's minimum of eight. The models written here give weights
// to none of them, so the biases alone decide what comes out for this text.
const QString english = u"Please find attached the bill for the electricity you used in May."_s;
// Fourteen words of German. With a world model present this text is routed there; without one it
// must give no hypotheses, even when a main model could have answered.
const QString german = u"Sehr geehrte Damen und Herren, anbei erhalten Sie die Rechnung für den Monat Mai."_s;

// A text model whose labels have the given probabilities for any text without weighed features: the biases are
// their logarithms. `weights` maps a feature to one number per label.
QByteArray textModel(const QList<std::pair<QString, double>> &labels, const QJsonObject &weights = {})
{
    // The two arrays run in parallel: the number at a position in `bias` belongs to the label at
    // the same position in `names`. Each row of `weights` follows that order too.
    QJsonArray names;
    QJsonArray bias;
    for (const auto &[label, probability] : labels) {
        names.append(label);
        // Normalised exponentials of the scores give the probabilities back: log 0.4, log 0.35 and
        // log 0.25 return as 0.4, 0.35 and 0.25, because the three add up to 1. A list with
        // another sum would come back rescaled.
        bias.append(std::log(probability));
    }
    // toJson() writes the indented form, with a space behind each colon.
    // BrokenModelFilesAreRefused searches for exactly `"version": 1` in these bytes, so the
    // compact form would break its replacements.
    return QJsonDocument(QJsonObject{{u"format"_s, u"quillory-text-classifier"_s},
                                     {u"version"_s, 1},
                                     {u"labels"_s, names},
                                     {u"bias"_s, bias},
                                     {u"weights"_s, weights}})
        .toJson();
}

// Compares in order, so callers also pin the sorting, which is by falling probability. The
// tolerance absorbs the rounding of going through a logarithm and back.
void expectHypotheses(const QList<PaperKinds::Hypothesis> &found, const QList<PaperKinds::Hypothesis> &expected)
{
    // The loop indexes both lists by the size of the first, so unequal sizes have to end the
    // helper here. ASSERT leaves only this function; the calling test goes on.
    ASSERT_EQ(found.size(), expected.size());
    for (qsizetype at = 0; at < found.size(); ++at) {
        EXPECT_EQ(found[at].label, expected[at].label) << at;
        EXPECT_NEAR(found[at].probability, expected[at].probability, 1e-9) << at;
    }
}

} // namespace

TEST(PaperKinds, NoOpinionWithoutModels)
{
    const test::TempFolder folder;
    // A model folder of another format under the same base name must not count as a model.
    folder.write(u"PaperKinds.mlmodelc/model.bin"_s, "not ours");
    const PaperKinds::Models models({folder.path()});
    EXPECT_FALSE(PaperKinds::available(models));
    EXPECT_TRUE(PaperKinds::hypotheses(english, models).isEmpty());
    EXPECT_TRUE(PaperKinds::hypotheses(german, models).isEmpty());
    EXPECT_EQ(PaperKinds::kind(english, models), std::nullopt);
    EXPECT_EQ(PaperKinds::fineKind(english, models), std::nullopt);
    EXPECT_TRUE(PaperKinds::whereLoaded(models).isEmpty());
}

TEST(PaperKinds, MainModelNeedsEightWords)
{
    const test::TempFolder folder;
    // The labels are deliberately not written in order of probability, so the expected list below
    // also shows that the result is sorted.
    folder.write(u"PaperKinds.json"_s,
                 textModel({{u"shop_receipt"_s, 0.35}, {u"rent_receipt"_s, 0.25}, {u"utility_bill"_s, 0.4}}));
    const PaperKinds::Models models({folder.path()});
    ASSERT_TRUE(PaperKinds::available(models));
    // Seven words give nothing and eight give the full list, which fixes the limit from both
    // sides.
    EXPECT_TRUE(PaperKinds::hypotheses(u"one two three four five six seven"_s, models).isEmpty());
    expectHypotheses(PaperKinds::hypotheses(u"one two three four five six seven eight"_s, models),
                     {{u"utility_bill"_s, 0.4}, {u"shop_receipt"_s, 0.35}, {u"rent_receipt"_s, 0.25}});

    // Two receipt labels outweigh the single best label; the fine kind is the best label itself.
    const auto kind = PaperKinds::kind(english, models);
    // The optional is dereferenced below, so the test has to stop here when there is no answer.
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->category, FileCategory::receipt);
    // The probability belongs to the category, not to a label: 0.35 + 0.25 = 0.6 for the receipts
    // against 0.4 for the one bill.
    EXPECT_NEAR(kind->probability, 0.6, 1e-9);
    const auto fine = PaperKinds::fineKind(english, models);
    ASSERT_TRUE(fine);
    EXPECT_EQ(fine->label, u"utility_bill"_s);
    EXPECT_NEAR(fine->probability, 0.4, 1e-9);
    EXPECT_EQ(PaperKinds::whereLoaded(models), u"PaperKinds: "_s + folder.filePath(u"PaperKinds.json"_s));
}

TEST(PaperKinds, SecondModelIsAveragedWithTheFirst)
{
    const test::TempFolder folder;
    // Averages over both models: utility_bill (0.6 + 0.2) / 2 = 0.4, phone_bill 0.4 / 2 = 0.2 and
    // fuel_receipt 0.8 / 2 = 0.4.
    folder.write(u"PaperKinds.json"_s, textModel({{u"utility_bill"_s, 0.6}, {u"phone_bill"_s, 0.4}}));
    folder.write(u"PaperWords.json"_s, textModel({{u"utility_bill"_s, 0.2}, {u"fuel_receipt"_s, 0.8}}));
    const PaperKinds::Models models({folder.path()});
    const QList<PaperKinds::Hypothesis> found = PaperKinds::hypotheses(english, models);
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[2].label, u"phone_bill"_s);
    EXPECT_NEAR(found[2].probability, 0.2, 1e-9); // a label only the first model gives counts half
    // The first two labels tie at 0.4, so only their numbers are checked and not which of them
    // comes first.
    for (const auto &hypothesis : found.mid(0, 2))
        EXPECT_NEAR(hypothesis.probability, 0.4, 1e-9) << hypothesis.label.toStdString();
    const auto kind = PaperKinds::kind(english, models);
    ASSERT_TRUE(kind);
    // The second model alone favours a receipt with 0.8, but after averaging the two bills hold
    // 0.4 + 0.2 = 0.6 against 0.4.
    EXPECT_EQ(kind->category, FileCategory::invoice);
    EXPECT_NEAR(kind->probability, 0.6, 1e-9);
}

TEST(PaperKinds, OtherLanguagesGoToTheWorldModel)
{
    const test::TempFolder folder;
    // The two models share no label, so the first label of a result tells which model gave it.
    folder.write(u"PaperKinds.json"_s, textModel({{u"utility_bill"_s, 1.0}}));
    folder.write(u"PaperWorld.json"_s, textModel({{u"rent_receipt"_s, 0.7}, {u"resume"_s, 0.3}}));
    const PaperKinds::Models models({folder.path()});

    // A foreign text needs enough words or enough characters: the seven-word sentence of 46
    // characters gets no answer, while four long words of 67 characters do. The Cyrillic fragments
    // have ten words and still go to the main model.
    const struct
    {
        QString text;
        QString firstLabel; // empty: no hypotheses
    } cases[] = {
        {german, u"rent_receipt"_s},
        {u"Die Stromrechnung für Ihre Wohnung ist fällig"_s, QString()}, // 7 words, 46 characters
        {u"Stromrechnung Wasserrechnung Nebenkostenabrechnung Jahresabrechnung"_s, u"rent_receipt"_s}, // 4 words, 67
        {u"請求書 ご請求金額 お支払期限 電気料金 支払期限 請求先 振込先 口座番号 合計金額"_s, u"rent_receipt"_s},
        {english, u"utility_bill"_s},
        {u"кв д 12 A кв д 12 A кв д"_s, u"utility_bill"_s}, // fragments are no foreign language
    };
    for (const auto &c : cases) {
        const QList<PaperKinds::Hypothesis> found = PaperKinds::hypotheses(c.text, models);
        // first() must not be called on an empty list, so an empty string stands for "no
        // hypotheses" on both sides of the comparison.
        EXPECT_EQ(found.isEmpty() ? QString() : found.first().label, c.firstLabel) << c.text.toStdString();
    }
    EXPECT_EQ(PaperKinds::otherLanguage(german), u"de"_s);
    EXPECT_EQ(PaperKinds::otherLanguage(u"Счёт на оплату за услуги связи в мае месяце"_s), u"ru"_s);
    // Written without spaces, so a count of words alone would judge this text too short to have a
    // language.
    EXPECT_EQ(PaperKinds::otherLanguage(u"ご請求金額は五千円です。お支払期限は五月三十一日です。"_s),
              u"ja"_s); // one "word"
    EXPECT_EQ(PaperKinds::otherLanguage(english), std::nullopt);
    // One line per loaded model, the main one first. The two-argument arg() fills both places in
    // one pass, so a percent sign in a folder's path can't be taken for a place marker.
    EXPECT_EQ(PaperKinds::whereLoaded(models),
              u"PaperKinds: %1\nPaperWorld: %2"_s.arg(folder.filePath(u"PaperKinds.json"_s),
                                                      folder.filePath(u"PaperWorld.json"_s)));
}

TEST(PaperKinds, LabelsNameFineKindsOrCategories)
{
    const test::TempFolder folder;
    folder.write(u"PaperKinds.json"_s, textModel({{u"poster"_s, 0.5}, {u"video"_s, 0.3}, {u"resume"_s, 0.2}}));
    const PaperKinds::Models models({folder.path()});
    const auto kind = PaperKinds::kind(english, models);
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->category, FileCategory::video); // "poster" names nothing and is skipped
    EXPECT_EQ(PaperKinds::fineKind(english, models), std::nullopt);
    // Adding or removing a fine kind changes this count, so the number has to move with the table.
    EXPECT_EQ(PaperKinds::fineKinds().size(), 72);
    // A label missing from the table would give `other`, which fails the comparison instead of
    // passing unnoticed.
    EXPECT_EQ(PaperKinds::fineKinds().value(u"gst_invoice"_s, FileCategory::other), FileCategory::invoice);
    EXPECT_EQ(PaperKinds::fineKinds().value(u"slides"_s, FileCategory::other), FileCategory::presentation);
}

TEST(PaperKinds, EqualSumsGoToTheFirstCategoryName)
{
    const test::TempFolder folder;
    // utility_bill counts as an invoice, so two categories stand at 0.5 each. The winner's label
    // is second in the model, which shows that the order of labels doesn't settle the tie.
    folder.write(u"PaperKinds.json"_s, textModel({{u"utility_bill"_s, 0.5}, {u"bank_statement"_s, 0.5}}));
    const PaperKinds::Models models({folder.path()});
    EXPECT_EQ(PaperKinds::kind(english, models)->category, FileCategory::bankStatement);
}

TEST(PaperKinds, WordsAndCharacterPairsAreTheFeatures)
{
    // Text is lowercased and a repeated word counts once. Three ideographs give two overlapping
    // pairs, a single one stands for itself, and the dot splits "no.5" in two.
    EXPECT_EQ(TextModel::features(u"Invoice INVOICE, 請求書 no.5 税"_s),
              (QStringList{u"invoice"_s, u"請求"_s, u"求書"_s, u"no"_s, u"5"_s, u"税"_s}));

    const test::TempFolder folder;
    // With equal biases a single matched feature decides: "kassenbon" adds 5 to the second label,
    // the pair 請求 adds 5 to the first.
    folder.write(u"PaperKinds.json"_s,
                 textModel({{u"utility_bill"_s, 0.5}, {u"shop_receipt"_s, 0.5}},
                           QJsonObject{{u"kassenbon"_s, QJsonArray{0.0, 5.0}}, {u"請求"_s, QJsonArray{5.0, 0.0}}}));
    const std::optional<TextModel> model = TextModel::load(folder.filePath(u"PaperKinds.json"_s));
    ASSERT_TRUE(model);
    // predict() is called on the model itself, where the eight-word minimum of PaperKinds doesn't
    // apply: two words are enough.
    EXPECT_EQ(model->predict(u"Ihr Kassenbon"_s, 8).first().label, u"shop_receipt"_s);
    EXPECT_EQ(model->predict(u"ご請求書"_s, 8).first().label, u"utility_bill"_s);
    // Two labels exist, so the single result shows that the second argument limits the length of
    // the list.
    EXPECT_EQ(model->predict(u"Kassenbon 請求"_s, 1).size(), 1);
}

TEST(PaperKinds, BrokenModelFilesAreRefused)
{
    const QByteArray good = textModel({{u"a"_s, 0.5}, {u"b"_s, 0.5}});
    // A replacement that matched nothing would leave a good file, and its case would then fail. In
    // the handwritten files, one bias stands for two labels, a row has no number for its one
    // label, or a number is written as a string.
    const struct
    {
        const char *why;
        QByteArray contents;
    } cases[] = {
        {"not JSON", "{\"format\": "},
        {"another format", QByteArray(good).replace("quillory-text-classifier", "quillory-picture-classifier")},
        {"another version", QByteArray(good).replace("\"version\": 1", "\"version\": 2")},
        {"no labels", textModel({})},
        {"a label twice", textModel({{u"a"_s, 0.5}, {u"a"_s, 0.5}})},
        {"bias too short",
         R"({"format": "quillory-text-classifier", "version": 1, "labels": ["a", "b"], "bias": [0], "weights": {}})"},
        {"weights too short",
         R"({"format": "quillory-text-classifier", "version": 1, "labels": ["a"], "bias": [0],
             "weights": {"x": []}})"},
        {"weights not numbers",
         R"({"format": "quillory-text-classifier", "version": 1, "labels": ["a"], "bias": [0],
             "weights": {"x": ["1"]}})"},
    };
    const test::TempFolder folder;
    // Every case overwrites the same path, so load() has to read the file anew each time.
    for (const auto &c : cases)
        EXPECT_EQ(TextModel::load(folder.write(u"PaperKinds.json"_s, c.contents)), std::nullopt) << c.why;
    // The counterpart to the refusals: the unchanged model, from which several of the broken ones
    // are made, does load.
    EXPECT_TRUE(TextModel::load(folder.write(u"PaperKinds.json"_s, good)));
    EXPECT_EQ(TextModel::load(folder.filePath(u"absent.json"_s)), std::nullopt);
}

TEST(PaperKinds, ACorruptFirstModelIsNotPassedOver)
{
    const test::TempFolder first;
    const test::TempFolder second;
    // The search for a model ends at the first folder that has its file, readable or not. The good
    // copy in the second folder must not silently take its place.
    first.write(u"PaperKinds.json"_s, "corrupt");
    second.write(u"PaperKinds.json"_s, textModel({{u"utility_bill"_s, 1.0}}));
    second.write(u"PaperWords.json"_s, textModel({{u"utility_bill"_s, 1.0}}));
    const PaperKinds::Models models({first.path(), second.path()});
    EXPECT_FALSE(PaperKinds::available(models));
    EXPECT_TRUE(PaperKinds::hypotheses(english, models).isEmpty());
    // PaperWords is found in the second folder because the first has no such file. It is loaded,
    // yet without the main model it gives no hypotheses.
    EXPECT_EQ(PaperKinds::whereLoaded(models), u"PaperWords: "_s + second.filePath(u"PaperWords.json"_s));
}

TEST(PaperKinds, StandardFoldersAreTheInstallationAndTheBuildTree)
{
    const QStringList folders = ModelFile::standardFolders();
    ASSERT_FALSE(folders.isEmpty());
    // The order matters, since the first folder holding a model file decides: an installed model
    // goes before one from the build tree.
    EXPECT_TRUE(folders.first().endsWith(u"/share/quillory/models"_s));
    // Tests run from the build tree, so its models folder follows; never the current folder.
    ASSERT_EQ(folders.size(), 2);
    EXPECT_TRUE(folders.last().endsWith(u"/models"_s));
    // A relative folder would make the models found depend on where the program was started.
    for (const QString &folder : folders)
        EXPECT_TRUE(QDir::isAbsolutePath(folder)) << folder.toStdString();
}
