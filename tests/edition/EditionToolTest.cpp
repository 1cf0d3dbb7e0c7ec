// orvessa-edition as the build and outside checks call it: its databases,
// its enciphering (checked with DecryptHexText and OpenSSL) and its errors.

#include "PeerReaders.h"
#include "TemporaryFolder.h"
#include "orvessa/text/AnsiCodePage.h"
#include "orvessa/crypto/Unit_DESCrypt.h"
#include "orvessa/edition/EditionSource.h"
#include "orvessa_settings.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/des.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvessa::edition {

using orvessa::testing::TemporaryFolder;

namespace {

constexpr char Header[] = "编号\t标题\t内容1\t内容2\t图片\n";

// "合谷【主治】头痛<br>Hégǔ" and its code page 936 bytes.
constexpr char PlainContent[] = "合谷【主治】头痛<br>Hégǔ";
constexpr char PlainContentGbk[] = "\xBA\xCF\xB9\xC8\xA1\xBE\xD6\xF7\xD6\xCE\xA1\xBF\xCD\xB7\xCD\xB4"
                                   "<br>H\xA8\xA6g\xA8\xB3";

// Within a minute: a tool that hangs fails.
peers::CommandResult RunTool(const std::string &arguments)
{
    return peers::Run("timeout 60 " + peers::Quoted(ORVESSA_EDITION_TOOL) + " " + arguments + " 2>&1");
}

void WriteText(const std::filesystem::path &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadBytes(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string HexToBytes(const std::string &hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// DES-ECB decryption by OpenSSL under the folded key.
std::string DecipherWithOpenSsl(std::string cipher, const std::string &key)
{
    const auto folded = FoldKey(key);
    DES_cblock opensslKey;
    std::copy(folded.begin(), folded.end(), opensslKey);
    DES_key_schedule schedule;
    DES_set_key_unchecked(&opensslKey, &schedule);
    std::string plain(cipher.size(), '\0');
    for (std::size_t at = 0; at + 8 <= cipher.size(); at += 8)
        DES_ecb_encrypt(reinterpret_cast<const_DES_cblock *>(cipher.data() + at),
                        reinterpret_cast<DES_cblock *>(plain.data() + at), &schedule, DES_DECRYPT);
    return plain;
}

class EditionTool : public ::testing::Test {
protected:
    TemporaryFolder folder;
    std::filesystem::path source = folder / "source.tsv";
    std::filesystem::path out = folder / "out.mdb";

    std::string StoredContentOfFirstRow()
    {
        const auto rows = peers::RowsByMdbExport(out, "data");
        EXPECT_FALSE(rows.empty());
        return rows.empty() ? "" : rows[0].at(3);
    }
};

TEST_F(EditionTool, build_enciphersContent_asDecryptHexTextAndOpenSslDecipherIt)
{
    WriteText(source, std::string(Header) + "1\t合谷 Hégǔ\t【主治】头痛。\t" + PlainContent + "\tLI4.jpg\n");
    const auto run = RunTool("build --key 123 " + peers::Quoted(source) + " " + peers::Quoted(out));
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const std::string hex = StoredContentOfFirstRow();
    const std::string gbk = PlainContentGbk;
    const std::size_t blocks = (gbk.size() + 7) / 8;
    ASSERT_EQ(hex.size(), blocks * 16);
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos) << hex;

    EXPECT_EQ(DecryptHexText(hex, "123"), gbk);
    std::string padded = gbk;
    padded.resize(blocks * 8, '\0');
    EXPECT_EQ(DecipherWithOpenSsl(HexToBytes(hex), "123"), padded);
    EXPECT_NE(DecryptHexText(hex, "124"), gbk);
}

TEST_F(EditionTool, build_withoutKey_usesTheConfiguredContentKey)
{
    WriteText(source, std::string(Header) + "1\t合谷 Hégǔ\t\t" + PlainContent + "\tLI4.jpg\n");
    ASSERT_EQ(RunTool("build " + peers::Quoted(source) + " " + peers::Quoted(out)).exitCode, 0);
    EXPECT_EQ(DecryptHexText(StoredContentOfFirstRow(), orvessa::settings::ContentKey), PlainContentGbk);
}

TEST_F(EditionTool, build_withRawContent_storesContentAsGiven)
{
    WriteText(source, std::string(Header) + "1\t坏 Huài\t\t这不是十六进制\tLI4.jpg\n");
    ASSERT_EQ(RunTool("build --raw-content " + peers::Quoted(source) + " " + peers::Quoted(out)).exitCode, 0);
    EXPECT_EQ(StoredContentOfFirstRow(), "这不是十六进制");
}

TEST_F(EditionTool, build_isReproducible_givenSourceDateEpoch)
{
    WriteText(source, std::string(Header) + "1\t合谷 Hégǔ\t\t" + PlainContent + "\tLI4.jpg\n");
    const auto again = folder / "again.mdb";
    const std::string build =
        "SOURCE_DATE_EPOCH=1700000000 " + peers::Quoted(ORVESSA_EDITION_TOOL) + " build " + peers::Quoted(source) + " ";
    ASSERT_EQ(peers::Run(build + peers::Quoted(out)).exitCode, 0);
    ASSERT_EQ(peers::Run(build + peers::Quoted(again)).exitCode, 0);
    EXPECT_EQ(ReadBytes(out), ReadBytes(again));
}

TEST_F(EditionTool, synth_writesEntriesOfTheShippedShape)
{
    ASSERT_EQ(RunTool("synth 25 " + peers::Quoted(out)).exitCode, 0);
    const auto rows = peers::RowsByMdbExport(out, "data");
    ASSERT_EQ(rows.size(), 25u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i][0], std::to_string(i + 1));
        EXPECT_NE(rows[i][1].find(' '), std::string::npos);
        EXPECT_TRUE(rows[i][2].starts_with("【主治】"));
        EXPECT_GT(rows[i][3].size(), 4000u); // a few KB enciphered
        EXPECT_TRUE(
            DecryptHexText(rows[i][3], orvessa::settings::ContentKey).starts_with("\xA1\xBE\xD1\xA8\xC3\xFB\xA1\xBF"))
            << "【穴名】 in code page 936";
    }
}

struct SourceErrorCase {
    const char *what;
    std::string lines; // after the header
    std::vector<std::string> mentions;
};

TEST_F(EditionTool, build_badSource_namesFileLineAndField_andWritesNothing)
{
    const std::vector<SourceErrorCase> cases{
        {"too few fields", "1\t合谷\t\t\n", {":2:", "5 fields"}},
        {"too many fields", "1\t合谷\t\t\t\tx\n", {":2:", "5 fields"}},
        {"title over 50 characters", "1\t" + std::string(51, 'T') + "\t\t\t\n", {":2:", "field 标题", "50"}},
        {"picture in a folder", "1\t合谷\t\t\timages/LI4.jpg\n", {":2:", "field 图片"}},
        {"picture in a Windows folder", "1\t合谷\t\t\tC:\\\\pics\\\\LI4.jpg\n", {":2:", "field 图片"}},
        {"content outside code page 936", "1\t合谷\t\t笑😀\tLI4.jpg\n", {":2:", "field 内容2", "936"}},
        {"number not a whole number", "一\t合谷\t\t\t\n", {":2:", "field 编号"}},
        {"number one above the largest", "2147483648\t合谷\t\t\t\n", {":2:", "field 编号"}},
        {"number one below the smallest", "-2147483649\t合谷\t\t\t\n", {":2:", "field 编号"}},
        {"number of twenty digits", "99999999999999999999\t合谷\t\t\t\n", {":2:", "field 编号"}},
        {"unknown escape", "1\t合\\q谷\t\t\t\n", {":2:", "field 标题", "escape"}},
        {"bytes that are not UTF-8", "1\t\xC3\x28\t\t\t\n", {":2:", "field 标题", "UTF-8"}},
        {"error after good lines", "1\t合谷\t\t\t\n2\t内关\t\t\t\n3\t关元\t\t\n", {":4:"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(source, Header + c.lines);
        const auto run = RunTool("build " + peers::Quoted(source) + " " + peers::Quoted(out));
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.output.find(source.string()), std::string::npos) << run.output;
        for (const auto &m : c.mentions)
            EXPECT_NE(run.output.find(m), std::string::npos) << m << " not in: " << run.output;
        EXPECT_FALSE(std::filesystem::exists(out));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "only the source";
    }
}

TEST_F(EditionTool, build_failure_keepsThePreviousDatabase)
{
    WriteText(out, "the previous database");
    WriteText(source, std::string(Header) + "1\t合谷\t\t\t\n2\t内关\n");
    EXPECT_NE(RunTool("build " + peers::Quoted(source) + " " + peers::Quoted(out)).exitCode, 0);
    EXPECT_EQ(ReadBytes(out), "the previous database");
}

TEST(ShippedEdition, readsBackAsItsSource_withContentDecipheringToCodePage936)
{
    const auto rows = peers::RowsByMdbExport(ORVESSA_EDITION_DB, "data");
    EditionSourceReader source(ORVESSA_EDITION_SOURCE);
    std::size_t i = 0;
    while (const auto entry = source.next()) {
        ASSERT_LT(i, rows.size());
        SCOPED_TRACE(entry->line);
        const auto &row = rows[i++];
        EXPECT_EQ(row[0], std::to_string(entry->number));
        EXPECT_EQ(row[1], entry->title.value_or(""));
        EXPECT_EQ(row[2], entry->summary.value_or(""));
        EXPECT_EQ(DecryptHexText(row[3], orvessa::settings::ContentKey), text::Utf8ToAnsi(entry->content.value_or("")));
        EXPECT_EQ(row[4], entry->picture.value_or(""));
    }
    EXPECT_EQ(i, rows.size());
}

TEST_F(EditionTool, build_wrongHeader_isAnErrorOnLine1)
{
    WriteText(source, "id\ttitle\tshort\tfull\tpicture\n1\ta\tb\tc\td\n");
    const auto run = RunTool("build " + peers::Quoted(source) + " " + peers::Quoted(out));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find(source.string() + ":1:"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(out));
}

// The source is read only as a regular file of at most the size limit,
// opened without waiting for a FIFO's writer.
TEST_F(EditionTool, build_unreadableSourceOrUnwritableTarget_namesTheFile_andWritesNothing)
{
    WriteText(source, std::string(Header) + "1\t合谷\t\t\t\n");
    const auto missingSource = folder / "missing.tsv";
    const auto unwritable = folder / "no-such-folder" / "out.mdb";
    const auto fifo = folder / "fifo.tsv";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const auto huge = folder / "huge.tsv";
    WriteText(huge, Header);
    std::filesystem::resize_file(huge, EditionSourceSizeLimit + 1);
    const std::vector<std::tuple<const char *, std::filesystem::path, std::filesystem::path, std::string>> cases{
        {"missing source", missingSource, out, missingSource.string() + ": cannot be read"},
        {"source is a folder", folder.path(), out, folder.path().string() + ": cannot be read: not a regular file"},
        {"source is a FIFO", fifo, out, fifo.string() + ": cannot be read: not a regular file"},
        {"source is a device", "/dev/zero", out, "/dev/zero: cannot be read: not a regular file"},
        {"source over the size limit", huge, out, huge.string() + ": larger than 134217728 bytes"},
        {"target folder missing", source, unwritable, unwritable.string()}};
    for (const auto &[what, from, to, named] : cases) {
        SCOPED_TRACE(what);
        const auto run = RunTool("build " + peers::Quoted(from) + " " + peers::Quoted(to));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.output.find(named), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(to));
    }
}

TEST_F(EditionTool, build_intoItsOwnSource_isRefusedAndTheSourceKept)
{
    const std::string text = std::string(Header) + "1\t合谷\t\t\t\n";
    WriteText(source, text);
    std::filesystem::create_hard_link(source, folder / "also-source.tsv");
    for (const auto &target : {source, folder.path() / "." / "source.tsv", folder / "also-source.tsv"}) {
        SCOPED_TRACE(target.string());
        const auto run = RunTool("build " + peers::Quoted(source) + " " + peers::Quoted(target));
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.output.find("source"), std::string::npos) << run.output;
        EXPECT_EQ(ReadBytes(source), text);
    }
}

