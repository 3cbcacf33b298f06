#include "engine/storage/prefs_files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>

namespace engine::prefs_files {

namespace fs = std::filesystem;

namespace {

std::string systemText(int err) { return std::generic_category().message(err); }

// Whether this process may use `path` as `mode` (access(2) with the effective
// ids); the answer for a read-only file system is "read-only" even for root.
std::optional<std::string> cannotUse(const fs::path& path, int mode, const std::string& what) {
    if (::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0) return std::nullopt;
    const int err = errno;
    if (err == EROFS) return what + " is on a read-only file system, so nothing could be saved (" + systemText(err) + ")";
    if (err == EACCES || err == EPERM)
        return std::string("no permission to ") + (mode & R_OK ? "read and write " : "write in ") + what +
               ", so nothing could be saved (" + systemText(err) + ")";
    return "cannot use " + what + ": " + systemText(err);
}

// Looks at the first bytes before SQLite does, so a file that is plainly not
// an SQLite database is refused without SQLite opening it at all.
std::optional<std::string> checkHeader(const fs::path& file, std::uintmax_t size) {
    if (size == 0) return std::nullopt;  // an empty database: SQLite creates one so
    static const char kMagic[16] = "SQLite format 3";  // 15 chars + NUL
    char head[16] = {};
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot open the file for reading: " + systemText(errno);
    in.read(head, sizeof head);
    if (in.gcount() != 16 || std::memcmp(head, kMagic, 16) != 0)
        return std::string("not an SQLite database (no SQLite header)");
    if (size < 512)  // the smallest page SQLite writes
        return "damaged: cut short to " + std::to_string(size) + " bytes";
    return std::nullopt;
}

}  // namespace

std::string StoreFiles::where() const {
    std::string out = "prefs store " + file.string();
    if (real != file) out += " (a link to " + real.string() + ")";
    return out + ": ";
}

Result<StoreFiles> inspect(const fs::path& dir, const char* fileName, bool* folderNotMade) {
    StoreFiles f;
    f.file = dir / fileName;
    f.real = f.file;
    auto fail = [&](const std::string& what) { return Error{f.where() + what}; };

    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        if (folderNotMade) *folderNotMade = true;
        return fail("cannot create the data folder " + dir.string() + ": " + ec.message());
    }
    if (!fs::is_directory(dir, ec)) return fail("the data folder " + dir.string() + " is not a folder");

    const fs::file_status link = fs::symlink_status(f.file, ec);
    if (fs::is_symlink(link)) {
        const fs::path target = fs::read_symlink(f.file, ec);
        fs::path real = fs::canonical(f.file, ec);
        if (ec)
            return fail("is a link to " + target.string() + ", which cannot be followed: " + ec.message() +
                        " (a store is not created through a broken link)");
        f.real = std::move(real);
    }
    // The log is looked at before the store: a start creating the store writes
    // the store's first page before its log exists, so a store seen empty
    // after its log was seen is not one that another start is making now.
    const fs::file_status walSt = fs::symlink_status(f.wal(), ec);
    const fs::file_status shmSt = fs::symlink_status(f.shm(), ec);
    f.walExists = fs::exists(walSt);
    f.shmExists = fs::exists(shmSt);
    const fs::file_status st = fs::status(f.real, ec);
    f.exists = fs::exists(st);
    if (f.exists) {
        if (fs::is_directory(st)) return fail("is a folder, not a store file");
        if (!fs::is_regular_file(st)) return fail("not a regular file");
        f.size = fs::file_size(f.real, ec);
        if (ec) return fail("cannot read the file size: " + ec.message());
    }

    // SQLite would fail on these with a bare "unable to open", or work around
    // them unseen; say what is in the way.
    if (f.walExists && !fs::is_regular_file(walSt))
        return fail("its write-ahead log " + f.wal().string() + " is not a regular file");
    if (f.shmExists && !fs::is_regular_file(shmSt))
        return fail("its shared-memory file " + f.shm().string() + " is not a regular file");
    if (f.walExists && (!f.exists || f.size == 0)) {
        const std::uintmax_t walSize = fs::file_size(f.wal(), ec);
        if (ec || walSize > 0)
            return fail(std::string(f.exists ? "is empty" : "is missing") + ", but its write-ahead log " +
                        f.wal().string() + " holds " + std::to_string(walSize) +
                        " bytes that may be saves; SQLite would take the store for a new one and delete the log. "
                        "Both are left as they are: put the store file back, or move both away to start afresh");
    }

    if (f.exists)
        if (auto problem = checkHeader(f.real, f.size)) return fail(*problem);

    // SQLite writes -wal and -shm beside the store, so the folder must be writable too.
    if (auto problem = cannotUse(f.real.parent_path(), W_OK | X_OK, "the folder " + f.real.parent_path().string()))
        return fail(*problem);
    if (f.exists)
        if (auto problem = cannotUse(f.real, R_OK | W_OK, "the file")) return fail(*problem);
    for (const fs::path& side : {f.wal(), f.shm()})
        if (fs::exists(fs::symlink_status(side, ec)))
            if (auto problem = cannotUse(side, R_OK | W_OK, side.string())) return fail(*problem);
    return f;
}

namespace {

// Whether a connection of another process has the store open: SQLite's unix
// locking has each one hold a read lock in the -shm file while it is open.
// (F_GETLK does not see this process's own locks; its connection is closed by now.)
bool openByAnotherProcess(const fs::path& shm) {
    const int fd = ::open(shm.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;  // l_start = l_len = 0: the whole file
    const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

}  // namespace

void removeMadeByCheck(const StoreFiles& before) {
    std::error_code ec;
    if (before.shmExists && before.walExists) return;  // nothing here was made by the check
    // A start that opened the store meanwhile made these, and is using them:
    // its -wal may already hold saves.
    if (openByAnotherProcess(before.shm())) return;
    if (!before.shmExists) fs::remove(before.shm(), ec);
    if (!before.walExists && fs::is_regular_file(before.wal(), ec) && fs::file_size(before.wal(), ec) == 0)
        fs::remove(before.wal(), ec);
}

std::string immutableUri(const fs::path& file) {
    // Percent-encode everything but unreserved characters and '/', so a path
    // holding '?', '#' or '%' still names the file.
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?mode=ro&immutable=1";
}

}  // namespace engine::prefs_files
