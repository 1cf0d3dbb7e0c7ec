// The working database file: writing a resource out, the file's folder and
// path, its deletion, and the lock a running copy holds on it.

#include "WorkingDatabase.h"
#include "res.h"
#include "data/ConnectionString.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace {

QByteArray Payload()
{
    QFile file(QStringLiteral(":/Mdb/payload"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

int ErrorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::system_error &error) {
        return error.code().value();
    }
    return 0;
}

// Another open description of the file that holds a shared lock on it, as a
// running copy (and its connection) does.
struct ForeignLock {
    explicit ForeignLock(const QString &path)
        : fd(::open(QFile::encodeName(path).constData(), O_RDONLY))
    {
        EXPECT_EQ(::flock(fd, LOCK_SH | LOCK_NB), 0);
    }
    ~ForeignLock() { ::close(fd); }
    int fd;
};

class WorkingFile : public ::testing::Test {
protected:
    QString path(const QString &name = QStringLiteral("_.dll")) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(WorkingFile, extract_writesTheResourceByteForByte)
{
    ExtractResourceToFile(QStringLiteral("payload"), QStringLiteral("Mdb"), path());
    EXPECT_EQ(Read(path()), Payload());
}

TEST_F(WorkingFile, extract_findsTheTypeAndNameIgnoringCase)
{
    ExtractResourceToFile(QStringLiteral("PAYLOAD"), QStringLiteral("mdb"), path());
    EXPECT_EQ(Read(path()), Payload());
}

TEST_F(WorkingFile, extract_missingResourceOrType_throwsAndWritesNothing)
{
    EXPECT_THROW(ExtractResourceToFile(QStringLiteral("other"), QStringLiteral("mdb"), path()),
                 std::runtime_error);
    EXPECT_THROW(ExtractResourceToFile(QStringLiteral("payload"), QStringLiteral("jpg"), path()),
                 std::runtime_error);
    EXPECT_FALSE(QFileInfo::exists(path()));
}

TEST_F(WorkingFile, extract_longerStaleFile_isCutToTheResource)
{
    Write(path(), QByteArray(100000, 'x'));
    ExtractResourceToFile(QStringLiteral("payload"), QStringLiteral("mdb"), path());
    EXPECT_EQ(Read(path()), Payload());
}

TEST_F(WorkingFile, extract_newFile_isForTheUserAlone)
{
    ExtractResourceToFile(QStringLiteral("payload"), QStringLiteral("mdb"), path());
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

TEST_F(WorkingFile, extract_unwritableTargets_throwSystemErrors)
{
    const auto extractTo = [](const QString &target) {
        return [target] { ExtractResourceToFile(QStringLiteral("payload"), QStringLiteral("mdb"), target); };
    };
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("_.dll")));
    EXPECT_EQ(ErrorOf(extractTo(path())), EISDIR);

    Write(path(QStringLiteral("file")), "not a folder");
    EXPECT_EQ(ErrorOf(extractTo(path(QStringLiteral("file/_.dll")))), ENOTDIR);

    // A FIFO would make a plain open wait for a reader for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("fifo"))).constData(), 0600), 0);
    EXPECT_NE(ErrorOf(extractTo(path(QStringLiteral("fifo")))), 0);
}

TEST_F(WorkingFile, extract_throughALink_refusedAndTargetUntouched)
{
    const QString target = path(QStringLiteral("target"));
    Write(target, "keep me");
    ASSERT_TRUE(QFile::link(target, path()));
    EXPECT_EQ(ErrorOf([&] { ExtractResourceToFile(QStringLiteral("payload"), QStringLiteral("mdb"), path()); }),
              ELOOP);
    EXPECT_EQ(Read(target), "keep me");
}

TEST_F(WorkingFile, extract_fileLockedByAnotherCopy_refusedAndUnchanged)
{
    Write(path(), "in use");
    ForeignLock other(path());
    EXPECT_EQ(ErrorOf([&] { ExtractResourceToFile(QStringLiteral("payload"), QStringLiteral("mdb"), path()); }),
              EWOULDBLOCK);
    EXPECT_EQ(Read(path()), "in use");
}

TEST_F(WorkingFile, delete_removesFileOrLinkButNeverADirectoryOrAFileInUse)
{
    Write(path(), "stale");
    DeleteWorkingDatabase(path());
    EXPECT_FALSE(QFileInfo::exists(path()));

    const QString target = path(QStringLiteral("target"));
    Write(target, "keep me");
    ASSERT_TRUE(QFile::link(target, path()));
    DeleteWorkingDatabase(path());
    EXPECT_FALSE(QFileInfo(path()).isSymLink());
    EXPECT_EQ(Read(target), "keep me");

    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("_.dll/inside")));
    DeleteWorkingDatabase(path());
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("_.dll/inside"))));
    ASSERT_TRUE(QDir(path()).removeRecursively());

    Write(path(), "in use");
    ForeignLock other(path());
    DeleteWorkingDatabase(path());
    EXPECT_EQ(Read(path()), "in use");

    DeleteWorkingDatabase(path(QStringLiteral("absent"))); // reports nothing
}

