// Screenshots and photos of screens and papers, drawn, read by the text recogniser and titled by the rules.
#include "Platform/TextRecognizer.h"
#include "QuilloryReader/TextPictures.h"
#include "Reading/Pictures/PictureTitle.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;

namespace {

// The picture's text as the reading gives it: its recognised lines, one per line.
FileContent read(const QImage &picture)
{
    // The real recogniser runs here, so these tests depend on what it makes of the drawn letters
    // as well as on the title rules.
    TextRecognizer recognizer;
    const Recognition recognition = recognizer.recognize(picture);
    QStringList lines;
    for (const RecognizedLine &line : recognition.lines)
        lines.append(line.text);
    FileContent content;
    content.text = lines.join(u'\n');
    return content;
}

// The default size suits several short rows; cases with a long row pass a wider picture.
QImage drawn(const QStringList &rows, QSize size = {900, 700})
{
    return test::drawnPicture(size, {{rows, 40, 20, 34}});
}

} // namespace

TEST(DrawnPictureTitle, ReadPicturesAreTitledByWhatTheyShow)
{
    // The word for the kind comes from the other rows: "Serves 4" and "Ingredients" make "Lemon
    // Tart" a recipe, and the "From:" row makes "Lunch on Friday" an email. The step count itself
    // stays out of the title.
    const struct
    {
        const char *name;
        QImage picture;
        bool screenshot;
        QString title;
    } cases[] = {
        {"recipe card photo",
         drawn({u"Lemon Tart"_s, u"Serves 4"_s, u"Ingredients"_s, u"2 cups flour"_s, u"1 tbsp sugar"_s}), false,
         u"Lemon Tart recipe"_s},
        {"notice photo", drawn({u"NOTICE"_s, u"Water supply will be off on Monday"_s}, {1000, 300}), false,
         u"Water supply notice"_s},
        {"alert screenshot", drawn({u"Payment Failed"_s, u"Your card was declined."_s, u"OK"_s}), true,
         u"Payment Failed alert"_s},
        {"steps screenshot", drawn({u"Steps"_s, u"8204"_s, u"5.2 km"_s}), true, u"Daily steps"_s},
        {"mail screenshot", drawn({u"Lunch on Friday"_s, u"From: Ana Lima"_s, u"to me"_s}), true,
         u"Lunch on Friday email"_s},
        {"article screenshot", drawn({u"How We Sleep"_s, u"By the Science Desk - 6 min read"_s}, {1100, 300}), true,
         u"How We Sleep article"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const FileContent content = read(c.picture);
        const std::optional<QString> title = PictureTitle::forRules(std::nullopt, content, c.screenshot, false);
        // The recognised text is printed with a failure, so that a misread letter can be told from
        // a wrong rule. "(none)" shows that no title was given at all.
        EXPECT_EQ(title.value_or(u"(none)"_s).toStdString(), c.title.toStdString()) << content.text.toStdString();
    }
}

TEST(DrawnPictureTitle, APhotoOfAScreenIsTitledOnlyWhenItLooksLikeOne)
{
    // The same text goes through twice as a photo, not a screenshot. Only the last argument
    // differs, so it alone decides between no title and the email title.
    const FileContent content = read(drawn({u"Lunch on Friday"_s, u"From: Ana Lima"_s, u"to me"_s}));
    EXPECT_FALSE(PictureTitle::forRules(std::nullopt, content, false, false));
    EXPECT_EQ(PictureTitle::forRules(std::nullopt, content, false, true).value_or(QString()).toStdString(),
              "Lunch on Friday email");
}
