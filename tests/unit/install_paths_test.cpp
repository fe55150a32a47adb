// The click sounds are found beside the program in the build tree and under share/tempolan
// when installed; the user's settings folder follows XDG_CONFIG_HOME when it is absolute.
#include "platform/install_paths.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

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

// With HOME unset or empty the home comes from the password database, never the root of the
// file system; with no home there either there is no folder at all.
TEST(InstallPaths, userConfigFolder_withoutHome_takesThePasswordDatabasesOrNone) {
    const QByteArray home = qgetenv("HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    const passwd* entry = getpwuid(getuid());
    ASSERT_TRUE(entry && entry->pw_dir && fs::is_directory(entry->pw_dir));
    const std::string own = fs::path(entry->pw_dir).lexically_normal().string();
    for (const char* value : {static_cast<const char*>(nullptr), ""}) {
        SCOPED_TRACE(value ? "empty" : "unset");
        if (value)
            qputenv("HOME", value);
        else
            qunsetenv("HOME");
        EXPECT_EQ(UserConfigFolder(), (own == "/" ? "" : own) + "/.config/tempolan/");
        EXPECT_EQ(UserConfigFolder([] { return std::string(); }), "");
    }
    qputenv("XDG_CONFIG_HOME", "/srv/conf");  // still the first choice
    EXPECT_EQ(UserConfigFolder([] { return std::string(); }), "/srv/conf/tempolan/");
    qputenv("HOME", home);
    if (config.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", config);
}
