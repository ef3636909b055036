/*
 * Runs one Fetch on a worker task and keeps its outcome, with the address put before any error.
 * Until IsDone the accessors return shared empty values, never members the worker may be writing.
 */
#include "platform/net/Download.hpp"

#include "platform/net/Fetch.hpp"

#include <utility>

namespace zorvane::platform {
namespace {

const std::string kNoError;
const std::vector<std::uint8_t> kNoBytes;

} // namespace

Download::Download(std::string address, DownloadOptions options)
    : m_address(std::move(address)),
      m_options(options),
      m_task([this](FetchControl& control) {
          FetchResult result = Fetch(m_address, m_options, control);
          if (!result.error.empty()) m_error = m_address + ": " + result.error;
          m_bytes = std::move(result.bytes);
      })
{}

const std::string& Download::Error() const
{
    return IsDone() ? m_error : kNoError;
}

const std::vector<std::uint8_t>& Download::Bytes() const
{
    return IsDone() ? m_bytes : kNoBytes;
}

// Depends on the constant address alone, so it needs no IsDone check.
std::string Download::FilePath() const
{
    return FilePathOf(m_address);
}

} // namespace zorvane::platform
