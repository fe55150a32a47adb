// The click sounds are found beside the program in the build tree and under share/tempolan
// when installed; the user's settings folder follows XDG_CONFIG_HOME when it is absolute.
#include "platform/install_paths.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "platform/settings_file.h"

using namespace tempolan;
namespace fs = std::filesystem;

TEST(InstallPaths, soundFolder_besideTheProgramThenShareThenTheProgramAgain) {
    QTemporaryDir root;
    const fs::path base = root.path().toStdString();
    fs::create_directories(base / "bin");
    fs::create_directories(base / "share/tempolan");
    const QString bin = QString::fromStdString((base / "bin").string());
    const QString share = QString::fromStdString((base / "share/tempolan").string()) + "/";

    EXPECT_EQ(SoundFolderFor(bin), bin + "/");  // nowhere: the program's folder
    std::ofstream(base / "share/tempolan/a.wav") << "RIFF";
    EXPECT_EQ(SoundFolderFor(bin + "/"), share);  // installed
    std::ofstream(base / "bin/a.wav") << "RIFF";
    EXPECT_EQ(SoundFolderFor(bin), bin + "/");  // the build tree or a portable copy wins
}

TEST(InstallPaths, userConfigFolder_takesOnlyAnAbsoluteXdgConfigHome) {
    const QByteArray home = qgetenv("HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", "/home/tester");
    struct Case {
        const char* xdg;  // nullptr: unset
        std::string folder;
    } cases[] = {
        {nullptr, "/home/tester/.config/tempolan/"},  {"", "/home/tester/.config/tempolan/"},
        {"/srv/conf/", "/srv/conf/tempolan/"},        {"conf", "/home/tester/.config/tempolan/"},
        {"./conf", "/home/tester/.config/tempolan/"}, {"~/conf", "/home/tester/.config/tempolan/"},
    };
    for (const Case& c : cases) {
        if (c.xdg)
            qputenv("XDG_CONFIG_HOME", c.xdg);
        else
            qunsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(UserConfigFolder(), c.folder) << (c.xdg ? c.xdg : "unset");
    }
    qputenv("HOME", home);
    if (config.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", config);
}
