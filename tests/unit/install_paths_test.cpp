// The click sounds are found beside the program in the build tree and under share/tempolan
// when installed.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

#include "platform/install_paths.h"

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
