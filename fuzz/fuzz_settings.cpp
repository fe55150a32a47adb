// The settings file's reader and writer on a file of any content.
//
// The input's first two bytes give how many of the following bytes make the file; the rest is
// read six bytes at a time as writes (record number, tag, value). Every record reads as the
// format says (tag 2 a signed 16-bit value, tag 3 a signed 32-bit value, anything else, a
// record cut short or one beyond the end empty), and a write changes only the bytes it owns:
// its tag and value bytes, and the zeros that complete a record written past the end. Now
// and then a write goes to one of the highest record numbers.
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/settings_file.h"

using namespace tempolan;

namespace {

using Bytes = std::vector<std::uint8_t>;

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

// A folder of its own for the settings file, removed when the fuzzer ends its run. Every
// write replaces the file and syncs it to the disk, so the folder lies in memory where the
// machine has such a place.
std::string g_folder;

const std::string& Folder() {
    if (g_folder.empty()) {
        std::string name = "/dev/shm/tempolan-fuzz-XXXXXX";
        if (!mkdtemp(name.data())) {
            name = "/tmp/tempolan-fuzz-XXXXXX";
            Require(mkdtemp(name.data()) != nullptr, "a temporary folder");
        }
        g_folder = name + "/";
        std::atexit([] { std::filesystem::remove_all(g_folder); });
    }
    return g_folder;
}

// The one handle on the file under test.
SettingsFile& File() {
    static SettingsFile file;
    return file;
}

std::string SettingsPath() {
    return Folder() + kSettingsFileName;
}

Bytes FileBytes() {
    std::ifstream in(SettingsPath(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Get16(const Bytes& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8);
}

// The record as the format reads it from the bytes.
TaggedValue Expected(const Bytes& file, int n) {
    if (n < 1) return {};
    const std::size_t start = static_cast<std::size_t>(n - 1) * kRecordSize;
    if (start + kRecordSize > file.size()) return {};
    const std::uint32_t low = static_cast<std::uint32_t>(Get16(file, start + 2));
    const std::uint32_t high = static_cast<std::uint32_t>(Get16(file, start + 4));
    switch (Get16(file, start)) {
        case 2:
            return TaggedValue::Int16(static_cast<std::int16_t>(low));
        case 3:
            return TaggedValue::Int32(static_cast<std::int32_t>(low | high << 16));
        default:
            return {};
    }
}

void RequireSame(TaggedValue a, TaggedValue b, const char* what) {
    Require(a.tag == b.tag && a.value == b.value, what);
}

void CheckAllRecords(const Bytes& file) {
    const int last = static_cast<int>(file.size() / kRecordSize) + 2;
    for (int n = -1; n <= last; ++n)
        RequireSame(File().read(n), Expected(file, n), "a record reads as the format says");
    const DisplayPrefs prefs = ReadDisplayPrefs(File());
    Require(
        prefs.DisplayBackColour == Expected(file, record::kDisplayBackColour).number() &&
            prefs.LabelColour == Expected(file, record::kLabelColour).number() &&
            prefs.DisplayTextColour == Expected(file, record::kDisplayTextColour).number() &&
            prefs.TipsOn == static_cast<std::int16_t>(Expected(file, record::kTipsOn).number()) &&
            prefs.GridLineScheme == Expected(file, record::kGridLineScheme).number(),
        "the display preferences are records 3 to 7 as they read");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    File().setPath(SettingsPath());
    if (size < 2) return 0;
    const std::size_t length = std::min<std::size_t>(data[0] | (data[1] << 8), size - 2);
    {
        std::ofstream out(SettingsPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 2), static_cast<std::streamsize>(length));
    }
    Require(File().open(), "the settings file opens");
    Bytes file = FileBytes();
    Require(file.size() == length, "the file holds what was written to it");
    CheckAllRecords(file);

    for (std::size_t i = 2 + length; i + 6 <= size; i += 6) {
        // Mostly the first records, now and then one of the last the record numbers reach.
        const int n =
            data[i] >= 0xF0 ? std::numeric_limits<int>::max() - (data[i] & 0x0F) : data[i] % 40 - 2;
        const auto tag = static_cast<Tag>(data[i + 1] % 5);
        const auto value = static_cast<std::int32_t>(static_cast<std::uint32_t>(data[i + 2]) |
                                                     static_cast<std::uint32_t>(data[i + 3]) << 8 |
                                                     static_cast<std::uint32_t>(data[i + 4]) << 16 |
                                                     static_cast<std::uint32_t>(data[i + 5]) << 24);
        TaggedValue back = {};
        if (tag == Tag::Int16) back = TaggedValue::Int16(static_cast<std::int16_t>(value));
        if (tag == Tag::Int32) back = TaggedValue::Int32(value);
        if (n > 1000) {
            // Far past the end: the file grows sparse to hundreds of gigabytes, so only the
            // record is read back before the file is cut back to its length, where it must
            // hold what it held.
            const Bytes old = FileBytes();
            Require(File().write(n, {tag, value}), "a write far past the end succeeds");
            RequireSame(File().read(n), back, "a record written far past the end reads back");
            std::filesystem::resize_file(SettingsPath(), old.size());
            Require(FileBytes() == old, "a write far past the end leaves the file's bytes alone");
            continue;
        }
        const Bytes before = FileBytes();
        Require(File().write(n, {tag, value}) == (n >= 1), "a write succeeds when n is a record");
        const Bytes after = FileBytes();

        Bytes expected = before;
        if (n >= 1) {
            const std::size_t start = static_cast<std::size_t>(n - 1) * kRecordSize;
            expected.resize(std::max(expected.size(), start + kRecordSize), 0);
            const std::size_t len = tag == Tag::Int16 ? 4 : tag == Tag::Int32 ? 6 : 2;
            const auto v = static_cast<std::uint32_t>(value);
            const std::uint8_t bytes[6] = {
                static_cast<std::uint8_t>(static_cast<unsigned>(tag) & 0xff),
                static_cast<std::uint8_t>(static_cast<unsigned>(tag) >> 8),
                static_cast<std::uint8_t>(v & 0xff),
                static_cast<std::uint8_t>(v >> 8 & 0xff),
                static_cast<std::uint8_t>(v >> 16 & 0xff),
                static_cast<std::uint8_t>(v >> 24)};
            std::copy(bytes, bytes + len, expected.begin() + static_cast<std::ptrdiff_t>(start));
            RequireSame(File().read(n), back, "a written record reads back");
        }
        Require(after == expected, "a write changes only the bytes it owns");
    }
    CheckAllRecords(FileBytes());
    File().close();
    return 0;
}
