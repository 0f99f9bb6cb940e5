// Destination folders: the category's folder under the watched folder, and a video's kind or a picture's theme
// folder below it.
#include "Naming/Pellamer.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

const FileUrl watched = FileUrl::fromPath(u"/home/ann/Downloads"_s);

// No lessons are passed, so the destination follows from the settings and the arguments alone.
Pellamer engine(const PellamSettings &settings = {})
{
    return Pellamer(settings, Lessons());
}

// Returns an optional so that it compares directly with what destination() gives. The names are
// appended in order: {"Video", "X"} becomes /home/ann/Downloads/Video/X.
std::optional<FileUrl> under(const QStringList &names)
{
    FileUrl folder = watched;
    for (const QString &name : names)
        folder = folder.appending(name);
    return folder;
}

// The folder name is optional and is dereferenced unchecked, so pass only a kind that has one,
// such as camera or screenRecording.
QString kindFolder(VideoKind kind)
{
    return *kind.folderName();
}

} // namespace

TEST(Destinations, SortingOffOrAFolderLeftUnsortedGivesNone)
{
    // The switch comes before everything else: a theme and a video kind are passed as well, and
    // still no category gets a folder.
    PellamSettings off;
    off.sortIntoFolders = false;
    for (const FileCategory category : FileCategory::allCases())
        EXPECT_EQ(engine(off).destination(category, watched, Theme::people, VideoKind::camera), std::nullopt)
            << category.rawValue().toStdString();

    // The setting holds names of folders, not of categories. Leaving "Finance" unsorted stops
    // invoices, while a contract still goes to Documents.
    PellamSettings unsorted;
    unsorted.unsortedFolders = {u"Finance"_s};
    EXPECT_EQ(engine(unsorted).destination(FileCategory::invoice, watched, {}, {}), std::nullopt);
    EXPECT_EQ(engine(unsorted).destination(FileCategory::contract, watched, {}, {}), under({u"Documents"_s}));
    EXPECT_EQ(engine().destination(FileCategory::other, watched, {}, {}), std::nullopt);

    // The key is the folder's standard name and the value replaces it, so a receipt, normally
    // bound for Finance, lands in Money.
    PellamSettings renamed;
    renamed.folderNames = {{u"Finance"_s, u"Money"_s}};
    EXPECT_EQ(engine(renamed).destination(FileCategory::receipt, watched, {}, {}), under({u"Money"_s}));
}

// A screen recording keeps its kind's folder even when a theme is known. For a camera clip the
// theme goes first, and the camera folder is the fallback when themes are off or the theme is
// text. With neither a usable theme nor a kind folder, the clip stays directly in Video.
TEST(Destinations, VideosGoByKindThenThemeThenCamera)
{
    PellamSettings noThemes;
    noThemes.sortByTheme = false;
    const QString people = Theme(Theme::people).folderName();
    const struct
    {
        const char *why;
        const PellamSettings settings;
        std::optional<Theme> theme;
        std::optional<VideoKind> kind;
        std::optional<FileUrl> folder;
    } cases[] = {
        {"a screen recording whatever its theme",
         {},
         Theme::people,
         VideoKind::screenRecording,
         under({u"Video"_s, kindFolder(VideoKind::screenRecording)})},
        {"a camera clip of people by theme", {}, Theme::people, VideoKind::camera, under({u"Video"_s, people})},
        {"a camera clip without themes", noThemes, Theme::people, VideoKind::camera,
         under({u"Video"_s, kindFolder(VideoKind::camera)})},
        {"a camera clip of text",
         {},
         Theme::text,
         VideoKind::camera,
         under({u"Video"_s, kindFolder(VideoKind::camera)})},
        {"no kind, a theme", {}, Theme::food, std::nullopt, under({u"Video"_s, Theme(Theme::food).folderName()})},
        {"kind other, no theme", {}, std::nullopt, VideoKind::other, under({u"Video"_s})},
        {"kind other, theme text", {}, Theme::text, VideoKind::other, under({u"Video"_s})},
    };
    for (const auto &c : cases)
        EXPECT_EQ(engine(c.settings).destination(FileCategory::video, watched, c.theme, c.kind), c.folder) << c.why;
}

// Photos and graphics share Images and differ below it by theme. Text is a theme folder for
// pictures, though it isn't for videos. Without a theme, or with themes off, the picture stays in
// Images itself.
TEST(Destinations, PhotosAndGraphicsGoByThemeOthersNever)
{
    PellamSettings noThemes;
    noThemes.sortByTheme = false;
    const QString text = Theme(Theme::text).folderName();
    EXPECT_EQ(engine().destination(FileCategory::photo, watched, Theme::text, {}), under({u"Images"_s, text}));
    EXPECT_EQ(engine().destination(FileCategory::graphic, watched, Theme::nature, {}),
              under({u"Images"_s, Theme(Theme::nature).folderName()}));
    EXPECT_EQ(engine().destination(FileCategory::photo, watched, {}, {}), under({u"Images"_s}));
    EXPECT_EQ(engine(noThemes).destination(FileCategory::photo, watched, Theme::text, {}), under({u"Images"_s}));
    // Both a theme and a video kind are given, and a screenshot must ignore the two of them.
    EXPECT_EQ(engine().destination(FileCategory::screenshot, watched, Theme::text, VideoKind::camera),
              under({u"Screenshots"_s}));
    EXPECT_EQ(engine().destination(FileCategory::invoice, watched, Theme::work, {}), under({u"Finance"_s}));
}
