// The model's phrase for a picture, sharpened with labels and summary, and its agreement with them.
#include "Reading/Pictures/ModelPictureKind.h"
#include "Understanding/Shown.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using pellam::test::shown;

namespace {

FileContent cued(const QStringList &labels, const QStringList &hints = {})
{
    FileContent content;
    content.imageLabels = labels;
    content.imageHints = hints;
    return content;
}

} // namespace

TEST(ModelPictureKind, KindNamedTakesTheFirstNounOfTheList)
{
    const struct
    {
        QString text;
        std::optional<QString> kind;
    } cases[] = {
        {u"Two receipts and a bank statement"_s, u"bank statement"_s},
        {u"a quick note"_s, u"note"_s},
        {QString(), std::nullopt},
        {u"My TO-DO LIST for today"_s, u"to-do list"_s},
        {u"Weather forecasts"_s, u"weather forecast"_s},
        {u"notebook"_s, std::nullopt}, // whole words only
    };
    for (const auto &c : cases)
        EXPECT_EQ(shown(PictureTitle::kindNamed(c.text)), shown(c.kind)) << c.text.toStdString();
    EXPECT_EQ(PictureTitle::kinds().size(), 50);
}

TEST(ModelPictureKind, SharpenedByLabelsAndSummary)
{
    const struct
    {
        QString phrase, summary;
        FileContent content;
        QString sharpened;
    } cases[] = {
        {u"meeting notes"_s, QString(), cued({}, {u"Whiteboard"_s}), u"whiteboard"_s},
        {u"meeting notes"_s, QString(), cued({u"whiteboard"_s}), u"whiteboard"_s},
        {u"whiteboard sketch"_s, QString(), cued({}, {u"whiteboard"_s}), u"whiteboard sketch"_s},
        {u"reminder"_s, QString(), cued({u"Sticky Note"_s}), u"note"_s},
        {u"shopping list"_s, QString(), cued({u"sticky note"_s}), u"shopping list"_s},
        {u"reminder"_s, QString(), cued({u"paper"_s, u"desk"_s, u"wall"_s, u"sticky note"_s}), u"reminder"_s},
        {u"screenshot"_s, u"A receipt from a bakery listing three items"_s, cued({}), u"receipt"_s},
        {u"bakery receipt"_s, u"A receipt from a bakery listing three items"_s, cued({}), u"bakery receipt"_s},
        {u"screenshot"_s, u"An order confirmation"_s, cued({}), u"screenshot"_s},
        {u"screenshot"_s, u"A photo of a sunny beach"_s, cued({}), u"screenshot"_s},
        {u"chat"_s, u"A poster for a concert"_s, cued({}), u"poster"_s},
        {u"poster"_s, u"A colourful concert poster"_s, cued({}), u"poster"_s},
        {u"screenshot"_s, u"Photo of a lake, with a receipt beside it"_s, cued({}), u"screenshot"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PictureTitle::sharpened(c.phrase, c.summary, c.content).toStdString(), c.sharpened.toStdString())
            << c.phrase.toStdString() << " / " << c.summary.toStdString();
}

TEST(ModelPictureKind, AgreementWithTheSummary)
{
    EXPECT_TRUE(PictureTitle::agrees(u"Bank statements"_s, u"A statement from the bank"_s));
    EXPECT_FALSE(PictureTitle::agrees(u"invoice"_s, u"A receipt"_s));
    EXPECT_FALSE(PictureTitle::agrees(u"the"_s, u"the"_s));
    EXPECT_TRUE(PictureTitle::agrees(u"Diaries"_s, u"A diary page"_s));
    EXPECT_TRUE(PictureTitle::agrees(u"glass photo"_s, u"A glass on a table"_s)); // "glass" keeps its "ss"
}

TEST(ModelPictureKind, SeenAmongLabelsAndHints)
{
    EXPECT_TRUE(PictureTitle::seen(u"dog photo"_s, cued({u"Dog"_s})));
    EXPECT_TRUE(PictureTitle::seen(u"dog photo"_s, cued({}, {u"golden retriever dog"_s})));
    EXPECT_FALSE(PictureTitle::seen(u"dog photo"_s, cued({u"cat"_s})));
    EXPECT_FALSE(PictureTitle::seen(u"photo image"_s, cued({u"photo"_s})));
    // Only the first three labels count; every hint does.
    EXPECT_FALSE(PictureTitle::seen(u"dog"_s, cued({u"a"_s, u"b"_s, u"c"_s, u"dog"_s})));
}
