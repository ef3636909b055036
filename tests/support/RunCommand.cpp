/*
 * Runs the zorvane program as a child process and collects its exit status and output through
 * files. RunZorvane does it in one blocking call; SpawnZorvane returns at once, so a test can act
 * on the running process, and WaitForZorvane must later be given the same pid and folder to reap
 * it and read the results.
 */
#include "support/RunCommand.hpp"

#include "support/Fixtures.hpp"

#include <fcntl.h>
#include <sys/resource.h>

#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace zorvane::testing {
namespace {

// A file that cannot be opened gives an empty string.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

CommandResult RunZorvane(const std::vector<std::string>& arguments)
{
    // Gives each run in this process its own folder name, so outputs do not mix.
    static int runs = 0;
    const std::string folder = TempFolder("command-" + std::to_string(++runs));
    const std::string outPath = folder + "/out.txt", errPath = folder + "/err.txt";
    const std::string program = std::string(ZORVANE_BINARY_DIR) + "/zorvane";
    // These are pointers into program and arguments, which must stay unchanged until exec.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    CommandResult result;
    const pid_t child = ::fork();
    if (child == 0) {
        // _exit skips the exit handlers and the buffered output that the child inherited from the
        // test process.
        if (!std::freopen(outPath.c_str(), "w", stdout) || !std::freopen(errPath.c_str(), "w", stderr)) ::_exit(127);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    // If a signal ends the child, exitCode keeps its initial value.
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    result.out = Slurp(outPath);
    result.err = Slurp(errPath);
    return result;
}

pid_t SpawnZorvane(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                   const std::string& outputFolder, unsigned long long memoryBytes)
{
    const std::string program = std::string(ZORVANE_BINARY_DIR) + "/zorvane";
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Built before the fork, because allocating memory in the child is not async-signal-safe.
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    // Close-on-exec drops these descriptors in the new program, while the dup2 copies at 1 and 2
    // stay open.
    const int out = ::open((outputFolder + "/stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = ::open((outputFolder + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const pid_t child = ::fork();
    if (child == 0) { // only async-signal-safe calls until exec
        ::dup2(out, 1);
        ::dup2(err, 2);
        // Whatever a run writes in its current folder stays out of the source tree.
        if (::chdir(outputFolder.c_str()) != 0) ::_exit(127);
        // Set in the child, so the test process keeps its own limit; 0 means no limit.
        if (memoryBytes > 0) {
            const rlimit limit{memoryBytes, memoryBytes};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        ::alarm(300); // a hang ends as a failure, not a stuck suite
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out);
    ::close(err);
    return child;
}

CommandResult WaitForZorvane(pid_t child, const std::string& outputFolder)
{
    int status = 0;
    CommandResult result;
    // The check on child matters: waitpid(-1) after a failed fork would reap some other child.
    if (child > 0 && ::waitpid(child, &status, 0) == child) {
        if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    }
    // Read after the wait, when the program has finished writing.
    result.out = Slurp(outputFolder + "/stdout");
    result.err = Slurp(outputFolder + "/stderr");
    return result;
}

} // namespace zorvane::testing
