#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace kestrova {

// Writes up to size bytes to the open file descriptor fd, like POSIX write:
// the count written, or -1 with errno set. Tests put one in that fails part
// way through.
using WriteFunction = std::function<long(int fd, const uint8_t* data, size_t size)>;

// Writes the bytes to path so that the file is either the old one or the
// whole new one, whatever happens: a temporary file in the same folder,
// written, flushed to the disk, then renamed over path. On failure the
// temporary file is removed, any older file is left as it was and error
// tells why. write defaults to POSIX write.
bool write_file_atomically(const std::string& path, std::span<const uint8_t> bytes,
                           std::string& error, const WriteFunction& write = {});

// Reads a regular file of at most max_bytes bytes. Anything else (missing,
// a folder or a device, larger) is an error; nothing waits on a pipe and
// nothing larger than max_bytes is allocated.
bool read_file_capped(const std::string& path, size_t max_bytes, std::vector<uint8_t>& out,
                      std::string& error);

}  // namespace kestrova
