// PrintDialgFrm: the print setup window. Four check boxes choose the chart's blocks, a caption
// and a date head it, and "&Print" prints it on the default printer (or into a PDF file the
// user picks when the system has no printer).
//
//   Print -> the diagnostics keyword? the message, nothing printed
//         -> the texts the other windows show (a window that is not open is built hidden, as
//            it would be opened now) -> ChartSteps (logic/print) -> the printer -> closed
// Any failure abandons the job, says "There was a data printing error." and closes the window.
// Closing destroys the window, so every opening starts from the initial values.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "logic/print/chart.h"
#include "ui/widgets/app_context.h"

namespace tempolan {

class Printer;

class PrintDialgFrm : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* kName = "PrintDialgFrm";
    explicit PrintDialgFrm(AppContext& context);
    void load();

    // The caption and date boxes in black while their check box is ticked, else in grey.
    void shadeCaptionAndDate();
    void printOrDiagnose();  // Print
    void cancel();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void showDiagnostics();
    void printChart();
    void printingFailed();
    void play(Printer& printer, const ChartStep& step);
    ChartValues readValues();
    // The text a control of another window shows now, or would show if opened now.

    AppContext& context_;
    QCheckBox* tempoCheck_ = nullptr;
    QCheckBox* lengthsCheck_ = nullptr;
    QCheckBox* samplesCheck_ = nullptr;
    QCheckBox* captionDateCheck_ = nullptr;
    QLineEdit* dateBox_ = nullptr;
    QLineEdit* captionBox_ = nullptr;
    QLabel* icon_ = nullptr;
};

}  // namespace tempolan
