// End to end over a JACK server: the program runs in this process with its real MIDI ports,
// and a recording JACK client connected to them checks what goes out on the wire.
// scripts/test.sh starts the server (dummy backend) before the tests.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include "../ui/ui_support.h"
#include "jack_recorder.h"
#include "platform/midi_backend.h"
#include "ui/main/main_frm.h"
#include "ui/midi_setup/set_midi_frm.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {

using Bytes = std::vector<unsigned char>;

template <class T = QWidget>
T* In(const char* name) {
    return Setup()->findChild<T*>(name);
}

}  // namespace

class MidiOverJack : public QObject {
    Q_OBJECT
    JackRecorder recorder_;
    std::vector<Bytes> received_;
    std::vector<std::uint32_t> frames_;  // the frame each received message played on
    QTemporaryDir folder_;
    std::unique_ptr<ProgramRun> run_;

    // Waits for the recorder to have seen count messages in all (event driven, with a limit).
    bool receive(std::size_t count, int withinMs = 10000) {
        QElapsedTimer limit;
        limit.start();
        while (received_.size() < count && limit.elapsed() < withinMs) {
            for (auto& e : recorder_.take()) {
                received_.push_back(e.bytes);
                frames_.push_back(e.frame);
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return received_.size() >= count;
    }

    // A new JACK connection carries events from the server's next cycle on: wait until a
    // message makes the whole round trip (recorder -> program -> THRU -> recorder).
    void waitForConnections() {
        QElapsedTimer limit;
        limit.start();
        while (limit.elapsed() < 10000) {
            recorder_.send({176, 120, 0});
            received_.clear();
            frames_.clear();
            if (receive(1, 200)) break;
        }
        QVERIFY2(!received_.empty(), "no round trip through the program within 10 s");
    }

  private slots:
    void initTestCase() {
        QVERIFY2(recorder_.open("recorder"),
                 "no JACK server answers: scripts/test.sh starts one with the dummy backend");
        ProgramRun::Options options;
        options.folder = folder_.path();
        options.midi = MakeRtMidiBackend();
        run_ = std::make_unique<ProgramRun>(std::move(options));
        QTest::keyClick(Window("SplashFrm"), Qt::Key_Space);
        Setup();  // opens the program's own output port and the input
        QVERIFY(recorder_.connectFrom(kOwnOutputName));
        // Play into the program from the recorder's output.
        QString offered;
        QVERIFY2(ChooseMidiInput(recorder_.midiOutName(), &offered), qPrintable(offered));
        waitForConnections();
    }

    void init() {
        receive(1000, 100);
        recorder_.take();
        received_.clear();
        frames_.clear();
    }
    void cleanupTestCase() { run_.reset(); }

    void metronomeMidiClick_firstBar() {
        Main()->findChild<QAction*>("MidClikMnu")->trigger();
        Main()->toggleMetronome();
        for (int i = 0; i < 4; ++i) App().metronome.regT()->tick();
        Main()->toggleMetronome();
        QVERIFY(receive(4));
        QCOMPARE(received_,
                 (std::vector<Bytes>{{153, 60, 100}, {153, 37, 90}, {153, 37, 90}, {153, 37, 90}}));
        // Written on the frames of their ticks' due times, half a second of the port's frames
        // apart (within a frame of rounding), although the four ticks were handled back to
        // back, and however far the test server's frames run off the system's clock.
        const auto halfSecond = static_cast<std::int64_t>(recorder_.sampleRate() / 2);
        for (std::size_t i = 1; i < frames_.size(); ++i) {
            const std::int64_t apart = static_cast<std::uint32_t>(frames_[i] - frames_[i - 1]);
            QVERIFY2(std::abs(apart - halfSecond) <= 1, qPrintable(QString::number(apart)));
        }
        Main()->findChild<QAction*>("MidClikMnu")->trigger();
    }

    void thru_passesANoteOnUnchangedAndLightsMidiIn() {
        recorder_.send({144, 60, 100});
        QVERIFY(receive(1));
        QCOMPARE(received_[0], (Bytes{144, 60, 100}));
        QTRY_VERIFY(!In("MidiInLED")->isHidden());
        recorder_.send({176, 7, 64});
        QVERIFY(receive(2));
        QCOMPARE(received_[1], (Bytes{176, 7, 64}));
        QVERIFY(!In("MidiInLED")->isHidden());
    }

    // A keyboard on the server plays C, E and G with Chord Cue shown: the window names the
    // chord and marks the three keys; releasing them blanks it again.
    void chordCue_namesTheChordPlayedOnAKeyboard() {
        Main()->findChild<QAction*>("ChordCueMnu")->trigger();
        QWidget* cue = Window("CQ1Frm");
        QVERIFY(QTest::qWaitForWindowExposed(cue));
        auto caption = [cue](const char* name) { return cue->findChild<QLabel*>(name)->text(); };
        auto marked = [cue] {
            QList<int> shown;
            for (int pc = 0; pc < 12; ++pc)
                if (!cue->findChild<QWidget*>(QString("KI(%1)").arg(pc))->isHidden()) shown << pc;
            return shown;
        };
        for (unsigned char note : {60, 64, 67}) recorder_.send({144, note, 100});
        QTRY_COMPARE_WITH_TIMEOUT(caption("CurrntNoteDisply"), QString("G"), 10000);
        QCOMPARE(caption("ChrdRootLbl"), QString("C"));
        QCOMPARE(caption("MajMinLbl"), QString());
        QCOMPARE(marked(), QList<int>({0, 4, 7}));
        for (unsigned char note : {60, 64, 67}) recorder_.send({128, note, 0});
        QTRY_COMPARE_WITH_TIMEOUT(marked(), QList<int>(), 10000);
        QCOMPARE(caption("ChrdRootLbl"), QString());
        cue->close();
    }

    // Plucking the Virtual Guitar's string 1 sounds E3 on channel 1 at the recording client.
    void guitar_stringOneSoundsOnTheWire() {
        Main()->findChild<QAction*>("GuitarMnu")->trigger();
        QWidget* guitar = Window("TuneFrm");
        QVERIFY(QTest::qWaitForWindowExposed(guitar));
        received_.clear();
        QTest::mousePress(guitar->findChild<QWidget*>("SSCommand1"), Qt::LeftButton);
        QVERIFY(receive(1));
        QCOMPARE(received_[0], (Bytes{144, 52, 100}));
        guitar->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        receive(100, 200);
    }

    void aBurstOf10000Messages_isForwardedWholeAndInOrder() {
        for (int i = 0; i < 10000; ++i)
            recorder_.send({static_cast<unsigned char>(144 + i % 16),
                            static_cast<unsigned char>(i % 128),
                            static_cast<unsigned char>(1 + (i / 128) % 127)});
        QVERIFY2(receive(10000, 60000),
                 qPrintable(QString("%1 of 10000 arrived").arg(received_.size())));
        for (int i = 0; i < 10000; ++i) {
            const Bytes& m = received_[static_cast<std::size_t>(i)];
            QCOMPARE(m, (Bytes{static_cast<unsigned char>(144 + i % 16),
                               static_cast<unsigned char>(i % 128),
                               static_cast<unsigned char>(1 + (i / 128) % 127)}));
        }
        QCOMPARE(App().midiSession.input().waitingCount(), 0);
    }

    void notesOff_sends128NoteOffsOnChannel1() {
        QTest::mouseClick(In<QPushButton>("SSCommand1"), Qt::LeftButton);
        QVERIFY(receive(128));
        for (int n = 0; n < 128; ++n) {
            QCOMPARE(received_[static_cast<std::size_t>(n)][0], 128);
            QCOMPARE(received_[static_cast<std::size_t>(n)][1], n);
        }
    }

    void totalReset_bringsBackTheDefaults() {
        QTest::mouseClick(In<QWidget>("SpinButton1")->findChild<QToolButton*>("down"),
                          Qt::LeftButton);
        QCOMPARE(In<QLabel>("MetMidiChLbl")->text(), QString("9"));
        QTest::mouseClick(In<QPushButton>("ResetMidiDevsBtn"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(In<QLabel>("MetMidiChLbl")->text(), QString("10"));
        QCOMPARE(In<QListWidget>("lst_sound_list")->item(0)->text(),
                 QString("Acoustic Grand Piano"));
        // The program's own port is back: reconnect and hear a click from it.
        QVERIFY(recorder_.connectFrom(kOwnOutputName));
        auto* inputs = In<QComboBox>("MidInDevCmb");
        int entry =
            inputs->findText(QString::fromStdString(recorder_.midiOutName()), Qt::MatchContains);
        inputs->setCurrentIndex(entry);
        emit inputs->activated(entry);
        waitForConnections();
        receive(1000, 300);  // let everything still on its way arrive
        recorder_.take();
        received_.clear();
        App().midiSession.playClick(true);
        QVERIFY(receive(1));
        QCOMPARE(received_.back(), (Bytes{153, 60, 100}));
    }
};

QTEST_MAIN(MidiOverJack)
#include "midi_jack_test.moc"
