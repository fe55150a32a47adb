// SetMIDIfrm: the MIDI setup window, the editor of the program's MIDI session. Its controls
// show and set the session's devices, THRU switch, channel, click notes and velocities:
//   load -> device lists -> output opened on the program's own port (device -1), input on
//   device 0 and started, the session's settings taken from the controls' defaults
//   incoming message -> the MIDI-in light
// A click in the patch list sends a patch change; the test buttons play a click while held.
// Closing only hides it; "&TOTAL RESET" resets the session's ports, destroys the window and
// creates it afresh with its defaults.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include "ui/widgets/app_context.h"

namespace tempolan {

class SetMIDIfrm : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* kName = "SetMIDIfrm";
    explicit SetMIDIfrm(AppContext& context);
    ~SetMIDIfrm() override;
    void load();

    void fillNoteLists();
    void fillPatchList();

    void outputChosen();
    void inputChosen();
    void notesOff();
    void closeMidi();
    void totalReset();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildDeviceLists();
    void noteChanged(bool downbeat);
    void velocityChanged(bool downbeat);
    void setChannelText(const QString& text);
    void showInputLight(int status);

    AppContext& context_;
    MidiSession& session_;
    QComboBox* inputList_ = nullptr;
    QComboBox* outputList_ = nullptr;
    QLabel* channelLbl_ = nullptr;
    QListWidget* patchList_ = nullptr;
    QComboBox* downbeatNote_ = nullptr;
    QComboBox* countNote_ = nullptr;
    QLineEdit* downbeatVelocity_ = nullptr;
    QLineEdit* countVelocity_ = nullptr;
    QPushButton* testDownbeatBtn_ = nullptr;
    QPushButton* testCountBtn_ = nullptr;
    QCheckBox* thruCheck_ = nullptr;
    QWidget* inputLight_ = nullptr;
    QPushButton* okBtn_ = nullptr;
    QWidget* titlePanel_ = nullptr;
};

}  // namespace tempolan
