#include "app/Allocator.h"

#include <malloc.h>

void TuneAllocator()
{
    // Setting it at all turns off glibc's raising of it.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
}

void ReturnFreeMemory()
{
    malloc_trim(0);
}
