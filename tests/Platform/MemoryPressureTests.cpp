/*
 * Gives the watcher a path that doesn't exist, with the log captured beforehand: it must not be
 * watching and must log once.
 */
#include "Platform/MemoryPressure.h"

#include "Support/LogCapture.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

TEST(MemoryPressure, NoPressureFileMeansSilenceWithOneLogLine)
{
    const test::LogCapture log;
    const MemoryPressure pressure(u"/nonexistent/pressure/memory"_s);
    EXPECT_FALSE(pressure.isWatching());
    EXPECT_EQ(log.messages("pellam.platform").size(), 1);
}
