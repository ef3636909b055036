/*
 * Shared pieces for building command lines: options bound directly to the caller's variables, and
 * validators that turn a bad number into a readable refusal. A validator parses the text and
 * passes the value to RangeProblem, whose empty answer means accepted. The bound structs and
 * doubles must outlive parsing, since CLI11 writes into them then.
 */
#include "app/Command.hpp"

#include "app/Limits.hpp"

namespace zorvane::app {

void AddRunOptions(CLI::App& command, HeadlessOptions& options)
{
    command.add_option("--launch", options.launchPath, "launch parameters (JSON)")->required();
    command.add_option("--session", options.sessionPath, "timed host messages, taps and keys (JSON)");
    command.add_option("--fps", options.fps, "frames per second of the fixed clock")->capture_default_str();
    command.add_option("--seed", options.seed, "seed of the random source")->capture_default_str();
    command.add_option("--assets", options.assetDirectory, kAssetsHelp);
}

CLI::Validator FiniteRange(double low, double high)
{
    return CLI::Validator(
        [low, high](std::string& text) {
            double value = 0.0;
            // The words nan and inf parse as doubles, so they get past this test and are refused
            // by RangeProblem instead.
            if (!CLI::detail::lexical_cast(text, value)) return std::string("not a number: ") + text;
            const std::string problem = RangeProblem(value, low, high);
            return problem.empty() ? problem : text + " " + problem;
        },
        LimitText(low) + " to " + LimitText(high));
}

CLI::Validator WholeRange(int low, int high)
{
    return CLI::Validator(
        [low, high](std::string& text) {
            int value = 0;
            // 1.5 stops here, while 40 against 1 to 30 parses and gives "40 must be between 1 and
            // 30".
            if (!CLI::detail::lexical_cast(text, value)) return text + " must be a whole number";
            const std::string problem = RangeProblem(value, low, high);
            return problem.empty() ? problem : text + " " + problem;
        },
        std::to_string(low) + " to " + std::to_string(high));
}

CLI::Option* AddSecondsOption(CLI::App& command, const std::string& name, double& seconds, const std::string& text)
{
    return command.add_option(name, seconds, text)->check(FiniteRange(0.0, kMaxEngineSeconds));
}

} // namespace zorvane::app
