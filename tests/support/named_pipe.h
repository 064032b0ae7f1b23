#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace kestrova::testing {

// A named pipe made at path for the test's life. Whoever waits on it to read
// is let go after a few seconds (its other end is opened and closed), so that
// code which waits on a pipe fails the test instead of hanging it.
class NamedPipe {
public:
    explicit NamedPipe(const QString& path) : path_(path.toStdString()) {
        made_ = ::mkfifo(path_.c_str(), 0600) == 0;
        watchdog_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!done_) {
                if (std::chrono::steady_clock::now() >= give_up) {
                    // Opens only when a reader waits in its open.
                    const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0) {
                        waited_on_ = true;
                        ::close(fd);
                    }
                }
                changed_.wait_for(lock, std::chrono::milliseconds(100));
            }
        });
    }
    ~NamedPipe() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        watchdog_.join();
        ::unlink(path_.c_str());
    }
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    bool made() const { return made_; }
    // Whether something waited to read from it and had to be let go.
    bool waited_on() const { return waited_on_; }
    // Still a pipe (nothing replaced it).
    bool still_a_pipe() const {
        struct stat info {};
        return ::lstat(path_.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
    }

private:
    std::string path_;
    bool made_ = false;
    std::atomic<bool> waited_on_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
    std::thread watchdog_;
};

}  // namespace kestrova::testing