// A link planted at any name the tool might write through never leads it to
// the link's target, whether the build succeeds or fails.
TEST_F(EditionTool, build_linkPlantedBesideTheTarget_isNeverWrittenThrough)
{
    const auto victim = folder / "victim";
    WriteText(victim, "keep me");
    for (const char *suffix : {".part", ".tmp", "~"})
        std::filesystem::create_symlink(victim, folder / ("out.mdb" + std::string(suffix)));
    for (const std::string lines : {"1\t合谷\t\t\t\n", "1\t合谷\t\t\n"}) {
        WriteText(source, Header + lines);
        RunTool("build " + peers::Quoted(source) + " " + peers::Quoted(out));
        EXPECT_EQ(ReadBytes(victim), "keep me");
    }
}

// Whatever stands at OUT and is not a regular file stays as it was, and
// nothing else appears beside it.
TEST_F(EditionTool, build_outputNotARegularFile_isRefusedNamingIt_andLeftAsItWas)
{
    WriteText(source, std::string(Header) + "1\t合谷\t\t\t\n");
    const auto victim = folder / "victim";
    WriteText(victim, "keep me");
    const std::vector<std::pair<const char *, std::function<bool(const std::filesystem::path &)>>> cases{
        {"fifo", [](const auto &at) { return mkfifo(at.c_str(), 0644) == 0; }},
        {"folder", [](const auto &at) { return std::filesystem::create_directory(at); }},
        {"socket",
         [](const auto &at) {
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strncpy(address.sun_path, at.c_str(), sizeof address.sun_path - 1);
             const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
             const bool bound = bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
             close(fd);
             return bound;
         }},
        {"link to a file", [&](const auto &at) { return symlink(victim.c_str(), at.c_str()) == 0; }},
        {"link to nothing", [](const auto &at) { return symlink("nowhere", at.c_str()) == 0; }},
        {"character device",
         [](const auto &at) { return geteuid() == 0 && mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }},
    };
    for (const auto &[what, make] : cases) {
        SCOPED_TRACE(what);
        const auto target = folder / (std::string("out-") + what);
        if (!make(target)) {
            ASSERT_STREQ(what, "character device") << "cannot make the case";
            continue; // mknod needs root
        }
        struct stat before {};
        ASSERT_EQ(lstat(target.c_str(), &before), 0);
        const auto entries = std::distance(std::filesystem::directory_iterator(folder.path()), {});

        const auto run = RunTool("build " + peers::Quoted(source) + " " + peers::Quoted(target));
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(target.string()), std::string::npos) << run.output;
        struct stat after {};
        ASSERT_EQ(lstat(target.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), entries);
        EXPECT_EQ(ReadBytes(victim), "keep me");
    }
}

