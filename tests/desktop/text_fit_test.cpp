// Every label, button, check box, option button and text box of every window shows its whole
// text inside its box, at the fonts the desktop has, on a normal screen and (run a second time
// with QT_SCALE_FACTOR=2) on one of twice the density. A misfit is printed with the pixels its
// text needs and the pixels its box has.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <QTest>
#include <optional>

#include "desktop_support.h"
#include "ui/ui_support.h"
#include "ui/widgets/forms.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {

struct Misfit {
    QString control;
    QSize needed;
    QSize available;
};

// The text as drawn: a mnemonic's "&" is not shown, "&&" shows one.
QString WithoutMnemonic(QString text) {
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove('&');
    text.replace(QChar('\x01'), '&');
    return text;
}

bool Shows(const QWidget* control, const QWidget* window) {
    if (!control->isVisibleTo(window) || control->width() <= 0 || control->height() <= 0)
        return false;
    // A control placed outside its parent's area is never seen.
    return !control->parentWidget() ||
           control->parentWidget()->rect().intersects(control->geometry());
}

std::optional<Misfit> LabelMisfit(const QLabel* label) {
    if (label->text().isEmpty() || !label->pixmap().isNull()) return std::nullopt;
    if (label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
        return std::nullopt;
    const QString text = label->buddy() ? WithoutMnemonic(label->text()) : label->text();
    QRect box = label->contentsRect();
    const int m = label->margin();
    box.adjust(m, m, -m, -m);
    // A label drawn on a framed panel has the panel's inside, not its border.
    if (const auto* panel = qobject_cast<const QFrame*>(label->parentWidget()))
        box &= panel->contentsRect().translated(-label->pos());
    const QFontMetrics fm(label->font());
    QSize needed;
    if (label->wordWrap()) {
        // A word longer than the box's width comes out wider than the box.
        needed = fm.boundingRect(box, Qt::TextWordWrap | label->alignment(), text).size();
    } else {
        needed = fm.boundingRect(QRect(0, 0, 100000, 100000), label->alignment(), text).size();
        needed.setWidth(0);
        for (const QString& line : text.split('\n'))
            needed.setWidth(std::max(needed.width(), fm.horizontalAdvance(line)));
    }
    if (needed.width() <= box.width() && needed.height() <= box.height()) return std::nullopt;
    return Misfit{{}, needed, box.size()};
}

std::optional<Misfit> ButtonMisfit(const QAbstractButton* button) {
    if (button->text().isEmpty()) return std::nullopt;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(button))
        contents = QStyle::SE_RadioButtonContents;
    else if (!qobject_cast<const QPushButton*>(button))
        return std::nullopt;
    const QRect box = button->style()->subElementRect(contents, &option, button);
    const QFontMetrics fm(button->font());
    QSize needed = fm.size(Qt::TextShowMnemonic, button->text());
    if (!button->icon().isNull()) needed.rwidth() += button->iconSize().width() + 4;
    if (needed.width() <= box.width() && needed.height() <= box.height()) return std::nullopt;
    return Misfit{{}, needed, box.size()};
}

std::optional<Misfit> TextBoxMisfit(const QLineEdit* box) {
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    QRect inner = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    inner = inner.marginsRemoved(box->textMargins());
    // The text box keeps a margin of 2 pixels each side and 1 above and below its text.
    inner.adjust(2, 1, -2, -1);
    const QFontMetrics fm(box->font());
    const QSize needed(fm.horizontalAdvance(box->displayText()), fm.height());
    if (needed.width() <= inner.width() && needed.height() <= inner.height()) return std::nullopt;
    return Misfit{{}, needed, inner.size()};
}

QList<Misfit> Misfits(QWidget* window) {
    QList<Misfit> found;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!Shows(control, window)) continue;
        std::optional<Misfit> misfit;
        if (auto* label = qobject_cast<QLabel*>(control))
            misfit = LabelMisfit(label);
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            misfit = ButtonMisfit(button);
        else if (auto* box = qobject_cast<QLineEdit*>(control))
            misfit = TextBoxMisfit(box);
        if (!misfit) continue;
        misfit->control = window->objectName() + "." + control->objectName();
        found << *misfit;
    }
    return found;
}

QString Report(const QList<Misfit>& misfits) {
    QStringList lines;
    for (const Misfit& m : misfits)
        lines << QString("%1 needs %2x%3 px, has %4x%5 px")
                     .arg(m.control)
                     .arg(m.needed.width())
                     .arg(m.needed.height())
                     .arg(m.available.width())
                     .arg(m.available.height());
    return lines.join('\n');
}

}  // namespace

class TextFit : public ShownProgramTest {
    Q_OBJECT

  private slots:
    void everyWindowAtItsFirstShowing() {
        QList<Misfit> misfits;
        for (const QString& name : Forms::AllWindows()) {
            QWidget* window = App().forms.get(name);
            QVERIFY2(window, qPrintable(name));
            misfits << Misfits(window);
        }
        QVERIFY2(misfits.isEmpty(), qPrintable("\n" + Report(misfits)));
    }

    // At 1 bpm the echo grid's seconds labels read their longest, "60.00" and "120.00".
    void echoGridAtOneBeatPerMinute() {
        auto* tempo = Control<QLineEdit>("MainFrm", "TempoTxt");
        tempo->setText("1");
        QCOMPARE(tempo->text(), QString("1.00"));
        QCOMPARE(Control<QLabel>("MainFrm", "GraphDT2lbl")->text(), QString("120.00"));
        const QList<Misfit> misfits = Misfits(Window("MainFrm"));
        QVERIFY2(misfits.isEmpty(), qPrintable("\n" + Report(misfits)));
    }
};

TEMPOLAN_DESKTOP_MAIN(TextFit)
#include "text_fit_test.moc"
