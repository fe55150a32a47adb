// A direct reading of the chord rules: the rule list walked from first to last, each of a
// rule's pitch classes tested against its counter, the last match kept. No held set and no
// table; slow on purpose, it is the yardstick the naming table is measured and checked by.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "logic/midi/chord_recognition.h"

namespace tempolan {

struct DirectRule {
    std::vector<int> pitchClasses;
    ChordName name;
};

inline std::vector<DirectRule> DirectRules() {
    std::vector<DirectRule> rules;
    for (const ChordRule& rule : ChordRules()) {
        DirectRule direct{{}, rule.Name};
        for (int pc = 0; pc < 12; ++pc)
            if ((rule.PitchClasses >> pc) & 1u) direct.pitchClasses.push_back(pc);
        rules.push_back(direct);
    }
    return rules;
}

[[gnu::noinline]] inline ChordReading DirectReading(const std::vector<DirectRule>& rules,
                                                    const std::array<std::int16_t, 12>& counts) {
    ChordReading reading;
    for (const DirectRule& rule : rules) {
        bool allHeld = true;
        for (int pc : rule.pitchClasses)
            if (counts[static_cast<std::size_t>(pc)] < 1) allHeld = false;
        if (allHeld) reading.Name = rule.name;
    }
    for (int pc = 0; pc < 12; ++pc)
        if (counts[static_cast<std::size_t>(pc)] >= 1)
            reading.Held = static_cast<PitchClassSet>(reading.Held | (1u << pc));
    return reading;
}

}  // namespace tempolan
