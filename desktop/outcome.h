// How a run of wpdesk ends: a usage error (the command line is wrong) apart from a failure (the
// command could not be carried out), so that a script can tell them apart. Either is one line on
// standard error.
#pragma once

#include <string_view>

namespace desktop
{

enum ExitCode : int { kExitOk = 0, kExitFailure = 1, kExitUsage = 2 };

// Prints "wpdesk: MESSAGE" and answers kExitFailure. After the desktop's file was found damaged,
// the message says so instead, and how to recover.
int Failure(std::string_view message);
// Prints "wpdesk: MESSAGE" with a pointer to the help of `command` and answers kExitUsage.
int UsageError(std::string_view message, std::string_view command = {});
// The run's status once its output is out: a failure when standard output could not take all of
// it (a full disk, a closed pipe), so that a script never takes cut output for the whole.
int OutputWritten(int status);

} // namespace desktop
