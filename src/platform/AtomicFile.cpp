#include "platform/AtomicFile.h"

#include <cerrno>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::function<void()>& beforeRenameHook()
{
    static std::function<void()> hook;
    return hook;
}

// Closes a descriptor on every path out.
class Fd {
public:
    explicit Fd(int fd) : FFd(fd) {}
    ~Fd() { if (FFd >= 0) ::close(FFd); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return FFd; }
    bool closeNow()
    {
        const int fd = std::exchange(FFd, -1);
        return ::close(fd) == 0;
    }

private:
    int FFd;
};

// Removes the temporary file unless it was renamed into place.
class TempFile {
public:
    explicit TempFile(std::string path) : FPath(std::move(path)) {}
    ~TempFile() { if (!FPath.empty()) ::unlink(FPath.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& path() const { return FPath; }
    void release() { FPath.clear(); }

private:
    std::string FPath;
};

std::string directoryOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseName(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Temporaries are "<name>.tmp-XXXXXX": a tag no player gives a backup, unlike a
// bare "<name>.XXXXXX", which "registry.reg.backup" would match.
constexpr std::string_view kTemporaryTag = ".tmp-";

// "<name>.tmp-" and the six characters mkstemp picks from.
bool isTemporaryOf(std::string_view entry, std::string_view name)
{
    constexpr std::size_t kRandom = 6;
    if (entry.size() != name.size() + kTemporaryTag.size() + kRandom || !entry.starts_with(name)
        || entry.substr(name.size(), kTemporaryTag.size()) != kTemporaryTag)
        return false;
    for (const char c : entry.substr(name.size() + kTemporaryTag.size())) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Every writer holds the folder lock from creating its temporary file until it
// is renamed or removed, so a temporary found under the lock was left by a
// writer that died. Only the temporaries of the file being written go: the
// same folders hold downloaded pictures whose names the server chooses, and a
// folder-wide sweep could take one of those for ours. Plain files of this user
// only; a directory or a link of that name is left alone.
void removeStaleTemporaries(int dirFd, const std::string& fileName)
{
    const int listFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(listFd), ::closedir);
    if (!dir) {
        ::close(listFd);
        return;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!isTemporaryOf(entry->d_name, fileName))
            continue;
        struct stat info {};
        if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)
            && info.st_uid == ::geteuid())
            ::unlinkat(dirFd, entry->d_name, 0);
    }
}

bool writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

bool lockExclusive(int fd)
{
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& nativePath)
{
    Fd fd(::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return std::nullopt;
    std::string content;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return content;
        content.append(buffer.data(), std::size_t(n));
    }
}

bool UpdateFile(const std::string& nativePath,
                const std::function<std::optional<std::string>(const std::optional<std::string>&)>& edit)
{
    Fd dir(::open(directoryOf(nativePath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 || !lockExclusive(dir.get()))
        return false;
    removeStaleTemporaries(dir.get(), baseName(nativePath));

    struct stat existing {};
    const bool exists = ::stat(nativePath.c_str(), &existing) == 0;
    if (exists && (!S_ISREG(existing.st_mode) || ::access(nativePath.c_str(), W_OK) != 0))
        return false;  // read-only or not a file: refuse as the profile service does
    const std::optional<std::string> old = ReadWholeFile(nativePath);
    if (exists && !old)
        return false;  // never replace a file we could not read

    const std::optional<std::string> updated = edit(old);
    if (!updated)
        return true;

    std::string pattern = nativePath + std::string(kTemporaryTag) + "XXXXXX";
    Fd out(::mkstemp(pattern.data()));
    if (out.get() < 0)
        return false;
    TempFile temp(pattern);
    const mode_t mode = exists ? (existing.st_mode & 07777) : 0644;
    if (::fchmod(out.get(), mode) != 0 || !writeAll(out.get(), *updated) || ::fsync(out.get()) != 0
        || !out.closeNow())
        return false;
    if (beforeRenameHook())
        beforeRenameHook()();
    if (::rename(temp.path().c_str(), nativePath.c_str()) != 0)
        return false;
    temp.release();
    ::fsync(dir.get());  // makes the rename itself durable
    return true;
}

void SetBeforeRenameHookForTesting(std::function<void()> hook)
{
    beforeRenameHook() = std::move(hook);
}

}  // namespace platform
