// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces of a copy that reports its progress take about the same time at any speed.
#include "platform/timed_pieces.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using platform::TimedPieces;

TEST(TimedPieces, FollowTheSpeedWithinTheirBounds) {
    constexpr off_t kMiB = off_t{1} << 20;
    struct Case {
        const char* what;
        off_t bytes;
        std::chrono::milliseconds took;
        off_t next;
    };
    const Case cases[] = {
        // 256 KiB in 125 ms is 2 MiB/s: 50 ms of it is a tenth of a MiB.
        {"a slow share", 256 << 10, 125ms, kMiB / 10},
        {"slower still: the smallest piece", 256 << 10, 10000ms, TimedPieces::kSmallest},
        // 256 KiB in 1 ms would give 12.5 MiB; growth stops at four times the last piece.
        {"a burst from a cache", 256 << 10, 1ms, kMiB},
        {"no time at all", 256 << 10, 0ms, kMiB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TimedPieces pieces(16 * kMiB);
        EXPECT_EQ(pieces.next(), TimedPieces::kFirst);
        pieces.moved(c.bytes, c.took);
        EXPECT_NEAR(static_cast<double>(pieces.next()), static_cast<double>(c.next), 1.0);
    }

    // A fast disk reaches the largest piece in a few steps and stays there.
    TimedPieces fast(16 * kMiB);
    for (int step = 0; step < 4; ++step) {
        fast.moved(fast.next(), 1ms);
    }
    EXPECT_EQ(fast.next(), 16 * kMiB);
}

}  // namespace
