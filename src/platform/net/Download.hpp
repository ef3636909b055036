#pragma once

#include "platform/net/FetchTask.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace zorvane::platform {

struct DownloadOptions {
    double timeoutSeconds = 60.0;        // whole http(s) transfer; 0: none
    double connectTimeoutSeconds = 15.0; // http(s) connection set-up; 0: curl's default
    std::int64_t maxBytes = 512LL << 20; // a longer body is an error; 0: no limit
    bool readFiles = true;               // false: a file is checked, not read, for a caller that opens it
};

// One asynchronous fetch of an address, started at construction and polled from the frame loop.
// Addresses: "file://" followed by a raw absolute path (the scheme in any letter case, no
// percent-decoding: the module writes "File://" + path as it is), "http://" and "https://".
// Destroying a request that is still running cancels it and waits for its worker.
class Download {
public:
    explicit Download(std::string address, DownloadOptions options = {});
    Download(const Download&) = delete;
    Download& operator=(const Download&) = delete;

    [[nodiscard]] const std::string& Address() const { return m_address; }
    [[nodiscard]] bool IsDone() const { return m_task.IsDone(); }
    void Wait() { m_task.Wait(); }
    [[nodiscard]] float Progress() const { return m_task.Progress(); } // 0..1, 1 once done
    // Both empty until done. Error names the address and the cause; empty on success.
    [[nodiscard]] const std::string& Error() const;
    [[nodiscard]] const std::vector<std::uint8_t>& Bytes() const;
    // The path of a "file://" address, empty for other addresses.
    [[nodiscard]] std::string FilePath() const;

private:
    const std::string m_address;
    const DownloadOptions m_options;
    std::string m_error;
    std::vector<std::uint8_t> m_bytes;
    FetchTask m_task; // last: its worker writes the members above, and is joined before they go
};

} // namespace zorvane::platform
