// Renders each control of the widget kit offscreen, under the application's sheets, to PNGs in
// <build>/widget-shots, so their looks can be checked by eye. Pictures that are not drawn yet are
// replaced by plain stand-ins, so the knob's own needle and arc still show.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "circlesliderwithspinbox.h"
#include "commonhelper.h"
#include "custombutton.h"
#include "customcircleslider.h"
#include "mycombobox.h"
#include "prompt.h"

namespace {

// Base names, which main() turns into resource paths. The order matters: the sheets are joined as
// listed, and of two equally specific rules the later one wins.
const QStringList Sheets{"mainwindow", "title",   "presetList", "chain", "paraTop",      "paraSetting",
                         "loading",    "ctrldlg", "exp",        "menu",  "mymessagebox", "navigationBar"};

// A 40-pixel disc centred in a picture of the size fillMissingPictures gives the knobs. The
// transparent fill comes first because a new QPixmap has undefined contents.
QPixmap standInFace() {
    QPixmap pix(58, 58);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(58, 61, 66));
    p.drawEllipse(QRectF(9, 9, 40, 40));
    return pix;
}

QPixmap standInNeedle() {
    QPixmap pix(4, 14);
    pix.fill(QColor(220, 220, 220));
    return pix;
}

// Gives every knob under w stand-in pictures where its sheet left them empty.
void fillMissingPictures(QWidget *w) {
    for (CustomCircleSlider *knob : w->findChildren<CustomCircleSlider *>()) {
        knob->ensurePolished();
        if (knob->backgroundImage().isNull())
            knob->setBackgroundImage(standInFace());
        if (knob->needleImage().isNull())
            knob->setNeedleImage(standInNeedle());
        knob->setFixedSize(58, 58);
    }
}

// The resource picture, or a stand-in drawn into dir: a rounded plate, outlined when selected.
QString picture(const QString &resource, const QString &dir, const QColor &colour, bool selected) {
    // A real picture is passed on by its resource path. Only a missing one is drawn, and then
    // handed over as a file path, so callers can treat both alike.
    if (QFile::exists(resource))
        return resource;
    QPixmap pix(80, 100);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(selected ? QPen(Qt::white, 3) : Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(8, 10, 64, 80), 8, 8);
    // The painter has to be finished before the pixmap it draws on is saved.
    p.end();
    // The resource's own file name is kept, so the four states of a button get separate files, for
    // example standin-delay_on.png and standin-delay_on_pressed.png.
    const QString path = dir + "/standin-" + QFileInfo(resource).fileName();
    pix.save(path);
    return path;
}

QWidget *backdrop() {
    auto *w = new QWidget;
    // The palette's Window colour is painted by the widget itself only with this switched on.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor(30, 31, 34));
    w->setPalette(pal);
    return w;
}

// The order counts: filling in pictures also fixes the knob sizes, so it precedes adjustSize, and
// pending events are handled before the grab so that layouts have settled. A picture that cannot
// be written gives a warning and does not change the program's exit code.
void save(QWidget *w, const QString &dir, const QString &name) {
    w->ensurePolished();
    fillMissingPictures(w);
    w->adjustSize();
    w->show();
    QApplication::processEvents();
    const QString path = dir + "/" + name + ".png";
    if (!w->grab().save(path))
        qWarning("could not write %s", qPrintable(path));
    else
        qInfo("%s", qPrintable(path));
}

// Stands for the look of an active control. It is set on the control itself and names the child
// parts by object name, so those names must match the ones the control gives them.
const QString Normal = "QLineEdit#paraLineEdit{color:#CACACA;} QLabel#paraName{color:#CACACA;} "
                       "CustomCircleSlider {qproperty-backgroundImage: "
                       "url(:/resource/img/presetPara/paraSetting/background.png);}";
// The same rules with darker text, for a control that is out of use.
const QString Grey = "QLineEdit#paraLineEdit{color:#828282;} QLabel#paraName{color:#828282;} "
                     "CustomCircleSlider {qproperty-backgroundImage: "
                     "url(:/resource/img/presetPara/paraSetting/background.png);}";

} // namespace

