// The page-picture classifier over tiny models written by the tests: the best label as a category, the picture
// fitted into the model's input, and no opinion without a model.
#include "Reading/Pictures/PageClassifier.h"
#include "Support/AsyncTest.h"
#include "Support/TempFolder.h"
#include "Understanding/SampleFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;

namespace {

struct Label
{
    QString name;
    double bias;
    QJsonArray weights;
};

QByteArray pictureModel(int width, int height, int channels, const QList<Label> &labels)
{
    QJsonArray names;
    QJsonArray bias;
    QJsonArray weights;
    for (const Label &label : labels) {
        names.append(label.name);
        bias.append(label.bias);
        weights.append(label.weights);
    }
    return QJsonDocument(
               QJsonObject{
                   {u"format"_s, u"quillory-picture-classifier"_s},
                   {u"version"_s, 1},
                   {u"input"_s, QJsonObject{{u"width"_s, width}, {u"height"_s, height}, {u"channels"_s, channels}}},
                   {u"labels"_s, names},
                   {u"bias"_s, bias},
                   {u"weights"_s, weights}})
        .toJson();
}

QImage page(QColor colour, QSize size = {40, 60})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

std::optional<PaperPictures::Guess> kindOf(PageClassifier &classifier, const QImage &picture)
{
    return test::await(classifier.kind(picture));
}

} // namespace

TEST(PageClassifier, NoOpinionWithoutAModel)
{
    const test::TempFolder folder;
    PageClassifier classifier({folder.path()});
    EXPECT_EQ(kindOf(classifier, page(Qt::white)), std::nullopt);
}

TEST(PageClassifier, TheBestLabelNamesTheCategory)
{
    const test::TempFolder folder;
    folder.write(u"PaperPictures.json"_s, pictureModel(1, 1, 1,
                                                       {{u"receipt"_s, std::log(0.83), {0.0}},
                                                        {u"invoice"_s, std::log(0.1), {0.0}},
                                                        {u"menu"_s, std::log(0.07), {0.0}}}));
    PageClassifier classifier({folder.path()});
    const auto guess = kindOf(classifier, page(Qt::white));
    ASSERT_TRUE(guess);
    EXPECT_EQ(guess->category, FileCategory::receipt);
    EXPECT_NEAR(guess->probability, 0.83, 1e-9);
    EXPECT_EQ(kindOf(classifier, QImage()), std::nullopt);
}

TEST(PageClassifier, ABestLabelThatNamesNoCategoryGivesNothing)
{
    const test::TempFolder folder;
    folder.write(u"PaperPictures.json"_s,
                 pictureModel(1, 1, 1, {{u"menu"_s, std::log(0.6), {0.0}}, {u"receipt"_s, std::log(0.4), {0.0}}}));
    PageClassifier classifier({folder.path()});
    EXPECT_EQ(kindOf(classifier, page(Qt::white)), std::nullopt);
}

TEST(PageClassifier, ThePixelsDecide)
{
    const test::TempFolder folder;
    folder.write(u"PaperPictures.json"_s,
                 pictureModel(1, 1, 1, {{u"receipt"_s, -5.0, {10.0}}, {u"idDocument"_s, 0.0, {0.0}}}));
    PageClassifier classifier({folder.path()});
    EXPECT_EQ(kindOf(classifier, page(Qt::white))->category, FileCategory::receipt);
    EXPECT_EQ(kindOf(classifier, page(Qt::black))->category, FileCategory::idDocument);
}

TEST(PageClassifier, ThePageIsFittedWholeOnBlack)
{
    const test::TempFolder folder;
    const auto greyModel = PictureModel::load(
        folder.write(u"grey.json"_s,
                     pictureModel(4, 4, 1, {{u"receipt"_s, 0.0, QJsonArray::fromVariantList(QVariantList(16, 0.0))}})));
    const auto colourModel = PictureModel::load(
        folder.write(u"colour.json"_s, pictureModel(1, 1, 3, {{u"receipt"_s, 0.0, QJsonArray{0.0, 0.0, 0.0}}})));
    ASSERT_TRUE(greyModel);
    ASSERT_TRUE(colourModel);
    // A wide white page keeps its proportions: it fills the middle two rows.
    EXPECT_EQ(greyModel->inputOf(page(Qt::white, {80, 40})),
              (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(colourModel->inputOf(page(Qt::red)), (std::vector<double>{1, 0, 0}));
}

TEST(PageClassifier, BrokenModelsAreRefused)
{
    const struct
    {
        const char *why;
        QByteArray contents;
    } cases[] = {
        {"no width", pictureModel(0, 1, 1, {{u"receipt"_s, 0.0, QJsonArray()}})},
        {"too wide", pictureModel(1025, 1, 1, {{u"receipt"_s, 0.0, QJsonArray()}})},
        {"two channels", pictureModel(1, 1, 2, {{u"receipt"_s, 0.0, QJsonArray{0.0, 0.0}}})},
        {"a short row", pictureModel(2, 1, 1, {{u"receipt"_s, 0.0, QJsonArray{0.0}}})},
        {"a text model", R"({"format": "quillory-text-classifier", "version": 1, "labels": ["a"], "bias": [0]})"},
    };
    const test::TempFolder folder;
    for (const auto &c : cases)
        EXPECT_EQ(PictureModel::load(folder.write(u"PaperPictures.json"_s, c.contents)), std::nullopt) << c.why;
}

TEST(PageClassifier, ACorruptFirstModelIsNotPassedOver)
{
    const test::TempFolder first;
    const test::TempFolder second;
    first.write(u"PaperPictures.json"_s, "corrupt");
    second.write(u"PaperPictures.json"_s, pictureModel(1, 1, 1, {{u"receipt"_s, 0.0, {0.0}}}));
    PageClassifier classifier({first.path(), second.path()});
    EXPECT_EQ(kindOf(classifier, page(Qt::white)), std::nullopt);
}

// The content reader asks PaperPictures for a page's kind: it answers from the page-picture model.
TEST(PageClassifier, PaperPicturesAnswersFromTheModel)
{
    const test::TempFolder folder;
    folder.write(u"PaperPictures.json"_s,
                 pictureModel(1, 1, 1, {{u"receipt"_s, -5.0, {10.0}}, {u"ticket"_s, 0.0, {0.0}}}));
    PageClassifier classifier({folder.path()});
    const auto guess = test::await(PaperPictures::kind(page(Qt::white), classifier));
    ASSERT_TRUE(guess);
    EXPECT_EQ(guess->category, FileCategory::receipt);
    EXPECT_EQ(test::await(PaperPictures::kind(page(Qt::black), classifier))->category, FileCategory::ticket);
}
