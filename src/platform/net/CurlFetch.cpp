#include "platform/net/CurlFetch.hpp"

#include <curl/curl.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace zorvane::platform {
namespace {

constexpr int kPollMs = 1000; // an upper bound only: curl's own timers and Cancel both cut it short
constexpr long kMaxRedirects = 5;

struct EasyFree {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct MultiFree {
    void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyFree>;
using MultiHandle = std::unique_ptr<CURLM, MultiFree>;

// Once per process, before the first handle; the local static serialises racing workers.
bool CurlReady()
{
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

struct Receiver {
    std::vector<std::uint8_t> body;
    std::int64_t maxBytes = 0;
    FetchControl* control = nullptr;
    bool tooLarge = false;
    bool outOfMemory = false;
};

// A short count makes curl abort with CURLE_WRITE_ERROR. This check also covers bodies whose
// size the server did not announce, which CURLOPT_MAXFILESIZE_LARGE cannot refuse up front.
size_t Write(char* data, size_t size, size_t count, void* user)
{
    auto& receiver = *static_cast<Receiver*>(user);
    const size_t n = size * count;
    if (receiver.maxBytes > 0 && receiver.body.size() + n > static_cast<std::uint64_t>(receiver.maxBytes)) {
        receiver.tooLarge = true;
        return 0;
    }
    try {
        receiver.body.insert(receiver.body.end(), data, data + n);
    } catch (const std::bad_alloc&) {
        receiver.outOfMemory = true;
        return 0;
    }
    return n;
}

int TransferInfo(void* user, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t, curl_off_t)
{
    auto& receiver = *static_cast<Receiver*>(user);
    receiver.control->ReportProgress(downloadNow, downloadTotal > 0 ? downloadTotal : -1);
    return receiver.control->Cancelled() ? 1 : 0;
}

long Milliseconds(double seconds)
{
    return seconds > 0.0 ? static_cast<long>(seconds * 1000.0 + 0.5) : 0L;
}

CURLcode Configure(CURL* easy, const std::string& url, const DownloadOptions& options, Receiver& receiver,
                   char* errorBuffer)
{
    CURLcode code = CURLE_OK;
    const auto set = [&](CURLoption option, auto value) {
        if (code == CURLE_OK) code = curl_easy_setopt(easy, option, value);
    };
    set(CURLOPT_ERRORBUFFER, errorBuffer);
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_NOSIGNAL, 1L); // signals cannot be used off the main thread
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https"); // a server must not redirect us to a local file
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, kMaxRedirects);
    set(CURLOPT_FAILONERROR, 1L); // status >= 400: stop before an error page is downloaded
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_TIMEOUT_MS, Milliseconds(options.timeoutSeconds));
    set(CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(options.connectTimeoutSeconds));
    if (options.maxBytes > 0) set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    set(CURLOPT_WRITEFUNCTION, &Write);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&receiver));
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, &TransferInfo);
    set(CURLOPT_XFERINFODATA, static_cast<void*>(&receiver));
    set(CURLOPT_USERAGENT, "Zorvane");
    return code;
}

std::string CauseOf(CURLcode code, CURL* easy, const Receiver& receiver, const char* errorBuffer)
{
    if (receiver.tooLarge || code == CURLE_FILESIZE_EXCEEDED) return TooLargeText(receiver.maxBytes);
    if (receiver.outOfMemory) return "out of memory";
    switch (code) {
    case CURLE_HTTP_RETURNED_ERROR: {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        return "HTTP " + std::to_string(status);
    }
    case CURLE_OPERATION_TIMEDOUT: return "timed out";
    case CURLE_ABORTED_BY_CALLBACK: return "cancelled";
    case CURLE_TOO_MANY_REDIRECTS: return "too many redirects";
    case CURLE_UNSUPPORTED_PROTOCOL: {
        // We only start http(s): after a redirect this is the new scheme; without one the
        // server's answer was not HTTP (curl reports an HTTP/0.9 answer so).
        long redirects = 0;
        curl_easy_getinfo(easy, CURLINFO_REDIRECT_COUNT, &redirects);
        return redirects > 0 ? "redirected to an unsupported scheme" : "the server's answer is not HTTP";
    }
    case CURLE_WEIRD_SERVER_REPLY: return "the server's answer is not HTTP";
    default: return errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code);
    }
}

// Drives the transfer with curl_multi_poll, which Cancel can wake through curl_multi_wakeup.
CURLcode Run(CURLM* multi, FetchControl& control)
{
    int running = 1;
    while (running > 0) {
        if (control.Cancelled()) return CURLE_ABORTED_BY_CALLBACK;
        if (curl_multi_perform(multi, &running) != CURLM_OK) return CURLE_FAILED_INIT;
        if (running > 0 && curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr) != CURLM_OK) return CURLE_FAILED_INIT;
    }
    int queued = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi, &queued))
        if (message->msg == CURLMSG_DONE) return message->data.result;
    return CURLE_FAILED_INIT;
}

} // namespace

FetchResult FetchHttp(const std::string& url, const DownloadOptions& options, FetchControl& control)
{
    if (!CurlReady()) return {{}, "libcurl could not be initialised"};
    // Declared before the handles: curl may use both until the easy handle is cleaned up.
    Receiver receiver{{}, options.maxBytes, &control};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const EasyHandle easy(curl_easy_init());
    const MultiHandle multi(curl_multi_init());
    if (!easy || !multi) return {{}, "libcurl could not make a handle"};
    if (const CURLcode code = Configure(easy.get(), url, options, receiver, errorBuffer); code != CURLE_OK)
        return {{}, curl_easy_strerror(code)};
    if (curl_multi_add_handle(multi.get(), easy.get()) != CURLM_OK) return {{}, "libcurl could not start"};

    // Destroyed in reverse: the waker is cleared, then the easy handle leaves the multi handle.
    struct Detach {
        CURLM* multi;
        CURL* easy;
        ~Detach() { curl_multi_remove_handle(multi, easy); }
    } detach{multi.get(), easy.get()};
    control.SetWaker([handle = multi.get()] { curl_multi_wakeup(handle); });
    struct Unwake {
        FetchControl& control;
        ~Unwake() { control.SetWaker(nullptr); }
    } unwake{control};

    const CURLcode code = Run(multi.get(), control);
    if (code != CURLE_OK) return {{}, CauseOf(code, easy.get(), receiver, errorBuffer)};
    return {std::move(receiver.body), {}};
}

} // namespace zorvane::platform
