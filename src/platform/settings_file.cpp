#include "platform/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <cerrno>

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

// Copies the first size bytes of the file behind fd into out at the same offsets. Only the
// parts that hold data are copied, so the holes of a sparse file (a record written far past
// the end) stay holes and cost neither time nor room.
bool CopyContent(int fd, off_t size, QFileDevice& out) {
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
            if (!out.seek(p) || out.write(buffer.data(), got) != got) return false;
            p += got;
        }
        at = hole;
    }
    return true;
}

// Makes a rename in the folder of path last through a power cut; a file system that cannot
// sync a folder loses nothing by it.
void SyncFolderOf(const QString& path) {
    const int dir = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

}  // namespace

std::string ChooseSettingsFolder(const std::string& appFolder, const std::string& configFolder) {
    struct stat st {};
    const QString folder = QDir(QString::fromStdString(appFolder)).absolutePath() + '/';
    const bool installed = SoundFolderFor(folder) != folder;
    if (!installed && ::stat(appFolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
        (st.st_mode & 0222) && ::access(appFolder.c_str(), W_OK) == 0)
        return appFolder;
    QDir().mkpath(QString::fromStdString(configFolder));
    return configFolder;
}

std::string UserConfigFolder() {
    // An XDG_CONFIG_HOME that is not an absolute path counts as unset, as the XDG rules say;
    // taken as it stands it would put the settings under whatever folder the program was
    // started from.
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(base)) base = QDir::homePath() + "/.config";
    return QDir::cleanPath(base).toStdString() + "/tempolan/";
}

void SettingsFile::setPath(std::string path) {
    close();
    path_ = std::move(path);
}

bool SettingsFile::open() {
    close();
    if (path_.empty()) return false;
    fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0 && errno == ENOENT) {
        fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        created_ = fd_ >= 0;
    }
    return fd_ >= 0;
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

    const QString path = QString::fromStdString(path_);
    QSaveFile out(path);  // follows a symbolic link, and keeps the mode of the file it replaces
    bool written = out.open(QIODevice::WriteOnly) && CopyContent(fd_, st.st_size, out);
    for (const RecordWrite& w : writes) {
        const RecordBytes bytes = Encode(w.value);
        const auto len = static_cast<qint64>(bytes.len);
        written = written && out.seek(RecordOffset(w.n)) &&
                  out.write(reinterpret_cast<const char*>(bytes.data.data()), len) == len;
    }
    // QSaveFile syncs before it renames but does not say when the sync failed, which is where
    // a disk that allocates late reports that it is full.
    written = written && out.resize(size) && out.flush() && ::fsync(out.handle()) == 0;
    if (!written) out.cancelWriting();
    if (!written || !out.commit()) {
        // A file this opening created, still empty, is removed again: no empty file is left.
        struct stat now {};
        if (created_ && ::stat(QFile::encodeName(path).constData(), &now) == 0 &&
            now.st_ino == st.st_ino && now.st_dev == st.st_dev && now.st_size == 0)
            ::unlink(QFile::encodeName(path).constData());
        return false;
    }
    SyncFolderOf(QFileInfo(path).canonicalFilePath());
    // The handle moves to the new file.
    const int fresh = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    ::close(fd_);
    fd_ = fresh;
    created_ = false;
    return true;
}

void SettingsFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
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
