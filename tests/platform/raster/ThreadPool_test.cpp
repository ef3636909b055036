#include "platform/raster/ThreadPool.hpp"

#include "support/Sanitizer.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace zorvane::platform {
namespace {

TEST(ThreadPool, RunsEveryTaskExactlyOnceOnItsThreads)
{
    ThreadPool pool(4);
    ASSERT_EQ(pool.ThreadCount(), 4);
    for (int round = 0; round < 50; ++round) {
        std::vector<std::atomic<int>> runs(97);
        std::atomic<int> badWorker{0};
        pool.ForEach(97, [&](int index, int worker) {
            ++runs[index];
            if (worker < 0 || worker >= 4) ++badWorker;
        });
        for (int i = 0; i < 97; ++i) ASSERT_EQ(runs[i].load(), 1) << "task " << i << " round " << round;
        EXPECT_EQ(badWorker.load(), 0);
    }
}

// Under an address-space cap that holds far fewer thread stacks than asked for: exits 0 when
// the pool started with the threads it could make and ran every task. (Under an emulator the
// cap may not bind, and the pool gets all its threads.)
[[noreturn]] void RunAPoolUnderACap()
{
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const auto cap = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (256u << 20);
    const rlimit limit{cap, cap};
    setrlimit(RLIMIT_AS, &limit);
    ThreadPool pool(512);
    std::atomic<int> runs{0}, badWorker{0};
    pool.ForEach(1000, [&](int, int worker) {
        ++runs;
        if (worker >= pool.ThreadCount()) ++badWorker;
    });
    std::exit(runs == 1000 && badWorker == 0 ? 0 : 1);
}

// A thread that cannot be made (the address space or the process count used up) leaves a
// smaller pool that still runs every task, not an exception out of its constructor.
TEST(ThreadPool, WorksWithTheThreadsItCouldStart)
{
    if (::testing::kUnderSanitizer) GTEST_SKIP() << "an address-space cap does not fit a sanitizer";
    EXPECT_EXIT(RunAPoolUnderACap(), ::testing::ExitedWithCode(0), "");
}

TEST(ThreadPool, RunsNestedWorkOnTheCallingThread)
{
    ThreadPool pool(3);
    std::atomic<int> inner{0};
    pool.ForEach(6, [&](int, int) { pool.ForEach(5, [&](int, int) { ++inner; }); });
    EXPECT_EQ(inner.load(), 30);
}

// Whichever thread throws, ForEach rethrows only once no task is running any more: the tasks'
// captures live on the caller's stack, which the exception is about to unwind.
TEST(ThreadPool, RethrowsATasksExceptionAfterEveryWorkerHasLeft)
{
    ThreadPool pool(4);
    for (int thrower = 0; thrower < 4; ++thrower) {
        std::atomic<int> inFlight{0};
        std::atomic<bool> thrown{false};
        std::atomic<int> started{0};
        try {
            pool.ForEach(64, [&](int index, int) {
                ++inFlight;
                ++started;
                // The first task of the chosen thread throws; the others are still busy then.
                if (index == thrower) {
                    while (started.load() < 4 && !thrown.load()) std::this_thread::yield();
                    thrown = true;
                    --inFlight;
                    throw std::runtime_error("task failed");
                }
                while (!thrown.load()) std::this_thread::yield();
                for (int spin = 0; spin < 20000; ++spin) std::this_thread::yield();
                --inFlight;
            });
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "task failed");
            EXPECT_EQ(inFlight.load(), 0) << "thrower " << thrower;
        }
        EXPECT_LT(started.load(), 64) << "tasks kept starting after the throw";
        std::atomic<int> after{0};
        pool.ForEach(16, [&](int, int) { ++after; });
        EXPECT_EQ(after.load(), 16) << "the pool still works";
    }
}

// A second caller while the pool is busy runs its own tasks on its own thread; both complete.
TEST(ThreadPool, TwoCallersAtOnceEachRunAllTheirTasks)
{
    ThreadPool pool(3);
    constexpr int kRounds = 200;
    std::vector<std::atomic<int>> runsA(kRounds * 31), runsB(kRounds * 31);
    const auto caller = [&pool](std::vector<std::atomic<int>>& runs) {
        for (int round = 0; round < kRounds; ++round)
            pool.ForEach(31, [&](int index, int) { ++runs[static_cast<size_t>(round * 31 + index)]; });
    };
    std::thread other([&] { caller(runsB); });
    caller(runsA);
    other.join();
    for (size_t i = 0; i < runsA.size(); ++i) {
        ASSERT_EQ(runsA[i].load(), 1) << i;
        ASSERT_EQ(runsB[i].load(), 1) << i;
    }
}

} // namespace
} // namespace zorvane::platform
