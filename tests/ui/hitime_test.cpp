// The periodic timer: catch-up after a busy interface thread, interval changes while running,
// stopping from a handler, a device's clock to run on, and delivery on the interface thread.
#include "platform/hitime.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace tempolan;

namespace {
std::int64_t g_now = 0;
constexpr std::int64_t kMs = 1'000'000;

// A device's clock, 1% slower than the (test's) steady clock and 3 ms behind it at zero.
class DeviceClock : public TimerClock {
  public:
    std::int64_t nowNs() override { return fromSteadyNs(g_now); }
    std::int64_t toSteadyNs(std::int64_t ns) override { return (ns + 3 * kMs) * 100 / 99; }
    std::int64_t fromSteadyNs(std::int64_t steadyNs) override {
        return steadyNs * 99 / 100 - 3 * kMs;
    }
};
}  // namespace

class HiTimeTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        HiTime::setManualMode(true);
        g_now = 0;
        HiTime::setClockForTest([] { return g_now; });
    }
    void cleanup() { HiTime::setClockForTest(nullptr); }

    void everyElapsedPeriodIsDeliveredAfterAStall() {
        HiTime t(12);
        int ticks = 0;
        connect(&t, &HiTime::timer, [&] { ++ticks; });
        t.setEnabled(true);
        g_now = 250 * kMs;  // the interface thread was blocked for 250 ms
        t.deliverDue();
        QCOMPARE(ticks, 20);
        QCOMPARE(t.dueNs(), 240 * kMs);
        QCOMPARE(t.latenessMs(), 10.0);
        t.deliverDue();
        QCOMPARE(ticks, 20);
    }

    void intervalChangeTakesEffectFromTheNextTick() {
        HiTime t(500);
        QList<std::int64_t> due;
        connect(&t, &HiTime::timer, [&] {
            due << t.dueNs();
            if (due.size() == 2) t.setInterval(1000.0 / 3);
        });
        t.setEnabled(true);
        g_now = 2000 * kMs;
        t.deliverDue();
        QCOMPARE(due.value(0), 500 * kMs);
        QCOMPARE(due.value(1), 1000 * kMs);
        QCOMPARE(due.value(2), 1000 * kMs + 333'333'333);
        QCOMPARE(due.size(), 5);
        QVERIFY(t.isEnabled());
    }

    void handlerMayStopItsOwnTimer() {
        HiTime t(100);
        int ticks = 0;
        connect(&t, &HiTime::timer, [&] {
            if (++ticks == 3) t.setEnabled(false);
        });
        t.setEnabled(true);
        g_now = 1000 * kMs;
        t.deliverDue();
        QCOMPARE(ticks, 3);
        QVERIFY(!t.tick());
        QCOMPARE(ticks, 3);
    }

    void reEnablingStartsAFreshPeriod() {
        HiTime t(100);
        int ticks = 0;
        connect(&t, &HiTime::timer, [&] { ++ticks; });
        t.setEnabled(true);
        g_now = 450 * kMs;
        t.setEnabled(false);
        t.setEnabled(true);
        g_now = 540 * kMs;
        t.deliverDue();
        QCOMPARE(ticks, 0);
        g_now = 550 * kMs;
        t.deliverDue();
        QCOMPARE(ticks, 1);
    }

    // Ticks fall on the device clock's grid and their due times are on it; a running timer
    // given the clock keeps its next tick's moment.
    void aTimerOnADeviceClockKeepsToIt() {
        DeviceClock device;
        HiTime t(100);
        QList<std::int64_t> due;
        connect(&t, &HiTime::timer, [&] { due << t.dueNs(); });
        t.setEnabled(true);
        t.setClock(&device);
        QCOMPARE(t.nextDueNs(), 99 * kMs - 3 * kMs);
        QCOMPARE(t.toSteadyNs(t.nextDueNs()), 100 * kMs);
        g_now = 100 * kMs - 1;
        t.deliverDue();
        QVERIFY(due.isEmpty());
        g_now = device.toSteadyNs(396 * kMs) + 1;  // the device's 396 ms: four ticks due
        t.deliverDue();
        QCOMPARE(due, (QList<std::int64_t>{96 * kMs, 196 * kMs, 296 * kMs, 396 * kMs}));
        QCOMPARE(t.latenessMs(), 0.0);
        t.setEnabled(false);
        t.setEnabled(true);  // a fresh start counts from the device's now
        QCOMPARE(t.nextDueNs(), 496 * kMs);
    }

    void stopAllStopsEveryTimer() {
        HiTime a(10), b(20);
        a.setEnabled(true);
        b.setEnabled(true);
        HiTime::stopAll();
        QVERIFY(!a.isEnabled() && !b.isEnabled());
    }

    void realTicksArriveOnTheInterfaceThread() {
        HiTime::setClockForTest(nullptr);
        HiTime::setManualMode(false);
        HiTime t(5.5);
        QThread* seen = nullptr;
        connect(&t, &HiTime::timer, [&] { seen = QThread::currentThread(); });
        QSignalSpy spy(&t, &HiTime::timer);
        t.setEnabled(true);
        QVERIFY(spy.wait(5000));
        QCOMPARE(seen, QThread::currentThread());
        t.setEnabled(false);
        HiTime::setManualMode(true);
    }
};

QTEST_MAIN(HiTimeTest)
#include "hitime_test.moc"
