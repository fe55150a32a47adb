// Reading a printed page back: the text of a PDF file as pdftotext lays it out, and the page
// rendered as a picture for a person to look at.
#pragma once

#include <QProcess>
#include <QString>

namespace tempolan::test {

// The text of the PDF at path, with its lines laid out as printed; empty when it cannot be read.
inline QString PdfText(const QString& path) {
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Renders the first page of the PDF at path into pngBase.png (pdftoppm's own naming aside).
inline bool RenderPdfPage(const QString& path, const QString& pngBase) {
    QProcess p;
    p.start("pdftoppm", {"-png", "-r", "60", "-singlefile", path, pngBase});
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

}  // namespace tempolan::test
