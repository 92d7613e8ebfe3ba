#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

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
}
