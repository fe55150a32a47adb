#include "platform/calculator.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <csignal>

extern char** environ;

namespace tempolan {
namespace {

// Starts program detached, as QProcess::startDetached does (a session of its own, a child of
// init once started), but with /dev/null for its standard input, output and error and no other
// descriptors: the program's (its terminal or the pipe it was started with, the MIDI and sound
// libraries' sockets to a JACK server) would otherwise stay open in it for as long as it runs,
// holding the pipe open for whoever reads it and the program's JACK clients on the server
// after the program ended. (QProcess::startDetached passes every descriptor on and, in
// this Qt, runs no child process modifier.) A short-lived middle process starts it and ends, so
// nothing is left to reap; between fork and _exit it makes only the posix_spawn call, whose
// arguments are all prepared before the fork.
bool StartDetachedWithStandardDescriptorsOnly(const QString& program) {
    const QByteArray path = QFile::encodeName(program);
    char* argv[] = {const_cast<char*>(path.constData()), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t everySignal, noSignal;
    sigfillset(&everySignal);
    sigdelset(&everySignal, SIGKILL);
    sigdelset(&everySignal, SIGSTOP);
    sigemptyset(&noSignal);
    posix_spawnattr_setsigdefault(&attributes, &everySignal);
    posix_spawnattr_setsigmask(&attributes, &noSignal);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    bool started = false;
    const pid_t middle = fork();
    if (middle == 0) {
        pid_t calculator = 0;
        _exit(posix_spawn(&calculator, argv[0], &actions, &attributes, argv, environ) == 0 ? 0 : 1);
    }
    if (middle > 0) {
        int status = 0;
        pid_t waited;
        do waited = waitpid(middle, &status, 0);
        while (waited < 0 && errno == EINTR);
        started = waited == middle && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return started;
}

}  // namespace

QStringList DesktopCalculators() {
    return {"gnome-calculator", "kcalc",     "qalculate-gtk", "qalculate",
            "galculator",       "mate-calc", "xcalc"};
}

bool StartDesktopCalculator(const QStringList& names) {
    for (const QString& name : names) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty() && StartDetachedWithStandardDescriptorsOnly(path)) return true;
    }
    return false;
}

QString SystemFolder() {
    for (const QString& name : DesktopCalculators()) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty()) return QFileInfo(path).absolutePath() + "/";
    }
    return "/usr/bin/";
}

}  // namespace tempolan
