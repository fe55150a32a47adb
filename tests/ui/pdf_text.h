// Reading a printed page back: the text of a PDF file as pdftotext lays it out, and the page
// rendered as a picture for a person to look at.
#pragma once

#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace tempolan::test {

// The text of the PDF at path, with its lines laid out as printed; empty when it cannot be read.
inline QString PdfText(const QString& path) {
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The lines of the PDF at path with their blanks as printed, one string a line in page order.
// pdftotext reads each blank run as one space, so the blanks are counted back from where
// pdftotext places each word (-bbox): a gap, or the distance from the printable area's left
// edge, divided by the width of a blank at the line's size. The printer's font is Arial
// (Liberation Sans): a word's box is 1.117 times the font size high, a blank 0.2778 wide, so
// each line's printed size in points comes with it.
struct PdfLine {
    QString text;
    double points;
};
inline std::vector<PdfLine> PdfLinesWithSizes(const QString& path) {
    QProcess p;
    p.start("pdftotext", {"-bbox", path, "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const double margin = printer.pageLayout().paintRect(QPageLayout::Point).left();

    struct Word {
        double x0, x1, height;
        QString text;
    };
    std::map<std::pair<int, double>, std::vector<Word>> lines;  // (page, top) -> words
    int page = 0;
    static const QRegularExpression token(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
        "yMax=\"([\\d.]+)\">([^<]*)</word>");
    for (auto m = token.globalMatch(html); m.hasNext();) {
        const QRegularExpressionMatch w = m.next();
        if (w.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        QString text = w.captured(5);
        text.replace("&lt;", "<")
            .replace("&gt;", ">")
            .replace("&quot;", "\"")
            .replace("&#39;", "'");
        text.replace("&amp;", "&");
        const double top = std::round(w.captured(2).toDouble() * 10) / 10;
        lines[{page, top}].push_back({w.captured(1).toDouble(), w.captured(3).toDouble(),
                                      w.captured(4).toDouble() - w.captured(2).toDouble(), text});
    }
    std::vector<PdfLine> out;
    for (auto& [at, words] : lines) {
        std::sort(words.begin(), words.end(),
                  [](const Word& a, const Word& b) { return a.x0 < b.x0; });
        const double blank = 0.2778 * words.front().height / 1.117;
        auto blanks = [blank](double width) {
            return QString(static_cast<int>(std::max(0.0, std::round(width / blank))), ' ');
        };
        QString line = blanks(words.front().x0 - margin) + words.front().text;
        for (std::size_t i = 1; i < words.size(); ++i)
            line += blanks(words[i].x0 - words[i - 1].x1) + words[i].text;
        out.push_back({line, words.front().height / 1.117});
    }
    return out;
}

inline QStringList PdfLines(const QString& path) {
    QStringList out;
    for (const PdfLine& line : PdfLinesWithSizes(path)) out << line.text;
    return out;
}

// Each line's size in points by its text.
inline std::map<QString, double> PdfLineSizes(const QString& path) {
    std::map<QString, double> sizes;
    for (const PdfLine& line : PdfLinesWithSizes(path)) sizes[line.text] = line.points;
    return sizes;
}

// Renders the first page of the PDF at path into pngBase.png (pdftoppm's own naming aside).
inline bool RenderPdfPage(const QString& path, const QString& pngBase) {
    QProcess p;
    p.start("pdftoppm", {"-png", "-r", "60", "-singlefile", path, pngBase});
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

}  // namespace tempolan::test
