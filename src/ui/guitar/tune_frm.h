// TuneFrm: the Virtual Guitar, a tuning aid and strumming toy. Six strings, each tuned to the
// chosen note of its list, sound through the MIDI session (the first note brings the MIDI setup
// window into being, hidden, which opens the ports):
//   pointer over a string -> the string takes the focus -> it sounds as it loses the focus, to
//     the next string or to Option1 when the pointer moves on over the bare panel or the mute
//     pad; a mouse press or a key on a string sounds it at once; the cursor keys move the focus
//     from string to string
//   MuteBtn -> 128 Note Offs on the guitar channel
//   SSCommand7 -> StringPanel moves aside to show SetPanel (notes, channel, velocity) and back
// The channel is ProgramState::GuitarChannel and outlasts the window; the velocity and the
// tuning start afresh each time the window is created. Closing destroys the window.
#pragma once

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <array>
#include <span>
#include <string_view>

#include "logic/midi/guitar.h"
#include "logic/midi/midi_lists.h"
#include "ui/widgets/app_context.h"

namespace tempolan {

class TuneFrm : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* kName = "TuneFrm";
    explicit TuneFrm(AppContext& context);
    void load();

    // Fills List1 to List6 with the note names and chooses the default tuning. When a list
    // cannot take its default entry, "ERROR" goes into List1 and the rest is skipped.
    void fillNoteLists(std::span<const std::string_view> names = NoteList());

    int guitarVelocity() const { return guitarVelocity_; }

    // Event handlers; `string` is 1 (SSCommand1, top) to 6 (SSCommand6, bottom).
    void pointerOverString(int string);
    void stringPressed(int string);
    void keyOnString(int string, StringKey key);
    void stringLostFocus(int string);
    void pointerOverStrings();
    void mutePressed();
    void muteKey();
    void pointerOverMute();
    void muteReleased();
    void switchPanels();
    void openMidiSetup();
    void velocityUp();
    void velocityDown();
    void channelUp();
    void channelDown();
    void channelShown();
    void velocityShown();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // Sounds a string: a Note On of its chosen note; nothing for a list entry that names no
    // MIDI note.
    void playString(int string);
    // Note Offs for every note, 0 to 127, on the guitar channel.
    void muteAll();
    int stringOf(QObject* watched) const;
    void setLabelText(QLabel* label, const QString& text);

    AppContext& context_;
    int guitarVelocity_ = kGuitarDefaultVelocity;
    // A string has sounded since the mute pad last silenced the strings.
    bool soundedSinceMute_ = false;
    bool closing_ = false;

    QPushButton* setBtn_ = nullptr;
    QPushButton* muteBtn_ = nullptr;
    QWidget* stringPanel_ = nullptr;
    QWidget* setPanel_ = nullptr;
    std::array<QPushButton*, kGuitarStrings> strings_{};
    std::array<QListWidget*, kGuitarStrings> lists_{};
    QLabel* channelLbl_ = nullptr;
    QLabel* velocityLbl_ = nullptr;
    QRadioButton* restingPlace_ = nullptr;
};

}  // namespace tempolan
