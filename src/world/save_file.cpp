#include "world/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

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
    int close() {
        if (fd_ < 0) return 0;
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

std::atomic<unsigned> temporary_count{0};
}  // namespace

bool write_file_atomically(const std::string& path, std::span<const uint8_t> bytes,
                           std::string& error, const WriteFunction& write) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    if (target.filename().empty()) {
        error = "'" + path + "' is not a file name";
        return false;
    }
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();

    // O_EXCL on a fresh name: never another file's content, and the file
    // gets the usual permissions rather than mkstemp's 0600.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary =
            (folder / ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) +
                       "-" + std::to_string(temporary_count.fetch_add(1))))
                .string();
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = "cannot create a file in '" + folder.string() + "': " + reason(errno);
        return false;
    }
    FileDescriptor file(fd);
    const auto give_up = [&](const std::string& what, int error_number) {
        error = what + " '" + temporary + "': " + reason(error_number);
        file.close();
        ::unlink(temporary.c_str());
        return false;
    };

    const WriteFunction& put = write ? write : WriteFunction(posix_write);
    size_t done = 0;
    while (done < bytes.size()) {
        const long n = put(file.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return give_up("cannot write", n < 0 ? errno : ENOSPC);
        done += size_t(n);
    }
    if (::fsync(file.get()) != 0) return give_up("cannot flush", errno);
    if (file.close() != 0) return give_up("cannot close", errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error_number = errno;
        ::unlink(temporary.c_str());
        error = "cannot put the new file in place of '" + path + "': " + reason(error_number);
        return false;
    }
    // The rename itself lasts once the folder is on the disk too.
    const int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd >= 0) {
        ::fsync(folder_fd);
        ::close(folder_fd);
    }
    return true;
}

bool read_file_capped(const std::string& path, size_t max_bytes, std::vector<uint8_t>& out,
                      std::string& error) {
    // Non-blocking, so that a named pipe cannot make the open wait.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open '" + path + "': " + reason(errno);
        return false;
    }
    FileDescriptor file(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = "cannot read '" + path + "': " + reason(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "'" + path + "' is not a regular file";
        return false;
    }
    if (info.st_size < 0 || uint64_t(info.st_size) > max_bytes) {
        error = "'" + path + "' is too large (" + std::to_string(info.st_size) +
                " bytes; at most " + std::to_string(max_bytes) + ")";
        return false;
    }
    // The size may change under us: read at most one byte more than the
    // cap, to tell a file that grew.
    std::vector<uint8_t> bytes(size_t(info.st_size) + 1);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot read '" + path + "': " + reason(errno);
            return false;
        }
        if (n == 0) break;
        done += size_t(n);
        if (done > max_bytes) {
            error =
                "'" + path + "' is too large (more than " + std::to_string(max_bytes) + " bytes)";
            return false;
        }
        if (done == bytes.size()) bytes.resize(std::min(bytes.size() * 2, max_bytes + 1));
    }
    bytes.resize(done);
    out = std::move(bytes);
    return true;
}

}  // namespace kestrova
