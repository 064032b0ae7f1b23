#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "world/wording.h"

namespace kestrova {

// What a file could not be: %1 the file or folder, %2 the system's reason.
// English in the files' errors; the windows show them translated
// (rule_words), which is why each is marked and listed here.
namespace file_words {
inline constexpr std::string_view not_a_name =
    KESTROVA_TRANSLATABLE("Kestrova", "'%1' is not a file name");
inline constexpr std::string_view cannot_look =
    KESTROVA_TRANSLATABLE("Kestrova", "cannot look at '%1': %2");
inline constexpr std::string_view path_reason = KESTROVA_TRANSLATABLE("Kestrova", "'%1': %2");
inline constexpr std::string_view cannot_follow =
    KESTROVA_TRANSLATABLE("Kestrova", "cannot follow the link '%1': %2");
inline constexpr std::string_view cannot_replace =
    KESTROVA_TRANSLATABLE("Kestrova", "cannot put the new file in place of '%1': %2");
inline constexpr std::string_view no_such_folder =
    KESTROVA_TRANSLATABLE("Kestrova", "cannot create a file in '%1': there is no such folder");
inline constexpr std::string_view left_as_it_is =
    KESTROVA_TRANSLATABLE("Kestrova", "'%1' %2; it is left as it is");
inline constexpr std::string_view cannot_read_to_see =
    KESTROVA_TRANSLATABLE("Kestrova", "cannot be read to see what it holds (%1)");
inline constexpr std::string_view not_ordinary =
    KESTROVA_TRANSLATABLE("Kestrova", "is not a regular file");
inline constexpr std::string_view another_users =
    KESTROVA_TRANSLATABLE("Kestrova", "belongs to another user");
inline constexpr std::string_view holds_other =
    KESTROVA_TRANSLATABLE("Kestrova", "holds something other than %1");
inline constexpr std::string_view cannot_create =
    KESTROVA_TRANSLATABLE("Kestrova", "cannot create a file in '%1': %2");
inline constexpr std::string_view already_writing =
    KESTROVA_TRANSLATABLE("Kestrova", "'%1': a file is already being written");
inline constexpr std::string_view not_writing =
    KESTROVA_TRANSLATABLE("Kestrova", "no file is being written");
inline constexpr std::string_view cannot_write =
    KESTROVA_TRANSLATABLE("Kestrova", "cannot write '%1': %2");
inline constexpr std::string_view cannot_flush =
    KESTROVA_TRANSLATABLE("Kestrova", "cannot flush '%1': %2");
inline constexpr std::string_view cannot_close =
    KESTROVA_TRANSLATABLE("Kestrova", "cannot close '%1': %2");
inline constexpr std::string_view cannot_open =
    KESTROVA_TRANSLATABLE("Kestrova", "cannot open '%1': %2");
inline constexpr std::string_view cannot_read =
    KESTROVA_TRANSLATABLE("Kestrova", "cannot read '%1': %2");
inline constexpr std::string_view not_a_regular_file =
    KESTROVA_TRANSLATABLE("Kestrova", "'%1' is not a regular file");
inline constexpr std::string_view too_large =
    KESTROVA_TRANSLATABLE("Kestrova", "'%1' is too large (%2 bytes; at most %3)");
inline constexpr std::string_view too_large_read =
    KESTROVA_TRANSLATABLE("Kestrova", "'%1' is too large (more than %2 bytes)");
// The reasons a file is not replaced.
inline constexpr std::string_view a_folder =
    KESTROVA_TRANSLATABLE("Kestrova", "it is a folder, not a regular file");
inline constexpr std::string_view not_regular =
    KESTROVA_TRANSLATABLE("Kestrova", "it is not a regular file");
inline constexpr std::string_view nameless_link =
    KESTROVA_TRANSLATABLE("Kestrova", "it is reached through a link that names no file");

inline constexpr std::array<std::string_view, 19> formats = {
    not_a_name,     cannot_look,   path_reason,        cannot_follow,      cannot_replace,
    no_such_folder, cannot_create, already_writing,    cannot_write,       cannot_flush,
    cannot_close,   cannot_open,   cannot_read,        not_a_regular_file, too_large,
    too_large_read, left_as_it_is, cannot_read_to_see, holds_other};
}  // namespace file_words

// Writes up to size bytes to the open file descriptor fd, like POSIX write:
// the count written, or -1 with errno set. Tests put one in that fails part
// way through.
using WriteFunction = std::function<long(int fd, const uint8_t* data, size_t size)>;

// What a path names once its symbolic links are followed.
struct FileTarget {
    std::string path;  // the final name, links followed; its folder holds it
    bool exists = false;
    bool regular = false;
    bool folder = false;
    // False when a link of /proc leads to a file that path does not name (a
    // pipe, a deleted file): it can be written through, never replaced.
    bool by_name = true;
    uint64_t device = 0, inode = 0;  // when it exists
};

// Follows path's symbolic links to the name they end at (which need not
// exist yet); false with the reason in error when they cannot be followed.
bool resolve_file_target(const std::string& path, FileTarget& target, std::string& error);

// Whether a file may be written at path by write_file_atomically: it names,
// through its links, a regular file or nothing yet. A device, a pipe, a
// socket or a folder is refused with the reason in error, and so is a name
// whose folder does not exist.
bool check_replaceable_file(const std::string& path, std::string& error);

// check_replaceable_file, and besides: a file already there (through its
// links) must belong to the user the game runs as and be empty or begin as
// of_kind says (it is shown at most start_bytes of the file's first bytes),
// so that nothing else that bears the name, or that a link leads to, is
// replaced. kind names what it must be in the reason ("a saved game").
bool check_replaceable_by(const std::string& path, size_t start_bytes,
                          const std::function<bool(std::span<const uint8_t>)>& of_kind,
                          const std::string& kind, std::string& error);

// Whether the two paths name the same file: the same final name once links
// are followed, or the same device and inode when both exist.
bool same_file(const std::string& a, const std::string& b);

// Writes the bytes to path so that the file is either the old one or the
// whole new one, whatever happens: a temporary file in the folder of the
// file that path names (through its links), written, flushed to the disk,
// then renamed over that file; a link stays a link. Only a regular file is
// ever replaced: anything else is refused and left alone. On failure the
// temporary file is removed, any older file is left as it was and error
// tells why. Temporary files that a dead process left in that folder are
// removed first. write defaults to POSIX write.
bool write_file_atomically(const std::string& path, std::span<const uint8_t> bytes,
                           std::string& error, const WriteFunction& write = {});

// Writes a file only its owner may read (a secret such as a rejoin token),
// whole or not at all, mode 0600: a temporary file beside it, flushed and
// renamed over the name itself. Refused, with the reason, when path is a
// symbolic link, not a regular file or another user's: nothing is written
// through a link onto a file that is not ours.
bool write_private_file(const std::string& path, std::span<const uint8_t> bytes,
                        std::string& error);

// write_file_atomically for bytes that come a piece at a time: open makes
// the temporary file at once (so that a folder that takes no file is known
// before the bytes are made), write adds to it, commit flushes it and
// renames it over the file path names. Until commit succeeds the older file
// stays as it was; a file never committed is removed with this object, and
// so is one whose write or commit failed.
class ReplacingFile {
public:
    explicit ReplacingFile(WriteFunction write = {});
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    bool open(const std::string& path, std::string& error);
    bool write(std::span<const uint8_t> bytes, std::string& error);
    bool commit(std::string& error);
    bool is_open() const { return fd_ >= 0; }

private:
    // what: a format of file_words, %1 the file, %2 the reason.
    bool give_up(std::string_view what, int error_number, std::string& error);

    WriteFunction write_;
    std::string path_, target_, folder_, temporary_;
    int fd_ = -1;
};

// The temporary files: ".kestrova-tmp-PID-N", whatever the final name, so
// that any name the file system takes can be saved and leftovers are known.
std::string temporary_file_name(long pid, unsigned count);
// The PID in a temporary file's name, or 0 when the name is not one.
long temporary_file_pid(const std::string& name);
// Removes from folder the temporary files whose process no longer runs
// (regular files only, never through a link); the count removed.
int remove_stale_temporary_files(const std::string& folder);

// Reads a regular file of at most max_bytes bytes. Anything else (missing,
// a folder or a device, larger) is an error; nothing waits on a pipe and
// nothing larger than max_bytes is allocated.
bool read_file_capped(const std::string& path, size_t max_bytes, std::vector<uint8_t>& out,
                      std::string& error);

}  // namespace kestrova
