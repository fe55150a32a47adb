// Shared helpers of the window tests: a program started in a scratch folder exactly as main()
// starts it, and lookups of windows and controls by name.
#pragma once

#include <link.h>

#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <memory>

#include "app/program.h"
#include "fakes.h"
#include "platform/devices/devices.h"
#include "platform/hitime.h"
#include "platform/settings_file.h"
#include "ui/main/main_frm.h"
#include "ui/midi_setup/set_midi_frm.h"

namespace tempolan::test {

// The program the running test started.
inline Program*& CurrentProgram() {
    static Program* current = nullptr;
    return current;
}
inline Program& App() {
    return *CurrentProgram();
}

inline QWidget* Window(const char* name) {
    return App().forms.find(name);
}

template <class T = QWidget>
T* Control(const char* window, const char* name) {
    QWidget* w = Window(window);
    return w ? w->findChild<T*>(name) : nullptr;
}

inline HiTime* Timer(const char* window, const char* name) {
    QWidget* w = Window(window);
    return w ? w->findChild<HiTime*>(name) : nullptr;
}

inline MainFrm* Main() {
    return App().forms.find<MainFrm>();
}
// The MIDI setup window, created (hidden) when it does not exist yet, as any use of the ports
// creates it.
inline SetMIDIfrm* Setup() {
    return App().forms.get<SetMIDIfrm>();
}

// Chooses the MIDI setup's input device whose name contains `device`, as a user picks it from
// the list; false, with the entries the list offers in `offered`, when none does.
inline bool ChooseMidiInput(const std::string& device, QString* offered = nullptr) {
    auto* inputs = Setup()->findChild<QComboBox*>("MidInDevCmb");
    const int entry = inputs->findText(QString::fromStdString(device), Qt::MatchContains);
    if (entry < 0) {
        if (offered) {
            QStringList entries;
            for (int i = 0; i < inputs->count(); ++i) entries << inputs->itemText(i);
            *offered = entries.join(", ");
        }
        return false;
    }
    inputs->setCurrentIndex(entry);
    emit inputs->activated(entry);
    return true;
}

// Whether a device module (the real MIDI or sound system, the JACK transport's reader among
// them) was loaded into the process: a window test on the doubles never reaches one, nor a
// real server through it.
inline bool DeviceModuleLoaded() {
    auto isModule = [](dl_phdr_info* info, std::size_t, void*) {
        const char* path = info->dlpi_name ? info->dlpi_name : "";
        const char* slash = std::strrchr(path, '/');
        const char* file = slash ? slash + 1 : path;
        return std::strcmp(file, kMidiModuleFile) == 0 || std::strcmp(file, kSoundModuleFile) == 0
                   ? 1
                   : 0;
    };
    return dl_iterate_phdr(isModule, nullptr) != 0;
}

// A program started in a scratch folder exactly as main() starts it, on recording MIDI and
// sound doubles and a stand-in JACK transport unless a test hands it others; its timers tick
// only by hand. Optionally a settings file is laid down first.
class ProgramRun {
  public:
    struct Options {
        const QByteArray* settings = nullptr;
        QString folder;                              // empty: a scratch folder
        std::unique_ptr<MidiBackend> midi;           // empty: a FakeMidi
        std::unique_ptr<SoundPlayer> sound;          // empty: a FakeSound
        std::unique_ptr<PrintService> print;         // empty: every job into printedPath()
        std::unique_ptr<SettingsStore> store;        // empty: the settings file in the folder
        std::unique_ptr<TransportReader> transport;  // empty: a StandInTransport
    };
    explicit ProgramRun(const QByteArray* settings = nullptr)
        : ProgramRun(WithSettings(settings)) {}
    explicit ProgramRun(Options options) {
        HiTime::setManualMode(true);
        if (!options.midi) {
            auto fake = std::make_unique<FakeMidi>();
            midi = fake.get();
            options.midi = std::move(fake);
        }
        if (!options.sound) {
            auto fake = std::make_unique<FakeSound>();
            sound = fake.get();
            options.sound = std::move(fake);
        }
        if (!options.transport) {
            auto standIn = std::make_unique<StandInTransport>();
            transport = standIn.get();
            options.transport = std::move(standIn);
        }
        if (!options.print) options.print = MakePdfPrintService(printedPath());
        if (options.settings) writeSettings(*options.settings);
        program_ = std::make_unique<Program>(StartOptions{
            options.folder.isEmpty() ? dir_.path() : options.folder, std::move(options.midi),
            std::move(options.sound), std::move(options.print), std::move(options.store),
            std::move(options.transport)});
        CurrentProgram() = program_.get();
        program_->start();
    }
    ~ProgramRun() {
        program_->endProgram();
        program_.reset();
        CurrentProgram() = nullptr;
    }
    static Options WithSettings(const QByteArray* settings) {
        Options options;
        options.settings = settings;
        return options;
    }

    FakeMidi* midi = nullptr;  // the doubles, when the run made them
    FakeSound* sound = nullptr;
    StandInTransport* transport = nullptr;

    QString settingsPath() const { return dir_.filePath(kSettingsFileName); }
    // Where the run's print jobs go unless the test hands the program another print service.
    QString printedPath() const { return dir_.filePath("printed.pdf"); }
    QByteArray settings() const {
        QFile f(settingsPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeSettings(const QByteArray& bytes) const {
        QFile f(settingsPath());
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    }

  private:
    QTemporaryDir dir_;
    std::unique_ptr<Program> program_;
};

// A test class each of whose tests starts the program afresh and dismisses the start-up
// window, so the main window is shown.
class ShownProgramTest : public QObject {
    Q_OBJECT
  protected:
    std::unique_ptr<ProgramRun> run_;
  private slots:
    void init() {
        run_ = std::make_unique<ProgramRun>();
        QTest::keyClick(Window("SplashFrm"), Qt::Key_Space);
        QWidget* main = Window("MainFrm");
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        // What start-up sent (Chord Cue's reset) is not the test's.
        run_->midi->clearSent();
    }
    void cleanup() {
        run_.reset();
        QVERIFY2(!DeviceModuleLoaded(), "the test reached the real MIDI or sound system");
    }
};

// A settings file with record n holding a tagged value.
inline void PutRecord(QByteArray& file, int n, std::uint16_t tag, std::int32_t value) {
    int at = (n - 1) * kRecordSize;
    if (file.size() < at + kRecordSize)
        file.append(QByteArray(at + kRecordSize - file.size(), '\0'));
    auto* p = reinterpret_cast<unsigned char*>(file.data() + at);
    p[0] = tag & 0xff;
    p[1] = tag >> 8;
    auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) p[2 + i] = (v >> (8 * i)) & 0xff;
}

}  // namespace tempolan::test
