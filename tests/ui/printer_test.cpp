// The printer: lines, sizes and pictures land on a PDF page; an abandoned or failed job leaves
// nothing behind; with no printer on the system the user picks a PDF file or cancels.
#include "platform/printer.h"

#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "file_size_limit.h"
#include "pdf_text.h"

using namespace tempolan;
using namespace tempolan::test;

class PrinterTest : public QObject {
    Q_OBJECT
  private slots:
    void linesAndPicturesReachThePage() {
        QTemporaryDir dir;
        const QString path = dir.filePath("page.pdf");
        PrintService::Outcome outcome{};
        auto job = MakePdfPrintService(path)->begin(nullptr, "Page", &outcome);
        QCOMPARE(outcome, PrintService::Outcome::Started);
        QCOMPARE(job->fontSize(), 12.0);
        job->setPortrait();
        QImage picture(32, 32, QImage::Format_RGB32);
        picture.fill(Qt::red);
        job->drawPicture(picture, 60, 60);
        job->printLine("  First line");
        const double y = job->currentY();
        job->printLine();
        QVERIFY(job->currentY() > y);
        job->setBold(true);
        job->setFontSize(15);
        job->printLine(" Bold caption");
        QVERIFY(job->printableWidth() > 8000);  // an A4 or Letter page is over 5.5 inches wide
        // Enough lines to need a second page.
        job->setFontSize(12);
        for (int i = 0; i < 80; ++i) job->printLine(QString("Line %1").arg(i));
        QVERIFY(job->end());
        const QString text = PdfText(path);
        QVERIFY2(text.contains("First line"), qPrintable(text));
        QVERIFY(text.contains("Bold caption"));
        QVERIFY(text.contains("Line 79"));
        QVERIFY(text.contains('\f'));  // a page break
    }

    void abandonedAndFailedJobsLeaveNoFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("page.pdf");
        PrintService::Outcome outcome{};
        auto job = MakePdfPrintService(path)->begin(nullptr, "Page", &outcome);
        job->printLine("Never printed");
        job->abandon();
        job.reset();
        QVERIFY(!QFile::exists(path));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);

        // A folder that cannot be written: the job does not start.
        auto none =
            MakePdfPrintService(dir.filePath("missing/page.pdf"))->begin(nullptr, "Page", &outcome);
        QVERIFY(!none);
        QCOMPARE(outcome, PrintService::Outcome::Failed);
    }

    // A page printed over an existing file on a full disk: with no room at all, and with
    // room for the start of the page only. The job fails, the old file keeps every byte, and
    // no scratch file is left.
    void fullDisk_failsAndLeavesTheOldFileAsItWas() {
        QTemporaryDir dir;
        const QString path = dir.filePath("song.pdf");
        QByteArray old;
        {
            PrintService::Outcome outcome{};
            auto job = MakePdfPrintService(path)->begin(nullptr, "Song", &outcome);
            job->printLine("The old page");
            QVERIFY(job->end());
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            old = f.readAll();
        }
        for (const rlim_t room : {rlim_t{0}, rlim_t{2000}}) {
            PrintService::Outcome outcome{};
            auto job = MakePdfPrintService(path)->begin(nullptr, "Song", &outcome);
            QCOMPARE(outcome, PrintService::Outcome::Started);
            for (int i = 0; i < 40; ++i) job->printLine(QString("A new line %1").arg(i));
            bool ended = false;
            {
                FileSizeLimit full(room);
                ended = job->end();
            }
            QVERIFY2(!ended, qPrintable(QString("room for %1 bytes").arg(room)));
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), old);
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                     QStringList{"song.pdf"});
        }
    }

    // With no printer, the save dialog offers "<name>.pdf"; what the user accepts is printed,
    // and cancelling starts nothing.
    void withoutAPrinterTheUserPicksAFile() {
        QTemporaryDir dir;
        qputenv("HOME", dir.path().toUtf8());
        auto service = MakeSystemPrintService([] { return false; });
        QString offered;
        auto answer = [&](bool accept) {
            QTimer::singleShot(0, [&, accept] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                offered = name->text();
                if (accept) {
                    name->setText(dir.filePath("New Song"));
                    QTest::keyClick(name, Qt::Key_Return);
                } else {
                    QTest::keyClick(name, Qt::Key_Escape);
                }
            });
        };
        PrintService::Outcome outcome{};
        answer(false);
        QVERIFY(!service->begin(nullptr, "New/Song", &outcome));
        QCOMPARE(outcome, PrintService::Outcome::Cancelled);
        QCOMPARE(offered, QString("New-Song.pdf"));

        // Direction marks in the document's name are left out of the file name offered.
        answer(false);
        QVERIFY(!service->begin(nullptr, QString::fromUtf8("\u202Egnos\u2069 \u2066mix\u200F"),
                                &outcome));
        QCOMPARE(offered, QString("gnos mix.pdf"));

        answer(true);
        auto job = service->begin(nullptr, "New Song", &outcome);
        QCOMPARE(outcome, PrintService::Outcome::Started);
        QCOMPARE(offered, QString("New Song.pdf"));
        job->printLine("Saved instead of printed");
        QVERIFY(job->end());
        QVERIFY(PdfText(dir.filePath("New Song.pdf")).contains("Saved instead of printed"));
    }

    // A name typed without ".pdf" gets it inside the dialog, so the dialog asks before it lets
    // the page replace a file of that name. The page keeps the mode of the file it replaces,
    // and a new file takes the user's umask.
    void withoutAPrinter_theDialogAsksBeforeReplacingAFile() {
        QTemporaryDir dir;
        qputenv("HOME", dir.path().toUtf8());
        const QString song = dir.filePath("song.pdf");
        {
            QFile f(song);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("the old page") > 0);
        }
        ::chmod(QFile::encodeName(song).constData(), 0604);
        const mode_t savedMask = ::umask(027);
        auto service = MakeSystemPrintService([] { return false; });
        QString question;
        // Types the name into the save dialog and presses Enter; a question whether to replace
        // a file gets the reply, and a dialog still open after it is cancelled.
        auto answer = [&](const QString& typed, QMessageBox::StandardButton reply) {
            question.clear();
            QTimer::singleShot(0, [&, typed, reply] {
                QPointer<QFileDialog> dialog =
                    qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                name->clear();
                QTest::keyClicks(name, typed);
                QTimer::singleShot(0, [&, reply] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    if (!box) return;
                    question = box->text();
                    box->button(reply)->click();
                });
                QTest::keyClick(name, Qt::Key_Return);
                if (dialog && dialog->isVisible()) QTest::keyClick(name, Qt::Key_Escape);
            });
        };
        auto print = [&](const QString& line) {
            PrintService::Outcome outcome{};
            auto job = service->begin(nullptr, "Song", &outcome);
            if (!job) return outcome;
            job->printLine(line);
            return job->end() ? outcome : PrintService::Outcome::Failed;
        };
        auto mode = [](const QString& path) {
            struct stat st {};
            ::stat(QFile::encodeName(path).constData(), &st);
            return st.st_mode & 07777;
        };

        answer("song", QMessageBox::No);
        QCOMPARE(print("Not this one"), PrintService::Outcome::Cancelled);
        QVERIFY2(question.startsWith("song.pdf already exists."), qPrintable(question));
        QFile old(song);
        QVERIFY(old.open(QIODevice::ReadOnly) && old.readAll() == "the old page");

        answer("song", QMessageBox::Yes);
        QCOMPARE(print("The new page"), PrintService::Outcome::Started);
        QVERIFY(!question.isEmpty());
        QVERIFY(PdfText(song).contains("The new page"));
        QCOMPARE(mode(song), 0604u);

        answer("fresh", QMessageBox::Yes);
        QCOMPARE(print("A new file"), PrintService::Outcome::Started);
        QVERIFY(question.isEmpty());
        QVERIFY(PdfText(dir.filePath("fresh.pdf")).contains("A new file"));
        QCOMPARE(mode(dir.filePath("fresh.pdf")), 0640u);
        ::umask(savedMask);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
};

QTEST_MAIN(PrinterTest)
#include "printer_test.moc"