TEST_F(WorkingFile, lock_keepsOthersFromDeletingOrReplacingTheFile)
{
    ExtractResourceToFile(QStringLiteral("payload"), QStringLiteral("mdb"), path());
    WorkingFileLock lock;
    lock.acquire(path());
    EXPECT_TRUE(lock.held());

    DeleteWorkingDatabase(path());
    EXPECT_THROW(ExtractResourceToFile(QStringLiteral("payload"), QStringLiteral("mdb"), path()),
                 std::system_error);
    EXPECT_EQ(Read(path()), Payload());

    lock.removeFile(path());
    EXPECT_FALSE(lock.held());
    EXPECT_FALSE(QFileInfo::exists(path()));
}

TEST_F(WorkingFile, lock_removeFile_leavesAFileThatTookItsPlace)
{
    Write(path(), "ours");
    WorkingFileLock lock;
    lock.acquire(path());
    ASSERT_TRUE(QFile::remove(path()));
    Write(path(), "someone else's");
    lock.removeFile(path());
    EXPECT_EQ(Read(path()), "someone else's");
    EXPECT_FALSE(lock.held());
}

TEST_F(WorkingFile, lock_missingFileOrLink_throws)
{
    WorkingFileLock lock;
    EXPECT_EQ(ErrorOf([&] { lock.acquire(path()); }), ENOENT);
    Write(path(QStringLiteral("target")), "x");
    ASSERT_TRUE(QFile::link(path(QStringLiteral("target")), path()));
    EXPECT_EQ(ErrorOf([&] { lock.acquire(path()); }), ELOOP);
    EXPECT_FALSE(lock.held());
}

TEST_F(WorkingFile, lock_fileBeingWritten_throws)
{
    Write(path(), "half written");
    const int writer = ::open(QFile::encodeName(path()).constData(), O_WRONLY);
    ASSERT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);
    WorkingFileLock lock;
    EXPECT_EQ(ErrorOf([&] { lock.acquire(path()); }), EWOULDBLOCK);
    EXPECT_FALSE(lock.held());
    ::close(writer);
}

TEST(WorkingDatabasePath, isTheFolderTheSeparatorAndTheName)
{
    EXPECT_EQ(WorkingDatabasePath(QStringLiteral("/run/user/1000")), QStringLiteral("/run/user/1000/_.dll"));
    EXPECT_EQ(WorkingDatabasePath(QString()), QString());
    EXPECT_EQ(WorkingConnectionString(QStringLiteral("/run/user/1000/_.dll")),
              QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/run/user/1000/_.dll;"
                             "Persist Security Info=False"));
}

// Whatever the folder is called, the connection string names exactly the
// working file: the data layer reads back the path that went in.
TEST(WorkingConnectionString, namesThePathWhateverItHolds)
{
    for (const QString &path : {QStringLiteral("/run/user/1000/_.dll"), QStringLiteral("/tmp/数据 库/_.dll"),
                                QStringLiteral("/tmp/;/_.dll"),
                                QStringLiteral("/tmp/x;Data Source=/tmp/other.mdb;Persist Security Info=True/_.dll"),
                                QStringLiteral("/tmp/say \"hi\";/_.dll"), QStringLiteral("/tmp/it's/_.dll"),
                                QStringLiteral("/tmp/\"/_.dll"), QStringLiteral("/tmp/ends in a blank /_.dll")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(orvessa::data::dataSourceOf(WorkingConnectionString(path).toStdString()), path.toStdString());
    }
}

TEST(WorkingDatabaseFolder, isTheUsersPrivateRuntimeFolder)
{
    const QString folder = WorkingDatabaseFolder();
    EXPECT_EQ(folder, QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0);
    EXPECT_EQ(status.st_uid, ::getuid());
    EXPECT_EQ(status.st_mode & 077, 0u) << "others can reach the folder";
}

} // namespace
