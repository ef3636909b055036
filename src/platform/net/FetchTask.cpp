#include "platform/net/FetchTask.hpp"

#include <system_error>
#include <utility>

namespace zorvane::platform {

FetchTask::FetchTask(Job job) : m_job(std::move(job))
{
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        Run(); // no thread to be had: do the work here rather than never finish
    }
}

void FetchTask::Wait()
{
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}

FetchTask::~FetchTask()
{
    m_control.Cancel();
    if (m_thread.joinable()) m_thread.join();
}

void FetchTask::Run()
{
    m_job(m_control);
    m_done.store(true, std::memory_order_release);
}

} // namespace zorvane::platform
