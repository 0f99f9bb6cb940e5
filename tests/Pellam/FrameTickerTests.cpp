// The frame ticker on the animation driver's beat: the calls a second of frames gives.
#include "Look/FrameTicker.h"

#include <gtest/gtest.h>

using namespace pellam;

namespace {

// Calls in one second of frames every `beat` milliseconds, timed in whole milliseconds as the driver's are.
int callsInASecond(int perSecond, double beat)
{
    int calls = 0;
    FrameTicker ticker(
        perSecond, [&] { ++calls; }, nullptr);
    ticker.start();
    for (double at = 0; at < 1000; at += beat)
        ticker.setCurrentTime(int(at));
    ticker.stop();
    return calls;
}

} // namespace

TEST(FrameTicker, KeepsItsRateOnTheDriversBeat)
{
    struct Case
    {
        int perSecond;
        double beat;
        int least;
        int most;
    };
    const Case cases[] = {
        {30, 16, 30, 32},          // the timer's beat without a display: every second frame
        {30, 1000.0 / 60, 30, 31}, // a 60 Hz display
        {30, 1000.0 / 144, 30, 37},
        {120, 16, 62, 63}, // every frame of a slower beat
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.perSecond << " a second on a beat of " << c.beat << " ms");
        const int calls = callsInASecond(c.perSecond, c.beat);
        EXPECT_GE(calls, c.least);
        EXPECT_LE(calls, c.most);
    }
}
