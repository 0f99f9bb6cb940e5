// The language model's status on its own, over a reading the test scripts.
#include "Model/LanguageModelStatus.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace pellam;

TEST(LanguageModelStatusAlone, ReadsAtOnceAndTellsOnlyOfAChange)
{
    // Both variables are captured by reference, so they come before the status that reads them.
    ModelStatus reported = ModelStatus::preparing;
    int reads = 0;
    LanguageModelStatus status([&] {
        ++reads;
        return reported;
    });
    EXPECT_EQ(status.status(), ModelStatus::preparing);
    EXPECT_EQ(reads, 1);

    QSignalSpy told(&status, &LanguageModelStatus::statusChanged);
    status.refresh();
    EXPECT_EQ(told.size(), 0);
    reported = ModelStatus::ready;
    status.refresh();
    EXPECT_EQ(told.size(), 1);
    EXPECT_EQ(status.status(), ModelStatus::ready);
    // The constructor reads once and each refresh() once more, which makes three; status() hands
    // back the stored value without a read.
    EXPECT_EQ(reads, 3);
}
