// A print service whose jobs fail to start, fail as they are sent (the page is made and then
// thrown away), or are cancelled by the user in the file dialog.
#pragma once

#include <memory>

#include "platform/printer.h"

namespace tempolan::test {

class BrokenPrintService : public PrintService {
  public:
    enum Mode { FailToStart, FailToSend, Cancel };
    explicit BrokenPrintService(Mode mode, QString path)
        : mode_(mode), pdf_(MakePdfPrintService(path)) {}
    std::unique_ptr<Printer> begin(QWidget* parent, const QString& name,
                                   Outcome* outcome) override {
        if (mode_ != FailToSend) {
            *outcome = mode_ == Cancel ? Outcome::Cancelled : Outcome::Failed;
            return nullptr;
        }
        return std::make_unique<Unsent>(pdf_->begin(parent, name, outcome));
    }

  private:
    // Prints into the PDF but reports the sending as failed, leaving nothing behind.
    struct Unsent : Printer {
        explicit Unsent(std::unique_ptr<Printer> job) : job_(std::move(job)) {}
        double fontSize() const override { return job_->fontSize(); }
        void setFontSize(double points) override { job_->setFontSize(points); }
        void setBold(bool on) override { job_->setBold(on); }
        void setPortrait() override { job_->setPortrait(); }
        void printLine(const QString& text) override { job_->printLine(text); }
        void drawPicture(const QImage& p, double x, double y, double w, double h) override {
            job_->drawPicture(p, x, y, w, h);
        }
        double currentY() const override { return job_->currentY(); }
        double printableWidth() const override { return job_->printableWidth(); }
        bool end() override {
            job_->abandon();
            return false;
        }
        void abandon() override { job_->abandon(); }
        std::unique_ptr<Printer> job_;
    };
    Mode mode_;
    std::unique_ptr<PrintService> pdf_;
};

}  // namespace tempolan::test
