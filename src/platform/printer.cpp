#include "platform/printer.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace tempolan {
namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerPixel = 15.0;  // a picture's own size, at 96 pixels to the inch

// One job over QPrinter. A PDF job writes into a scratch file beside its target and moves it
// into place only when the job ends, so an abandoned or failed job leaves no file behind.
class QtPrinter final : public Printer {
public:
    explicit QtPrinter(const QString& documentName) : printer_(QPrinter::HighResolution) {
        printer_.setDocName(documentName);
        printer_.setPageOrientation(QPageLayout::Portrait);
        font_.setPointSizeF(12);
    }
    ~QtPrinter() override {
        if (painter_.isActive()) abandon();
    }

    // Sends the job to a PDF file instead of the default printer.
    bool toPdf(const QString& path) {
        target_ = path;
        scratch_ = std::make_unique<QTemporaryFile>(QFileInfo(path).absolutePath() +
                                                    "/.tempolan-print-XXXXXX.pdf");
        if (!scratch_->open()) return false;
        scratch_->close();
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(scratch_->fileName());
        return true;
    }

    bool start() {
        if (!painter_.begin(&printer_)) return false;
        painter_.setFont(font_);
        return true;
    }

    double fontSize() const override { return font_.pointSizeF(); }
    void setFontSize(double points) override {
        font_.setPointSizeF(points > 0 ? points : 1);
        painter_.setFont(font_);
    }
    void setBold(bool on) override {
        font_.setBold(on);
        painter_.setFont(font_);
    }
    void setPortrait() override { printer_.setPageOrientation(QPageLayout::Portrait); }

    void printLine(const QString& text) override {
        const QFontMetricsF metrics(font_, &printer_);
        if (y_ > 0 && y_ + metrics.height() > pageHeight()) {
            printer_.newPage();
            y_ = 0;
        }
        if (!text.isEmpty()) painter_.drawText(QPointF(0, y_ + metrics.ascent()), text);
        y_ += metrics.lineSpacing();
    }

    void drawPicture(const QImage& picture, double xTw, double yTw, double widthTw,
                     double heightTw) override {
        const double w = widthTw > 0 ? widthTw : picture.width() * kTwipsPerPixel;
        const double h = heightTw > 0 ? heightTw : picture.height() * kTwipsPerPixel;
        painter_.drawImage(QRectF(px(xTw), px(yTw), px(w), px(h)), picture);
    }

    double currentY() const override { return y_ / px(1); }
    double printableWidth() const override {
        return printer_.pageLayout().paintRectPixels(printer_.resolution()).width() / px(1);
    }

    bool end() override {
        if (!painter_.isActive() || !painter_.end()) return false;
        if (target_.isEmpty()) return printer_.printerState() != QPrinter::Error;
        QFile::remove(target_);
        if (!QFile::rename(scratch_->fileName(), target_)) return false;
        scratch_->setAutoRemove(false);
        return true;
    }

    void abandon() override {
        if (target_.isEmpty()) printer_.abort();
        if (painter_.isActive()) painter_.end();
        // The scratch file, if any, goes with scratch_.
    }

private:
    double px(double twips) const { return twips * printer_.resolution() / kTwipsPerInch; }
    double pageHeight() const {
        return printer_.pageLayout().paintRectPixels(printer_.resolution()).height();
    }

    QPrinter printer_;
    QPainter painter_;
    QFont font_{"Arial"};
    double y_ = 0;  // device pixels from the top of the printable area
    QString target_;
    std::unique_ptr<QTemporaryFile> scratch_;
};

std::unique_ptr<Printer> StartJob(std::unique_ptr<QtPrinter> job, PrintService::Outcome* outcome) {
    if (!job->start()) {
        *outcome = PrintService::Outcome::Failed;
        return nullptr;
    }
    *outcome = PrintService::Outcome::Started;
    return job;
}

// A file name made from a document's name: no folder separators or control characters.
QString FileNameFor(const QString& documentName) {
    QString name;
    for (QChar c : documentName)
        name += (c == '/' || c == '\\' || c.category() == QChar::Other_Control) ? QChar('-') : c;
    name = name.trimmed();
    if (name.isEmpty() || name.startsWith('.')) name.prepend("Tempolan Pro");
    return name + ".pdf";
}

class SystemPrintService final : public PrintService {
public:
    explicit SystemPrintService(std::function<bool()> hasPrinter)
        : hasPrinter_(hasPrinter ? std::move(hasPrinter) : [] {
              return !QPrinterInfo::availablePrinterNames().isEmpty();
          }) {}

    std::unique_ptr<Printer> begin(QWidget* parent, const QString& documentName,
                                   Outcome* outcome) override {
        auto job = std::make_unique<QtPrinter>(documentName);
        if (!hasPrinter_()) {
            QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
            QString path = QFileDialog::getSaveFileName(
                parent, "Save the Page as a PDF File",
                QDir(folder).filePath(FileNameFor(documentName)), "PDF files (*.pdf)");
            if (path.isEmpty()) {
                *outcome = Outcome::Cancelled;
                return nullptr;
            }
            if (QFileInfo(path).suffix().isEmpty()) path += ".pdf";
            if (!job->toPdf(path)) {
                *outcome = Outcome::Failed;
                return nullptr;
            }
        }
        return StartJob(std::move(job), outcome);
    }

private:
    std::function<bool()> hasPrinter_;
};

class PdfPrintService final : public PrintService {
public:
    explicit PdfPrintService(QString path) : path_(std::move(path)) {}
    std::unique_ptr<Printer> begin(QWidget*, const QString& documentName,
                                   Outcome* outcome) override {
        auto job = std::make_unique<QtPrinter>(documentName);
        if (!job->toPdf(path_)) {
            *outcome = Outcome::Failed;
            return nullptr;
        }
        return StartJob(std::move(job), outcome);
    }

private:
    QString path_;
};

}  // namespace

std::unique_ptr<PrintService> MakeSystemPrintService(std::function<bool()> hasPrinter) {
    return std::make_unique<SystemPrintService>(std::move(hasPrinter));
}

std::unique_ptr<PrintService> MakePdfPrintService(const QString& path) {
    return std::make_unique<PdfPrintService>(path);
}

}  // namespace tempolan
