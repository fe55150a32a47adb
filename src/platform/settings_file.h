// The settings file "tempolan.ini" beside the program, or in the user's configuration folder
// when the program's folder cannot be written (an installed program): fixed 112-byte records, each
// holding one tagged integer at its start (tag: 0 empty, 2 signed 16-bit, 3 signed 32-bit, all
// little-endian). Record n starts at byte (n - 1) * 112.
//
// Opening a handle closes its previous opening first. Reading never fails: a record
// that is empty, lies beyond the end of the file or carries an unknown tag reads as empty.
// Writing touches only a record's tag and value bytes; every other byte stays as found. When
// the file cannot be opened, the program runs with the values an empty file gives and writes
// are skipped; a file that can be read but not written (no write permission for anyone, which
// holds even for root) is read, and writes are skipped.
//
// Only a regular file is ever opened. A symbolic link is followed; a path that leads to
// anything else (a FIFO, a device, a folder) is neither read nor written, and notAFile() says
// so, so that the program can keep its settings for the run and tell the user.
//
// A write never changes the file in place: the whole new content goes into a scratch file
// "<name>.XXXXXX" beside the file itself (beside the link's target, for a link, which stays a
// link), which is synced to the disk and then renamed over it, keeping its mode. A write that
// fails anywhere on the way (no room on the disk, a short write, a failed sync or rename)
// leaves the file exactly as it was and removes the scratch file, and a file that the open
// created empty goes again, so a full disk never leaves a shorter, half-written or empty
// settings file.
//
// Several programs may share the file. An open handle holds an exclusive advisory lock
// (flock) on the file from the open to the close, so whatever is read and then written within
// one opening sees every save made before it, and changes only the records it writes: another
// program's save waits for the close. The lock moves with the file: a write's scratch file is
// locked before it is renamed into place. A lock that stays taken for two seconds (a program
// stopped in the middle of a save) is given up, and the file is used without it. A scratch
// file left by a program killed during a save is removed at the next start once it is a minute
// old and no save holds it (RemoveStaleScratchFiles).
#pragma once

#include <chrono>
#include <initializer_list>
#include <string>
#include <utility>

#include "logic/settings/display_prefs.h"
#include "logic/settings/settings_records.h"

namespace tempolan {

// Where this run keeps its settings.
struct SettingsPlace {
    std::string path;       // empty: no settings file at all
    bool readOnly = false;  // read, never written
};

// The settings file: in the program's folder when that can be written (the build tree, a
// portable copy), otherwise in configFolder, created when missing. A folder whose
// permissions let nobody write counts as read-only even for root, who could; so does the
// folder of an installed program (its click sounds under ../share/tempolan, not beside it),
// which is the system's even where root could write it. A settings file lying beside such a
// program seeds the one in configFolder when that has none yet, so its values are read and
// the saves go to the user's folder from then on. With no configFolder (no home folder) the
// file beside the program, if any, is only read; else there is no file at all.
SettingsPlace ChooseSettingsFile(const std::string& appFolder, const std::string& configFolder);
// The user's home folder from the password database; empty when the user has no entry there
// or its folder does not exist.
std::string PasswordDatabaseHome();
// The program's folder in the user's configuration folder: "<home>/.config/tempolan/" unless
// XDG_CONFIG_HOME names an absolute folder. The home is HOME, or when that is unset or empty
// the one passwordHome gives; empty when there is none either.
std::string UserConfigFolder(std::string (*passwordHome)() = PasswordDatabaseHome);
// Removes the scratch files "<name>.XXXXXX" that saves of the settings file at path left
// beside it (beside the file a link leads to) when they are over a minute old and no save
// holds them.
void RemoveStaleScratchFiles(const std::string& path);

struct RecordWrite {
    int n;
    TaggedValue value;
};

// One handle on the settings file at path. The program's settings store holds the only one.
class SettingsFile {
  public:
    explicit SettingsFile(std::string path = {}, bool readOnly = false)
        : path_(std::move(path)), readOnly_(readOnly) {}
    ~SettingsFile() { close(); }
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    const std::string& path() const { return path_; }
    // Closes the handle first when it is open.
    void setPath(std::string path);

    // Opens the file and takes its lock, closing the previous handle first and creating the
    // file when missing. Returns false when it cannot be opened at all; reads then give empty
    // values and writes do nothing. A file opened for reading only takes no writes.
    bool open();
    bool isOpen() const { return fd_ >= 0; }
    // The last open() found something other than a regular file at the path.
    bool notAFile() const { return notAFile_; }
    void close();

    TaggedValue read(int n) const;
    // Writes record n (from 1). Returns false when nothing was written: no open file, no such
    // record number, or the write failed, which leaves the file as it was. A write that would
    // leave the file's bytes as they are succeeds without touching the file.
    bool write(int n, TaggedValue value) { return write({{n, value}}); }
    // Writes several records at once: all of them reach the file, or none does.
    bool write(std::initializer_list<RecordWrite> writes);

  private:
    int openLocked(std::chrono::steady_clock::time_point deadline, bool& locked);

    std::string path_;
    bool readOnly_ = false;
    int fd_ = -1;
    bool writable_ = false;
    bool notAFile_ = false;
    bool created_ = false;  // this opening created the file, and nothing reached it yet
};

// Reads records 3 to 7 of an open settings file (empty records count as 0).
DisplayPrefs ReadDisplayPrefs(const SettingsFile& file);

}  // namespace tempolan
