// SettingsStore: the one way to the settings file "tempolan.ini" (format:
// platform/settings_file.h).
//
// Where the file lives, and why: beside the program when the program's folder can be written
// (a build tree or a portable copy, whose settings travel with it), otherwise in the user's
// configuration folder, $XDG_CONFIG_HOME/tempolan/ (an installed program, whose folder is the
// system's). The folder is chosen once, when the store is made.
//
// What goes in and out, and who asks:
//   load()          start-up, and each new showing of the About window: TapTrim (record 1),
//                   checked and written back whether or not it changed, and the display
//                   preferences (records 3 to 7) as the file holds them
//   loadTapTrim()   the tap windows' loading: record 1 checked and written back
//   saveTapTrim()   the calibration bar, at each step
//   savePrefs()     Display Preferences' OK: records 3 to 7 together, or none of them
//   load() also reads record 8, where the tempo comes from (the Options menu's Tempo
//   Source and Send MIDI Clock), which saveTempoSource() writes at each choice
//
// The store holds the program's only handle on the file and opens it around each operation,
// so no handle stays open between them and no window ever holds one; the handle's lock makes
// each operation whole against another running copy of the program sharing the file. A file
// that cannot be opened or written reads as an empty file and turns every save into a false
// return; the values in use for the run stay as they are. Where there is no file to keep the
// settings in (no home folder), or the path leads to something that is not a regular file (a
// FIFO, a device), the saves are kept for the run instead, so that the About window's reading
// finds them, and notice() says why they are not kept. A new record gets its number in
// logic/settings/settings_records.h and its own pair of calls here.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "logic/settings/display_prefs.h"
#include "logic/settings/settings_records.h"

namespace tempolan {

// What start-up takes from the settings file.
struct StoredSettings {
    std::int16_t TapTrim = 60;       // checked: 55 and up, below 55 or empty is 60
    DisplayPrefs Prefs;              // as stored, unchecked; empty records count as 0
    TempoSourceSetting TempoSource;  // the defaults for a missing or damaged record
};

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;

    virtual StoredSettings load() = 0;
    // The trim as the tap windows take it: a stored value outside 55 to 65 is 60, and when the
    // file cannot be opened, current is checked the same way instead. The result is written
    // back.
    virtual std::int16_t loadTapTrim(std::int16_t current) = 0;
    // False when nothing was saved; the file then stays as it was.
    virtual bool saveTapTrim(std::int16_t tapTrim) = 0;
    virtual bool savePrefs(const DisplayPrefs& prefs) = 0;
    virtual bool saveTempoSource(TempoSourceSetting setting) = 0;

    // The settings file's full path.
    virtual QString location() const = 0;
    // Why the settings are not kept in a file, for the status line, as the last load() found
    // it; empty when they are.
    virtual QString notice() const { return {}; }
    // Whether a handle on the file is open now (only ever inside an operation).
    virtual bool isOpen() const = 0;
};

// The store over the settings file: in appFolder when it can be written, else in
// configFolder (created when missing, and seeded with a file beside the program); with an
// empty configFolder, the file beside the program read only, or none. Scratch files that
// killed saves left beside the file are cleared away.
std::unique_ptr<SettingsStore> MakeFileSettingsStore(const QString& appFolder,
                                                     const QString& configFolder);

}  // namespace tempolan
