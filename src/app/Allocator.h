#pragma once
// How the C library's allocator hands memory back to the system.

// Large blocks (pictures being decoded, the GL driver's texel storage, level documents) are
// served from mappings of their own and returned the moment they are freed. Left alone, glibc
// raises that size each time such a block is freed, so after the first pictures every large
// buffer comes from the heap instead, and the holes the freed ones leave stay resident. Call it
// before the window opens, so the driver's first blocks are placed the same way.
void TuneAllocator();

// Hands the pages of freed blocks back to the system, in every thread's heap: what reading a level
// and building its objects left free between blocks still in use. For when a state has been
// entered; it takes a few milliseconds at most.
void ReturnFreeMemory();

// The block size from which TuneAllocator serves blocks from mappings of their own.
inline constexpr int kOwnMappingBytes = 128 * 1024;
// How much free space the top of the heap keeps for the next frame's blocks before it is given
// back (ReturnFreeMemory gives it back too).
inline constexpr int kKeptTopBytes = 4 * 1024 * 1024;
