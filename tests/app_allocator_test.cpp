#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "app/Allocator.h"

namespace
{
// The bytes the allocator holds in mappings of their own right now.
size_t MappedBytes()
{
    return mallinfo2().hblkhd;
}

// Runs `check` in a child process, since the allocator's settings cannot be put back: true when
// it returned true there.
template <typename Check>
bool InChild(Check check)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(check() ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A large buffer freed and then asked for again, as each picture's decode buffer is: every time
// it lives in a mapping of its own and is gone from the process once freed. Without the fixed
// threshold glibc serves the second one from the heap, where the freed space stays resident.
TEST(Allocator, ReturnsEveryLargeBlockOnceFreed)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitiser's allocator replaces glibc's";
#endif
    constexpr size_t kBlock = 8u << 20;
    static_assert(kBlock > static_cast<size_t>(kOwnMappingBytes));
    const bool ok = InChild([] {
        TuneAllocator();
        for (int round = 0; round < 3; ++round)
        {
            const size_t before = MappedBytes();
            char* block = static_cast<char*>(std::malloc(kBlock));
            if (!block)
                return false;
            std::memset(block, round + 1, kBlock);
            const bool ownMapping = MappedBytes() >= before + kBlock;
            std::free(block);
            if (!ownMapping || MappedBytes() != before)
                return false;
        }
        return true;
    });
    EXPECT_TRUE(ok);
}

// A frame's small blocks, taken and freed frame after frame: the heap keeps their space between
// frames instead of giving it back and growing again every frame, while a switch's
// ReturnFreeMemory still gives it back.
TEST(Allocator, KeepsAFramesSmallBlocksUntilTheyAreReturned)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitiser's allocator replaces glibc's";
#endif
    const bool ok = InChild([] {
        TuneAllocator();
        constexpr int kBlocks = 1000;
        constexpr size_t kBlockBytes = 2048;  // 2 MiB a frame in all, below kKeptTopBytes
        static_assert(kBlocks * kBlockBytes < static_cast<size_t>(kKeptTopBytes));
        std::vector<void*> blocks(kBlocks);
        const size_t before = mallinfo2().arena;
        size_t heapAfterFirst = 0;
        for (int frame = 0; frame < 4; ++frame)
        {
            for (void*& b : blocks)
            {
                b = std::malloc(kBlockBytes);
                std::memset(b, frame, kBlockBytes);
            }
            for (void* b : blocks)
                std::free(b);
            const size_t heap = mallinfo2().arena;
            if (frame == 0)
                heapAfterFirst = heap;
            else if (heap != heapAfterFirst || heap < before + kBlocks * kBlockBytes / 2)
                return false;
        }
        ReturnFreeMemory();
        return mallinfo2().arena < heapAfterFirst;
    });
    EXPECT_TRUE(ok);
}
}
