// Chord Cue's note memory on any sequence of note messages, checks and resets.
//
// The input is read two bytes at a time: a note message (status 128 to 159, note 0 to 127),
// a burst of one message repeated many times (to reach the counters' 16-bit limits), the
// five-second check or a reset. After each step the memory's counters match a plain model
// of them, the held set is the set of counters of 1 or more, and the chord named is the one
// the direct reading of the rule list gives.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "chord_rules_direct.h"
#include "logic/midi/chord_recognition.h"

using namespace tempolan;

namespace {

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

struct Model {
    std::array<int, 12> counts{};
    int checks = 0;

    void Note(bool on, int note) {
        int& count = counts[static_cast<std::size_t>(note % 12)];
        count = std::clamp(count + (on ? 1 : -1), -32768, 32767);
    }
    bool Check() {
        ++checks;
        int sum = 0;
        for (int& count : counts) {
            count = std::max(count, 0);
            sum += count;
        }
        if (sum <= kMostHeldBeforeReset && checks <= kChecksBeforeReset) return false;
        counts.fill(0);
        checks = 0;
        return true;
    }
};

void Compare(const ChordMemory& memory, const Model& model, const std::vector<DirectRule>& rules,
             bool readRules) {
    PitchClassSet held = 0;
    for (int pc = 0; pc < 12; ++pc) {
        Require(memory.NoteCounts()[static_cast<std::size_t>(pc)] ==
                    model.counts[static_cast<std::size_t>(pc)],
                "a counter follows the note messages");
        if (model.counts[static_cast<std::size_t>(pc)] >= 1)
            held = static_cast<PitchClassSet>(held | (1u << pc));
    }
    Require(memory.Held() == held, "the held set is the counters of 1 or more");
    Require(memory.CheckCount() >= 0 && memory.CheckCount() <= kChecksBeforeReset + 1 &&
                memory.CheckCount() == model.checks,
            "the check count");
    if (readRules) {
        const ChordReading direct = DirectReading(rules, memory.NoteCounts());
        const ChordReading table = memory.MidiChordSort();
        Require(table.Name == direct.Name, "the table names the chord the rules name");
        Require(table.Held == direct.Held, "the reading's held set");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<DirectRule> rules = DirectRules();
    ChordMemory memory;
    Model model;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const int op = data[i];
        const int arg = data[i + 1];
        if (op >= 0xE0) {
            const bool reset = memory.CheckNoteMemory();
            Require(reset == model.Check(), "the five-second check resets when it should");
            if (!reset) {
                int sum = 0;
                for (std::int16_t count : memory.NoteCounts()) {
                    Require(count >= 0, "no counter below 0 after the check");
                    sum += count;
                }
                Require(sum <= kMostHeldBeforeReset, "no more held than allowed after the check");
            }
        } else if (op >= 0xD0) {
            memory.ResetDisplayMemory();
            model.counts.fill(0);
        } else if (op >= 0xC0) {
            // A burst: 4096 times the same Note On or Note Off.
            const bool on = (op & 1) != 0;
            const int note = arg & 0x7F;
            for (int n = 0; n < 4096; ++n) {
                memory.GetInNote(on ? 144 : 128, note);
                model.Note(on, note);
            }
        } else {
            const int status = 128 + op % 32;
            const int note = arg & 0x7F;
            const NoteTaken taken = memory.GetInNote(status, note);
            const bool on = status >= 144;
            model.Note(on, note);
            Require(taken.NoteOn == on, "a Note On is told from a Note Off by its status");
            if (on)
                Require(memory.LastNoteName() == NoteNames[static_cast<std::size_t>(note % 12)],
                        "the last note's name");
            const ChordReading now = memory.MidiChordSort();
            Require(taken.Chord.Name == now.Name && taken.Chord.Held == now.Held,
                    "the reading handed back is the memory's");
        }
        Compare(memory, model, rules, true);
    }
    return 0;
}
