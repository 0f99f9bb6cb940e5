// The desktop's calls without the desktop plug-in: each answers as a desktop without GIO would, and the folder icon
// still goes into ".directory". A plug-in is loaded once a process, hence a program of its own.
#include "Platform/DefaultApp.h"
#include "Platform/FolderIcon.h"
#include "Platform/PlugIn.h"
#include "Platform/TrackerSearch.h"

#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

TEST(DesktopCalls, WithoutThePlugInNothingOfGioAnswers)
{
    const test::TempFolder nowhere;
    PlugIn::lookIn(nowhere.path());
    const test::TempFolder place;

    const std::optional<QString> reason = DefaultApp::open(FileUrl::fromPath(place.write(u"notes.txt"_s, "Words.")));
    ASSERT_TRUE(reason);
    EXPECT_TRUE(reason->endsWith(u'.')) << reason->toStdString();
    EXPECT_TRUE(DefaultApp::folderApplication().isEmpty());
    EXPECT_TRUE(DefaultApp::applicationName(FileUrl::fromPath(place.filePath(u"notes.txt"_s))).isEmpty());
    EXPECT_EQ(TrackerSearch::endpoint(), std::nullopt);
    EXPECT_TRUE(TrackerSearch::uriOf(place.path()).isEmpty());
    EXPECT_EQ(TrackerSearch::firstColumn(u"org.freedesktop.LocalSearch3"_s, u"SELECT ?url WHERE { }"_s, {}, {}),
              std::nullopt);

    // The icon is named in ".directory" alone, and taken off with the picture.
    const FileUrl folder = FileUrl::fromPath(place.path());
    EXPECT_TRUE(FolderIcon::apply(folder, "a picture"));
    EXPECT_TRUE(FolderIcon::gioIcon(folder).isEmpty());
    EXPECT_TRUE(FolderIcon::isOwnFile(folder, u".directory"_s));
    EXPECT_FALSE(FolderIcon::setGioIcon(folder, "file:///elsewhere.png"));
    FolderIcon::remove(folder);
    EXPECT_EQ(QDir(place.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u"notes.txt"_s});
}

} // namespace
