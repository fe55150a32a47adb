// Start-up figures of a benchmarked process, printed on standard output as
//   paint <ns>    monotonic time of the named window's first paint
//   loaded <ns>   monotonic time when start-up's loading was done and the event loop idle
//   rss <kB>      resident memory half a second later, after which the process quits
// The monotonic clock is shared by all processes, so the launcher subtracts its own start time.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>

inline long long MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

inline long ResidentKb() {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

class StartupProbe : public QObject {
  public:
    explicit StartupProbe(const char* windowName) : name_(windowName) {
        qApp->installEventFilter(this);
    }
    // Start-up's loading is done; report once the event loop has nothing left to do.
    void loaded() {
        QTimer::singleShot(0, this, [this] {
            std::printf("loaded %lld\n", MonotonicNs());
            std::fflush(stdout);
            QTimer::singleShot(500, this, [] {
                std::printf("rss %ld\n", ResidentKb());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        });
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!painted_ && event->type() == QEvent::Paint && watched->objectName() == name_) {
            painted_ = true;
            std::printf("paint %lld\n", MonotonicNs());
            std::fflush(stdout);
        }
        return false;
    }

  private:
    QString name_;
    bool painted_ = false;
};
