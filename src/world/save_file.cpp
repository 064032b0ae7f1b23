/*
 * Replaces files so that a reader finds either the old content or the new, and reads them back up
 * to a size limit. The bytes go to a temporary file in the target's own folder, which is flushed,
 * closed and then renamed over the target. ReplacingFile does this in steps, open, then write as
 * often as needed, then commit, and drops the temporary file if it is destroyed before the commit.
 * Temporary names carry the writer's process id, which lets a later open clear away what dead
 * processes left behind. Paths are first resolved through their links, so that the file a link
 * leads to is replaced and the link stays.
 */
#include "world/save_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string_view>
#include <vector>

namespace kestrova {

namespace {
std::string reason(int error_number) {
    return std::strerror(error_number);
}

long posix_write(int fd, const uint8_t* data, size_t size) {
    return long(::write(fd, data, size));
}

// Closes on every path out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Hands back the result so that a caller can report a failed close. Forgetting the descriptor
    // keeps the destructor from closing the number again, when it may already belong to another
    // file; a second call does nothing and returns 0.
    int close() {
        if (fd_ < 0) return 0;
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// Shared by all writers in the process, and atomic so that two threads never draw the same name.
// It starts at 0 in each run, so a leftover from an earlier process with the same id can still
// hold a name.
std::atomic<unsigned> temporary_count{0};

constexpr std::string_view temporary_prefix = ".kestrova-tmp-";

// A number of one to ten digits and nothing else.
bool digits(std::string_view text, long& value) {
    // The limit on length keeps the sum below from overflowing a 64-bit long; value is set only
    // when the whole text is digits.
    if (text.empty() || text.size() > 10) return false;
    long v = 0;
    for (const char ch : text) {
        if (ch < '0' || ch > '9') return false;
        v = v * 10 + (ch - '0');
    }
    value = v;
    return true;
}

// Signal 0 delivers nothing and only tests whether the process can be found.
bool alive(long pid) {
    // Another user's process is alive all the same: EPERM.
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

// Why a target cannot be replaced, or "" when it can.
std::string not_replaceable(const FileTarget& target) {
    if (!target.exists) return {};
    // Asked before the test for a regular file, which a folder would fail too, so that the message
    // names the folder.
    if (target.folder) return std::string(file_words::a_folder);
    if (!target.regular) return std::string(file_words::not_regular);
    if (!target.by_name) return std::string(file_words::nameless_link);
    return {};
}
}  // namespace

// Follows the links at the end of the path one by one, to learn the name of the file they lead to,
// which a rename needs. A missing file is a success with exists left false; target is written only
// on success.
bool resolve_file_target(const std::string& path, FileTarget& target, std::string& error) {
    namespace fs = std::filesystem;
    fs::path p(path);
    FileTarget found;
    for (int hops = 0;; ++hops) {
        // A path that is empty or ends in a slash names no file.
        if (p.filename().empty()) {
            error = filled_in(file_words::not_a_name, {p.string()});
            return false;
        }
        struct stat info {};
        if (::lstat(p.c_str(), &info) != 0) {
            if (errno != ENOENT) {
                error = filled_in(file_words::cannot_look, {p.string(), reason(errno)});
                return false;
            }
            // Also reached through a link whose target is missing: the file would then be created
            // where the link points.
            found.path = p.string();
            break;
        }
        if (!S_ISLNK(info.st_mode)) {
            found.path = p.string();
            found.exists = true;
            found.regular = S_ISREG(info.st_mode);
            found.folder = S_ISDIR(info.st_mode);
            found.device = uint64_t(info.st_dev);
            found.inode = uint64_t(info.st_ino);
            break;
        }
        // Forty links are followed and one more is refused, which ends a loop of links with the
        // system's own error for it.
        if (hops >= 40) {
            error = filled_in(file_words::path_reason, {path, reason(ELOOP)});
            return false;
        }
        // Not st_size: the links of /proc tell none that holds.
        std::string link(size_t(PATH_MAX) + 1, '\0');
        const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
        // readlink cuts a long target without saying so, so a full buffer counts as too long.
        if (n < 0 || size_t(n) >= link.size()) {
            error = filled_in(file_words::cannot_follow,
                              {p.string(), reason(n < 0 ? errno : ENAMETOOLONG)});
            return false;
        }
        link.resize(size_t(n));
        const fs::path next(link);
        // A relative link starts from the folder that holds it: /saves/a pointing to ../b becomes
        // /saves/../b.
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    // A link of /proc (/dev/stdout to a pipe) leads where no name does: what
    // the system reaches through path is what counts.
    struct stat reached {};
    // Device and inode together identify a file. If they differ from what the walk found, by_name
    // is cleared and not_replaceable refuses the target, since a rename would hit something else.
    if (::stat(path.c_str(), &reached) == 0 &&
        (!found.exists || uint64_t(reached.st_dev) != found.device ||
         uint64_t(reached.st_ino) != found.inode)) {
        found.exists = true;
        found.by_name = false;
        found.regular = S_ISREG(reached.st_mode);
        found.folder = S_ISDIR(reached.st_mode);
        found.device = uint64_t(reached.st_dev);
        found.inode = uint64_t(reached.st_ino);
    }
    target = std::move(found);
    return true;
}

// Lets a caller learn early that a save would be refused, without touching anything. The answer
// can go stale, so ReplacingFile::open makes its own checks again.
bool check_replaceable_file(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    FileTarget target;
    if (!resolve_file_target(path, target, error)) return false;
    if (const std::string why = not_replaceable(target); !why.empty()) {
        error = filled_in(file_words::cannot_replace, {path, why});
        return false;
    }
    if (target.exists) return true;
    const fs::path folder = fs::path(target.path).parent_path();
    struct stat info {};
    // A new file needs a folder that is already there; none is created. An empty parent stands for
    // the current folder.
    if (::stat(folder.empty() ? "." : folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = filled_in(file_words::no_such_folder, {folder.string()});
        return false;
    }
    return true;
}

// Adds to check_replaceable_file a look at the first start_bytes of an existing file, so that a
// file of another kind is not overwritten by mistake. of_kind gets fewer bytes when the file is
// shorter.
bool check_replaceable_by(const std::string& path, size_t start_bytes,
                          const std::function<bool(std::span<const uint8_t>)>& of_kind,
                          const std::string& kind, std::string& error) {
    if (!check_replaceable_file(path, error)) return false;
    FileTarget target;
    if (!resolve_file_target(path, target, error)) return false;
    if (!target.exists) return true;
    const auto refuse = [&](const std::string& why) {
        error = filled_in(file_words::left_as_it_is, {path, why});
        return false;
    };
    // Non-blocking and not through a link: the target was resolved above.
    const int fd = ::open(target.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return refuse(filled_in(file_words::cannot_read_to_see, {reason(errno)}));
    FileDescriptor file(fd);
    struct stat info {};
    // Asked of the open descriptor, so the answer is about the very file read below, even if the
    // name has since passed to another.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return refuse(std::string(file_words::not_ordinary));
    if (info.st_uid != ::geteuid()) return refuse(std::string(file_words::another_users));
    std::vector<uint8_t> start(start_bytes);
    size_t done = 0;
    while (done < start.size()) {
        const ssize_t n = ::read(fd, start.data() + done, start.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse(filled_in(file_words::cannot_read_to_see, {reason(errno)}));
        // The end of a file shorter than start_bytes, which is no error.
        if (n == 0) break;
        done += size_t(n);
    }
    start.resize(done);
    // An empty file has no content to lose, so it may be replaced whatever kind is expected.
    if (start.empty() || of_kind(start)) return true;
    return refuse(filled_in(file_words::holds_other, {kind}));
}

// Existing files are compared by identity, so two hard links to one file count as the same. If
// either path cannot be resolved, only equal spelling counts.
bool same_file(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    FileTarget x, y;
    std::string error;
    if (!resolve_file_target(a, x, error) || !resolve_file_target(b, y, error)) return a == b;
    if (x.exists && y.exists) return x.device == y.device && x.inode == y.inode;
    // Not there yet: the same name in the same folder, however it is spelled.
    const auto where = [](const std::string& p) {
        const fs::path path(p);
        std::error_code ec;
        const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
        // Only the folder is made canonical, as the file itself may not exist. If that fails, the
        // folder is just tidied as text.
        const fs::path canonical = fs::weakly_canonical(folder, ec);
        return (ec ? folder.lexically_normal() : canonical) / path.filename();
    };
    return where(x.path) == where(y.path);
}

// Process 4321 with count 7 gives .kestrova-tmp-4321-7. temporary_file_pid reads this form back,
// so the two must change together.
std::string temporary_file_name(long pid, unsigned count) {
    return std::string(temporary_prefix) + std::to_string(pid) + "-" + std::to_string(count);
}

// Returns 0 for a name not of this form, which no accepted name can yield. The match is strict
// because it decides what gets deleted: with 4321-7.bak after the prefix, the second number fails
// on the dot.
long temporary_file_pid(const std::string& name) {
    const std::string_view text(name);
    if (text.substr(0, temporary_prefix.size()) != temporary_prefix) return 0;
    const std::string_view rest = text.substr(temporary_prefix.size());
    const size_t dash = rest.find('-');
    long pid = 0, count = 0;
    // The bound on pid also makes the cast to pid_t in alive keep its value.
    if (dash == std::string_view::npos || !digits(rest.substr(0, dash), pid) ||
        !digits(rest.substr(dash + 1), count) || pid <= 0 ||
        pid > std::numeric_limits<pid_t>::max())
        return 0;
    return pid;
}

// Deletes temporary files whose writer no longer runs and returns how many went. Failures are
// passed over, since a leftover does not stop a save.
int remove_stale_temporary_files(const std::string& folder) {
    const int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd < 0) return 0;
    // On success the listing owns folder_fd and closedir closes it; on failure it is still ours to
    // close.
    DIR* listing = ::fdopendir(folder_fd);
    if (!listing) {
        ::close(folder_fd);
        return 0;
    }
    int removed = 0;
    const long own = long(::getpid());
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        const long pid = temporary_file_pid(name);
        // Files under our own id are kept, as another ReplacingFile in this process may be writing
        // one. An id since taken by an unrelated process also keeps its file for now.
        if (pid == 0 || pid == own || alive(pid)) continue;
        struct stat info {};
        // Looking up and deleting through folder_fd keeps both in the folder that was listed, even
        // if its path is renamed meanwhile.
        if (::fstatat(folder_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode))
            continue;
        if (::unlinkat(folder_fd, name.c_str(), 0) == 0) ++removed;
    }
    ::closedir(listing);
    return removed;
}

// An empty function means the system's write, so write_ can be called without a test.
ReplacingFile::ReplacingFile(WriteFunction write)
    : write_(write ? std::move(write) : WriteFunction(posix_write)) {}

// An open descriptor here means the file was never committed, so its temporary file goes and the
// target stays as it was. commit and give_up both leave fd_ at -1.
ReplacingFile::~ReplacingFile() {
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(temporary_.c_str());
}

// Ends the writing after a failure, leaving the target untouched. The error number comes in by
// value because close and unlink may change errno, and the constant false lets callers return the
// call directly.
bool ReplacingFile::give_up(std::string_view what, int error_number, std::string& error) {
    error = filled_in(what, {temporary_, reason(error_number)});
    ::close(fd_);
    fd_ = -1;
    ::unlink(temporary_.c_str());
    return false;
}

bool ReplacingFile::open(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    if (fd_ >= 0) {
        error = filled_in(file_words::already_writing, {path});
        return false;
    }
    FileTarget resolved;
    if (!resolve_file_target(path, resolved, error)) return false;
    if (const std::string why = not_replaceable(resolved); !why.empty()) {
        error = filled_in(file_words::cannot_replace, {path, why});
        return false;
    }
    const fs::path target(resolved.path);
    // The temporary file must share the target's folder: a rename cannot cross file systems.
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    remove_stale_temporary_files(folder.string());

    // O_EXCL on a fresh name: never another file's content, and the file
    // gets the usual permissions rather than mkstemp's 0600.
    std::string temporary;
    int fd = -1;
    // Only a name already taken is worth another try, with the next count; any other error would
    // meet each name alike and ends the loop.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary =
            (folder / temporary_file_name(long(::getpid()), temporary_count.fetch_add(1))).string();
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = filled_in(file_words::cannot_create, {folder.string(), reason(errno)});
        return false;
    }
    // Set only once the file exists, so fd_ at 0 or above means that the paths below are filled in
    // too.
    fd_ = fd;
    path_ = path;
    target_ = target.string();
    folder_ = folder.string();
    temporary_ = std::move(temporary);
    return true;
}

// Each call adds to what earlier calls wrote. After a failed write the temporary file is gone, and
// open has to be called again.
bool ReplacingFile::write(std::span<const uint8_t> bytes, std::string& error) {
    if (fd_ < 0) {
        error = std::string(file_words::not_writing);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const long n = write_(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing is reported as a full disk; going on would loop without end.
        if (n <= 0) return give_up(file_words::cannot_write, n < 0 ? errno : ENOSPC, error);
        done += size_t(n);
    }
    return true;
}

// The order matters: content to disk, close, rename, then the folder. Whether it succeeds or
// fails, the object is no longer writing afterwards.
bool ReplacingFile::commit(std::string& error) {
    if (fd_ < 0) {
        error = std::string(file_words::not_writing);
        return false;
    }
    // Without this flush a crash after the rename could leave the target's name on a file whose
    // content never reached the disk.
    if (::fsync(fd_) != 0) return give_up(file_words::cannot_flush, errno, error);
    const int closed = ::close(fd_);
    // From here the destructor has nothing to clean up, so each failure below removes the
    // temporary file itself.
    fd_ = -1;
    if (closed != 0) {
        // Kept before the unlink, which may overwrite errno.
        const int error_number = errno;
        ::unlink(temporary_.c_str());
        error = filled_in(file_words::cannot_close, {temporary_, reason(error_number)});
        return false;
    }
    // Whatever took the name while the file was written is not replaced either.
    struct stat now {};
    // lstat does not follow links, so a link put there meanwhile is refused as well. A missing
    // target passes, as for a new file.
    if (::lstat(target_.c_str(), &now) == 0 && !S_ISREG(now.st_mode)) {
        ::unlink(temporary_.c_str());
        error = filled_in(file_words::cannot_replace, {path_, file_words::not_regular});
        return false;
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int error_number = errno;
        ::unlink(temporary_.c_str());
        error = filled_in(file_words::cannot_replace, {path_, reason(error_number)});
        return false;
    }
    // The rename itself lasts once the folder is on the disk too.
    const int folder_fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failure here is not reported: the new file is already in place under its name.
    if (folder_fd >= 0) {
        ::fsync(folder_fd);
        ::close(folder_fd);
    }
    return true;
}

// On the first failure the remaining steps are skipped, and the destructor removes a temporary
// file that is still open.
bool write_file_atomically(const std::string& path, std::span<const uint8_t> bytes,
                           std::string& error, const WriteFunction& write) {
    ReplacingFile file(write);
    return file.open(path, error) && file.write(bytes, error) && file.commit(error);
}

// Unlike ReplacingFile, it refuses a link instead of following it, refuses a file of another user,
// and gives the new file access for its owner alone.
bool write_private_file(const std::string& path, std::span<const uint8_t> bytes,
                        std::string& error) {
    namespace fs = std::filesystem;
    const auto refused = [&](const std::string& why) {
        error = "cannot write '" + path + "': " + why;
        return false;
    };
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) {
        if (S_ISLNK(info.st_mode))
            return refused(
                "it is a symbolic link, and this file is kept only in a file of its own");
        if (!S_ISREG(info.st_mode)) return refused("it is not a regular file");
        if (info.st_uid != ::geteuid()) return refused("it belongs to another user");
    } else if (errno != ENOENT) {
        return refused(reason(errno));
    }
    const fs::path name(path);
    const fs::path folder = name.parent_path().empty() ? fs::path(".") : name.parent_path();
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary =
            (folder / temporary_file_name(long(::getpid()), temporary_count.fetch_add(1))).string();
        // The narrow mode applies from creation, so there is no moment when others could open the
        // file; the umask can only take bits away.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0)
        return refused("cannot create a file in '" + folder.string() + "': " + reason(errno));
    FileDescriptor file(fd);
    // For failures once the temporary file exists. The close does nothing if the file was closed
    // before, as it is when the rename fails.
    const auto give_up = [&](const std::string& what, int error_number) {
        file.close();
        ::unlink(temporary.c_str());
        return refused(what + ": " + reason(error_number));
    };
    // 0600 whatever the umask left.
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0) return give_up("cannot make it private", errno);
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return give_up("cannot write it", n < 0 ? errno : ENOSPC);
        done += size_t(n);
    }
    if (::fsync(fd) != 0) return give_up("cannot flush it", errno);
    if (file.close() != 0) return give_up("cannot close it", errno);
    // The rename replaces the name, never a file a link there leads to.
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return give_up("cannot put it in place", errno);
    return true;
}

// Takes regular files of at most max_bytes; out changes only on success, and an empty file gives
// an empty vector.
bool read_file_capped(const std::string& path, size_t max_bytes, std::vector<uint8_t>& out,
                      std::string& error) {
    // Non-blocking, so that a named pipe cannot make the open wait.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = filled_in(file_words::cannot_open, {path, reason(errno)});
        return false;
    }
    FileDescriptor file(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = filled_in(file_words::cannot_read, {path, reason(errno)});
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = filled_in(file_words::not_a_regular_file, {path});
        return false;
    }
    // Refuses by the reported size before any memory is set aside for the content.
    if (info.st_size < 0 || uint64_t(info.st_size) > max_bytes) {
        error = filled_in(file_words::too_large,
                          {path, std::to_string(info.st_size), std::to_string(max_bytes)});
        return false;
    }
    // The size may change under us: read at most one byte more than the
    // cap, to tell a file that grew.
    std::vector<uint8_t> bytes(size_t(info.st_size) + 1);
    size_t done = 0;
    // The spare byte lets the loop see the end without growing: a 100-byte file fills 100 of 101
    // bytes, and the next read returns 0.
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = filled_in(file_words::cannot_read, {path, reason(errno)});
            return false;
        }
        if (n == 0) break;
        done += size_t(n);
        if (done > max_bytes) {
            error = filled_in(file_words::too_large_read, {path, std::to_string(max_bytes)});
            return false;
        }
        // A full buffer means the file grew. With a size of 100 and a cap of 150, 101 bytes become
        // 151 rather than 202, and filling those passes the cap and is refused above.
        if (done == bytes.size()) bytes.resize(std::min(bytes.size() * 2, max_bytes + 1));
    }
    bytes.resize(done);
    out = std::move(bytes);
    return true;
}

}  // namespace kestrova
