// Shared helpers of the window tests: a program started in a scratch folder exactly as main()
// starts it, and lookups of windows and controls by name.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "core/hitime.h"
#include "core/program.h"
#include "core/settings_file.h"
#include "fakes.h"

namespace tempolan::test {

inline QWidget* Window(const char* name) { return App().forms.ifLoaded(name); }

template <class T = QWidget>
T* Control(const char* window, const char* name) {
    QWidget* w = Window(window);
    return w ? w->findChild<T*>(name) : nullptr;
}

inline HiTime* Timer(const char* window, const char* name) {
    QWidget* w = Window(window);
    return w ? w->findChild<HiTime*>(name) : nullptr;
}

// A program run in its own scratch folder, optionally with a settings file laid down first.
class ProgramRun {
public:
    explicit ProgramRun(const QByteArray* settings = nullptr) {
        HiTime::setManualMode(true);
        auto fakeMidi = std::make_unique<FakeMidi>();
        auto fakeSound = std::make_unique<FakeSound>();
        midi = fakeMidi.get();
        sound = fakeSound.get();
        SetMidiBackend(std::move(fakeMidi));
        SetSoundPlayer(std::move(fakeSound));
        if (settings) writeSettings(*settings);
        StartProgram({dir_.path()});
    }
    ~ProgramRun() {
        EndProgram();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetMidiBackend(nullptr);
        SetSoundPlayer(nullptr);
    }
    FakeMidi* midi;
    FakeSound* sound;

    QString settingsPath() const { return dir_.filePath(kSettingsFileName); }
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
    }
    void cleanup() { run_.reset(); }
};

// A settings file with record n holding a tagged value.
inline void PutRecord(QByteArray& file, int n, std::uint16_t tag, std::int32_t value) {
    int at = (n - 1) * kRecordSize;
    if (file.size() < at + kRecordSize) file.append(QByteArray(at + kRecordSize - file.size(), '\0'));
    auto* p = reinterpret_cast<unsigned char*>(file.data() + at);
    p[0] = tag & 0xff;
    p[1] = tag >> 8;
    auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) p[2 + i] = (v >> (8 * i)) & 0xff;
}

}  // namespace tempolan::test