int main(int argc, char **argv) {
    // Must come before the QApplication, whose constructor picks the platform plugin. With
    // "offscreen" the program runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList paths;
    for (const QString &s : Sheets)
        paths << ":/qss/qss/" + s + ".qss";
    // Loaded before any widget exists, so the shots are made under the complete sheet from the
    // start.
    CommonHelper::loadQss(paths);
    const QString dir = QString(TEST_BUILD_DIR) + "/widget-shots";
    QDir().mkpath(dir);

    // Knob faces at the start, middle and end of a 0..100 range.
    {
        QWidget *row = backdrop();
        auto *layout = new QHBoxLayout(row);
        for (int v : {0, 13, 50, 100}) {
            auto *knob = new CustomCircleSlider;
            // The range goes first: a dial starts out as 0..99 and would cut the value 100 down to
            // 99.
            knob->setRange(0, 100);
            knob->setValue(v);
            knob->setValueColor(QColor("#63E38C"));
            layout->addWidget(knob);
        }
        save(row, dir, "knobs");
    }

    // A module page's row: dB, decimals with a unit, HIGH CUT at OFF, a list, and a greyed time.
    {
        QWidget *row = backdrop();
        auto *layout = new QHBoxLayout(row);
        // The numbers are end, start, step and decimals, in that order, and setValue takes an
        // index. Index 114 is therefore -60 + 114 * 0.5 = -3 dB.
        auto *threshold =
            new CircleSliderWithSpinBox("#3A3D42", "#63E38C", "THRESHOLD", 0, -60, 0.5, 0, " dB");
        threshold->setValue(114);
        auto *ratio = new CircleSliderWithSpinBox("#3A3D42", "#63E38C", "RATIO", 10.0, 1.0, 0.2, 1, ":1");
        // Index 3 stands for 1.0 + 3 * 0.2 = 1.6.
        ratio->setValue(3);
        // The start lies above the end and the step is negative. The index is left at 0, the
        // start, which this parameter shows as OFF.
        auto *highCut =
            new CircleSliderWithSpinBox("#3A3D42", "#63E38C", "HIGH CUT", 3000, 20001, -1, 0, " Hz");
        auto *tempo = new CircleSliderWithSpinBox("#3A3D42", "#63E38C", "TEMPO",
                                                  QStringList{"OFF", "1/4", "1/4T", "1/4D", "1/8"});
        // The index selects a label, here "1/8", the last of the five.
        tempo->setValue(4);
        auto *time = new CircleSliderWithSpinBox("#3A3D42", "#63E38C", "TIME", 2000, 20, 1, 0, " ms");
        // 20 + 230 * 1 = 250 ms.
        time->setValue(230);
        for (ParaWidgetBase *c :
             {static_cast<ParaWidgetBase *>(threshold), static_cast<ParaWidgetBase *>(ratio),
              static_cast<ParaWidgetBase *>(highCut), static_cast<ParaWidgetBase *>(tempo)})
            c->setStyleSheet(Normal);
        // Left out of the loop above because it gets the grey sheet. Disabling the control is a
        // separate step from colouring it.
        time->setStyleSheet(Grey);
        time->setEnabled(false);
        for (QWidget *c :
             {static_cast<QWidget *>(threshold), static_cast<QWidget *>(ratio),
              static_cast<QWidget *>(highCut), static_cast<QWidget *>(tempo), static_cast<QWidget *>(time)}) {
            c->setFixedSize(180, 140);
            layout->addWidget(c);
        }
        save(row, dir, "parameter-controls");
    }

    // The input-level knob of the system page, its name hidden.
    {
        QWidget *row = backdrop();
        auto *layout = new QHBoxLayout(row);
        auto *level = new CircleSliderWithSpinBox("#FF0000", "#63E38C", "", 20, 0, 1, 0, " dB");
        // Switches the text to the input level's own scale: index 9 reads 0.5 dB, not the 9 dB
        // that start and step would give.
        level->setIsSystemInputLevel(true);
        // The first flag hides the name, the second leaves the value field visible.
        level->setSubWidgetHideState(true, false);
        level->setValue(9);
        layout->addWidget(level);
        save(row, dir, "input-level");
    }

    // Two chain buttons: DELAY selected and on, REVERB not selected and off.
    {
        QWidget *row = backdrop();
        auto *layout = new QHBoxLayout(row);
        for (const QString &key : {QString("delay"), QString("reverb")}) {
            auto *b = new CustomButton(
                picture(":/resource/img/chain/ON/" + key + "_on_pressed.png", dir, "#63E38C", true),
                picture(":/resource/img/chain/OFF/" + key + "_off_pressed.png", dir, "#828282", true),
                picture(":/resource/img/chain/ON/" + key + "_on.png", dir, "#63E38C", false),
                picture(":/resource/img/chain/OFF/" + key + "_off.png", dir, "#828282", false));
            // The sheets address these buttons by this object name.
            b->setObjectName("chainButton");
            b->setFixedSize(60, 115);
            layout->addWidget(b);
            if (key == "delay") {
                b->setSwitchStatus(true);
                b->setSelect(true);
            }
        }
        save(row, dir, "chain-buttons");
    }

    // The module type list, closed and open.
    {
        QWidget *row = backdrop();
        row->resize(260, 300);
        auto *box = new MyComboBox(row);
        box->setObjectName("stompBox");
        box->setFixedSize(195, 36);
        // Asks Qt for a drop-down list in place of the menu-like popup some styles use.
        box->setStyleSheet("QComboBox{combobox-popup:0;}");
        box->addItems({"01: DIGITAL DELAY", "02: TAPE ECHO", "03: ANALOG DELAY", "04: REVERSE DELAY"});
        box->move(20, 20);
        // Saving also shows the row, which the box needs before its list can be opened.
        save(row, dir, "type-list");
        box->showPopup();
        QApplication::processEvents();
        // The open list is a window of its own and would be missing from a grab of the row. Its
        // frame is a child of the box, so it is found there and grabbed directly.
        if (QWidget *popup = box->findChild<QFrame *>()) {
            popup->grab().save(dir + "/type-list-open.png");
            // The printed positions tell where the list opened relative to the box, which the
            // separate pictures cannot show.
            qInfo("%s/type-list-open.png at %d,%d, box at %d,%d", qPrintable(dir), popup->x(), popup->y(),
                  box->mapToGlobal(QPoint(0, 0)).x(), box->mapToGlobal(QPoint(0, 0)).y());
        }
        box->hidePopup();
    }

    // The rename box over the window.
    {
        QWidget *row = backdrop();
        row->resize(240, 60);
        auto *box = new prompt(row);
        // The row has no layout, so the box stays where it is put.
        box->move(20, 18);
        box->initdata("Clean Tone");
        box->show();
        save(row, dir, "rename-box");
    }
    return 0;
}
