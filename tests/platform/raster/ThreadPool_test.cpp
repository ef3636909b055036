#include "platform/raster/ThreadPool.hpp"

#include <gtest/gtest.h>

#include <atomic>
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

TEST(ThreadPool, RunsNestedWorkOnTheCallingThread)
{
    ThreadPool pool(3);
    std::atomic<int> inner{0};
    pool.ForEach(6, [&](int, int) { pool.ForEach(5, [&](int, int) { ++inner; }); });
    EXPECT_EQ(inner.load(), 30);
}

} // namespace
} // namespace zorvane::platform
