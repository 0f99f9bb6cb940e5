// The message on its own: what it keeps and when it tells.
#include "Model/UserMessage.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

TEST(UserMessageAlone, KeepsTheSentenceAndTellsOnlyOfAChange)
{
    UserMessage message;
    EXPECT_EQ(message.message(), std::nullopt);
    EXPECT_EQ(message.text(), QString());

    QSignalSpy told(&message, &UserMessage::messageChanged);
    message.setMessage(u"The drive is full."_s);
    // The same sentence again is no change, so the count stays at 1.
    message.setMessage(u"The drive is full."_s);
    EXPECT_EQ(told.size(), 1);
    EXPECT_EQ(message.text(), u"The drive is full."_s);

    // Taking the message away is a change as well and brings the count to 2; text() then gives an
    // empty string.
    message.setMessage(std::nullopt);
    EXPECT_EQ(told.size(), 2);
    EXPECT_EQ(message.text(), QString());
}
