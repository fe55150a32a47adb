#include "platform/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QStandardPaths>

#include <array>

#include "platform/install_paths.h"

namespace tempolan {
namespace {

std::string g_folder;
int g_fd = -1;

std::uint16_t Get16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void Put16(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v & 0xff);
    p[1] = static_cast<unsigned char>((v >> 8) & 0xff);
}

off_t RecordOffset(int n) { return static_cast<off_t>(n - 1) * kRecordSize; }

}  // namespace

void SetSettingsFolder(const std::string& folder) { g_folder = folder; }

std::string SettingsPath() { return g_folder + kSettingsFileName; }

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
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString() +
           "/tempolan/";
}

bool OpenSettings() {
    CloseSettings();
    g_fd = ::open(SettingsPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    return g_fd >= 0;
}

bool SettingsOpen() { return g_fd >= 0; }

TaggedValue ReadRecord(int n) {
    if (g_fd < 0 || n < 1) return {};
    std::array<unsigned char, kRecordSize> rec{};
    ssize_t got = ::pread(g_fd, rec.data(), rec.size(), RecordOffset(n));
    if (got != static_cast<ssize_t>(rec.size())) return {};  // beyond or partly beyond the end
    switch (Get16(rec.data())) {
        case 2: return TaggedValue::Int16(static_cast<std::int16_t>(Get16(rec.data() + 2)));
        case 3: {
            std::uint32_t v = Get16(rec.data() + 2) | (std::uint32_t{Get16(rec.data() + 4)} << 16);
            return TaggedValue::Int32(static_cast<std::int32_t>(v));
        }
        default: return {};
    }
}

void WriteRecord(int n, TaggedValue value) {
    if (g_fd < 0 || n < 1) return;
    std::array<unsigned char, 6> bytes{};
    Put16(bytes.data(), static_cast<std::uint16_t>(value.tag));
    std::size_t len = 2;
    auto v = static_cast<std::uint32_t>(value.value);
    if (value.tag == Tag::Int16) {
        Put16(bytes.data() + 2, v & 0xffff);
        len = 4;
    } else if (value.tag == Tag::Int32) {
        Put16(bytes.data() + 2, v & 0xffff);
        Put16(bytes.data() + 4, v >> 16);
        len = 6;
    }
    if (::pwrite(g_fd, bytes.data(), len, RecordOffset(n)) != static_cast<ssize_t>(len)) return;
    // A record written past the end is completed with zeros, so it reads back whole; the
    // bytes already in the file stay as they are.
    struct stat st {};
    // Should that fail, the record still reads back from what was written.
    const off_t end = RecordOffset(n) + kRecordSize;  // n + 1 would overflow for the last n
    if (::fstat(g_fd, &st) == 0 && st.st_size < end && ::ftruncate(g_fd, end) != 0)
        return;
}

void CloseSettings() {
    if (g_fd >= 0) ::close(g_fd);
    g_fd = -1;
}

DisplayPrefs ReadDisplayPrefs() {
    DisplayPrefs p;
    p.DisplayBackColour = ReadRecord(record::kDisplayBackColour).number();
    p.LabelColour = ReadRecord(record::kLabelColour).number();
    p.DisplayTextColour = ReadRecord(record::kDisplayTextColour).number();
    p.TipsOn = static_cast<std::int16_t>(ReadRecord(record::kTipsOn).number());
    p.GridLineScheme = ReadRecord(record::kGridLineScheme).number();
    return p;
}

}  // namespace tempolan
