// The queue of readings that ran out: its back-off, its tries, its bound and its wait for quiet lanes.
#include "Naming/ReadingRetries.h"
#include "Support/LogCapture.h"
#include "Support/Patience.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace pellam;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

const FileUrl inbox = FileUrl::fromPath(u"/home/u/Inbox"_s);
const FileUrl downloads = FileUrl::fromPath(u"/home/u/Downloads"_s);

Proposal waitingFor(const FileUrl &folder, const QString &name)
{
    Proposal waiting(folder.appending(name), name, std::nullopt, FileCategory::other, {}, Proposal::Source::unchanged,
                     std::nullopt);
    waiting.sure = false;
    waiting.reading = Proposal::Reading::waiting;
    return waiting;
}

// A queue with a clock the test moves (each read of it is one look), lanes the test quiets, and tries that run out
// until the try the test names.
class RetryTest : public testing::Test
{
protected:
    struct Try
    {
        QString name;
        bool last;
        friend bool operator==(const Try &, const Try &) = default;
    };

    // Waits until the queue has read its clock `more` times: it had as many chances to try a file.
    void letItLook(int more = 5)
    {
        const int until = m_looks + more;
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_looks >= until; }, test::patience()));
    }
    void waitForTries(qsizetype count)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_tries.size() >= count; }, test::patience()));
    }

    RetryTest()
    {
        QObject::connect(&m_retries, &ReadingRetries::settled, [this](const FileUrl &folder, const Proposal &proposal) {
            m_settled.append({folder, proposal});
        });
        QObject::connect(&m_retries, &ReadingRetries::drained, [this] { ++m_drained; });
    }

    BootClock::time_point m_now = BootClock::time_point(1h);
    int m_looks = 0;
    QList<std::pair<FileUrl, Proposal>> m_settled;
    int m_drained = 0;
    bool m_quiet = true;
    qsizetype m_readOnTry = 0; // the try that gets the words; 0: none does
    QList<Try> m_tries;
    ReadingRetries m_retries{[this](Proposal waiting, FileUrl, bool last) -> QCoro::Task<Proposal> {
                                 m_tries.append({waiting.newName, last});
                                 if (m_tries.size() == m_readOnTry)
                                     waiting.reading = Proposal::Reading::inTime;
                                 co_return waiting;
                             },
                             [this] { return m_quiet; },
                             ReadingRetries::Timing{.backOff = 1h, .quietCheck = 1ms, .tries = 3, .bound = 2},
                             [this] {
                                 ++m_looks;
                                 return m_now;
                             }};
};

} // namespace

TEST_F(RetryTest, BacksOffLongerAfterEachTryAndSettlesAfterTheLast)
{
    ASSERT_TRUE(m_retries.add(waitingFor(inbox, u"scan.jpg"_s), inbox));

    // Each try comes only when its back-off (1 h, then 2 h, then 4 h) has passed.
    const std::chrono::hours waits[] = {1h, 2h, 4h};
    for (qsizetype tried = 0; tried < 3; ++tried) {
        SCOPED_TRACE(tried);
        m_now += waits[tried] - 1min;
        letItLook();
        EXPECT_EQ(m_tries.size(), tried);
        m_now += 1min;
        waitForTries(tried + 1);
    }
    EXPECT_EQ(m_tries, (QList<Try>{{u"scan.jpg"_s, false}, {u"scan.jpg"_s, false}, {u"scan.jpg"_s, true}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_drained == 1; }, test::patience()));
    ASSERT_EQ(m_settled.size(), 1);
    EXPECT_EQ(m_settled[0].first, inbox);
    EXPECT_EQ(m_settled[0].second.reading, Proposal::Reading::ranOut);
    EXPECT_EQ(m_retries.size(), 0);
}

TEST_F(RetryTest, WaitsForQuietLanesAndSettlesWhenTheWordsCome)
{
    m_readOnTry = 1;
    m_quiet = false;
    ASSERT_TRUE(m_retries.add(waitingFor(inbox, u"scan.jpg"_s), inbox));
    m_now += 1h;
    letItLook();
    EXPECT_TRUE(m_tries.isEmpty());

    m_quiet = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_drained == 1; }, test::patience()));
    EXPECT_EQ(m_tries, (QList<Try>{{u"scan.jpg"_s, false}}));
    ASSERT_EQ(m_settled.size(), 1);
    EXPECT_EQ(m_settled[0].second.reading, Proposal::Reading::inTime);
    EXPECT_EQ(m_retries.size(), 0);
}

TEST_F(RetryTest, HoldsAtMostItsBoundOncePerFileAndForgetsAFolder)
{
    test::LogCapture log;
    EXPECT_TRUE(m_retries.add(waitingFor(inbox, u"a.jpg"_s), inbox));
    EXPECT_TRUE(m_retries.add(waitingFor(inbox, u"a.jpg"_s), inbox));
    EXPECT_EQ(m_retries.size(), 1);
    EXPECT_TRUE(m_retries.add(waitingFor(downloads, u"b.jpg"_s), downloads));
    EXPECT_FALSE(m_retries.add(waitingFor(inbox, u"c.jpg"_s), inbox));
    EXPECT_EQ(m_retries.size(), 2);
    EXPECT_EQ(log.messages("pellam.naming").size(), 1);

    m_retries.forget(inbox);
    EXPECT_EQ(m_retries.size(), 1);
    m_now += 1h;
    waitForTries(1);
    EXPECT_EQ(m_tries, (QList<Try>{{u"b.jpg"_s, false}}));
}
