// A plug-in that can't be loaded: each file its readers would read is named by what is left (its own name, type
// and dates), nothing fails, and each missing plug-in leaves one line in the log.
#include "EverydayKinds.h"
#include "Naming/Pellamer.h"
#include "Platform/PlugIn.h"
#include "Reading/ContentCache.h"
#include "Support/AsyncTest.h"
#include "Support/LogCapture.h"
#include "Support/TempFolder.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

namespace {

QCoro::Task<std::optional<Proposal>> optional(QCoro::Task<Proposal> task)
{
    co_return co_await task;
}

} // namespace

TEST(MissingReaders, EachFileIsNamedByWhatIsLeftAndEachMissingPlugInLogsOneLine)
{
    qputenv("QUILLORY_IN_PROCESS", "1");
    ContentCache::shared().use(std::nullopt);
    test::TempFolder empty;
    PlugIn::lookIn(empty.path());
    test::LogCapture log;

    test::TempFolder folder;
    const FileUrl watched = FileUrl::fromPath(folder.path());
    PellamSettings settings;
    settings.useAppleIntelligence = false;
    const Lessons lessons;
    QSet<QString> missing;
    for (const test::EverydayKind &kind : test::everydayKinds()) {
        kind.write(folder.filePath(kind.name));
        missing.insert(QString::fromLatin1(kind.plugIn));
        const std::optional<Proposal> proposal = test::await(optional(
            Pellamer(settings, lessons).firstAnswer(FileUrl::fromPath(folder.filePath(kind.name)), watched, 60.0)));
        ASSERT_TRUE(proposal) << kind.name.toStdString();
        const std::string what = kind.name.toStdString() + " → " + proposal->newName.toStdString();
        EXPECT_FALSE(proposal->newName.isEmpty()) << what;
        EXPECT_EQ(proposal->newName.section(u'.', -1), kind.name.section(u'.', -1)) << what;
        // Nothing the file holds was read: no words of the invoice or the receipt.
        EXPECT_FALSE(proposal->newName.contains(u"Northwind"_s) || proposal->newName.contains(u"Bakery"_s)) << what;
    }

    QStringList lines;
    for (const QString &line : log.messages("pellam.platform"))
        if (line.contains(u"would not load"_s))
            lines.append(line);
    EXPECT_EQ(lines.size(), missing.size()) << lines.join(u'\n').toStdString();
    for (const QString &plugIn : missing)
        EXPECT_EQ(lines.filter(plugIn).size(), 1) << plugIn.toStdString();
}
