// The page file on Windows: a temporary file of its own beside the target,
// made with CREATE_NEW (a file or link planted at the name is neither followed
// nor overwritten), renamed over the target with MoveFileEx; the console's
// control events take the place of the termination signals.

#include "orvessa/jet4/Jet4PageFile.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace orvessa::jet4 {

namespace {

// The temporary file being written, for the control handler, which runs on a
// thread of its own: a copy of its name, valid while `interruptedFileSet` is set.
wchar_t interruptedFile[32768];
std::atomic<bool> interruptedFileSet{false};

void RememberTemporary(const std::wstring &name)
{
    if (name.size() >= std::size(interruptedFile))
        return;
    interruptedFileSet = false;
    name.copy(interruptedFile, name.size());
    interruptedFile[name.size()] = L'\0';
    interruptedFileSet = true;
}

void ForgetTemporary()
{
    interruptedFileSet = false;
}

// The file is open with FILE_SHARE_DELETE, so deleting it here marks it for
// removal once the process ends and its handle closes. FALSE: the next
// handler, the system's own, ends the process.
BOOL WINAPI RemoveTemporaryAndEnd(DWORD)
{
    if (interruptedFileSet)
        DeleteFileW(interruptedFile);
    return FALSE;
}

HANDLE HandleOf(int fd)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

std::wstring RandomSuffix()
{
    static std::random_device source;
    wchar_t suffix[16];
    std::swprintf(suffix, std::size(suffix), L"%08x", unsigned(source()));
    return suffix;
}

// Renaming over anything but a regular file would replace a link (never its
// target), a folder or a device with the database.
void RefuseIrreplaceableTarget(const std::filesystem::path &target)
{
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        throw std::runtime_error(target.string() + ": the output is a symbolic link; refusing to replace it");
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
        throw std::runtime_error(target.string() + ": the output exists and is not a regular file");
}

} // namespace

void RemoveTemporaryFileOnInterrupt()
{
    SetConsoleCtrlHandler(RemoveTemporaryAndEnd, TRUE);
}

PageFile::PageFile(std::filesystem::path target)
    : target_(std::move(target))
{
    RefuseIrreplaceableTarget(target_);
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        const std::wstring name = target_.native() + L".part-" + RandomSuffix();
        const HANDLE file =
            CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS)
                continue;
            temporary_ = target_.native() + L".part";
            fail("cannot create");
        }
        RememberTemporary(name);
        temporary_ = name;
        fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
        if (fd_ < 0) {
            CloseHandle(file);
            DeleteFileW(name.c_str());
            ForgetTemporary();
            fail("cannot create");
        }
    }
    if (fd_ < 0) {
        temporary_ = target_.native() + L".part";
        SetLastError(ERROR_FILE_EXISTS);
        fail("cannot create");
    }
}

PageFile::~PageFile()
{
    if (!committed_) {
        if (fd_ >= 0)
            _close(fd_);
        DeleteFileW(temporary_.c_str());
        ForgetTemporary();
    }
}

void PageFile::fail(const char *what) const
{
    const DWORD error = GetLastError();
    throw std::runtime_error(target_.string() + ": " + what + " " + temporary_.filename().string()
                             + (error ? ": " + std::system_category().message(int(error)) : std::string()));
}

void PageFile::write(std::uint32_t page, const Page &content)
{
    if (page >= pageCount_)
        throw std::logic_error("write to a page that was never allocated");
    const std::uint64_t at = std::uint64_t{page} * PageSize;
    OVERLAPPED position{};
    position.Offset = DWORD(at);
    position.OffsetHigh = DWORD(at >> 32);
    DWORD written = 0;
    if (!WriteFile(HandleOf(fd_), content.data(), DWORD(content.size()), &written, &position)
        || written != content.size())
        fail("cannot write");
    highestWritten_ = std::max(highestWritten_, page + 1);
}

void PageFile::commit()
{
    if (highestWritten_ != pageCount_)
        throw std::logic_error("the last allocated page was never written");
    const int fd = fd_;
    fd_ = -1;
    if (_close(fd) != 0)
        fail("cannot finish writing");
    if (!MoveFileExW(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING))
        throw std::runtime_error(target_.string() + ": cannot put the database in place: "
                                 + std::system_category().message(int(GetLastError())));
    committed_ = true;
    ForgetTemporary();
}

} // namespace orvessa::jet4
