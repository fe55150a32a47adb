/*
 * Builds the print setup window and turns its choices into a printed chart. The constructor lays
 * out the controls, then load() fills in the date and shows the window if printing was asked for.
 * On Print, the texts shown by five other windows are gathered into ChartValues, ChartSteps turns
 * them and the four ticks into a list of steps, and play() hands these to the printer one by one.
 * The window's closeEvent destroys it, so close() stands last in each method that calls it and no
 * member is touched afterwards.
 */
#include "ui/print/print_dialg_frm.h"

#include <QCloseEvent>
#include <QDate>
#include <QLocale>

#include "model/program_state.h"
#include "platform/calculator.h"
#include "platform/printer.h"
#include "ui/main/main_frm.h"
#include "ui/message_box/cmbox.h"
#include "ui/sample_calc/samp_calc_frm.h"
#include "ui/song_length/bars_pm_frm.h"
#include "ui/song_length/sng_length_frm.h"
#include "ui/stopwatch/x_frm.h"
#include "ui/tap_tempo/tap_trim_frm.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/display_colours.h"
#include "ui/widgets/form_widgets.h"
#include "ui/widgets/forms.h"
#include "ui/widgets/ui_units.h"
#include "ui/widgets/window_helpers.h"

namespace tempolan {
namespace {

constexpr double kWidth = 5400;
constexpr double kHeight = 3240;
// Both limits go to QLineEdit::setMaxLength, which counts UTF-16 units, so an emoji uses up two of
// the 30.
constexpr int kCaptionLength = 30;
constexpr int kDateLength = 15;
constexpr std::int32_t kGreyedText = 0xC0C0C0;
constexpr double kBannerX = 60, kBannerY = 60;
constexpr double kIconSize = 480;  // twips

// Each option starts ticked. The tick is set before a handler is connected, so it triggers
// nothing. The width leaves 360 twips free on both sides: 360 + 4680 = 5040 = 5400 - 360.
QCheckBox* Check(QWidget* parent, const char* name, const char* caption, double y) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setGeometry(TwRect(360, y, kWidth - 720, 285));
    box->setFont(Font("Arial", 8.25, false));
    box->setChecked(true);
    return box;
}

QLineEdit* Box(QWidget* parent, const char* name, const QString& text, QRect rect, int maxLength,
               Qt::Alignment align) {
    QLineEdit* box =
        MakeTextBox(parent, name, text, rect, Font("MS Sans Serif", 8.25, true), align);
    box->setFrame(true);
    box->setMaxLength(maxLength);
    // A paste cut at the length limit can split a character beyond the basic plane (an emoji)
    // in two; the half left over goes.
    QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString& shown) {
        // With 29 letters and a pasted emoji, the limit of 30 keeps only its first half, and this
        // cuts the text back to 29. setText fires textChanged again, but the shortened text no
        // longer ends in that half, so the second call does nothing.
        if (!shown.isEmpty() && shown.back().isHighSurrogate()) box->setText(shown.chopped(1));
    });
    SetBackColour(box, Qt::white);
    SetTextColour(box, Qt::black);
    return box;
}

}  // namespace

