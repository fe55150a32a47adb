#include "platform/settings_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

using namespace tempolan;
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

// While one lives, no file of this process grows past the given size: a write beyond fails as
// it does on a disk with no room left.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, signal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*signal_)(int) = nullptr;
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
