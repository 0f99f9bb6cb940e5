// Picture themes, video kinds and the choice of a theme.
#include "Records/Theme.h"
#include "Records/VideoKind.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

TEST(Theme, FolderNamesAndRawValues)
{
    // Both lists follow the order of the cases, since the loop matches them by index. A new theme
    // needs an entry at the same position in each, and the size check stops the test before a
    // mismatch is indexed.
    const QStringList folders{"Selfies & people", "Food & drinks",   "Travel & places",    "Nature",
                              "Pets & animals",   "Outfits & style", "Spaces & interiors", "Sport & wellness",
                              "Music & hobbies",  "Work & desk",     "Text & notes"};
    const QStringList raws{"people", "food",  "travel", "nature", "animals", "style",
                           "spaces", "sport", "music",  "work",   "text"};
    ASSERT_EQ(Theme::allCases().size(), 11u);
    for (int index = 0; index < Theme::count; ++index) {
        const Theme theme = Theme::allCases()[index];
        EXPECT_EQ(theme.folderName(), folders[index]);
        EXPECT_EQ(theme.rawValue(), raws[index]);
        EXPECT_EQ(Theme::fromRawValue(raws[index]), theme);
    }
    // The folder's name isn't the raw value; that is nature in lower case.
    EXPECT_FALSE(Theme::fromRawValue(u"Nature").has_value());
}

TEST(VideoKind, FolderNamesAndRawValues)
{
    const struct
    {
        VideoKind kind;
        const char *raw;
        // A null folder marks a kind that has no folder of its own, and the loop then expects an
        // empty optional.
        const char *folder;
    } rows[] = {
        {VideoKind::camera, "camera", "Camera clips"},
        {VideoKind::screenRecording, "screenRecording", "Screen recordings"},
        {VideoKind::meeting, "meeting", "Meetings & talks"},
        {VideoKind::social, "social", "Reels & clips"},
        {VideoKind::music, "music", "Music videos"},
        {VideoKind::film, "film", "Films & shows"},
        {VideoKind::tutorial, "tutorial", "Tutorials & how-tos"},
        {VideoKind::gameplay, "gameplay", "Gameplay"},
        {VideoKind::other, "other", nullptr},
    };
    ASSERT_EQ(VideoKind::allCases().size(), 9u);
    for (const auto &row : rows) {
        EXPECT_EQ(row.kind.rawValue(), QString::fromLatin1(row.raw));
        EXPECT_EQ(VideoKind::fromRawValue(QString::fromLatin1(row.raw)), row.kind);
        if (row.folder)
            EXPECT_EQ(row.kind.folderName(), QString::fromLatin1(row.folder));
        else
            EXPECT_FALSE(row.kind.folderName().has_value());
    }
    EXPECT_FALSE(VideoKind::fromRawValue(u"Screen recordings").has_value());
}

TEST(Theme, OfPicture)
{
    const QString longText(161, u'x');
    const struct
    {
        const char *why;
        // The order of the labels matters, as earlier ones weigh more. In third place dog still
        // beats a lone face, but in fifth place it isn't enough for any theme. Labels match
        // regardless of case and with one final s removed, so dogs finds dog while dresses becomes
        // dresse and finds nothing.
        QStringList labels;
        // The text plays two parts. Beyond 160 characters it makes the picture a text by itself,
        // and any visible writing makes a small lone face count for less. Two spaces don't count
        // as writing.
        QString text;
        int faces;
        // The largest face is a share of the picture, so 0.02 means 2%. It works apart from the
        // face count: above 0.06 it gives people even with a count of zero. With writing present,
        // a lone face needs at least 0.02, and 0.019 falls short, while two faces of 0.01 are
        // enough.
        double largestFace;
        std::optional<Theme> expected;
    } cases[] = {
        {"face of exactly 0.06 is not enough", {}, {}, 0, 0.06, std::nullopt},
        {"a larger face makes people without a face count", {}, {}, 0, 0.0601, Theme::people},
        {"selfie without a face is no cue", {"selfie"}, {}, 0, 0, std::nullopt},
        {"wedding dress with a face is people", {"wedding dress"}, {}, 1, 0, Theme::people},
        {"wedding dress without a face is style", {"wedding dress"}, {}, 0, 0, Theme::style},
        {"160 characters are not text", {}, QString(160, u'x'), 0, 0, std::nullopt},
        {"161 characters are text", {}, longText, 0, 0, Theme::text},
        {"plural label matches", {"dogs"}, {}, 0, 0, Theme::animals},
        {"only one final s is dropped", {"dresses"}, {}, 0, 0, std::nullopt},
        {"fifth label alone weighs too little", {"a", "b", "c", "d", "dog"}, {}, 0, 0, std::nullopt},
        {"a face alone", {}, {}, 1, 0, Theme::people},
        {"a lone face under 2% on a picture with writing", {}, u"TOTAL 5.00"_s, 1, 0.019, std::nullopt},
        {"a lone face of 2% on a picture with writing", {}, u"TOTAL 5.00"_s, 1, 0.02, Theme::people},
        {"two small faces on a picture with writing", {}, u"TOTAL 5.00"_s, 2, 0.01, Theme::people},
        {"a lone small face without writing", {}, u"  "_s, 1, 0.01, Theme::people},
        {"people loses ties", {"x", "y", "dog"}, {}, 1, 0, Theme::animals},
        {"a word in two lists counts for both", {"beach", "surfing"}, {}, 0, 0, Theme::travel},
        {"earlier theme wins ties", {"x", "pizza", "y", "z", "a", "b"}, {}, 0, 0, Theme::food},
        {"equal non-people scores", {"hotel", "cake"}, {}, 0, 0, Theme::travel},
        {"labels are lowered", {"Golden Retriever Dog"}, {}, 0, 0, Theme::animals},
    };
    // The reason is printed on failure, because the rows have no other name to tell them apart.
    for (const auto &test : cases)
        EXPECT_EQ(Theme::of(test.labels, test.text, test.faces, test.largestFace), test.expected) << test.why;
}
