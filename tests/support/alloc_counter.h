#pragma once
// Heap allocations made so far by this program. Link tests/support/alloc_counter.cpp into a
// test program of its own to use it: it replaces the global allocation functions.

long allocation_count();