// The database replaces an existing file with that file's access and, where
// the tool may give it, its owner; a new file gets what the umask allows.
TEST_F(EditionTool, build_overAnExistingFile_keepsItsModeAndOwner)
{
    WriteText(source, std::string(Header) + "1\t合谷\t\t\t\n");
    const bool root = geteuid() == 0;
    for (const mode_t mode : {0600, 0640, 0444, 0604}) {
        SCOPED_TRACE(mode);
        WriteText(out, "old");
        ASSERT_EQ(chmod(out.c_str(), mode), 0);
        if (root) {
            ASSERT_EQ(chown(out.c_str(), 4321, 4322), 0);
        }
        const auto run = RunTool("build " + peers::Quoted(source) + " " + peers::Quoted(out));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        struct stat status {};
        ASSERT_EQ(stat(out.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode);
        EXPECT_EQ(status.st_uid, root ? 4321u : geteuid());
        EXPECT_EQ(status.st_gid, root ? 4322u : getegid());
        EXPECT_NE(ReadBytes(out), "old");
        std::filesystem::remove(out);
    }
    const mode_t mask = umask(027);
    const auto run = RunTool("build " + peers::Quoted(source) + " " + peers::Quoted(out));
    umask(mask);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    struct stat status {};
    ASSERT_EQ(stat(out.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// Who may open a file, as its ACL says (getfacl lists the mode's entries too).
std::string AclOf(const std::filesystem::path &file)
{
    return peers::Run("getfacl --omit-header --numeric --absolute-names " + peers::Quoted(file) + " 2>&1").output;
}

// Whether the account `uid` may open `file` for reading and for writing:
// asked of the system by a child that takes that account (root only).
std::pair<bool, bool> MayOpenAs(uid_t uid, const std::filesystem::path &file)
{
    const pid_t child = fork();
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0)
            _exit(9);
        const int readable = open(file.c_str(), O_RDONLY);
        const int writable = open(file.c_str(), O_WRONLY);
        _exit((readable >= 0 ? 1 : 0) | (writable >= 0 ? 2 : 0));
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 4) << status;
    return {(WEXITSTATUS(status) & 1) != 0, (WEXITSTATUS(status) & 2) != 0};
}

struct AclCase {
    const char *what;
    mode_t mode;
    const char *acl;       // of the old file; empty: none
    const char *folderAcl; // the folder's default ACL; empty: none
};

// The database takes the old file's ACL with its mode, before it holds a
// byte, and no ACL from its folder where the old file had none: after the
// build nobody may open OUT who could not before. Another account is a
// numeric uid of no one.
TEST_F(EditionTool, build_overAFileWithAnAcl_keepsWhoMayOpenIt)
{
    constexpr uid_t other = 4321;
    WriteText(source, std::string(Header) + "1\t合谷\t\t\t\n");
    ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0) << "the other account reaches the files";
    // clang-format off
    const AclCase cases[] = {
        {"another account kept out", 0644, "u:4321:---", ""},
        {"another account let in, the group kept out", 0600, "u:4321:rw-,g::---", ""},
        {"no ACL in a folder whose default lets another account in", 0640, "", "d:u:4321:rw-"},
    };
    // clang-format on
    for (const AclCase &c : cases) {
        SCOPED_TRACE(c.what);
        const auto inside = folder / "outputs";
        std::filesystem::remove_all(inside);
        std::filesystem::create_directory(inside);
        const auto target = inside / "out.mdb";
        WriteText(target, "old");
        ASSERT_EQ(chmod(target.c_str(), c.mode), 0);
        for (const auto &[acl, at] : {std::pair{c.acl, target}, std::pair{c.folderAcl, inside}}) {
            if (*acl
                && peers::Run("setfacl -m " + std::string(acl) + " " + peers::Quoted(at) + " 2>&1").exitCode != 0) {
                GTEST_SKIP() << "no ACLs on the filesystem of " << folder.path();
            }
        }
        const std::string aclBefore = AclOf(target);
        const auto accessBefore = geteuid() == 0 ? MayOpenAs(other, target) : std::pair{false, false};

        const auto run = RunTool("build " + peers::Quoted(source) + " " + peers::Quoted(target));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(ReadBytes(target), "old");
        EXPECT_EQ(AclOf(target), aclBefore);
        struct stat status {};
        ASSERT_EQ(stat(target.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, c.mode | (*c.acl && c.mode == 0600 ? 0060 : 0)) << "the ACL's mask";
        if (geteuid() == 0) {
            EXPECT_EQ(MayOpenAs(other, target), accessBefore);
        }
    }
}

// Interrupted while it writes, the tool leaves neither the target nor a
// temporary file behind.
TEST_F(EditionTool, synth_interruptedBySigintOrSigterm_leavesNoFile)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const pid_t tool = fork();
        ASSERT_GE(tool, 0);
        if (tool == 0) {
            execl(ORVESSA_EDITION_TOOL, ORVESSA_EDITION_TOOL, "synth", "400000", out.c_str(), nullptr);
            _exit(127);
        }
        const auto entries = [&] { return std::distance(std::filesystem::directory_iterator(folder.path()), {}); };
        for (int waited = 0; entries() == 0 && waited < 10000; ++waited)
            usleep(1000);
        ASSERT_EQ(entries(), 1) << "no temporary file appeared";
        kill(tool, signal);
        int status = 0;
        ASSERT_EQ(waitpid(tool, &status, 0), tool);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(entries(), 0);
    }
}

