// The settings file "tempolan.ini" beside the program, or in the user's configuration folder
// when the program's folder cannot be written (an installed program): fixed 112-byte records, each
// holding one tagged integer at its start (tag: 0 empty, 2 signed 16-bit, 3 signed 32-bit, all
// little-endian). Record n starts at byte (n - 1) * 112.
//
// Opening a handle closes its previous opening first. Reading never fails: a record
// that is empty, lies beyond the end of the file or carries an unknown tag reads as empty.
// Writing touches only a record's tag and value bytes; every other byte stays as found. When
// the file cannot be opened for reading and writing, the program runs with the values an
// empty file gives and writes are skipped.
//
// A write never changes the file in place: the whole new content goes into a scratch file
// beside it, which is synced to the disk and then renamed over the file, keeping its mode. A
// write that fails anywhere on the way (no room on the disk, a short write, a failed flush,
// sync or close) leaves the file exactly as it was, and a file that the open created empty
// goes again, so a full disk never leaves a shorter, half-written or empty settings file.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "logic/settings/display_prefs.h"
#include "logic/settings/settings_records.h"

namespace tempolan {

// The folder for the settings file: the program's folder when it can be written (the build
// tree, a portable copy), otherwise configFolder, created when missing. A folder whose
// permissions let nobody write counts as read-only even for root, who could; so does the
// folder of an installed program (its click sounds under ../share/tempolan, not beside it),
// which is the system's even where root could write it.
std::string ChooseSettingsFolder(const std::string& appFolder, const std::string& configFolder);
// The program's folder in the user's configuration folder: "~/.config/tempolan/" unless
// XDG_CONFIG_HOME names an absolute folder.
std::string UserConfigFolder();

struct RecordWrite {
    int n;
    TaggedValue value;
};

// One handle on the settings file at path. The program's settings store holds the only one.
class SettingsFile {
  public:
    explicit SettingsFile(std::string path = {}) : path_(std::move(path)) {}
    ~SettingsFile() { close(); }
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    const std::string& path() const { return path_; }
    // Closes the handle first when it is open.
    void setPath(std::string path);

    // Opens the file, closing the previous handle first and creating the file when missing.
    // Returns false when it cannot be opened for reading and writing; reads then give empty
    // values and writes do nothing.
    bool open();
    bool isOpen() const { return fd_ >= 0; }
    void close();

    TaggedValue read(int n) const;
    // Writes record n (from 1). Returns false when nothing was written: no open file, no such
    // record number, or the write failed, which leaves the file as it was. A write that would
    // leave the file's bytes as they are succeeds without touching the file.
    bool write(int n, TaggedValue value) { return write({{n, value}}); }
    // Writes several records at once: all of them reach the file, or none does.
    bool write(std::initializer_list<RecordWrite> writes);

  private:
    std::string path_;
    int fd_ = -1;
    bool created_ = false;  // this opening created the file, and nothing reached it yet
};

// Reads records 3 to 7 of an open settings file (empty records count as 0).
DisplayPrefs ReadDisplayPrefs(const SettingsFile& file);

}  // namespace tempolan