PrintDialgFrm::PrintDialgFrm(AppContext& context) : context_(context) {
    setObjectName(kName);
    setWindowTitle("Tempolan Pro Print Setup");
    setWindowIcon(ProgramIcon());
    // A fixed frame without minimise and maximise boxes, out of the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(Tw(kWidth), Tw(kHeight));
    FillBackground(this, FromColourValue(kButtonFace));

    MakeLabel(this, "Label1", "Select or de-select information to be printed",
              TwRect(120, 120, kWidth - 240, 255), Font("Arial", 8.25, true), Qt::AlignCenter);
    tempoCheck_ = Check(this, "TTDCheck1", "Tempo, Time-signature and Delay Time", 480);
    // The doubled ampersand shows as a single one; alone it would mark a keyboard shortcut.
    lengthsCheck_ =
        Check(this, "BPMsngSSCheck2", "Song Length, Stopwatch Count && Bars per Minute", 795);
    samplesCheck_ = Check(this, "SampleSSCheck3", "Sample Data Analysis", 1110);
    // The handler hangs on clicked, which answers the user and not setChecked. Code that changes
    // this tick must call shadeCaptionAndDate itself.
    captionDateCheck_ = Check(this, "CapDateSSCheck4", "Caption and Date", 1425);
    connect(captionDateCheck_, &QCheckBox::clicked, this, &PrintDialgFrm::shadeCaptionAndDate);

    captionBox_ = Box(this, "CaptionTxt", "New Song", TwRect(360, 1830, 3000, 330), kCaptionLength,
                      Qt::AlignLeft | Qt::AlignVCenter);
    dateBox_ =
        Box(this, "DateTxt", "", TwRect(3480, 1830, 1560, 330), kDateLength, Qt::AlignCenter);
    captionBox_->setAccessibleName("Caption");
    dateBox_->setAccessibleName("Date");

    // The two buttons sit symmetrically: 960 on the left, a gap of 2880 - 2520 = 360 between them,
    // and 5400 - 4440 = 960 on the right.
    auto* print = MakeButton(this, "SSCommand1", "&Print", TwRect(960, 2460, 1560, 450));
    auto* cancel = MakeButton(this, "CancelBtn", "&Cancel", TwRect(2880, 2460, 1560, 450));
    print->setDefault(true);
    connect(print, &QPushButton::clicked, this, &PrintDialgFrm::printOrDiagnose);
    connect(cancel, &QPushButton::clicked, this, &PrintDialgFrm::cancel);

    // The icon printed at the foot of the page, never shown in the window.
    icon_ = new QLabel(this);
    icon_->setObjectName("Image1");
    icon_->setGeometry(TwRect(0, 0, kIconSize, kIconSize));
    // Four times the pixels in each direction, with a device pixel ratio of 4, keeps the label's
    // layout size but gives the printer sixteen times as many pixels to draw from.
    QPixmap icon = ProgramIconPixmap(4 * Tw(kIconSize));
    icon.setDevicePixelRatio(4);
    icon_->setPixmap(icon);
    icon_->hide();
}

// Needs the finished controls of the constructor. An open TapTrimFrm is closed before this window
// comes up.
void PrintDialgFrm::load() {
    KeepOnTop(this);
    if (auto* trim = context_.forms.find<TapTrimFrm>()) trim->close();
    CentreWindow(this);
    // Without a print request the window is still filled in below but stays hidden.
    if (context_.state.Requests.PrintRequested) show();
    // The month name follows the system's language, as in "05 Mar 2024", whose 11 characters fit
    // the box's limit of 15. The user can overwrite the date, and the chart takes whatever the box
    // then holds.
    dateBox_->setText(QLocale::system().toString(QDate::currentDate(), "dd MMM yyyy"));
    captionBox_->setFocus();
}

// Only the colour changes: greyed boxes can still be edited, and their texts still reach
// ChartValues. The tick itself is passed to ChartSteps separately.
void PrintDialgFrm::shadeCaptionAndDate() {
    const QColor colour = FromColourValue(captionDateCheck_->isChecked() ? kBlack : kGreyedText);
    SetTextColour(captionBox_, colour);
    SetTextColour(dateBox_, colour);
}

void PrintDialgFrm::cancel() {
    close();
}

// The keyword is looked for in the caption box, so such a caption cannot be printed as a title.
void PrintDialgFrm::printOrDiagnose() {
    if (IsDiagnosticsKeyword(S(captionBox_->text())))
        showDiagnostics();
    else
        printChart();
}

void PrintDialgFrm::showDiagnostics() {
    ShowMessage(context_,
                "Application path is " + context_.state.Folders.AppFolder + " . Windows path is " +
                    SystemFolder(),
                IconKind::Info, "Tempolan Pro Diagnostics");
}

// The steps are worked out in full before the printer is opened, so a failure in the values leaves
// no print job to abandon.
void PrintDialgFrm::printChart() {
    const ChartSections sections{tempoCheck_->isChecked(), lengthsCheck_->isChecked(),
                                 samplesCheck_->isChecked(), captionDateCheck_->isChecked()};
    const std::optional<std::vector<ChartStep>> steps = ChartSteps(readValues(), sections);
    if (!steps) return printingFailed();
    // A null printer can mean a cancelled dialog or a real failure; outcome tells the two apart.
    PrintService::Outcome outcome{};
    std::unique_ptr<Printer> printer = context_.print.begin(this, captionBox_->text(), &outcome);
    if (!printer) {
        // A cancelled file dialog prints nothing and says nothing; the window stays open.
        if (outcome == PrintService::Outcome::Cancelled) return;
        return printingFailed();
    }
    for (const ChartStep& step : *steps) play(*printer, step);
    // The job counts as printed only once end() succeeds. After a failed end() the job is
    // abandoned first, because printingFailed closes the window.
    if (!printer->end()) {
        printer->abandon();
        return printingFailed();
    }
    close();
}

