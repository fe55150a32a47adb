// HelpTopicsFrm: the topic finder. An edit field over an always-open list of the library's
// titles (FinderTitles, in its own order). Typing moves the list's highlight to the first title
// that begins with what was typed, whatever its case, without touching what was typed; a
// clicked row puts its title into the edit field. Display (or Enter, or a double-click on a
// row) shows the edit field's text as a topic in the viewer, which closes the finder; Cancel
// (or Escape) closes it.
#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <QWidget>

#include "ui/widgets/app_context.h"

namespace tempolan {

class HelpTopicsFrm : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* kName = "HelpTopicsFrm";
    explicit HelpTopicsFrm(AppContext& context);
    void load();

    void highlightTyped(const QString& typed);  // typing in the edit field
    void showTypedTopic();                      // Display
    void cancel();                              // Cancel

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    AppContext& context_;
    QLineEdit* topicEdit_ = nullptr;
    QListWidget* titleList_ = nullptr;
    bool closing_ = false;
};

}  // namespace tempolan
