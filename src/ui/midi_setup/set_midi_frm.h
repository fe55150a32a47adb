// SetMIDIfrm: the MIDI setup window. It owns the program's two ports and routes MIDI:
//   load -> device lists -> output opened on the program's own port (device -1), input on
//   device 0 and started
//   incoming message -> MidiInMessage -> MIDI THRU to the output, unchanged -> the MIDI-in
//   light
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

#include "platform/midi_ports.h"
#include "ui/widgets/app_context.h"

namespace tempolan {

class SetMIDIfrm : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* kName = "SetMIDIfrm";
    explicit SetMIDIfrm(AppContext& context);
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

    AppContext& context_;
    MIDIInput* in_ = nullptr;
    MIDIOutput* out_ = nullptr;
    QComboBox* midInDevCmb_ = nullptr;
    QComboBox* midOutDevCmb_ = nullptr;
    QLabel* metMidiChLbl_ = nullptr;
    QListWidget* soundList_ = nullptr;
    QComboBox* dnBtCombo_ = nullptr;
    QComboBox* countCombo_ = nullptr;
    QLineEdit* dnBtVelTxt_ = nullptr;
    QLineEdit* countVelTxt_ = nullptr;
    QPushButton* tstDnBtCmd_ = nullptr;
    QPushButton* tstCountCmd_ = nullptr;
    QCheckBox* thruCheck_ = nullptr;
    QWidget* midiInLed_ = nullptr;
    QPushButton* okBtn_ = nullptr;
    QWidget* titlePanel_ = nullptr;
};

}  // namespace tempolan
