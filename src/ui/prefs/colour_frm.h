// ColourFrm: Display Preferences. Eight scheme panels (display background, display text and
// grid lines together, each panel a preview of its scheme), five caption colour swatches and
// the help tips option. Every choice goes into DisplayPrefs and is painted onto every window
// at once (ApplyTextColour, ApplyBackColour, ApplyLabelColour, the grid line colour, the status
// line). "&SAVE SETTINGS" writes records 3 to 7 of the settings file and closes the window;
// closing it otherwise keeps the choices for this run only (the About window reads the file
// again). The main window's loading brings it into being hidden, so that its tips option
// matches TipsOn; closing destroys it, and the next opening selects the option afresh.
#pragma once

#include <QLabel>
#include <QRadioButton>
#include <QWidget>

#include "logic/settings/display_prefs.h"
#include "ui/widgets/app_context.h"
#include "ui/widgets/display_colours.h"

namespace tempolan {

class ColourFrm : public QWidget, public ColouredWindow {
    Q_OBJECT
  public:
    static constexpr const char* kName = "ColourFrm";
    explicit ColourFrm(AppContext& context);
    void load();

    ColourTargets colourTargets() const override { return {}; }
    // The About window read the settings again: the tips option follows TipsOn.
    void applyDisplayOptions() override { selectTipsOption(); }

    void applyScheme(const ColourScheme& scheme);
    void chooseCaptionColour(const CaptionSwatch& swatch);
    void showTips();
    void hideTips();
    void saveAndClose();
    // Writes the display preferences to the settings file; false when it could not be opened.
    bool savePrefs();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void selectTipsOption();
    void onChosen(QRadioButton* option, void (ColourFrm::*chosen)());
    const ColourScheme* schemeOf(QObject* panel) const;

    AppContext& context_;
    QRadioButton* tipsOptn_ = nullptr;
    QRadioButton* noTipsOptn_ = nullptr;
    QLabel* ssPanel7_ = nullptr;
    QObject* pressed_ = nullptr;  // the click panel a button went down on
};

}  // namespace tempolan
