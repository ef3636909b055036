#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace zorvane::platform {

// A small persistent pool. ForEach hands out task indices to the workers and to the calling
// thread and returns when every task has run. Idle workers sleep; nothing spins.
// The processors this process may run on (its affinity mask, as `taskset` sets it), at least 1;
// std::thread::hardware_concurrency counts every processor of the machine instead.
[[nodiscard]] int UsableCoreCount();

class ThreadPool {
public:
    // 0: one thread per usable core, the caller counting as one.
    explicit ThreadPool(int threadCount = 0);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // The pool the renderers share, made on first use.
    static ThreadPool& Shared();

    // Workers plus the caller; worker indices passed to tasks are below this.
    [[nodiscard]] int ThreadCount() const { return static_cast<int>(m_threads.size()) + 1; }

    // task(index, worker) for every index in [0, taskCount). Called from inside a task, or
    // while another thread's ForEach runs, the tasks run on the calling thread alone. If a task
    // throws, no further task starts, and the first exception is rethrown here once every
    // worker has left the tasks.
    template <class F>
    void ForEach(int taskCount, F&& task)
    {
        Run(
            taskCount, [](void* context, int index, int worker) { (*static_cast<F*>(context))(index, worker); }, &task);
    }

private:
    using TaskFn = void (*)(void* context, int index, int worker);
    void Run(int taskCount, TaskFn fn, void* context);
    void RunTasks(int worker);
    void WorkerLoop(int worker);

    std::vector<std::thread> m_threads;
    std::mutex m_runMutex; // one ForEach at a time
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    TaskFn m_fn = nullptr;
    void* m_context = nullptr;
    int m_taskCount = 0;
    std::atomic<int> m_next{0};
    int m_busyWorkers = 0;
    std::exception_ptr m_error; // the first a task threw in this run
    uint64_t m_generation = 0;
    bool m_stop = false;
};

} // namespace zorvane::platform
