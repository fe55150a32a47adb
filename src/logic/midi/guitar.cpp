/*
 * Works out the Virtual Guitar's next state from plain values: each function takes the current one
 * and returns the new one, or none when nothing should sound or move, so the caller keeps all
 * state.
 */
#include "logic/midi/guitar.h"

#include "logic/midi/midi_lists.h"

namespace tempolan {

std::optional<int> GuitarNoteAt(int position) {
    if (position < 0 || position > kNoteListEndMarker) return std::nullopt;
    const int note = NoteNumberAt(position);
    if (note < 0 || note > 127) return std::nullopt;
    return note;
}

int ChannelShownAfterSpin(int shown, int step) {
    if (step > 0 && shown < 16) return shown + 1;
    if (step < 0 && shown > 1) return shown - 1;
    return shown;
}

int VelocityAfterSpin(int velocity, int step) {
    if (step > 0 && velocity < 127) return velocity + 1;
    if (step < 0 && velocity > 0) return velocity - 1;
    return velocity;
}

std::optional<int> StringAfterKey(int string, StringKey key) {
    int next = string;
    if (key == StringKey::Previous) next = string - 1;
    if (key == StringKey::Next) next = string + 1;
    // An unchanged next means StringKey::Other; Next on string 6 gives 7, so both return none.
    if (next == string || next < 1 || next > kGuitarStrings) return std::nullopt;
    return next;
}

PanelSwitch SwitchPanels(double stringPanelLeft) {
    // Home, 1110, is not above 1142, so the panel goes aside.
    if (stringPanelLeft > kSettingsThreshold) return {kStringPanelHome, "&SET", false};
    return {kStringPanelAside, "&OK", true};
}

}  // namespace tempolan
