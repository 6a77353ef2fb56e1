// Keeps a data folder to one running program: an advisory lock (flock) on
// "<folder>/.lock" held while the object lives. The operating system drops
// it when the process ends in any way, so a killed program leaves no stale
// lock behind.
//
// A folder the program may only read (a read-only file system, no rights)
// is still locked where it can be: an existing ".lock" is locked through a
// read-only descriptor, else the folder itself; only when neither works is
// the folder used without a lock, which cannot harm it since nothing there
// can be written.
#pragma once

#include <string>

class DataFolderLock {
  public:
    enum class Outcome {
        Locked,  // this program holds the folder
        InUse,   // another running copy holds it: leave it alone
        NoLock,  // no lock can be taken here (see `message`): play on without it
    };

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Creates the folder when it is missing; `message` says why when the
    // outcome is not Locked.
    Outcome Take(const std::string& folder, std::string& message);
    // Take, true only when Locked.
    bool Acquire(const std::string& folder, std::string& error);
    bool held() const { return _fd >= 0; }

  private:
    int _fd = -1;
};
