#pragma once
// The working database file: the folder it lives in, its connection string,
// its deletion, and the hold a running copy has on it.
//
// The folder is the user's own local application data folder on Windows and
// the user's private runtime folder elsewhere: never a folder that other users
// can write, where a planted link or file would redirect or replace what the
// program writes and reads. Where the runtime folder is refused, a private
// folder the run makes for itself in the temporary folder stands in, and goes
// when the run ends.

#include <QString>

#include <system_error>

namespace orvessa::process {

// The same folder throughout a run. Empty when none can be had; writing
// there then fails.
QString WorkingDatabaseFolder();

// The folder, the separator, then "_.dll".
// Empty when the folder is: no file is ever written at the root.
QString WorkingDatabasePath(const QString &folder);

// "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<path>;Persist Security Info=False",
// the path quoted only when it holds ';' or a quote.
QString WorkingConnectionString(const QString &path);

// Another running copy holds the working file.
class WorkingFileInUse : public std::system_error {
public:
    explicit WorkingFileInUse(const QString &path);
};

// Removes the file at `path`, or the link or other entry found there (a link
// as a link, never what it points to). An ordinary directory stays, and so
// does a file that another running copy holds. Reports nothing.
void DeleteWorkingDatabase(const QString &path);

// A running copy's working file, held from before its first byte is written
// until the copy closes: one open file with an exclusive lock on it, which the
// copy writes through and the connection reads through. Other copies neither
// delete nor replace a held file, and they change what lies at the path only
// under a lock of the folder, so no copy can slip in between another's steps.
class WorkingFile {
public:
    WorkingFile() = default;
    // Releases the file and leaves it where it is.
    ~WorkingFile();
    WorkingFile(const WorkingFile &) = delete;
    WorkingFile &operator=(const WorkingFile &) = delete;

    // Creates the file at `path` afresh (readable by the user alone, no link
    // followed), replacing a file left by an earlier run, and holds it.
    // Throws WorkingFileInUse when another running copy holds the file there,
    // std::system_error for a link (ELOOP), a directory (EISDIR) or anything
    // else that is not a regular file, or a folder that cannot be written.
    void claim(const QString &path);
    bool held() const;
    // The held file's descriptor, open for reading and writing; -1 when none.
    int descriptor() const;

    // Writes `size` bytes as the whole content, in one write as far as the
    // system allows. A write that fails part-way removes the file and lets it
    // go, then throws std::system_error.
    void write(const unsigned char *data, qint64 size);

    // Deletes the held file when it is still the one at `path`, then lets it
    // go. Holding nothing (start-up failed), it tries once more as
    // DeleteWorkingDatabase does. Reports nothing.
    void removeFile(const QString &path);

private:
    void release();
    int fd_ = -1;
    QByteArray name_; // the path it was claimed at, for removing it
};

} // namespace orvessa::process
