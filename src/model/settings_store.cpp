/*
 * Each load or save opens the settings file, reads or writes numbered records and closes it again,
 * so the file is not held between calls. An OpenForOneCall at the top of each such method does
 * this, and read() and write() count on it being alive. When there is no path, or the path is not
 * a regular file, both turn to a map in memory: changes then last for the run, while saves still
 * report false.
 */
#include "model/settings_store.h"

#include <map>

#include "logic/tools/tap_tempo.h"
#include "platform/settings_file.h"

namespace tempolan {
namespace {

class FileSettingsStore : public SettingsStore {
  public:
    explicit FileSettingsStore(const SettingsPlace& place)
        : file_(place.path, place.readOnly), noFile_(place.path.empty()) {}

    StoredSettings load() override {
        OpenForOneCall call(*this);
        StoredSettings stored;
        stored.TapTrim = CheckedTapTrim(read(record::kTapTrim).number());
        // The checked trim is written back at once, so the record holds a valid value from here
        // on. The result is ignored, because loading goes on whether or not the write succeeds.
        write({{record::kTapTrim, TaggedValue::Int16(stored.TapTrim)}});
        stored.Prefs.DisplayBackColour = read(record::kDisplayBackColour).number();
        stored.Prefs.LabelColour = read(record::kLabelColour).number();
        stored.Prefs.DisplayTextColour = read(record::kDisplayTextColour).number();
        stored.Prefs.TipsOn = static_cast<std::int16_t>(read(record::kTipsOn).number());
        stored.Prefs.GridLineScheme = read(record::kGridLineScheme).number();
        stored.TempoSource = DecodeTempoSource(read(record::kTempoSource));
        // Worked out afresh by each load, and empty when the settings have a file to go to. The
        // missing path is tested first, since the other message needs a location to name.
        notice_ = !refused() ? QString()
                  : noFile_  ? QStringLiteral(
                                   " No home folder: the settings are the defaults and cannot be "
                                    "kept.")
                            : QStringLiteral(
                                  " The settings cannot be kept in %1, which is not a "
                                  "regular file.")
                                  .arg(location());
        return stored;
    }

    std::int16_t loadTapTrim(std::int16_t current) override {
        OpenForOneCall call(*this);
        // Three cases: an opened file gives its record, a refused one gives what the run kept, and
        // a file that merely failed to open leaves the caller's current trim standing. Without the
        // last case an empty read would replace a trim in use.
        const std::int16_t trim =
            TapTrimFromRecord(call.opened || refused() ? read(record::kTapTrim).number() : current);
        write({{record::kTapTrim, TaggedValue::Int16(trim)}});
        return trim;
    }

    bool saveTapTrim(std::int16_t tapTrim) override {
        OpenForOneCall call(*this);
        return write({{record::kTapTrim, TaggedValue::Int16(tapTrim)}});
    }

    bool savePrefs(const DisplayPrefs& p) override {
        OpenForOneCall call(*this);
        // The five records go in one write call, so a single result covers them all.
        return write({{record::kDisplayBackColour, TaggedValue::Int32(p.DisplayBackColour)},
                      {record::kLabelColour, TaggedValue::Int32(p.LabelColour)},
                      {record::kDisplayTextColour, TaggedValue::Int32(p.DisplayTextColour)},
                      {record::kTipsOn, TaggedValue::Int16(p.TipsOn)},
                      {record::kGridLineScheme, TaggedValue::Int32(p.GridLineScheme)}});
    }

    bool saveTempoSource(TempoSourceSetting setting) override {
        OpenForOneCall call(*this);
        return write({{record::kTempoSource, EncodeTempoSource(setting)}});
    }

    QString location() const override { return QString::fromStdString(file_.path()); }
    bool isOpen() const override { return file_.isOpen(); }
    QString notice() const override { return notice_; }

  private:
    // The file open for one operation; a file that cannot be opened reads empty and takes no
    // writes.
    struct OpenForOneCall {
        explicit OpenForOneCall(FileSettingsStore& s) : store(s), opened(s.file_.open()) {
            // Copied into the store because refused() is asked from read() and write(), which do
            // not see this object.
            store.open_ = opened;
        }
        // Runs after the method's return value is worked out, so a save's write is finished before
        // the file closes.
        ~OpenForOneCall() {
            store.file_.close();
            store.open_ = false;
        }
        // A copy's destructor would close the file while the first object still counted on it.
        OpenForOneCall(const OpenForOneCall&) = delete;
        OpenForOneCall& operator=(const OpenForOneCall&) = delete;
        FileSettingsStore& store;
        bool opened;
    };

    // No file to keep the settings in: the run keeps them.
    bool refused() const { return !open_ && (noFile_ || file_.notAFile()); }

    TaggedValue read(int n) const {
        if (!refused()) return file_.read(n);
        const auto kept = run_.find(n);
        // A record the run has not kept reads as an empty value, as one does from a file that
        // cannot be opened.
        return kept == run_.end() ? TaggedValue{} : kept->second;
    }
    // False when the file did not take the records, also when the run keeps them.
    bool write(std::initializer_list<RecordWrite> writes) {
        if (!refused()) return file_.write(writes);
        // A later value replaces the earlier one under the same number. With no path, savePrefs()
        // stores five entries here and returns false, yet the next load() finds those colours.
        for (const RecordWrite& w : writes) run_[w.n] = w.value;
        return false;
    }

    SettingsFile file_;
    bool noFile_;
    // True only while an OpenForOneCall that managed to open the file is alive.
    bool open_ = false;
    std::map<int, TaggedValue> run_;  // what the run keeps when no file does
    QString notice_;
};

}  // namespace

std::unique_ptr<SettingsStore> MakeFileSettingsStore(const QString& appFolder,
                                                     const QString& configFolder) {
    const SettingsPlace place =
        ChooseSettingsFile(appFolder.toStdString(), configFolder.toStdString());
    // Removing files changes the folder, so a read-only place is left as it is.
    if (!place.readOnly) RemoveStaleScratchFiles(place.path);
    return std::make_unique<FileSettingsStore>(place);
}

}  // namespace tempolan
