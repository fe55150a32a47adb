/*
 * Checks the guitar panel's rules: from a position in the note list to a MIDI note, from a channel
 * to status bytes, and from keys, spins and the panel switch to the next state. The functions get
 * the present state as arguments and return the new one. An empty optional means that there is no
 * note to play or no other string to move to.
 */
#include "logic/midi/guitar.h"

#include <gtest/gtest.h>

#include "logic/midi/midi_lists.h"

using namespace tempolan;

TEST(Guitar, defaultTuningIsEADGBEAnOctaveUp) {
    const char* names[] = {" E3", " A3", " D4", " G4", " B4", " E5"};
    const int notes[] = {52, 57, 62, 67, 71, 76};
    // The default entries are positions in the note list, not note numbers. A position is three
    // above its note, so E3, note 52, is entry 55.
    for (int s = 0; s < kGuitarStrings; ++s) {
        EXPECT_EQ(NoteList()[kGuitarDefaultEntries[s]], names[s]) << s + 1;
        EXPECT_EQ(GuitarNoteAt(kGuitarDefaultEntries[s]), notes[s]) << s + 1;
    }
}

// The names that MIDI can carry and the end marker give a note; the rest leave the string
// silent.
TEST(Guitar, noteForAListPosition) {
    struct Case {
        int position;
        std::optional<int> note;
    } cases[] = {
        {0, std::nullopt},          // " A -2": -3
        {2, std::nullopt},          // " B -2": -1
        {3, 0},                     // " C -1"
        {63, 60},                   // " C4"
        {123, 120},                 // " C9", the last name
        {kNoteListEndMarker, 121},  // the end marker
        {-1, std::nullopt},         // no chosen entry
        {125, std::nullopt},        // beyond the list
    };
    for (const Case& c : cases) EXPECT_EQ(GuitarNoteAt(c.position), c.note) << c.position;
}

// The channel counts from 0 here and is added to 144 for note on or 128 for note off. The shown
// channel counts from 1, so 16 has to become 15 first.
TEST(Guitar, statusBytesFollowTheChannel) {
    EXPECT_EQ(GuitarNoteOnStatus(0), 144);
    EXPECT_EQ(GuitarNoteOnStatus(15), 159);
    EXPECT_EQ(GuitarNoteOffStatus(0), 128);
    EXPECT_EQ(GuitarNoteOffStatus(4), 132);
    EXPECT_EQ(GuitarChannelFromShown(16), 15);
}

// Spins stop at the ends and do not wrap: channels stay within 1 to 16, velocities within 0 to
// 127.
TEST(Guitar, spinsStopAtTheirLimits) {
    struct Case {
        int (*spin)(int, int);
        int from;
        int step;
        int to;
    } cases[] = {
        {ChannelShownAfterSpin, 1, -1, 1},   {ChannelShownAfterSpin, 1, +1, 2},
        {ChannelShownAfterSpin, 15, +1, 16}, {ChannelShownAfterSpin, 16, +1, 16},
        {ChannelShownAfterSpin, 16, -1, 15}, {VelocityAfterSpin, 0, -1, 0},
        {VelocityAfterSpin, 0, +1, 1},       {VelocityAfterSpin, 126, +1, 127},
        {VelocityAfterSpin, 127, +1, 127},   {VelocityAfterSpin, 100, -1, 99},
    };
    for (const Case& c : cases) EXPECT_EQ(c.spin(c.from, c.step), c.to) << c.from << " " << c.step;
}

// Strings count from 1 to 6. The result is empty both at an end and for an unrelated key, so it
// cannot by itself tell a caller which of the two happened.
TEST(Guitar, cursorKeysMoveBetweenStringsAndPluckAtTheEnds) {
    EXPECT_EQ(StringAfterKey(3, StringKey::Next), 4);
    EXPECT_EQ(StringAfterKey(3, StringKey::Previous), 2);
    EXPECT_EQ(StringAfterKey(1, StringKey::Previous), std::nullopt);
    EXPECT_EQ(StringAfterKey(6, StringKey::Next), std::nullopt);
    EXPECT_EQ(StringAfterKey(3, StringKey::Other), std::nullopt);
}

TEST(Guitar, switchGoesToTheSettingsAndBack) {
    PanelSwitch toSettings = SwitchPanels(kStringPanelHome);
    EXPECT_EQ(toSettings.stringPanelLeft, kStringPanelAside);
    EXPECT_EQ(toSettings.caption, "&OK");
    EXPECT_TRUE(toSettings.noteOff);
    // The panel's left position is the whole state: feeding the returned position back in reverses
    // the switch.
    PanelSwitch back = SwitchPanels(toSettings.stringPanelLeft);
    EXPECT_EQ(back.stringPanelLeft, kStringPanelHome);
    EXPECT_EQ(back.caption, "&SET");
    EXPECT_FALSE(back.noteOff);
    // The threshold lies between the two places: just right of home still counts as strings.
    EXPECT_EQ(SwitchPanels(1141).stringPanelLeft, kStringPanelAside);
}
