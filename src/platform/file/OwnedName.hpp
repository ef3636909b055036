#pragma once

#include <string>

namespace zorvane::platform {

// Names of the temporary files and folders this program makes, and the rule for removing the
// ones a killed run left. A name ends in ".zorvane-<pid>-<start>-<random>-<check>.part": the
// writer's process id and start time (clock ticks since boot, from /proc), a random token, and
// a check figure over the three. A person's file never carries a check figure that matches, so
// only names we made are ever treated as ours.

// `base` with an owned suffix of this process; each call gives a new random token.
[[nodiscard]] std::string OwnedName(const std::string& base);

// `base` with the one owned suffix this process gives it: the same every call, so a second
// exclusive create of it in this process fails as the first one's name is taken.
[[nodiscard]] std::string ProcessOwnedName(const std::string& base);

// The suffix another writer would give `base`: process id, start time in clock ticks since boot,
// random token. Tests make the names of stopped or reused-pid writers with it.
[[nodiscard]] std::string OwnedNameFor(const std::string& base, long long pid, unsigned long long startTicks,
                                       unsigned long long token);
// The start time of a running process in clock ticks since boot, or 0 when it is not running.
[[nodiscard]] unsigned long long ProcessStartTicks(long long pid);

// Whether `name` (a file name, no folder) is one OwnedName made and its writer is gone: the
// process has ended, or its id now belongs to a process started at another time. False for
// every other name, for this process's own, and when the writer cannot be told apart.
[[nodiscard]] bool LeftByStoppedRun(const std::string& name);

// Removes from `folder` the regular files and folders (never links or devices) that
// LeftByStoppedRun names, logging each.
void RemoveStaleParts(const std::string& folder);

// A new folder of ours in the system's temporary folder ("<base>" plus an owned suffix), made
// after removing the ones killed runs left there; empty with `error` when it cannot be made.
[[nodiscard]] std::string MakeTemporaryFolder(const std::string& base, std::string& error);

} // namespace zorvane::platform
