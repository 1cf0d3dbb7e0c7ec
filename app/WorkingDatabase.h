#pragma once
// The working database file: the folder it lives in, its connection string,
// its deletion, and the claim a running copy holds on it.
//
// The folder is the Windows folder on Windows and the user's private runtime
// folder elsewhere: never a folder that other users can write, where a planted
// link or file would redirect or replace what the program writes and reads.

#include <QString>

// Empty when the platform cannot give one; writing there then fails.
QString WorkingDatabaseFolder();

// The folder, the separator, then "_.dll".
// Empty when the folder is: no file is ever written at the root.
QString WorkingDatabasePath(const QString &folder);

// "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<path>;Persist Security Info=False",
// the path quoted only when it holds ';' or a quote.
QString WorkingConnectionString(const QString &path);

// Removes the file at `path`, or the link found there (never what it points
// to). An ordinary directory stays, and so does a file that another running
// copy holds. Reports nothing: the write that follows decides.
void DeleteWorkingDatabase(const QString &path);

// A running copy's claim on the working file it wrote: a shared advisory lock
// (the kind the connection takes too) held from the write until close, so that
// a second copy neither deletes nor replaces the file in use: both need the
// file unlocked.
class WorkingFileLock {
public:
    WorkingFileLock() = default;
    ~WorkingFileLock();
    WorkingFileLock(const WorkingFileLock &) = delete;
    WorkingFileLock &operator=(const WorkingFileLock &) = delete;

    // Opens the file at `path` without following a link and locks it;
    // throws std::system_error when another copy is writing it.
    void acquire(const QString &path);
    bool held() const;
    // Deletes the file at `path` when it is still the one this lock holds,
    // then releases the lock. Reports nothing.
    void removeFile(const QString &path);

private:
    void release();
#ifdef _WIN32
    void *handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};
