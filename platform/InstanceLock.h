// One running reader per program folder, across processes: a lock on the program folder
// itself. It needs no file (so it works where nothing can be written), and the folder is
// one and the same however it is reached (another run-time folder, a bind mount, a linked
// path). The system lets go of it when the process ends however it ends, so a copy that
// was killed never holds the folder for good.
#pragma once

namespace plat {

class InstanceLock {
public:
    // True when this process holds the lock of the program folder (also when it already
    // did), or when the folder cannot be opened to lock it (then no copy can hold it);
    // false while another process holds it. Held until the process ends.
    static bool TryAcquire();
};

}  // namespace plat
