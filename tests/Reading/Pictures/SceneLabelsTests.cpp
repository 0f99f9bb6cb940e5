// Scene labels: none without an installed model, and the labels of a model file of our own format when there is one.
#include "Reading/Pictures/SceneLabels.h"

#include "Support/TempFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <cmath>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// A model over a 2 by 1 input (six values) whose every label weighs the red of the left pixel only.
QJsonObject model(const QJsonArray &labels, const QJsonArray &bias, double redWeight)
{
    QJsonArray weights;
    // The number of weight rows follows `labels`, while `bias` goes in as given. Two labels with
    // one bias thus make a model whose bias alone is out of step.
    for (qsizetype label = 0; label < labels.size(); ++label)
        weights.append(QJsonArray{redWeight, 0, 0, 0, 0, 0});
    return QJsonObject{{"format", "quillory-scene-labels"},
                       {"version", 1},
                       {"labels", labels},
                       {"bias", bias},
                       {"input", QJsonObject{{"width", 2}, {"height", 1}}},
                       {"weights", weights}};
}

QString written(const test::TempFolder &folder, const QJsonObject &object)
{
    return folder.write(u"SceneLabels.json"_s, QJsonDocument(object).toJson());
}

// A picture of one flat colour keeps that colour when scaled to the 2 by 1 input, so the red of
// the left pixel is at full strength and the confidences can be worked out by hand.
QImage red()
{
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    return picture;
}

} // namespace

TEST(SceneLabels, NoModelIsInstalledHere)
{
    // This looks at the real model path of the computer that runs the test, so a model installed
    // there makes it fail.
    SceneLabels &shared = SceneLabels::shared();
    EXPECT_TRUE(shared.path().endsWith(u"/quillory/models/SceneLabels.json"_s)) << shared.path().toStdString();
    EXPECT_EQ(shared.missing(), u"no scene-label model is installed at "_s + shared.path());
    EXPECT_TRUE(shared.labels(red()).isEmpty());
}

TEST(SceneLabels, LabelsOfAModel)
{
    const test::TempFolder folder;
    const double lnThree = std::log(3.0);
    SceneLabels labels(written(folder, model({"sports_equipment", "beach", "a_b_c"}, {0, lnThree, -1}, 1)));
    EXPECT_EQ(labels.missing(), std::nullopt);
    const QList<Eyes::Label> found = labels.labels(red());
    ASSERT_EQ(found.size(), 3);
    // In the model's order, whatever the confidence; names with spaces.
    EXPECT_EQ(found[0].name, u"sports equipment"_s);
    EXPECT_EQ(found[1].name, u"beach"_s);
    EXPECT_EQ(found[2].name, u"a b c"_s);
    // A confidence is the logistic function of bias plus weight times red. With red at 1 the sums
    // are 0 + 1 = 1, ln 3 + 1 ≈ 2.10 and -1 + 1 = 0, which give about 0.731, 0.891 and 0.5. They
    // add up to more than 1: labels are judged independently, not as shares of a whole.
    EXPECT_NEAR(found[0].confidence, 1 / (1 + std::exp(-1.0)), 1e-5);
    EXPECT_NEAR(found[1].confidence, 1 / (1 + std::exp(-(lnThree + 1))), 1e-5);
    EXPECT_NEAR(found[2].confidence, 0.5, 1e-5);
    // A null picture gives an empty list even though the model is good.
    EXPECT_TRUE(labels.labels(QImage()).isEmpty());
}

TEST(SceneLabels, RefusesWhatIsNoModel)
{
    const QJsonObject good = model({"beach"}, {0}, 1);
    // Works on a copy of `good` and replaces one key, so such a row differs from a valid model in
    // that field alone. A default QJsonValue is null: "no input" keeps the key, with null as its
    // value.
    const auto with = [&good](const char *key, const QJsonValue &value) {
        QJsonObject changed = good;
        changed.insert(QString::fromLatin1(key), value);
        return changed;
    };
    const struct
    {
        const char *what;
        QJsonObject model;
    } rows[] = {
        {"another format", with("format", "quillory-picture-classifier")},
        {"another version", with("version", 2)},
        {"no labels", model({}, {}, 1)},
        {"an empty label", model({""}, {0}, 1)},
        {"a label that is no text", model({3}, {0}, 1)},
        {"a bias per label missing", model({"beach", "city"}, {0}, 1)},
        {"a bias that is no number", model({"beach"}, {"high"}, 1)},
        {"too few weights", with("weights", QJsonArray{QJsonArray{1, 0, 0}})},
        {"a weight row per label missing", with("weights", QJsonArray{})},
        {"an empty input", with("input", QJsonObject{{"width", 0}, {"height", 1}})},
        {"a huge input", with("input", QJsonObject{{"width", 100000}, {"height", 100000}})},
        {"no input", with("input", QJsonValue())},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const test::TempFolder folder;
        SceneLabels labels(written(folder, row.model));
        // Fatal, because the next line dereferences the message.
        ASSERT_TRUE(labels.missing().has_value());
        EXPECT_TRUE(labels.missing()->contains(u"is not a \"quillory-scene-labels\" model of version 1"_s));
        EXPECT_TRUE(labels.labels(red()).isEmpty());
    }
    const test::TempFolder folder;
    // Text that does not parse must give some message; its wording is left open here.
    SceneLabels notJson(folder.write(u"SceneLabels.json"_s, "{not json"));
    EXPECT_TRUE(notJson.missing().has_value());
    // A folder at the model's path counts as no model installed, not as a malformed one.
    SceneLabels aFolder(folder.path());
    EXPECT_EQ(aFolder.missing(), u"no scene-label model is installed at "_s + folder.path());
}
