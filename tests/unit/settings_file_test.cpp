#include "platform/settings_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "ui/file_size_limit.h"

using namespace tempolan;
using tempolan::test::FileSizeLimit;
namespace fs = std::filesystem;

namespace {

class SettingsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tempolan-settings-XXXXXX";
        dir_ = mkdtemp(tmpl);
        file_.setPath((dir_ / kSettingsFileName).string());
    }
    void TearDown() override {
        file_.close();
        fs::remove_all(dir_);
    }
    fs::path file() const { return dir_ / kSettingsFileName; }
    void writeBytes(const std::vector<unsigned char>& bytes) {
        std::ofstream out(file(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<unsigned char> bytes() const {
        std::ifstream in(file(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir_;
    SettingsFile file_;
};

}  // namespace

TEST_F(SettingsFileTest, openCreatesAMissingFileEmpty) {
    ASSERT_TRUE(file_.open());
    EXPECT_TRUE(fs::exists(file()));
    EXPECT_EQ(fs::file_size(file()), 0u);
    for (int n = 1; n <= 7; ++n) EXPECT_TRUE(file_.read(n).isEmpty()) << n;
}

TEST_F(SettingsFileTest, writeThenRead_roundTripsBothTagsLittleEndian) {
    ASSERT_TRUE(file_.open());
    file_.write(1, TaggedValue::Int16(60));
    file_.write(3, TaggedValue::Int32(16761087));
    file_.write(6, TaggedValue::Int16(-2));
    EXPECT_EQ(file_.read(1).tag, Tag::Int16);
    EXPECT_EQ(file_.read(1).value, 60);
    EXPECT_EQ(file_.read(3).value, 16761087);
    EXPECT_EQ(file_.read(6).value, -2);
    EXPECT_TRUE(file_.read(2).isEmpty());
    file_.close();
    auto b = bytes();
    ASSERT_EQ(b.size(), 6u * kRecordSize);  // the last record written is completed with zeros
    EXPECT_EQ(std::vector<unsigned char>(b.begin(), b.begin() + 4),
              (std::vector<unsigned char>{0x02, 0x00, 0x3C, 0x00}));
    EXPECT_EQ(std::vector<unsigned char>(b.begin() + 224, b.begin() + 230),
              (std::vector<unsigned char>{0x03, 0x00, 0xFF, 0xC0, 0xFF, 0x00}));
}

TEST_F(SettingsFileTest, writeLeavesEveryOtherByteAsFound) {
    std::vector<unsigned char> before(7 * kRecordSize);
    for (std::size_t i = 0; i < before.size(); ++i)
        before[i] = static_cast<unsigned char>(i * 7 + 1);
    writeBytes(before);
    fs::permissions(file(),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    ASSERT_TRUE(file_.open());
    EXPECT_TRUE(file_.write(1, TaggedValue::Int16(60)));
    EXPECT_TRUE(file_.write(4, TaggedValue{}));  // an empty value writes only its tag
    file_.close();
    EXPECT_EQ(fs::status(file()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    auto after = bytes();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        bool owned = i < 4 || (i >= 3 * kRecordSize && i < 3 * kRecordSize + 2);
        if (!owned) {
            EXPECT_EQ(after[i], before[i]) << "byte " << i;
        }
    }
    EXPECT_EQ(after[3 * kRecordSize], 0);
}

TEST_F(SettingsFileTest, shortFilesAndUnknownTagsReadAsEmpty) {
    std::vector<unsigned char> b(113, 0);
    b[0] = 2;
    b[2] = 54;
    b[112] = 3;  // record 2 is cut off after one byte
    writeBytes(b);
    ASSERT_TRUE(file_.open());
    EXPECT_EQ(file_.read(1).value, 54);
    EXPECT_TRUE(file_.read(2).isEmpty());
    EXPECT_TRUE(file_.read(9).isEmpty());
    EXPECT_TRUE(file_.read(0).isEmpty());
    for (std::uint16_t tag : {1, 4, 65535}) {
        file_.write(1, TaggedValue{});
        std::vector<unsigned char> t{static_cast<unsigned char>(tag & 0xff),
                                     static_cast<unsigned char>(tag >> 8), 9, 9};
        file_.close();
        {
            std::fstream f(file(), std::ios::in | std::ios::out | std::ios::binary);
            f.write(reinterpret_cast<const char*>(t.data()), 4);
        }
        file_.open();
        EXPECT_TRUE(file_.read(1).isEmpty()) << tag;
    }
}

TEST_F(SettingsFileTest, theHighestRecordNumber_isCompletedAndReadsBack) {
    // The file grows sparse to the record's end, some 240 GB that take no room on the disk.
    constexpr int last = std::numeric_limits<int>::max();
    ASSERT_TRUE(file_.open());
    file_.write(last, TaggedValue::Int32(-7));
    EXPECT_EQ(file_.read(last).tag, Tag::Int32);
    EXPECT_EQ(file_.read(last).value, -7);
    file_.close();
    EXPECT_EQ(fs::file_size(file()), std::uintmax_t{last} * kRecordSize);
}

TEST_F(SettingsFileTest, unwritableFolder_readsEmptyAndSkipsWrites) {
    file_.setPath((dir_ / "missing" / "folder" / kSettingsFileName).string());
    EXPECT_FALSE(file_.open());
    EXPECT_FALSE(file_.isOpen());
    EXPECT_TRUE(file_.read(1).isEmpty());
    file_.write(1, TaggedValue::Int16(60));  // nothing happens
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(SettingsFileTest, openClosesThePreviousHandle) {
    ASSERT_TRUE(file_.open());
    file_.write(1, TaggedValue::Int16(61));
    ASSERT_TRUE(file_.open());
    EXPECT_EQ(file_.read(1).value, 61);
    file_.close();
    EXPECT_FALSE(file_.isOpen());
    file_.close();  // closing twice is harmless
}

// A write that cannot be completed, here because no file may grow past 100 bytes as on a full
// disk, fails and leaves the file as it was: an existing file keeps its bytes, and a file the
// opening created is not left behind empty or cut short. No scratch file remains.
TEST_F(SettingsFileTest, failedWrite_leavesTheFileAsItWas) {
    std::vector<unsigned char> before(7 * kRecordSize);
    for (std::size_t i = 0; i < before.size(); ++i)
        before[i] = static_cast<unsigned char>(i * 5 + 3);
    for (bool existing : {true, false}) {
        SCOPED_TRACE(existing ? "an existing file" : "no file");
        if (existing) writeBytes(before);
        ASSERT_TRUE(file_.open());
        const TaggedValue first = file_.read(1);
        {
            FileSizeLimit full(100);
            EXPECT_FALSE(file_.write(1, TaggedValue::Int16(60)));
            EXPECT_FALSE(file_.write({{3, TaggedValue::Int32(1)}, {9, TaggedValue::Int32(2)}}));
        }
        EXPECT_EQ(file_.read(1).tag, first.tag);
        EXPECT_EQ(file_.read(1).value, first.value);
        file_.close();
        if (existing) {
            EXPECT_EQ(bytes(), before);
            fs::remove(file());
        } else {
            EXPECT_FALSE(fs::exists(file()));
        }
        EXPECT_TRUE(fs::is_empty(dir_));
    }
}

// Several records are written together, and a bad record number among them writes none.
TEST_F(SettingsFileTest, writeRecords_writesAllTogether) {
    ASSERT_TRUE(file_.open());
    EXPECT_TRUE(file_.write({{3, TaggedValue::Int32(65280)}, {6, TaggedValue::Int16(1)}}));
    EXPECT_EQ(file_.read(3).value, 65280);
    EXPECT_EQ(file_.read(6).value, 1);
    EXPECT_FALSE(file_.write({{4, TaggedValue::Int32(7)}, {0, TaggedValue::Int32(7)}}));
    EXPECT_TRUE(file_.read(4).isEmpty());  // a bad record number writes none of them
    file_.close();
    EXPECT_EQ(fs::file_size(file()), 6u * kRecordSize);
}

// Only a regular file is opened. A path that leads to a FIFO or a device, directly or through a
// link, is neither read nor written, and the node stays what it was; a link to a regular file
// elsewhere is followed, its target replaced in its own folder, and the link stays a link.
TEST_F(SettingsFileTest, linksAreFollowed_toARegularFileOnly) {
    const fs::path elsewhere = dir_ / "elsewhere";
    fs::create_directory(elsewhere);
    const fs::path fifo = elsewhere / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // A device of the tests' own (the numbers of /dev/null), where the machine allows it; a
    // folder mounted nodev then refuses to open it, which also writes nothing.
    const fs::path device = elsewhere / "null";
    const bool haveDevice = mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;

    const struct {
        const char* name;
        fs::path node;  // what the settings path leads to
        bool link;
    } cases[] = {{"a FIFO", fifo, false},
                 {"a link to a FIFO", fifo, true},
                 {"a link to a device", device, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.node == device && !haveDevice) continue;
        fs::remove(file());
        if (c.link)
            fs::create_symlink(c.node, file());
        else
            fs::rename(c.node, file());
        const fs::path node = c.link ? c.node : file();
        const fs::file_type type = fs::status(node).type();
        file_.open();
        EXPECT_TRUE(file_.read(1).isEmpty());
        EXPECT_FALSE(file_.write(1, TaggedValue::Int16(60)));
        file_.close();
        EXPECT_EQ(fs::status(node).type(), type);
        EXPECT_EQ(fs::symlink_status(file()).type(),
                  c.link ? fs::file_type::symlink : fs::file_type::fifo);
        if (!c.link) fs::rename(file(), c.node);
    }
    // Nothing left beside the settings path: only the last link and the other folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 2);

    // A link to a regular file in another folder.
    fs::remove(file());
    const fs::path target = elsewhere / "settings.dat";
    {
        std::vector<unsigned char> b(3 * kRecordSize, 0xAB);
        std::ofstream(target, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    fs::create_symlink(target, file());
    ASSERT_TRUE(file_.open());
    EXPECT_TRUE(file_.write(1, TaggedValue::Int16(61)));
    file_.close();
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_EQ(fs::read_symlink(file()), target);
    std::ifstream in(target, std::ios::binary);
    const std::vector<unsigned char> after{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(after.size(), 3u * kRecordSize);
    EXPECT_EQ(after[2], 61);
    EXPECT_EQ(after[4], 0xAB);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 2);
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), {}), haveDevice ? 3 : 2);
}

// A file whose permissions let nobody write is read, and never rewritten, not even by root.
TEST_F(SettingsFileTest, readOnlyFile_isReadButNeverRewritten) {
    std::vector<unsigned char> before(kRecordSize, 0);
    before[0] = 2;
    before[2] = 57;
    writeBytes(before);
    fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ASSERT_TRUE(file_.open());
    EXPECT_EQ(file_.read(1).value, 57);
    EXPECT_TRUE(file_.write(1, TaggedValue::Int16(57)));  // no change: nothing to write
    EXPECT_FALSE(file_.write(1, TaggedValue::Int16(60)));
    EXPECT_FALSE(file_.write(3, TaggedValue::Int32(1)));
    EXPECT_EQ(file_.read(1).value, 57);
    file_.close();
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(fs::status(file()).permissions(),
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 1);
}

// Two programs saving into one file, one its tap calibration (record 1), the other its display
// preferences (records 3 to 7), each opening the file, checking that its last save is still
// there, saving anew and closing, as the settings store does. No save undoes the other's, and
// every reading finds whole records.
TEST_F(SettingsFileTest, twoProcessesSaving_neverUndoEachOther) {
    constexpr int kRounds = 400;
    int report[2] = {-1, -1};
    ASSERT_EQ(pipe(report), 0);
    pid_t children[2] = {};
    for (int who = 0; who < 2; ++who) {
        children[who] = fork();
        ASSERT_GE(children[who], 0);
        if (children[who] != 0) continue;
        SettingsFile own(file().string());
        int undone = 0;
        int torn = 0;
        for (int round = 1; round <= kRounds; ++round) {
            own.open();
            const TaggedValue mine = own.read(who == 0 ? 1 : 3);
            const TaggedValue theirs = own.read(who == 0 ? 3 : 1);
            if (round > 1 && mine.value != round - 1) ++undone;
            if (!theirs.isEmpty() && theirs.tag != (who == 0 ? Tag::Int32 : Tag::Int16)) ++torn;
            if (who == 0) {
                own.write(1, TaggedValue::Int16(static_cast<std::int16_t>(round)));
            } else {
                own.write({{3, TaggedValue::Int32(round)},
                           {4, TaggedValue::Int32(round)},
                           {5, TaggedValue::Int32(round)},
                           {6, TaggedValue::Int16(1)},
                           {7, TaggedValue::Int32(round)}});
            }
            own.close();
        }
        const int counts[2] = {undone, torn};
        const bool sent = ::write(report[1], counts, sizeof counts) == sizeof counts;
        _exit(sent ? 0 : 1);
    }
    close(report[1]);
    int undone = 0;
    int torn = 0;
    for (int who = 0; who < 2; ++who) {
        int status = 0;
        ASSERT_EQ(waitpid(children[who], &status, 0), children[who]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        int counts[2] = {};
        ASSERT_EQ(::read(report[0], counts, sizeof counts), static_cast<ssize_t>(sizeof counts));
        undone += counts[0];
        torn += counts[1];
    }
    close(report[0]);
    std::printf("%d of %d saves undone, %d torn readings\n", undone, 2 * kRounds, torn);
    EXPECT_EQ(undone, 0);
    EXPECT_EQ(torn, 0);
    ASSERT_TRUE(file_.open());
    EXPECT_EQ(file_.read(1).value, kRounds);
    EXPECT_EQ(file_.read(7).value, kRounds);
    file_.close();
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 1);  // no scratch file left
}
