/*
 * Builds temporary names that carry their writer's identity, and uses that identity to clear away
 * leftovers. OwnedName and ProcessOwnedName differ only in how they pick the token; both pass
 * through OwnedNameFor, which appends the fields and their check figure. OwnerOf takes such a name
 * apart again, LeftByStoppedRun compares the result with the processes running now, and
 * RemoveStaleParts deletes what that test names. The printed format and OwnerOf's parsing must
 * change together, or leftovers are no longer recognised.
 */
#include "platform/file/OwnedName.hpp"

#include "platform/log/Log.hpp"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

namespace zorvane::platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMark = ".zorvane-";
constexpr std::string_view kSuffix = ".part";

// Field 22 of /proc/PID/stat, counted after the command name's closing parenthesis (the name
// itself may hold spaces and parentheses).
std::optional<std::uint64_t> StartTimeOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::stringstream text;
    text << in.rdbuf();
    const std::string stat = text.str();
    const size_t close = stat.rfind(')');
    if (!in || close == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    // The text after the parenthesis begins with field 3, so the twentieth read leaves field 22 in
    // `field`.
    for (int index = 3; index <= 22; ++index)
        if (!(fields >> field)) return std::nullopt;
    try {
        return std::stoull(field);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::uint64_t OwnStartTime()
{
    // Read once, as a process's start time does not change; 0 stands for a /proc entry that could
    // not be read.
    static const std::uint64_t start = StartTimeOf(::getpid()).value_or(0);
    return start;
}

// FNV-1a over the three figures and a fixed fourth value, taken byte by byte from the low end so
// the machine's byte order does not matter. Only the low 32 bits are kept, which fit the eight hex
// digits in the name.
std::uint64_t Check(std::uint64_t pid, std::uint64_t start, std::uint64_t token)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const std::uint64_t value : {pid, start, token, std::uint64_t{0x7a6f7276616e65}})
        for (int byte = 0; byte < 8; ++byte) {
            hash ^= (value >> (8 * byte)) & 0xff;
            hash *= 0x100000001b3ULL;
        }
    return hash & 0xffffffffULL;
}

struct Owner {
    std::uint64_t pid = 0, start = 0, token = 0;
};

std::optional<std::uint64_t> Number(const std::string& text, int base)
{
    // Twenty digits is the length of the largest 64-bit decimal. The digit test below is needed
    // because stoull itself accepts leading spaces, a sign or a 0x prefix; twenty nines pass both
    // tests and are refused by stoull's range exception.
    if (text.empty() || text.size() > 20) return std::nullopt;
    for (const char c : text)
        if (!(base == 16 ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c))))
            return std::nullopt;
    try {
        return std::stoull(text, nullptr, base);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<Owner> OwnerOf(const std::string& name)
{
    if (!name.ends_with(kSuffix)) return std::nullopt;
    // The last mark counts, so `base` may itself contain one; a name with nothing before the mark
    // is refused.
    const size_t mark = name.rfind(kMark);
    if (mark == std::string::npos || mark == 0) return std::nullopt;
    // The mark ends in a dash and the suffix has none, so the two cannot overlap and this length
    // cannot wrap below zero.
    std::istringstream fields(name.substr(mark + kMark.size(), name.size() - mark - kMark.size() - kSuffix.size()));
    std::string part[4];
    for (std::string& p : part)
        if (!std::getline(fields, p, '-')) return std::nullopt;
    if (std::string rest; std::getline(fields, rest)) return std::nullopt;
    const auto pid = Number(part[0], 10), start = Number(part[1], 10), token = Number(part[2], 16),
               check = Number(part[3], 16);
    // The pid must fit pid_t and not be 0, which kill would take as the caller's process group.
    // The exact widths match the zero-padded hex that OwnedNameFor prints.
    if (!pid || !start || !token || !check || *pid == 0 || *pid > INT32_MAX || part[2].size() != 16 ||
        part[3].size() != 8 || Check(*pid, *start, *token) != *check)
        return std::nullopt;
    return Owner{*pid, *start, *token};
}

} // namespace

std::string OwnedName(const std::string& base)
{
    // One generator per thread, so concurrent calls need no lock.
    static thread_local std::mt19937_64 random{std::random_device{}()};
    return OwnedNameFor(base, ::getpid(), OwnStartTime(), random());
}

std::string ProcessOwnedName(const std::string& base)
{
    // Drawn once per process: the token then depends only on `base`, so equal bases give equal
    // names within a run.
    static const std::uint64_t salt = std::random_device{}();
    std::uint64_t token = salt;
    for (const char c : base) token = (token ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    return OwnedNameFor(base, ::getpid(), OwnStartTime(), token);
}

unsigned long long ProcessStartTicks(long long pid)
{
    return pid > 0 && pid <= INT32_MAX ? StartTimeOf(static_cast<pid_t>(pid)).value_or(0) : 0;
}

std::string OwnedNameFor(const std::string& base, long long processId, unsigned long long startTicks,
                         unsigned long long token)
{
    const auto pid = static_cast<std::uint64_t>(processId);
    const std::uint64_t start = startTicks;
    // The longest text is 20 + 1 + 20 + 1 + 16 + 1 + 8 = 67 characters and a terminator.
    char text[96];
    std::snprintf(text, sizeof text, "%llu-%llu-%016llx-%08llx", static_cast<unsigned long long>(pid),
                  static_cast<unsigned long long>(start), static_cast<unsigned long long>(token),
                  static_cast<unsigned long long>(Check(pid, start, token)));
    return base + std::string(kMark) + text + std::string(kSuffix);
}

bool LeftByStoppedRun(const std::string& name)
{
    const std::optional<Owner> owner = OwnerOf(name);
    if (!owner) return false;
    const auto pid = static_cast<pid_t>(owner->pid);
    if (pid == ::getpid() && owner->start == OwnStartTime()) return false;
    // EPERM: a live process of another user; its start time still tells whether it is the writer.
    if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
    // The pid is in use, perhaps by a newer process: a name with start 5000 is stale if that pid
    // now shows 9000. An unreadable start time counts as not stale, so the file stays.
    const std::optional<std::uint64_t> start = StartTimeOf(pid);
    return start && *start != owner->start;
}

void RemoveStaleParts(const std::string& folder)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!LeftByStoppedRun(it->path().filename().string())) continue;
        struct stat info {};
        // lstat looks at the entry itself, so a link with a matching name is skipped and not
        // followed.
        if (::lstat(it->path().c_str(), &info) != 0 || !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode))) continue;
        std::error_code removed;
        if (S_ISDIR(info.st_mode) ? fs::remove_all(it->path(), removed) > 0 : fs::remove(it->path(), removed))
            Log::Write("removed '" + it->path().string() + "', left by a stopped run");
    }
}

std::string MakeTemporaryFolder(const std::string& base, std::string& error)
{
    std::error_code ec;
    const fs::path temporary = fs::temp_directory_path(ec);
    if (ec) {
        error = "no temporary folder: " + ec.message();
        return {};
    }
    RemoveStaleParts(temporary.string());
    const fs::path folder = temporary / OwnedName(base);
    // mkdir fails if the name is taken, so the folder is new; 0700 keeps other users out.
    if (::mkdir(folder.c_str(), 0700) != 0) {
        error = "cannot make a temporary folder in " + temporary.string() + ": " + std::strerror(errno);
        return {};
    }
    return folder.string();
}

} // namespace zorvane::platform
