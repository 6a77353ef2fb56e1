// Keeps a data folder to one running program: an advisory lock (flock) on
// "<folder>/.lock" held while the object lives. The operating system drops
// it when the process ends in any way, so a killed program leaves no stale
// lock behind.
#pragma once

#include <string>

class DataFolderLock {
  public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // False with `error` set when another program holds the folder or the
    // lock cannot be taken; creates the folder when it is missing.
    bool Acquire(const std::string& folder, std::string& error);
    bool held() const { return _fd >= 0; }

  private:
    int _fd = -1;
};
