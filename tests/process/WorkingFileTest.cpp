// The working database file: writing a resource out, the file's folder and
// path, its deletion, and the lock a running copy holds on it.

#include "ConnectionString.h"
#include "orvessa/process/WorkingFile.h"
#include "res.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <system_error>

using namespace orvessa::process;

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
ino_t Inode(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

struct ForeignLock {
    explicit ForeignLock(const QString &path)
        : fd(::open(QFile::encodeName(path).constData(), O_RDONLY))
    {
        EXPECT_EQ(::flock(fd, LOCK_SH | LOCK_NB), 0);
    }
    ~ForeignLock() { ::close(fd); }
    int fd;
};

class WorkingFolder : public ::testing::Test {
protected:
    QString path(const QString &name = QStringLiteral("_.dll")) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(WorkingFolder, extract_writesTheResourceByteForByte)
{
    ExtractResourceToFile(QStringLiteral("payload"), QStringLiteral("Mdb"), path());
    EXPECT_EQ(Read(path()), Payload());
}

TEST_F(WorkingFolder, extract_findsTheTypeAndNameIgnoringCase)
{
    ExtractResourceToFile(QStringLiteral("PAYLOAD"), QStringLiteral("mdb"), path());
    EXPECT_EQ(Read(path()), Payload());
}

TEST_F(WorkingFolder, extract_missingResourceOrType_throwsAndWritesNothing)
{
    EXPECT_THROW(ExtractResourceToFile(QStringLiteral("other"), QStringLiteral("mdb"), path()), std::runtime_error);
    EXPECT_THROW(ExtractResourceToFile(QStringLiteral("payload"), QStringLiteral("jpg"), path()), std::runtime_error);
    EXPECT_FALSE(QFileInfo::exists(path()));
}

TEST_F(WorkingFolder, extract_longerStaleFile_isCutToTheResource)
{
    Write(path(), QByteArray(100000, 'x'));
    ExtractResourceToFile(QStringLiteral("payload"), QStringLiteral("mdb"), path());
    EXPECT_EQ(Read(path()), Payload());
}

TEST_F(WorkingFolder, extract_newFile_isForTheUserAlone)
{
    ExtractResourceToFile(QStringLiteral("payload"), QStringLiteral("mdb"), path());
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

TEST_F(WorkingFolder, extract_unwritableTargets_throwSystemErrors)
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

TEST_F(WorkingFolder, extract_throughALink_refusedAndTargetUntouched)
{
    const QString target = path(QStringLiteral("target"));
    Write(target, "keep me");
    ASSERT_TRUE(QFile::link(target, path()));
    EXPECT_EQ(ErrorOf([&] { ExtractResourceToFile(QStringLiteral("payload"), QStringLiteral("mdb"), path()); }), ELOOP);
    EXPECT_EQ(Read(target), "keep me");
}

TEST_F(WorkingFolder, extract_fileLockedByAnotherCopy_refusedAndUnchanged)
{
    Write(path(), "in use");
    ForeignLock other(path());
    EXPECT_EQ(ErrorOf([&] { ExtractResourceToFile(QStringLiteral("payload"), QStringLiteral("mdb"), path()); }),
              EWOULDBLOCK);
    EXPECT_EQ(Read(path()), "in use");
}

TEST_F(WorkingFolder, delete_removesFileOrLinkButNeverADirectoryOrAFileInUse)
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

TEST_F(WorkingFolder, held_keepsOthersFromDeletingOrReplacingTheFile)
{
    WorkingFile held;
    ExtractResourceToFile(QStringLiteral("payload"), QStringLiteral("mdb"), path(), held);
    ASSERT_TRUE(held.held());
    const ino_t inode = Inode(path());

    DeleteWorkingDatabase(path());
    // Another copy's whole start-up: refused before anything is written.
    WorkingFile other;
    EXPECT_THROW(ExtractResourceToFile(QStringLiteral("payload"), QStringLiteral("mdb"), path(), other),
                 WorkingFileInUse);
    EXPECT_FALSE(other.held());
    EXPECT_EQ(ErrorOf([&] { ExtractResourceToFile(QStringLiteral("payload"), QStringLiteral("mdb"), path()); }),
              EWOULDBLOCK);
    other.removeFile(path());
    EXPECT_EQ(Inode(path()), inode);
    EXPECT_EQ(Read(path()), Payload());

    held.removeFile(path());
    EXPECT_FALSE(held.held());
    EXPECT_FALSE(QFileInfo::exists(path()));
}

// The file is written and read through the descriptor that holds it, from
// the moment it exists: there is no moment at which it is not held.
TEST_F(WorkingFolder, claim_holdsTheFileBeforeItsFirstByte_andWritesThroughIt)
{
    WorkingFile held;
    held.claim(path());
    ASSERT_TRUE(held.held());
    EXPECT_EQ(QFileInfo(path()).size(), 0);
    EXPECT_THROW(WorkingFile().claim(path()), WorkingFileInUse);
    DeleteWorkingDatabase(path());
    ASSERT_TRUE(QFileInfo::exists(path()));

    const QByteArray payload = Payload();
    held.write(reinterpret_cast<const unsigned char *>(payload.constData()), payload.size());
    EXPECT_EQ(Read(path()), payload);
    QByteArray throughDescriptor(payload.size(), '\0');
    ASSERT_EQ(::pread(held.descriptor(), throughDescriptor.data(), size_t(payload.size()), 0), payload.size());
    EXPECT_EQ(throughDescriptor, payload);
}

TEST_F(WorkingFolder, claim_replacesAStaleFileWithAFreshOneForTheUserAlone)
{
    Write(path(), "stale");
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0644), 0);
    WorkingFile held;
    held.claim(path());
    EXPECT_EQ(QFileInfo(path()).size(), 0);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

TEST_F(WorkingFolder, removeFile_leavesAFileThatTookItsPlace)
{
    WorkingFile held;
    held.claim(path());
    ASSERT_TRUE(QFile::remove(path()));
    Write(path(), "someone else's");
    held.removeFile(path());
    EXPECT_EQ(Read(path()), "someone else's");
    EXPECT_FALSE(held.held());
}

// After a start-up that held nothing, the close-time deletion tries once
// more, and still leaves a file that another running copy holds.
TEST_F(WorkingFolder, removeFile_holdingNothing_triesOnceMore)
{
    WorkingFile none;
    Write(path(), "left behind");
    none.removeFile(path());
    EXPECT_FALSE(QFileInfo::exists(path()));

    Write(path(), "in use");
    ForeignLock other(path());
    none.removeFile(path());
    EXPECT_EQ(Read(path()), "in use");
}

TEST_F(WorkingFolder, claim_linkOrFileBeingWritten_refused)
{
    Write(path(QStringLiteral("target")), "x");
    ASSERT_TRUE(QFile::link(path(QStringLiteral("target")), path()));
    WorkingFile held;
    EXPECT_EQ(ErrorOf([&] { held.claim(path()); }), ELOOP);
    EXPECT_FALSE(held.held());
    EXPECT_EQ(Read(path(QStringLiteral("target"))), "x");
    ASSERT_TRUE(QFile::remove(path()));

    Write(path(), "half written");
    const int writer = ::open(QFile::encodeName(path()).constData(), O_WRONLY);
    ASSERT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);
    EXPECT_THROW(held.claim(path()), WorkingFileInUse);
    EXPECT_FALSE(held.held());
    EXPECT_EQ(Read(path()), "half written");
    ::close(writer);
}

// A write that fails part-way (here at the file-size limit, as at a full
// disk) leaves no partial file, and the failed file is not held.
TEST_F(WorkingFolder, extract_writeFailingPartWay_leavesNoPartialFile)
{
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 10;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    WorkingFile held;
    const int error =
        ErrorOf([&] { ExtractResourceToFile(QStringLiteral("payload"), QStringLiteral("mdb"), path(), held); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(error, EFBIG);
    EXPECT_FALSE(held.held());
    EXPECT_FALSE(QFileInfo::exists(path()));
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
    for (const QString &path :
         {QStringLiteral("/run/user/1000/_.dll"), QStringLiteral("/tmp/数据 库/_.dll"), QStringLiteral("/tmp/;/_.dll"),
          QStringLiteral("/tmp/x;Data Source=/tmp/other.mdb;Persist Security Info=True/_.dll"),
          QStringLiteral("/tmp/say \"hi\";/_.dll"), QStringLiteral("/tmp/it's/_.dll"), QStringLiteral("/tmp/\"/_.dll"),
          QStringLiteral("/tmp/ends in a blank /_.dll")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(orvessa::data::DataSourceOf(WorkingConnectionString(path).toStdString()), path.toStdString());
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
