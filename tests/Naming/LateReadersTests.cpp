// The heavy readers live in plug-ins loaded on first use: the program starts without any, and each kind of file is
// read by its reader all the same once its plug-in has been loaded late.
#include "EverydayKinds.h"
#include "Files/FileInspector.h"
#include "Platform/PlugIn.h"
#include "Reading/ContentCache.h"
#include "Reading/ContentReader.h"
#include "Support/AsyncTest.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

namespace {

// What each kind's reader must have found.
void expectRead(const QString &name, const FileContent &content)
{
    const std::string what = name.toStdString();
    if (name.endsWith(u".pdf"_s))
        EXPECT_TRUE(content.text.contains(u"Northwind"_s)) << what;
    else if (name.endsWith(u".jpg"_s))
        EXPECT_TRUE(content.text.contains(u"BAKERY"_s, Qt::CaseInsensitive)) << what;
    else
        EXPECT_TRUE(content.duration && *content.duration > 0.5) << what;
}

} // namespace

TEST(LateReaders, NoPlugInIsMappedAtStartAndEachKindIsReadOnceItsPlugInLoads)
{
    qputenv("QUILLORY_IN_PROCESS", "1");
    ContentCache::shared().use(std::nullopt);
    for (const char *plugIn : test::allPlugIns)
        EXPECT_FALSE(PlugIn::isMapped(plugIn)) << plugIn;

    test::TempFolder folder;
    for (const test::EverydayKind &kind : test::everydayKinds()) {
        const QString path = folder.filePath(kind.name);
        kind.write(path);
        const FileContent content = test::await(ContentReader::read(FileInspector::facts(FileUrl::fromPath(path)), {}));
        expectRead(kind.name, content);
        EXPECT_TRUE(PlugIn::isMapped(kind.plugIn)) << kind.name.toStdString() << " by " << kind.plugIn;
    }
}
