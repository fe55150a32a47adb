// Printing: one print job at a time, written line by line from the top of the page in the
// printer's current font, with pictures placed in twips (1440 to the inch). A job goes to the
// default printer; on a system with no printer at all the user is offered a PDF file instead.
// A job is either ended (sent) or abandoned (nothing of it reaches the printer or the file).
#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace tempolan {

class Printer {
  public:
    virtual ~Printer() = default;

    virtual double fontSize() const = 0;  // points
    virtual void setFontSize(double points) = 0;
    virtual void setBold(bool on) = 0;
    virtual void setPortrait() = 0;
    // Prints text at the current position and moves to the start of the next line; an empty
    // text makes an empty line. A line that no longer fits starts a new page.
    virtual void printLine(const QString& text = {}) = 0;
    // Draws a picture with its top left corner at (x, y); a width or height of 0 takes the
    // picture's own size at 15 twips per pixel.
    virtual void drawPicture(const QImage& picture, double xTw, double yTw, double widthTw = 0,
                             double heightTw = 0) = 0;
    virtual double currentY() const = 0;        // twips from the top of the printable area
    virtual double printableWidth() const = 0;  // twips
    // Sends the document; false when the printer or the file refused it.
    virtual bool end() = 0;
    // Discards the document: nothing of it is printed or kept.
    virtual void abandon() = 0;
};

class PrintService {
  public:
    enum class Outcome { Started, Cancelled, Failed };
    virtual ~PrintService() = default;
    // Starts a job. documentName names it in the printer queue and suggests the PDF file's
    // name when there is no printer. Returns null with Cancelled when the user cancelled the
    // file dialog, or with Failed when no job could be started.
    virtual std::unique_ptr<Printer> begin(QWidget* parent, const QString& documentName,
                                           Outcome* outcome) = 0;
};

// The default printer, or a PDF file chosen in a save dialog when hasPrinter() says there is
// none (by default: when the system lists no printer).
std::unique_ptr<PrintService> MakeSystemPrintService(std::function<bool()> hasPrinter = {});
// Every job goes into the PDF file at path (tests and benchmarks print here).
std::unique_ptr<PrintService> MakePdfPrintService(const QString& path);

}  // namespace tempolan
