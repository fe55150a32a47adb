/*
 * Keeps the tap trim, display preferences and tempo source as numbered records in one settings
 * file. Every load or save holds a local OpenForOneCall, which opens the file when made and closes
 * it when the method returns. Both loading methods also write the trim they settled on back to the
 * file. The factory at the end settles the file's path once, and the store keeps it for its
 * lifetime.
 */
#include "model/settings_store.h"

#include "logic/tools/tap_tempo.h"
#include "platform/settings_file.h"

namespace tempolan {
namespace {

class FileSettingsStore : public SettingsStore {
  public:
    explicit FileSettingsStore(std::string path) : file_(std::move(path)) {}

    StoredSettings load() override {
        OpenForOneCall call(file_);
        StoredSettings stored;
        // This check has no upper limit, unlike the one in loadTapTrim(): a stored 70 stays 70
        // here but becomes 60 there.
        stored.TapTrim = CheckedTapTrim(file_.read(record::kTapTrim).number());
        file_.write(record::kTapTrim, TaggedValue::Int16(stored.TapTrim));
        stored.Prefs = ReadDisplayPrefs(file_);
        stored.TempoSource = DecodeTempoSource(file_.read(record::kTempoSource));
        return stored;
    }

    std::int16_t loadTapTrim(std::int16_t current) override {
        OpenForOneCall call(file_);
        // The opened flag tells a file that could not be opened, where the caller's value is used,
        // from an open file with an empty record.
        const std::int16_t trim =
            TapTrimFromRecord(call.opened ? file_.read(record::kTapTrim).number() : current);
        file_.write(record::kTapTrim, TaggedValue::Int16(trim));
        return trim;
    }

    bool saveTapTrim(std::int16_t tapTrim) override {
        OpenForOneCall call(file_);
        return file_.write(record::kTapTrim, TaggedValue::Int16(tapTrim));
    }

    bool savePrefs(const DisplayPrefs& p) override {
        OpenForOneCall call(file_);
        // The five records go in a single write call, so they succeed or fail together.
        return file_.write({{record::kDisplayBackColour, TaggedValue::Int32(p.DisplayBackColour)},
                            {record::kLabelColour, TaggedValue::Int32(p.LabelColour)},
                            {record::kDisplayTextColour, TaggedValue::Int32(p.DisplayTextColour)},
                            {record::kTipsOn, TaggedValue::Int16(p.TipsOn)},
                            {record::kGridLineScheme, TaggedValue::Int32(p.GridLineScheme)}});
    }

    bool saveTempoSource(TempoSourceSetting setting) override {
        OpenForOneCall call(file_);
        return file_.write(record::kTempoSource, EncodeTempoSource(setting));
    }

    QString location() const override { return QString::fromStdString(file_.path()); }
    bool isOpen() const override { return file_.isOpen(); }

  private:
    // The file open for one operation; a file that cannot be opened reads empty and takes no
    // writes.
    struct OpenForOneCall {
        explicit OpenForOneCall(SettingsFile& f) : file(f), opened(f.open()) {}
        // Runs after the return value has been worked out, so a save's result comes from a write
        // made while the file was open. Copying is deleted because a copy would close the file a
        // second time.
        ~OpenForOneCall() { file.close(); }
        OpenForOneCall(const OpenForOneCall&) = delete;
        OpenForOneCall& operator=(const OpenForOneCall&) = delete;
        SettingsFile& file;
        bool opened;
    };

    SettingsFile file_;
};

}  // namespace

std::unique_ptr<SettingsStore> MakeFileSettingsStore(const QString& appFolder,
                                                     const QString& configFolder) {
    const std::string folder =
        ChooseSettingsFolder(appFolder.toStdString(), configFolder.toStdString());
    // Folder and name are joined as they are, so any separator must already be part of one of
    // them.
    return std::make_unique<FileSettingsStore>(folder + kSettingsFileName);
}

}  // namespace tempolan
