// One running reader per program folder, across processes: a lock on the program folder
// itself. It needs no file (so it works where nothing can be written), and the folder is
// one and the same however it is reached (another run-time folder, a bind mount, a linked
// path). A folder that cannot be opened to lock it (one may enter and write it but not
// list it), or whose file system refuses the lock, is held by a record lock on the file
// "Quillora.lock" inside it instead; where that file is there, a copy that locks the folder
// itself takes the file's lock too, so both roads keep each other out. The system lets go of either when the process ends
// however it ends, so a copy that was killed never holds the folder for good.
#pragma once

namespace plat {

class InstanceLock {
public:
    // Name of the lock file of a folder that cannot be locked itself.
    static constexpr const char* kLockFileName = "Quillora.lock";

    // True when this process holds the program folder (also when it already did); false
    // while another process holds it. When neither the folder nor a lock file in it can be
    // locked (a folder that is not there, or can be neither listed nor written) nothing can
    // keep a second copy out: the answer is true, and stderr says that this copy runs
    // unlocked. Held until the process ends.
    static bool TryAcquire();
};

}  // namespace plat
