// A global operator new that fails once, at a chosen allocation (failing_allocation.cpp): linked
// into a test program of its own, it replaces the operator new of the whole program.
#pragma once

namespace failing_allocation {

// The k-th allocation from now (0 for the next) throws std::bad_alloc; the others succeed.
void arm(long k);
// No allocation fails.
void disarm();

}  // namespace failing_allocation
