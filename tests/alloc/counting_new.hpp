#pragma once
// Counts heap allocations made on this thread between begin() and end().
// The global operator new of this test program is replaced (see
// counting_new.cpp), which is why these tests are a program of their own.

namespace alloc_test {

void beginCounting();
// Allocations since beginCounting(); stops counting.
long endCounting();

}  // namespace alloc_test