// Under a file-size limit the write fails: an error, and no file left.
TEST_F(EditionTool, synth_pastTheFileSizeLimit_failsAndLeavesNoFile)
{
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t tool = fork();
    ASSERT_GE(tool, 0);
    if (tool == 0) {
        const rlimit limit{100000, 100000};
        setrlimit(RLIMIT_FSIZE, &limit);
        dup2(pipeEnds[1], STDERR_FILENO);
        execl(ORVESSA_EDITION_TOOL, ORVESSA_EDITION_TOOL, "synth", "2000", out.c_str(), nullptr);
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string output;
    char chunk[512];
    for (ssize_t n; (n = read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
        output.append(chunk, std::size_t(n));
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(tool, &status, 0), tool);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(output.find(out.string()), std::string::npos) << output;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 0);
}

TEST_F(EditionTool, synth_countOutOfRange_namesTheArgument_andWritesNothing)
{
    for (const char *count : {"99999999999999999999999", "18446744073709551616", "-1"}) {
        SCOPED_TRACE(count);
        const auto run = RunTool(std::string("synth ") + count + " " + peers::Quoted(out));
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.output.find(count), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

// A source without line breaks is cut off at the line limit.
TEST_F(EditionTool, build_lineOverTheLimit_isAnErrorNamingFileAndLine)
{
    WriteText(source, "");
    std::filesystem::resize_file(source, EditionSourceLineLimit + 1);
    const auto run = RunTool("build " + peers::Quoted(source) + " " + peers::Quoted(out));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find(source.string() + ":1: the line is longer than"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(EditionTool, commandLineMistakes_showUsage)
{
    for (const char *arguments :
         {"", "make a b", "build onlyone", "build --key", "synth many x", "build --frob a b", "build --key '' a b",
          "build --key abc a b", "build --key 1234 a b", "synth --key 12 3 x", "build --key ' 12' a b"}) {
        SCOPED_TRACE(arguments);
        const auto run = RunTool(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.output.find("usage:"), std::string::npos) << run.output;
    }
}

TEST_F(EditionTool, helpAndVersion_printToStdout_andSucceed)
{
    const std::vector<std::pair<const char *, const char *>> cases{
        {"--help", "usage: orvessa-edition build"},
        {"--help", "orvessa-edition check [--profile NAME] [--pictures DIR] [--points FILE] SOURCE"},
        {"--version", "orvessa-edition " ORVESSA_VERSION "\n"}};
    for (const auto &[arguments, expected] : cases) {
        SCOPED_TRACE(arguments);
        // stdout only: help asked for is no error message.
        const auto run = peers::Run(peers::Quoted(ORVESSA_EDITION_TOOL) + " " + arguments + " 2>/dev/null");
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_NE(run.output.find(expected), std::string::npos) << run.output;
    }
    // Asked for beside a command, they are mistakes like any unknown option.
    EXPECT_EQ(RunTool("build --help a b").exitCode, 2);
}

TEST(EditionFixtures, everyFixtureReadsBack_withItsRowCount)
{
    const std::vector<std::pair<const char *, std::size_t>> fixtures{
        {"empty", 0}, {"small", 6}, {"nulls", 5}, {"long", 2}, {"badcontent", 4}, {"synth375", 375}};
    for (const auto &[name, rows] : fixtures) {
        SCOPED_TRACE(name);
        const auto db = std::filesystem::path(ORVESSA_FIXTURE_DIR) / (std::string(name) + ".mdb");
        EXPECT_EQ(peers::RowsByMdbExport(db, "data").size(), rows);
    }
}

} // namespace

} // namespace orvessa::edition
