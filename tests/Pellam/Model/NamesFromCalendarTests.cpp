// Naming occasions from the calendar and contacts: the setting, and asking the user for leave to read them.
#include "Model/UserMessage.h"
#include "OccasionModel.h"

#include "Support/Patience.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

TEST(NamesFromCalendar, AsksOnlyWhenItMustAndARefusalSwitchesItOff)
{
    const QString refused = u"Quillory wasn\u2019t allowed to read Calendar or Contacts. You can allow it in "
                            u"Settings \u203A About \u203A Privacy."_s;
    const struct
    {
        const char *name;
        bool testProfile;
        bool granted;
        bool answer;
        bool on;
        bool asked;
        bool staysOn;
        QString message;
    } rows[] = {
        {"leave given before: nothing asked", false, true, false, true, false, true, {}},
        {"asked and allowed", false, false, true, true, true, true, {}},
        {"asked and refused", false, false, false, true, true, false, refused},
        {"a test profile asks nothing", true, false, false, true, false, true, {}},
        {"switching off asks nothing", false, false, false, false, false, false, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        test::OccasionModel occasions(row.testProfile);
        // Both values have to be in place before the setting is changed, since that change is what
        // sets off the question.
        occasions.calendar->allowed = row.granted;
        occasions.calendar->answer = row.answer;
        occasions.model->preferences().setNamesFromCalendar(row.on);
        // The answer comes back on the event loop; a refusal turns the setting off again.
        if (row.asked && !row.answer)
            ASSERT_TRUE(QTest::qWaitFor([&] { return !occasions.model->preferences().settings().namesFromCalendar; },
                                        test::patience()));
        else
            QCoreApplication::processEvents();
        // Rows without a refusal have no change to wait for, so one pass of the event loop gives
        // an unwanted question or message the chance to appear before these checks.
        EXPECT_EQ(occasions.calendar->asked, row.asked);
        EXPECT_EQ(occasions.model->preferences().settings().namesFromCalendar, row.staysOn);
        EXPECT_EQ(occasions.model->userMessage().text(), row.message);
    }
}
