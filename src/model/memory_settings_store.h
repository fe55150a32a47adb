// MemorySettingsStore: a SettingsStore that keeps the records in memory, for tests that want
// to see what was saved or to make every save fail without a file.
#pragma once

#include "logic/tools/tap_tempo.h"
#include "model/settings_store.h"

namespace tempolan {

class MemorySettingsStore : public SettingsStore {
  public:
    // The records as stored: record 1, and records 3 to 7 (all empty at first).
    std::int32_t tapTrimRecord = 0;
    DisplayPrefs prefs{0, 0, 0, 0, 0};
    // False: the file cannot be opened, as in a read-only folder (reads empty, saves fail).
    bool available = true;
    int trimSaves = 0;  // successful saves of each kind
    int prefsSaves = 0;
    TempoSourceSetting tempoSource;  // record 8

    StoredSettings load() override {
        if (!available) return {CheckedTapTrim(0), DisplayPrefs{0, 0, 0, 0, 0}, {}};
        tapTrimRecord = CheckedTapTrim(tapTrimRecord);
        return {static_cast<std::int16_t>(tapTrimRecord), prefs, tempoSource};
    }
    std::int16_t loadTapTrim(std::int16_t current) override {
        const std::int16_t trim = TapTrimFromRecord(available ? tapTrimRecord : current);
        if (available) tapTrimRecord = trim;
        return trim;
    }
    bool saveTapTrim(std::int16_t tapTrim) override {
        if (!available) return false;
        tapTrimRecord = tapTrim;
        ++trimSaves;
        return true;
    }
    bool savePrefs(const DisplayPrefs& p) override {
        if (!available) return false;
        prefs = p;
        ++prefsSaves;
        return true;
    }
    bool saveTempoSource(TempoSourceSetting setting) override {
        if (!available) return false;
        tempoSource = setting;
        return true;
    }
    QString location() const override { return QStringLiteral("(memory)/tempolan.ini"); }
    bool isOpen() const override { return false; }
};

}  // namespace tempolan
