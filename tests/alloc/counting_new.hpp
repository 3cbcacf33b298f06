#pragma once
// Counts heap allocations made on this thread between begin() and end(), and
// the peak of live heap bytes.
// The global operator new of this test program is replaced (see
// counting_new.cpp), which is why these tests are a program of their own.

namespace alloc_test {

void beginCounting();
// Allocations since beginCounting(); stops counting.
long endCounting();

// Live heap bytes on this thread are tracked all the time; the peak restarts
// from the current level here.
void resetPeakBytes();
// The most bytes live at once since resetPeakBytes(), above the level then.
long long peakBytesSinceReset();

}  // namespace alloc_test
