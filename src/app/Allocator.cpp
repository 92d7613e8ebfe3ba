#include "app/Allocator.h"

#include <malloc.h>

void TuneAllocator()
{
    // Setting it at all turns off glibc's raising of it, and of the free space the heap's top may
    // keep before it is given back, which would stay at 128 KiB: then the small blocks a frame
    // takes and frees would shrink and grow the heap many times a frame.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptTopBytes);
}

void ReturnFreeMemory()
{
    malloc_trim(0);
}
