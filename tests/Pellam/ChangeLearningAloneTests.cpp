// Learning from the user's own changes on its own, over a history, lessons, watched folders and preferences the test
// holds: a file renamed in place teaches a name, one put back by hand counts as undone, nothing moves while the system
// itself is moving files.
#include "Model/ChangeLearning.h"
#include "Model/LaunchArguments.h"
#include "Model/LessonsKeeping.h"
#include "Model/Preferences.h"
#include "Model/WatchedFolders.h"

#include "Platform/FileIdentity.h"
#include "Platform/UserDefaults.h"

#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

struct Alone
{
    test::TempFolder home;
    std::shared_ptr<UserDefaults> defaults = std::make_shared<UserDefaults>(home.filePath(u"Quillory.conf"_s));
    Preferences preferences{defaults, LaunchArguments(), nullptr};
    LessonsKeeping lessons{FileUrl::fromPath(home.path()), {}};
    WatchedFolders watched{defaults, nullptr};
    QList<HistoryEntry> history;
    int kept = 0;
    bool busy = false;
    int busyAsked = 0;
    ChangeLearning learning{{
        [this]() -> const QList<HistoryEntry> & { return history; },
        [this](const QList<HistoryEntry> &value) {
            history = value;
            ++kept;
        },
        lessons,
        watched,
        preferences,
        [this] {
            ++busyAsked;
            return busy;
        },
        [] { return QDateTime::currentDateTimeUtc(); },
    }};

    Alone() { watched.startWith({url(u"W"_s)}); }

    FileUrl url(const QString &relative) const { return FileUrl::fromPath(home.filePath(relative)); }
    // The entry of a receipt sorted from the inbox to `to` just now; the file is written at `to`.
    HistoryEntry sorted(const QString &to)
    {
        home.write(to, "Northwind Traders\nReceipt\nTotal 12.40 EUR\n");
        const auto identity = FileIdentity::of(url(to));
        return HistoryEntry{.id = QUuid::createUuid(),
                            .batch = QUuid::createUuid(),
                            .date = QDateTime::currentDateTimeUtc(),
                            .from = url(u"W/Northwind.pdf"_s),
                            .to = url(to),
                            .category = FileCategory::receipt,
                            .fileID = identity->inode,
                            .device = qint32(identity->device),
                            .size = identity->size};
    }
    void userMoves(const QString &from, const QString &to)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(home.filePath(to)).path()));
        ASSERT_TRUE(QFile::rename(home.filePath(from), home.filePath(to)));
    }
};

} // namespace

TEST(ChangeLearningAlone, ARenameTeachesANameAndAFilePutBackIsUndone)
{
    struct Case
    {
        const char *what;
        QString now;
        bool undone;
        qsizetype renamed;
    };
    const Case cases[] = {
        {"renamed where it was sorted", u"W/Finance/Northwind lunch.pdf"_s, false, 1},
        {"put back where it came from", u"W/Northwind.pdf"_s, true, 0},
    };
    for (const Case &c : cases) {
        Alone alone;
        const HistoryEntry entry = alone.sorted(u"W/Finance/Northwind receipt.pdf"_s);
        alone.history = {entry};
        alone.userMoves(u"W/Finance/Northwind receipt.pdf"_s, c.now);

        alone.learning.learnFromYourChanges();
        ASSERT_TRUE(QTest::qWaitFor([&] { return alone.kept > 0; }, test::patience())) << c.what;
        EXPECT_EQ(alone.kept, 1) << c.what;
        EXPECT_EQ(alone.history.constFirst().undone, c.undone) << c.what;
        EXPECT_EQ(alone.history.constFirst().to, c.undone ? entry.to : alone.url(c.now)) << c.what;
        EXPECT_EQ(alone.lessons.lessons().renamed.size(), c.renamed) << c.what;
    }
}

// What was found is dropped when the system began to move files while the look ran.
TEST(ChangeLearningAlone, WhatIsFoundDuringTheSystemsMovesIsDropped)
{
    Alone alone;
    alone.history = {alone.sorted(u"W/Finance/Northwind receipt.pdf"_s)};
    alone.userMoves(u"W/Finance/Northwind receipt.pdf"_s, u"W/Finance/Northwind lunch.pdf"_s);
    alone.learning.learnFromYourChanges();
    ASSERT_EQ(alone.busyAsked, 1);
    alone.busy = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return alone.busyAsked == 2; }, test::patience()));
    EXPECT_EQ(alone.kept, 0);
    EXPECT_TRUE(alone.lessons.lessons().renamed.isEmpty());
}
