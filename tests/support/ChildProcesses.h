// Runs programs as child processes for process-level tests. The test process becomes a
// subreaper, so programs that a child starts detached become its children too and can be
// counted and waited for when they end: no guessing with sleeps.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

struct ChildResult {
    bool exited = false;
    int exitCode = -1;
    int signal = 0;
    std::string errors;  // what the program wrote to its error output
};

class ChildProcesses {
public:
    // Makes the calling process adopt every orphaned descendant.
    static void BecomeSubreaper();
    // The current environment with these variables set (an empty value removes one).
    static std::vector<std::string> Environment(const std::map<std::string, std::string>& changes);
    // Starts program with args; its error output goes to errorsFile when given.
    static pid_t Start(const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& env, const std::string& errorsFile = "");
    // Starts and waits (at most timeoutMs, then the child is killed and reported as such).
    static ChildResult Run(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& env, const std::string& errorsFile,
                           int timeoutMs = 30000);
    static ChildResult Wait(pid_t pid, const std::string& errorsFile, int timeoutMs = 30000);
    // Waits until no child is left (at most timeoutMs); answers how many ended.
    static int WaitForAll(int timeoutMs = 10000);
};
