// The MIDI system and the sound player the program uses: stand-ins that load their device
// module (platform/devices/) the first time a MIDI port or a sound needs it. Until then none
// of the MIDI and audio libraries is in the process, which keeps start-up short and the idle
// program small. A module that cannot be found or loaded leaves MIDI without devices and
// sounds replaced by the beep, as on a machine without MIDI or audio.
#include <dlfcn.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <atomic>

#include "logic/timing/steady_clock.h"
#include "platform/devices/devices.h"
#include "platform/timer_clock.h"

namespace tempolan {
namespace {

QString ExecutableFolder() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? QFileInfo(QString::fromLocal8Bit(path, n)).absolutePath() : QDir::currentPath();
}

// Beside the executable (the build tree, a portable copy), else where an installed program
// keeps its private libraries.
const DeviceApi* Load(const char* file) {
    const QString folder = ExecutableFolder();
    for (const QString& path : {folder + "/" + file, folder + "/../lib/tempolan/" + file}) {
        void* module = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!module) continue;
        using Entry = const DeviceApi* (*)();
        auto entry = reinterpret_cast<Entry>(::dlsym(module, kDeviceApiSymbol));
        const DeviceApi* found = entry ? entry() : nullptr;
        if (found && found->version == kDeviceApiVersion) {
            found->useJackLossBoard(&ProgramJackLosses());
            return found;
        }
        ::dlclose(module);
    }
    return nullptr;
}

}  // namespace

// Never destroyed: a client may report its loss while the program exits.
JackLossBoard& ProgramJackLosses() {
    static JackLossBoard* board = new JackLossBoard;
    return *board;
}

namespace {

const DeviceApi* MidiDevices() {
    static const DeviceApi* api = Load(kMidiModuleFile);
    return api;
}

const DeviceApi* SoundDevices() {
    static const DeviceApi* api = Load(kSoundModuleFile);
    return api;
}

void Beep() {
    QApplication::beep();
}

// The MIDI output's clock, the steady clock until the device module is loaded (the module's
// clock starts out equal to it).
class LazyClock : public TimerClock {
  public:
    void use(TimerClock* real) { real_.store(real); }
    std::int64_t nowNs() override {
        TimerClock* real = real_.load();
        return real ? real->nowNs() : SteadyNowNs();
    }
    std::int64_t toSteadyNs(std::int64_t ns) override {
        TimerClock* real = real_.load();
        return real ? real->toSteadyNs(ns) : ns;
    }
    std::int64_t fromSteadyNs(std::int64_t steadyNs) override {
        TimerClock* real = real_.load();
        return real ? real->fromSteadyNs(steadyNs) : steadyNs;
    }

  private:
    std::atomic<TimerClock*> real_{nullptr};  // read by the timing thread
};

class LazyMidi : public MidiBackend {
  public:
    std::vector<std::string> outputNames() override {
        return real() ? real_->outputNames() : std::vector<std::string>{};
    }
    std::vector<std::string> inputNames() override {
        return real() ? real_->inputNames() : std::vector<std::string>{};
    }
    bool openOutput(int device) override { return real() && real_->openOutput(device); }
    void closeOutput() override {
        if (real_) real_->closeOutput();
    }
    bool sendOutput(const MidiBytes& message, std::int64_t dueNs) override {
        return real_ && real_->sendOutput(message, dueNs);
    }
    std::int64_t outputLatencyNs() override { return real_ ? real_->outputLatencyNs() : 0; }
    TimerClock* outputClock() override { return &clock_; }
    bool openInput(int device, MidiInputQueue& queue) override {
        return real() && real_->openInput(device, queue);
    }
    void closeInput() override {
        if (real_) real_->closeInput();
    }

  private:
    MidiBackend* real() {
        if (!tried_) {
            tried_ = true;
            if (const DeviceApi* api = MidiDevices()) real_.reset(api->makeMidi());
            if (real_) clock_.use(real_->outputClock());
        }
        return real_.get();
    }
    bool tried_ = false;
    std::unique_ptr<MidiBackend> real_;
    LazyClock clock_;  // destroyed before the module's clock it forwards to
};

class LazySound : public SoundPlayer {
  public:
    explicit LazySound(void (*alert)()) : alert_(alert ? alert : &Beep) {}
    void prepare(const std::vector<std::string>& paths) override {
        if (real()) real_->prepare(paths);
    }
    void play(const std::string& path, std::int64_t dueNs) override {
        if (real())
            real_->play(path, dueNs);
        else
            alert_();
    }
    bool playOnJackFrame(const std::string& path, std::uint32_t frame) override {
        return real() && real_->playOnJackFrame(path, frame);
    }
    void beep() override { alert_(); }
    bool canSound() override { return real() && real_->canSound(); }

  private:
    SoundPlayer* real() {
        if (!tried_) {
            tried_ = true;
            if (const DeviceApi* api = SoundDevices()) real_.reset(api->makeSound(alert_));
        }
        return real_.get();
    }
    void (*alert_)();
    bool tried_ = false;
    std::unique_ptr<SoundPlayer> real_;
};

class LazyTransport : public TransportReader {
  public:
    TransportReading read() override {
        if (!tried_) {
            tried_ = true;
            if (const DeviceApi* api = MidiDevices(); api && api->makeTransport)
                real_.reset(api->makeTransport());
        }
        return real_ ? real_->read() : TransportReading{};
    }
    std::int64_t steadyNsOf(double transportFrame) override {
        return real_ ? real_->steadyNsOf(transportFrame) : 0;
    }
    std::optional<double> serverFrameOf(double transportFrame) override {
        return real_ ? real_->serverFrameOf(transportFrame) : std::nullopt;
    }

  private:
    bool tried_ = false;
    std::unique_ptr<TransportReader> real_;
};

}  // namespace

std::unique_ptr<TransportReader> MakeJackTransportReader() {
    return std::make_unique<LazyTransport>();
}

std::unique_ptr<MidiBackend> MakeRtMidiBackend() {
    return std::make_unique<LazyMidi>();
}
std::unique_ptr<SoundPlayer> MakeAudioPlayer(void (*alert)()) {
    return std::make_unique<LazySound>(alert);
}

JackLossCounts JackLossesSoFar() {
    JackLossCounts counts;
    if (const DeviceApi* api = MidiDevices()) counts.midi = api->jackLossesHeard();
    if (const DeviceApi* api = SoundDevices()) counts.sound = api->jackLossesHeard();
    return counts;
}

void SetJackInputHooks(void (*enter)(), void (*leave)()) {
    if (const DeviceApi* api = MidiDevices()) api->setJackInputHooks(enter, leave);
}

}  // namespace tempolan
