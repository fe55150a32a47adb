// SetMIDIfrm: the MIDI setup window. It owns the program's two ports and routes MIDI:
//   load -> device lists -> output opened on the program's own port (device -1), input on
//   device 0 and started
//   incoming message -> MidiInMessage -> MIDI THRU to the output, unchanged -> Chord Cue
//   (while it is shown) -> the MIDI-in light
// It sounds the metronome's MIDI clicks (MBtTop, MBtBtm) and sends patch changes. Closing only
// hides it; "&TOTAL RESET" destroys it and creates it afresh with its defaults.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include "midi/midi_ports.h"

namespace tempolan {

class SetMIDIfrm : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kName = "SetMIDIfrm";
    SetMIDIfrm();
    ~SetMIDIfrm() override;
    void load();

    MIDIInput* input() const { return in_; }
    MIDIOutput* output() const { return out_; }

    void MBtTop();
    void MBtBtm();
    void FillNoteCombos();
    void FillPatchList();

    void MidOutDevCmb_Click();
    void MidInDevCmb_Click();
    void MIDIInput1_Message();
    void MIDIInput1_Error(int code, const QString& text);
    void NotesOff_Click();
    void CloseMidi_Click();
    void TotalReset_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildDeviceLists();
    void click(QComboBox* note, QLineEdit* velocity);
    void velocityChanged(QLineEdit* box);
    void setChannelText(const QString& text);
    void unload();

    MIDIInput* in_;
    MIDIOutput* out_;
    QComboBox* midInDevCmb_;
    QComboBox* midOutDevCmb_;
    QLabel* metMidiChLbl_;
    QListWidget* soundList_;
    QComboBox* dnBtCombo_;
    QComboBox* countCombo_;
    QLineEdit* dnBtVelTxt_;
    QLineEdit* countVelTxt_;
    QPushButton* tstDnBtCmd_;
    QPushButton* tstCountCmd_;
    QCheckBox* thruCheck_;
    QWidget* midiInLed_;
    QPushButton* okBtn_;
    QWidget* titlePanel_;
};

}  // namespace tempolan