// Carries out one step. The order matters, since font size and weight are printer settings made by
// separate steps ahead of the lines they are meant for. There is no default branch, so a new Kind
// prints nothing until it gets a case here.
void PrintDialgFrm::play(Printer& printer, const ChartStep& step) {
    switch (step.kind) {
        case ChartStep::Kind::Portrait:
            printer.setPortrait();
            break;
        case ChartStep::Kind::FontSize:
            printer.setFontSize(step.points);
            break;
        case ChartStep::Kind::Bold:
            printer.setBold(step.on);
            break;
        case ChartStep::Kind::Line:
            printer.printLine(Q(step.text));
            break;
        case ChartStep::Kind::Banner: {
            const QPixmap banner = ChartHeadPicture();
            // The size is taken in layout pixels, not raw ones, so a high-resolution banner does
            // not print larger; the factor then turns it into twips.
            const QSizeF size = banner.deviceIndependentSize() * kTwipsPerPixel;
            printer.drawPicture(banner.toImage(), kBannerX, kBannerY, size.width(), size.height());
            break;
        }
        case ChartStep::Kind::Icon:
            // Centred by its left edge: on a printable width of 11000 twips it starts at 5500 -
            // 240 = 5260 and ends at 5740. Its top is wherever the printer's current line stands.
            printer.drawPicture(icon_->pixmap().toImage(),
                                printer.printableWidth() / 2 - kIconSize / 2, printer.currentY(),
                                kIconSize, kIconSize);
            break;
    }
}

void PrintDialgFrm::printingFailed() {
    ShowMessage(context_, "There was a data printing error.", IconKind::Exclaim, "Tempolan Pro");
    close();
}

// Collects the figures as displayed text, so the chart matches what the windows show, rounding
// included. Every window is read whatever the ticks say; leaving out unticked blocks is up to
// ChartSteps.
ChartValues PrintDialgFrm::readValues() {
    ChartValues v;
    v.date = S(dateBox_->text());
    v.caption = S(captionBox_->text());
    const MainFrm::ShownTiming timing = TouchHidden<MainFrm>(context_)->shownTiming();
    v.tempo = S(timing.tempo);
    v.beatsPerBar = S(timing.beatsPerBar);
    v.beatValue = S(timing.beatValue);
    v.delay = S(timing.delay);
    const SngLengthFrm* song = TouchHidden<SngLengthFrm>(context_);
    v.songSeconds = S(song->shownSeconds());
    v.songBars = S(song->shownBars());
    v.stopwatch = S(TouchHidden<XFrm>(context_)->shownTime());
    v.barsPerMinute = S(TouchHidden<BarsPMfrm>(context_)->shownBarsPerMinute());
    const SampCalcFrm::ShownFigures sample = TouchHidden<SampCalcFrm>(context_)->shownFigures();
    v.sampleRate = S(sample.sampleRate);
    v.note = S(sample.note);
    v.pitch = S(sample.pitch);
    v.samplesPerCycle = S(sample.samplesPerCycle);
    v.quantizePrefix = S(sample.quantizePrefix);
    v.quantizeUnit = S(sample.quantizeUnit);
    v.samplesPerMeasure = S(sample.samplesPerMeasure);
    v.sampleLength = S(sample.sampleLength);
    v.totalSamples = S(sample.totalSamples);
    return v;
}

// Reached from Cancel, a finished print, a failed one and the title bar alike.
void PrintDialgFrm::closeEvent(QCloseEvent* event) {
    event->accept();
    // Closing destroys the window: the next opening starts from the initial values.
    context_.forms.destroy(kName);
}

TEMPOLAN_REGISTER_WINDOW(PrintDialgFrm, 0)

}  // namespace tempolan
