// The settings file "tempolan.ini" beside the program, or in the user's configuration folder
// when the program's folder cannot be written (an installed program): fixed 112-byte records, each holding
// one tagged integer at its start (tag: 0 empty, 2 signed 16-bit, 3 signed 32-bit, all
// little-endian). Record n starts at byte (n - 1) * 112.
//
// The program keeps at most one handle open: OpenSettings closes the previous handle first,
// and every reader and writer opens and closes around its use. Reading never fails: a record
// that is empty, lies beyond the end of the file or carries an unknown tag reads as empty.
// Writing touches only a record's tag and value bytes; every other byte stays as found. When
// the file cannot be opened for reading and writing, the program runs with the values an
// empty file gives and writes are skipped.
#pragma once

#include <string>

#include "logic/settings/display_prefs.h"
#include "logic/settings/settings_records.h"

namespace tempolan {

// The folder the settings file lives in, with a trailing "/". Set once at start-up.
void SetSettingsFolder(const std::string& folder);
std::string SettingsPath();

// The folder for the settings file: the program's folder when it can be written (the build
// tree, a portable copy), otherwise configFolder, created when missing. A folder whose
// permissions let nobody write counts as read-only even for root, who could; so does the
// folder of an installed program (its click sounds under ../share/tempolan, not beside it),
// which is the system's even where root could write it.
std::string ChooseSettingsFolder(const std::string& appFolder, const std::string& configFolder);
// The program's folder in the user's configuration folder: "~/.config/tempolan/" unless
// XDG_CONFIG_HOME says otherwise.
std::string UserConfigFolder();

// Opens the settings file, creating it when missing. Returns false when it cannot be opened
// for reading and writing; reads then give empty values and writes do nothing.
bool OpenSettings();
TaggedValue ReadRecord(int n);
void WriteRecord(int n, TaggedValue value);
void CloseSettings();
bool SettingsOpen();

// Reads records 3 to 7 of the open settings file (empty records count as 0).
DisplayPrefs ReadDisplayPrefs();

}  // namespace tempolan
