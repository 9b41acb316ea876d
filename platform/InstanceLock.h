// One running reader per program folder, across processes and users, whatever each reader
// may do with the folder. Every reader takes each of two locks that it can, both of one kind
// (flock: a lock of another kind on the same file would not keep it out):
//  - the file "Quillora.lock" in the folder: made when missing, readable by everyone who can
//    enter the folder whatever the umask, opened for reading only where it cannot be written
//    (the lock needs no write access). It needs the folder entered, not listed;
//  - the folder itself, where it can be opened (listed). It needs no file, so a folder that
//    cannot be written and holds no lock file is held all the same.
// A reader goes on when it holds at least one of them and no other reader holds either. Two
// readers therefore meet on the file whenever both can open it (it was there, or the first
// could make it) and on the folder whenever both can list it; the one pair that cannot meet
// is a reader that could neither find nor make the file while it could list the folder
// beside one that cannot list it. Either lock is one however the folder is reached (another
// run-time folder, a bind mount, a linked path), and the system lets go of both when the
// process ends however it ends, so a reader that was killed never holds the folder for good.
#pragma once

namespace plat {

class InstanceLock {
public:
    // Name of the lock file in the program folder.
    static constexpr const char* kLockFileName = "Quillora.lock";

    // True when this process holds the program folder (also when it already did); false
    // while another process holds it. When neither the lock file nor the folder can be
    // locked (a folder that is not there, or that can be neither listed nor given the file)
    // nothing can keep a second reader out: the answer is true, and stderr says that this
    // reader runs unlocked. Held until the process ends.
    static bool TryAcquire();
};

}  // namespace plat
