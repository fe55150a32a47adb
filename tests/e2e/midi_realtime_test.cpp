// MIDI input over JACK without a lock or an allocation on the server's real-time thread.
// Messages played from a recording JACK client go through the program (MIDI THRU) and come
// back whole, and reach the MIDI setup window; meanwhile the backend's hooks mark the body of
// its JACK input's process callback, and this test program's own malloc and
// pthread_mutex_lock count what that thread calls in between (operator new, the C library and
// the other libraries allocate through malloc).
// scripts/test.sh starts the server (dummy backend) before the tests.
#include <dlfcn.h>
#include <pthread.h>

#include <QComboBox>
#include <QTest>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>

#include "../ui/ui_support.h"
#include "jack_recorder.h"
#include "platform/midi_backend.h"
#include "ui/midi_setup/set_midi_frm.h"

using namespace tempolan;
using namespace tempolan::test;

// ---- What the process callback's thread does ----------------------------------------------

namespace {
thread_local bool inCallback = false;
std::atomic<int> callbacks{0};
std::atomic<int> allocations{0};
std::atomic<int> locks{0};

void Enter() {
    inCallback = true;
    ++callbacks;
}
void Leave() {
    inCallback = false;
}
void NoteAllocation() {
    if (inCallback) ++allocations;
}
void NoteLock() {
    if (inCallback) ++locks;
}

// The C library's next definition of a function this program replaces, looked up once.
template <class F>
F Next(std::atomic<F>& cache, const char* name) {
    F f = cache.load(std::memory_order_relaxed);
    if (!f) {
        f = reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
        cache.store(f, std::memory_order_relaxed);
    }
    return f;
}
using LockFn = int (*)(pthread_mutex_t*);
std::atomic<LockFn> realLock{nullptr};
std::atomic<LockFn> realTryLock{nullptr};
}  // namespace

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);

void* malloc(std::size_t size) noexcept {
    NoteAllocation();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    NoteAllocation();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    NoteAllocation();
    return __libc_realloc(p, size);
}

int pthread_mutex_lock(pthread_mutex_t* m) {
    NoteLock();
    return Next(realLock, "pthread_mutex_lock")(m);
}
int pthread_mutex_trylock(pthread_mutex_t* m) {
    NoteLock();
    return Next(realTryLock, "pthread_mutex_trylock")(m);
}
}

// ---- The test -----------------------------------------------------------------------------

namespace {
using Bytes = std::vector<unsigned char>;

void* volatile sink;  // keeps the allocations of the self-check from being optimised away

// The allocations and locks of this thread while it runs f between the hooks.
template <class F>
std::pair<int, int> Counted(F f) {
    allocations = 0;
    locks = 0;
    Enter();
    f();
    Leave();
    callbacks = 0;
    return {allocations.load(), locks.load()};
}
}  // namespace

class MidiInputInRealTime : public QObject {
    Q_OBJECT
    JackRecorder recorder_;
    std::vector<Bytes> received_;
    QTemporaryDir folder_;

    bool receive(std::size_t count, int withinMs) {
        QElapsedTimer limit;
        limit.start();
        while (received_.size() < count && limit.elapsed() < withinMs) {
            for (auto& e : recorder_.take()) received_.push_back(e.bytes);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return received_.size() >= count;
    }

  private slots:
    // The counting itself: what a thread does between the hooks is seen, in this program's
    // code and inside the libraries, and nothing once it has left.
    void initTestCase() {
        QVERIFY(Counted([] { sink = std::make_unique<std::vector<int>>(100).get(); }).first > 0);
        QVERIFY(Counted([] { sink = QByteArray(1000, 'x').data(); }).first > 0);
        QVERIFY(Counted([] { std::free(strdup("a")); }).first > 0);
        QCOMPARE(Counted([] {
                     std::mutex m;
                     std::lock_guard lock(m);
                 }).second,
                 1);
        QCOMPARE(Counted([] {}), (std::pair<int, int>{0, 0}));
        std::mutex m;
        std::lock_guard lock(m);
        sink = std::make_unique<int>(1).get();
        QCOMPARE(allocations.load() + locks.load(), 0);
    }

    void messagesFromJack_reachTheWindowWithoutALockOrAnAllocationOnTheServersThread() {
        QVERIFY2(recorder_.open("rt-recorder"),
                 "no JACK server answers: scripts/test.sh starts one with the dummy backend");
        SetJackInputHooks(&Enter, &Leave);
        ProgramRun::Options options;
        options.folder = folder_.path();
        options.midi = MakeRtMidiBackend();
        auto run = std::make_unique<ProgramRun>(std::move(options));
        QTest::keyClick(Window("SplashFrm"), Qt::Key_Space);
        Setup();  // opens the program's own output port and the input
        QVERIFY(recorder_.connectFrom(kOwnOutputName));
        QVERIFY(ChooseMidiInput(recorder_.midiOutName()));
        // A new connection carries events from the server's next cycle on.
        QElapsedTimer limit;
        limit.start();
        while (received_.empty() && limit.elapsed() < 10000) {
            recorder_.send({176, 120, 0});
            receive(1, 200);
        }
        QVERIFY2(!received_.empty(), "no round trip through the program within 10 s");
        receive(1000, 300);
        received_.clear();

        // Note Ons, a Note On with velocity 0, controllers, program changes; a SysEx between
        // them is skipped.
        std::vector<Bytes> sent;
        for (int i = 0; i < 3000; ++i) {
            const auto n = static_cast<unsigned char>(i % 128);
            Bytes m = i % 3 == 0   ? Bytes{0x90, n, static_cast<unsigned char>(i % 2 ? 0 : 100)}
                      : i % 3 == 1 ? Bytes{0xB3, 7, n}
                                   : Bytes{0xC5, n};
            recorder_.send(m);
            sent.push_back(m);
            if (i == 1500) recorder_.send({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7});
        }
        QVERIFY2(receive(sent.size(), 30000),
                 qPrintable(QString("%1 of %2 arrived").arg(received_.size()).arg(sent.size())));
        QCOMPARE(received_, sent);
        QCOMPARE(App().midiSession.lastReceived().status, sent.back()[0]);
        QCOMPARE(App().midiSession.lastReceived().data1, sent.back()[1]);

        SetJackInputHooks(nullptr, nullptr);
        QVERIFY(callbacks > 0);
        QCOMPARE(allocations.load(), 0);
        QCOMPARE(locks.load(), 0);
    }
};

QTEST_MAIN(MidiInputInRealTime)
#include "midi_realtime_test.moc"
