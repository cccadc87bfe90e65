// wpdesk run as a user runs it: a process of its own for every command.
#pragma once

#include <string>
#include <vector>

#include "child_process.h"

namespace wpt {

using Outcome = ProcessResult;

inline std::vector<std::string> WpdeskArgv(const std::vector<std::string> &args)
{
    std::vector<std::string> argv{WPDESK};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

class WpdeskProcess : public ChildProcess {
  public:
    explicit WpdeskProcess(const std::vector<std::string> &args, std::string input = {},
                           const std::vector<std::string> &environment = {})
        : ChildProcess(WpdeskArgv(args), std::move(input), environment)
    {
    }
};

inline Outcome RunWpdesk(const std::vector<std::string> &args, const std::string &input = {},
                         const std::vector<std::string> &environment = {})
{
    return RunProcess(WpdeskArgv(args), input, environment);
}

} // namespace wpt
