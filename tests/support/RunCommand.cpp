#include "support/RunCommand.hpp"

#include "support/Fixtures.hpp"

#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zorvane::testing {
namespace {

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

CommandResult RunZorvane(const std::vector<std::string>& arguments, std::uint64_t addressSpaceBytes)
{
    static int runs = 0;
    const std::string folder = TempFolder("command-" + std::to_string(++runs));
    const std::string outPath = folder + "/out.txt", errPath = folder + "/err.txt";
    const std::string program = std::string(ZORVANE_BINARY_DIR) + "/zorvane";
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    CommandResult result;
    const pid_t child = ::fork();
    if (child == 0) {
        if (!std::freopen(outPath.c_str(), "w", stdout) || !std::freopen(errPath.c_str(), "w", stderr)) ::_exit(127);
        const rlimit cap{addressSpaceBytes, addressSpaceBytes};
        if (addressSpaceBytes > 0 && ::setrlimit(RLIMIT_AS, &cap) != 0) ::_exit(127);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    result.out = Slurp(outPath);
    result.err = Slurp(errPath);
    return result;
}

} // namespace zorvane::testing
