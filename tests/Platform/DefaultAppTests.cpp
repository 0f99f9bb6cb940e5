// Opening a file with its type's default application through GIO, over the desktop entries and the list of defaults
// of the test's own home.
#include "Platform/DefaultApp.h"

#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

void writeFile(const QString &path, const QByteArray &contents, QFileDevice::Permissions permissions = {})
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(contents);
    file.close();
    if (permissions)
        file.setPermissions(permissions);
}

TEST(DefaultApp, TheTypesDefaultApplicationGetsTheFile)
{
    // The test's home (TestMain) holds the only list of defaults GIO reads first: plain text opens with an opener
    // that writes down what it was given.
    test::TempFolder folder;
    const QString marker = folder.filePath(u"opened.txt"_s);
    const QString opener = folder.filePath(u"opener.sh"_s);
    writeFile(opener, "#!/bin/sh\nprintf '%s' \"$1\" > '" + marker.toUtf8() + "'\n",
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_FALSE(data.isEmpty());
    writeFile(data + u"/applications/quillory-test-opener.desktop"_s,
              "[Desktop Entry]\nType=Application\nName=Test Opener\nExec=" + opener.toUtf8() +
                  " %f\nMimeType=text/plain;\n");
    writeFile(config + u"/mimeapps.list"_s, "[Default Applications]\ntext/plain=quillory-test-opener.desktop\n");
    const QString notes = folder.write(u"Meeting notes.txt"_s, "Plain words for a plain text file.\n");

    EXPECT_EQ(DefaultApp::applicationName(FileUrl::fromPath(notes)), u"Test Opener"_s);
    EXPECT_EQ(DefaultApp::open(FileUrl::fromPath(notes)), std::nullopt);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QFile::exists(marker) && QFileInfo(marker).size() > 0; }, test::patience()));
    QFile written(marker);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), notes);
}

TEST(DefaultApp, AFileThatIsNotThereGivesTheReason)
{
    test::TempFolder folder;
    const std::optional<QString> reason = DefaultApp::open(FileUrl::fromPath(folder.filePath(u"gone.pdf"_s)));
    ASSERT_TRUE(reason);
    EXPECT_FALSE(reason->isEmpty());
    EXPECT_TRUE(reason->endsWith(u'.')) << reason->toStdString();
    EXPECT_TRUE(DefaultApp::applicationName(FileUrl::fromPath(folder.filePath(u"gone.pdf"_s))).isEmpty());
}

} // namespace
