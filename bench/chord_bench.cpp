// Chord naming: MidiChordSort against a direct reading of the rules, in one run.
//
// A memory is set up for each of the 4096 held sets; a pass names every one of them many
// times over, and the median of several passes gives the time per call. The direct reading
// walks the 220 rules from first to last, tests each of a rule's pitch classes against its
// counter and keeps the last match (chord_rules_direct.h): the rule list read as
// it is written, with no held set and no table.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "chord_rules_direct.h"
#include "logic/midi/chord_recognition.h"

using namespace tempolan;

namespace {

constexpr int kSets = 4096;
constexpr int kPasses = 9;

unsigned Fold(const ChordReading& r) {
    return static_cast<unsigned>(r.Name.Root.size() + r.Name.Quality.size()) +
           static_cast<unsigned>(r.Name.Accidental) + r.Held;
}

volatile unsigned sink;

// Median over the passes of the time per call, in nanoseconds.
template <typename Name>
double NsPerCall(int rounds, Name name) {
    std::vector<double> perCall;
    for (int pass = 0; pass < kPasses; ++pass) {
        unsigned fold = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int round = 0; round < rounds; ++round)
            for (int set = 0; set < kSets; ++set) fold += Fold(name(set));
        const auto end = std::chrono::steady_clock::now();
        sink = fold;
        perCall.push_back(std::chrono::duration<double, std::nano>(end - start).count() /
                          (static_cast<double>(rounds) * kSets));
    }
    std::sort(perCall.begin(), perCall.end());
    return perCall[perCall.size() / 2];
}

}  // namespace

int main() {
    std::vector<ChordMemory> memories(kSets);
    for (int set = 0; set < kSets; ++set)
        for (int pc = 0; pc < 12; ++pc)
            if ((set >> pc) & 1) memories[static_cast<std::size_t>(set)].GetInNote(144, 60 + pc);
    const std::vector<DirectRule> rules = DirectRules();
    auto table = [&](int set) { return memories[static_cast<std::size_t>(set)].MidiChordSort(); };
    auto direct = [&](int set) {
        return DirectReading(rules, memories[static_cast<std::size_t>(set)].NoteCounts());
    };

    int agree = 0;
    for (int set = 0; set < kSets; ++set) {
        const ChordReading a = table(set), b = direct(set);
        if (a.Name == b.Name && a.Held == b.Held) ++agree;
    }

    const double tableNs = NsPerCall(2000, table);
    const double directNs = NsPerCall(50, direct);
    std::printf("Chord naming over all %d held sets, median of %d passes\n", kSets, kPasses);
    std::printf("  %-44s %8.2f ns per call\n", "MidiChordSort (held set, naming table)", tableNs);
    std::printf("  %-44s %8.2f ns per call\n", "direct reading of the 220 rules (baseline)",
                directNs);
    std::printf("  target: under 100 ns per call, %s; %.0f times the baseline's speed\n",
                tableNs < 100 ? "met" : "not met", directNs / tableNs);
    std::printf("  results agree for %d of %d sets\n", agree, kSets);
    return agree == kSets ? 0 : 1;
}
