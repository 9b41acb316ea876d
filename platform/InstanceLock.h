// One running copy of a program per program folder, across processes: a lock on a file in
// the user's run-time folder, named after the program and its folder. The system lets go
// of it when the process ends however it ends, so a copy that was killed never holds the
// folder for good.
#pragma once

#include <string>

namespace plat {

class InstanceLock {
public:
    // True when this process holds the lock of `program` for the program folder (also when
    // it already did), or when no lock can be made there; false while another process holds
    // it. Held until the process ends.
    static bool TryAcquire(const std::string& program);
    // Host path of the lock file of `program` for the program folder.
    static std::string PathFor(const std::string& program);
};

}  // namespace plat
