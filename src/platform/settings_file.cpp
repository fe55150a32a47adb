#include "platform/settings_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <thread>

#include "platform/install_paths.h"

namespace tempolan {
namespace {

std::uint16_t Get16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void Put16(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v & 0xff);
    p[1] = static_cast<unsigned char>((v >> 8) & 0xff);
}

off_t RecordOffset(int n) {
    return static_cast<off_t>(n - 1) * kRecordSize;
}

// A record's tag and value bytes, as written.
struct RecordBytes {
    std::array<unsigned char, 6> data{};
    std::size_t len = 2;
};

RecordBytes Encode(TaggedValue value) {
    RecordBytes b;
    Put16(b.data.data(), static_cast<std::uint16_t>(value.tag));
    auto v = static_cast<std::uint32_t>(value.value);
    if (value.tag == Tag::Int16) {
        Put16(b.data.data() + 2, v & 0xffff);
        b.len = 4;
    } else if (value.tag == Tag::Int32) {
        Put16(b.data.data() + 2, v & 0xffff);
        Put16(b.data.data() + 4, v >> 16);
        b.len = 6;
    }
    return b;
}

constexpr int kOpenAgain = -2;
constexpr auto kLockPatience = std::chrono::seconds(2);
constexpr std::time_t kStaleScratchSeconds = 60;

// Writes all of data at offset into fd.
bool WriteAll(int fd, const char* data, std::size_t len, off_t at) {
    while (len > 0) {
        const ssize_t put = ::pwrite(fd, data, len, at);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        data += put;
        len -= static_cast<std::size_t>(put);
        at += put;
    }
    return true;
}

// Copies the first size bytes of the file behind fd into out at the same offsets. Only the
// parts that hold data are copied, so the holes of a sparse file (a record written far past
// the end) stay holes and cost neither time nor room.
bool CopyContent(int fd, off_t size, int out) {
    std::array<char, 65536> buffer{};
    off_t at = 0;
    while (at < size) {
        off_t data = ::lseek(fd, at, SEEK_DATA);
        if (data < 0 && errno == ENXIO) break;  // nothing but a hole up to the end
        off_t hole = data < 0 ? size : ::lseek(fd, data, SEEK_HOLE);
        if (data < 0) data = at;  // a file system that does not tell: all of it is data
        if (hole < 0 || hole > size) hole = size;
        for (off_t p = data; p < hole;) {
            const auto want = static_cast<std::size_t>(std::min<off_t>(hole - p, buffer.size()));
            const ssize_t got = ::pread(fd, buffer.data(), want, p);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            if (!WriteAll(out, buffer.data(), static_cast<std::size_t>(got), p)) return false;
            p += got;
        }
        at = hole;
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a path leads to once its links are followed; the path itself when it leads nowhere.
std::string Resolved(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : path;
}

// Makes a rename in folder last through a power cut; a file system that cannot sync a folder
// loses nothing by it.
void SyncFolder(const std::string& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Takes fd's exclusive lock, waiting until deadline; false when it stayed taken. It asks again
// every tenth of a millisecond: a program saving in a loop gives the lock up only for moments.
bool LockBy(int fd, std::chrono::steady_clock::time_point deadline) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

// A scratch file's name: the settings file's name, a dot and six letters or digits.
bool IsScratchName(const std::string& entry, const std::string& name) {
    if (entry.size() != name.size() + 7 || entry.compare(0, name.size(), name) != 0 ||
        entry[name.size()] != '.')
        return false;
    return std::all_of(
        entry.begin() + static_cast<std::ptrdiff_t>(name.size()) + 1, entry.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        });
}

// Copies the regular file from into a new file to, whole or not at all; an existing to is left
// alone.
void SeedFrom(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (in < 0) return;
    struct stat st {};
    if (::fstat(in, &st) == 0 && S_ISREG(st.st_mode)) {
        std::string scratch = to + ".XXXXXX";
        const int out = ::mkostemp(scratch.data(), O_CLOEXEC);
        if (out >= 0) {
            const bool copied = CopyContent(in, st.st_size, out) &&
                                ::ftruncate(out, st.st_size) == 0 && ::fchmod(out, 0644) == 0 &&
                                ::fsync(out) == 0;
            // link() and not rename(): a file another program made meanwhile is kept. A file
            // system without links (FAT) takes the rename.
            const bool placed =
                copied && (::link(scratch.c_str(), to.c_str()) == 0 ||
                           (errno != EEXIST && ::rename(scratch.c_str(), to.c_str()) == 0));
            if (placed) SyncFolder(FolderOf(to));
            ::unlink(scratch.c_str());
            ::close(out);
        }
    }
    ::close(in);
}

}  // namespace

SettingsPlace ChooseSettingsFile(const std::string& appFolder, const std::string& configFolder) {
    struct stat st {};
    const QString folder = QDir(QString::fromStdString(appFolder)).absolutePath() + '/';
    const bool installed = SoundFolderFor(folder) != folder;
    const std::string besideProgram =
        QDir::cleanPath(folder).toStdString() + "/" + std::string(kSettingsFileName);
    if (!installed && ::stat(appFolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
        (st.st_mode & 0222) && ::access(appFolder.c_str(), W_OK) == 0)
        return {besideProgram, false};
    const bool fileBesideProgram = ::stat(besideProgram.c_str(), &st) == 0;
    if (configFolder.empty()) {
        if (fileBesideProgram) return {besideProgram, true};
        return {};
    }
    QDir().mkpath(QString::fromStdString(configFolder));
    std::string inConfig = configFolder;
    if (inConfig.back() != '/') inConfig += '/';
    inConfig += kSettingsFileName;
    if (fileBesideProgram && ::lstat(inConfig.c_str(), &st) != 0 && errno == ENOENT)
        SeedFrom(besideProgram, inConfig);
    return {inConfig, false};
}

std::string PasswordDatabaseHome() {
    const passwd* entry = ::getpwuid(::getuid());
    struct stat st {};
    if (!entry || !entry->pw_dir || !*entry->pw_dir || ::stat(entry->pw_dir, &st) != 0 ||
        !S_ISDIR(st.st_mode))
        return {};
    return entry->pw_dir;
}

std::string UserConfigFolder(std::string (*passwordHome)()) {
    // An XDG_CONFIG_HOME that is not an absolute path counts as unset, as the XDG rules say;
    // taken as it stands it would put the settings under whatever folder the program was
    // started from.
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(base)) {
        // Qt takes an unset or empty HOME for the root of the file system.
        QString home = qEnvironmentVariable("HOME");
        if (home.isEmpty()) home = QString::fromStdString(passwordHome ? passwordHome() : "");
        if (home.isEmpty()) return {};
        base = home + "/.config";
    }
    return QDir::cleanPath(base).toStdString() + "/tempolan/";
}

void RemoveStaleScratchFiles(const std::string& path) {
    if (path.empty()) return;
    const std::string file = Resolved(path);
    const std::string name = NameOf(file);
    const int dir = ::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    const int listing = ::dup(dir);
    DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!entries) {
        if (listing >= 0) ::close(listing);
        ::close(dir);
        return;
    }
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(entries)) {
        const std::string entryName = entry->d_name;
        if (!IsScratchName(entryName, name)) continue;
        struct stat st {};
        if (::fstatat(dir, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            now - st.st_mtime < kStaleScratchSeconds)
            continue;
        const int fd = ::openat(dir, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {};
        // A save still writing it holds its lock; the file is removed only while this lock is
        // held, and only when the name still leads to it.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && SameFile(st, held))
            ::unlinkat(dir, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(entries);
    ::close(dir);
}

void SettingsFile::setPath(std::string path) {
    close();
    path_ = std::move(path);
}

bool SettingsFile::open() {
    close();
    notAFile_ = false;
    if (path_.empty()) return false;
    // A file replaced by another program's save while this one waited for its lock is opened
    // afresh. A lock still taken at the deadline is done without.
    const auto deadline = std::chrono::steady_clock::now() + kLockPatience;
    for (;;) {
        bool locked = false;
        const int fd = openLocked(deadline, locked);
        if (fd == kOpenAgain) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            continue;
        }
        if (fd < 0) return false;
        struct stat held {};
        struct stat now {};
        if (!locked ||
            (::fstat(fd, &held) == 0 && ::stat(path_.c_str(), &now) == 0 && SameFile(held, now))) {
            fd_ = fd;
            return true;
        }
        ::close(fd);
        created_ = false;
    }
}

// Opens the regular file at the path (creating it when missing and the file may be written)
// and takes its lock; -1 when there is no such file to open, kOpenAgain when another program
// made the file between the look and the creation.
int SettingsFile::openLocked(std::chrono::steady_clock::time_point deadline, bool& locked) {
    struct stat st {};
    int fd = -1;
    if (::stat(path_.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            notAFile_ = true;
            return -1;
        }
        // A file nobody may write is not written, not even by root.
        writable_ = !readOnly_ && (st.st_mode & 0222) != 0;
        // O_NONBLOCK: a FIFO put in the file's place between the check and the open must not
        // hold the program up.
        const int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        fd = ::open(path_.c_str(), (writable_ ? O_RDWR : O_RDONLY) | flags);
        if (fd < 0 && writable_ && errno == EACCES) {
            writable_ = false;
            fd = ::open(path_.c_str(), O_RDONLY | flags);
        }
    } else if (errno == ENOENT && !readOnly_) {
        fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) return kOpenAgain;
        created_ = fd >= 0;
        writable_ = fd >= 0;
    }
    if (fd < 0) return -1;
    const bool known = ::fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        notAFile_ = known;
        ::close(fd);
        created_ = false;
        return -1;
    }
    locked = LockBy(fd, deadline);  // held until the close
    return fd;
}

TaggedValue SettingsFile::read(int n) const {
    if (fd_ < 0 || n < 1) return {};
    std::array<unsigned char, kRecordSize> rec{};
    ssize_t got = ::pread(fd_, rec.data(), rec.size(), RecordOffset(n));
    if (got != static_cast<ssize_t>(rec.size())) return {};  // beyond or partly beyond the end
    switch (Get16(rec.data())) {
        case 2:
            return TaggedValue::Int16(static_cast<std::int16_t>(Get16(rec.data() + 2)));
        case 3: {
            std::uint32_t v = Get16(rec.data() + 2) | (std::uint32_t{Get16(rec.data() + 4)} << 16);
            return TaggedValue::Int32(static_cast<std::int32_t>(v));
        }
        default:
            return {};
    }
}

bool SettingsFile::write(std::initializer_list<RecordWrite> writes) {
    if (fd_ < 0) return false;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return false;
    // A record written past the end is completed with zeros, so it reads back whole.
    off_t size = st.st_size;
    bool changes = false;
    for (const RecordWrite& w : writes) {
        if (w.n < 1) return false;
        const RecordBytes bytes = Encode(w.value);
        const off_t end = RecordOffset(w.n) + kRecordSize;  // n + 1 would overflow for the last n
        if (end > size) {
            size = end;
            changes = true;
        } else if (!changes) {
            std::array<unsigned char, 6> now{};
            changes = ::pread(fd_, now.data(), bytes.len, RecordOffset(w.n)) !=
                          static_cast<ssize_t>(bytes.len) ||
                      !std::equal(now.begin(), now.begin() + bytes.len, bytes.data.begin());
        }
    }
    if (!changes) return true;

    if (!writable_) return false;

    // The file the path leads to is replaced in its own folder; a link to it stays a link.
    const std::string target = Resolved(path_);
    std::string scratch = target + ".XXXXXX";
    const int out = ::mkostemp(scratch.data(), O_CLOEXEC);
    if (out < 0) return false;
    // Locked before anything else sees it, so that the lock moves with the file: a save of
    // another program that opens the renamed file waits for this handle's close.
    ::flock(out, LOCK_EX | LOCK_NB);
    bool written = CopyContent(fd_, st.st_size, out);
    for (const RecordWrite& w : writes) {
        const RecordBytes bytes = Encode(w.value);
        written = written && WriteAll(out, reinterpret_cast<const char*>(bytes.data.data()),
                                      bytes.len, RecordOffset(w.n));
    }
    written = written && ::ftruncate(out, size) == 0;
    // Root saving a user's file leaves it the user's.
    if (written && ::geteuid() == 0) written = ::fchown(out, st.st_uid, st.st_gid) == 0;
    // The sync is where a disk that allocates late reports that it is full.
    written = written && ::fchmod(out, st.st_mode & 07777) == 0 && ::fsync(out) == 0;
    struct stat now {};
    written = written && ::stat(target.c_str(), &now) == 0 && SameFile(now, st) &&
              ::rename(scratch.c_str(), target.c_str()) == 0;
    if (!written) {
        ::unlink(scratch.c_str());
        ::close(out);
        // A file this opening created, still empty, is removed again: no empty file is left.
        if (created_ && ::stat(target.c_str(), &now) == 0 && SameFile(now, st) && now.st_size == 0)
            ::unlink(target.c_str());
        return false;
    }
    SyncFolder(FolderOf(target));
    // The handle, and with it the lock, moves to the new file.
    ::close(fd_);
    fd_ = out;
    created_ = false;
    return true;
}

void SettingsFile::close() {
    if (fd_ >= 0) ::close(fd_);  // which gives the lock up
    fd_ = -1;
    writable_ = false;
    created_ = false;
}

DisplayPrefs ReadDisplayPrefs(const SettingsFile& file) {
    DisplayPrefs p;
    p.DisplayBackColour = file.read(record::kDisplayBackColour).number();
    p.LabelColour = file.read(record::kLabelColour).number();
    p.DisplayTextColour = file.read(record::kDisplayTextColour).number();
    p.TipsOn = static_cast<std::int16_t>(file.read(record::kTipsOn).number());
    p.GridLineScheme = file.read(record::kGridLineScheme).number();
    return p;
}

}  // namespace tempolan
