#include "platform/printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cstdio>

namespace tempolan {
namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerPixel = 15.0;  // a picture's own size, at 96 pixels to the inch

// The process's umask, which can only be read by setting it.
mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Whether the PDF file at path reached the disk whole: synced (where a disk that allocates late
// reports that it is full), not empty, and ending in the trailer's "%%EOF". Qt's PDF engine
// does not report failed writes, so a full disk would otherwise pass for a printed page.
bool PdfComplete(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool whole = ::fsync(fd) == 0 && ::fstat(fd, &st) == 0 && st.st_size > 0;
    if (whole) {
        // The trailer's last line, give or take the line ends after it.
        char tail[32] = {};
        const off_t from = st.st_size > off_t{sizeof tail} ? st.st_size - off_t{sizeof tail} : 0;
        const ssize_t got = ::pread(fd, tail, sizeof tail, from);
        whole =
            got > 0 && QByteArray(tail, static_cast<qsizetype>(got)).trimmed().endsWith("%%EOF");
    }
    ::close(fd);
    return whole;
}

// One job over QPrinter. A PDF job writes into a scratch file beside its target and moves it
// into place only when the job ends and the file is found whole, so an abandoned or failed job
// (a full disk among them) leaves no file behind, and a file it would have replaced as it was.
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
        // The scratch file is the user's alone until now; the page takes the mode of the file
        // it replaces, or of any new file the user makes.
        const QByteArray scratch = QFile::encodeName(scratch_->fileName());
        const QByteArray target = QFile::encodeName(target_);
        struct stat replaced {};
        mode_t mode = 0666 & ~CurrentUmask();
        if (::stat(target.constData(), &replaced) == 0) mode = replaced.st_mode & 07777;
        if (!PdfComplete(scratch) || ::chmod(scratch.constData(), mode) != 0 ||
            ::rename(scratch.constData(), target.constData()) != 0) {
            scratch_->remove();
            return false;
        }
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

// The invisible marks that change the direction text runs in, which can make a file name
// read otherwise than it is ("evil\u202Efdp.exe" shows as "evilexe.pdf").
bool IsBidiControl(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) ||
           (u >= 0x2066 && u <= 0x2069);
}

// A file name made from a document's name: no folder separators, control characters or
// direction marks.
QString FileNameFor(const QString& documentName) {
    QString name;
    for (QChar c : documentName) {
        if (IsBidiControl(c)) continue;
        name += (c == '/' || c == '\\' || c.category() == QChar::Other_Control) ? QChar('-') : c;
    }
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
            QFileDialog dialog(parent, "Save the Page as a PDF File", folder, "PDF files (*.pdf)");
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            // The dialog adds the suffix to a name typed without one before it asks whether to
            // replace an existing file, so the question covers the file really written.
            dialog.setDefaultSuffix("pdf");
            dialog.selectFile(FileNameFor(documentName));
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
                *outcome = Outcome::Cancelled;
                return nullptr;
            }
            if (!job->toPdf(dialog.selectedFiles().constFirst())) {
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
