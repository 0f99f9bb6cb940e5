// The index refreshes on their own, over a search that keeps what it is asked: at once unless the computer is
// easy-going, then owed until it no longer is.
#include "Model/IndexRefreshing.h"

#include "IndexRefreshes.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

struct Alone
{
    std::shared_ptr<test::IndexRefreshes> search = std::make_shared<test::IndexRefreshes>();
    bool easyGoing = false;
    IndexRefreshing refreshing{search, [this] { return easyGoing; }};
};

} // namespace

TEST(IndexRefreshingAlone, RefreshesAtOnceOrOwesThemUntilThePowerComesBack)
{
    const FileUrl folder = FileUrl::fromPath(u"/home/ann/Downloads"_s);
    for (const bool easyGoing : {false, true}) {
        Alone alone;
        alone.easyGoing = easyGoing;
        alone.refreshing.refreshSoon(std::chrono::seconds(15));
        alone.refreshing.refreshFolderSoon(folder, std::chrono::seconds(15));
        EXPECT_EQ(alone.search->delays, easyGoing ? QList<qint64>() : QList<qint64>{15}) << easyGoing;
        EXPECT_EQ(alone.search->folders.size(), easyGoing ? 0 : 1) << easyGoing;
        EXPECT_EQ(alone.refreshing.waitsForPower(), easyGoing) << easyGoing;
    }
}

// An owed refresh goes as one whole refresh 2 seconds after the power is back, and stays owed while it isn't.
TEST(IndexRefreshingAlone, AnOwedRefreshGoesOnceThePowerIsBack)
{
    Alone alone;
    alone.refreshing.refreshOwed();
    EXPECT_TRUE(alone.search->delays.isEmpty()); // none owed

    alone.easyGoing = true;
    alone.refreshing.refreshFolderSoon(FileUrl::fromPath(u"/home/ann/Downloads"_s), std::chrono::seconds(15));
    alone.refreshing.refreshOwed();
    EXPECT_TRUE(alone.refreshing.waitsForPower());
    EXPECT_TRUE(alone.search->delays.isEmpty());

    alone.easyGoing = false;
    alone.refreshing.refreshOwed();
    alone.refreshing.refreshOwed();
    EXPECT_FALSE(alone.refreshing.waitsForPower());
    EXPECT_EQ(alone.search->delays, QList<qint64>{2});
    EXPECT_TRUE(alone.search->folders.isEmpty());
}
