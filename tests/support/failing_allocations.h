// Allocations that fail on demand, for tests of what the save does when
// memory runs out. Linking failing_allocations.cpp into a test program
// replaces the program's operator new and delete: once armed, the count-th
// allocation from then on throws std::bad_alloc, and so does every one
// after it, as in a process whose memory is exhausted. Unarmed, they
// allocate as usual. For one test program only: never the editor.
#pragma once

// From the count-th allocation on (1: the very next one), every one fails.
void failAllocationsFrom(long count);

// Allocations succeed again. Returns how many failed since it was armed.
long stopFailingAllocations();
