// Stand-in widgets with the editor's object names under the twelve joined sheets, grabbed to PNG,
// so the pictures can be judged where the sheets stretch and slice them. Only the looks: nothing
// here behaves like the editor.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <cstdio>

namespace {
// Base names of the sheets, in the order main joins them: "title" is read from
// :/qss/qss/title.qss. The order matters, since between rules of equal weight the later one wins.
const char *const sheets[] = {"mainwindow", "title",       "presetList",   "chain",
                              "paraTop",    "paraSetting", "loading",      "ctrldlg",
                              "exp",        "menu",        "mymessagebox", "navigationBar"};

// The object name is what a sheet's #name selector matches. Several widgets may share one name, as
// the chain pictures and the parameter titles do. Most callers pass no parent: the widget gets one
// when its layout is installed on a widget or joined to a layout that is.
template <typename W> W *named(const char *name, QWidget *parent = nullptr) {
    auto *w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QPushButton *button(const char *name, const QString &text = QString(), bool checked = false) {
    auto *b = named<QPushButton>(name);
    b->setText(text);
    // This has to precede setChecked, which does nothing on a button that is not checkable.
    b->setCheckable(true);
    b->setChecked(checked);
    return b;
}

// The knob as it paints itself: background, needle turned to the value, value arc over both.
QLabel *knob(const QString &background, double fraction) {
    QPixmap face(58, 58);
    face.fill(Qt::transparent);
    QPainter p(&face);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.drawPixmap(QRect(0, 0, 58, 58), QPixmap(background));
    const QPixmap needle(":/resource/img/presetPara/paraSetting/needle.png");
    // The full sweep is 246 degrees, so a fraction of 0.5 gives 123.
    const double span = 246 * fraction;
    p.save();
    p.translate(29, 29);
    // The needle is drawn downwards from the centre and Qt turns clockwise for positive angles.
    // Fraction 0 turns it 57 degrees, to the lower left; 0.5 turns it 57 + 123 = 180, straight up;
    // 1 turns it 303, to the lower right.
    p.rotate(span + 57);
    // Half the needle's width to the left centres it on the axis, and its near end starts 8 pixels
    // from the middle of the face.
    p.drawPixmap(-(needle.width() / 2), 8, needle);
    p.restore();
    p.setPen(QPen(QColor(99, 227, 140), 4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // drawArc counts sixteenths of a degree, counterclockwise from three o'clock, so the needle's
    // zero position is 270 - 57 = 213 degrees. The arc starts at the needle and runs back to that
    // zero: at 0.5 it starts at 90 and covers 123 degrees, ending at 213. Changing 57 or 246 here
    // means changing them for the needle too, or the two drift apart.
    p.drawArc(QRectF(5, 5, 48, 48), int((270 - 57 - span) * 16), int(span * 16));
    p.end();
    auto *label = new QLabel;
    label->setFixedSize(58, 58);
    label->setPixmap(face);
    return label;
}

// Stacks the name, the knob and the value text in a fixed 110 by 120 box. The value is plain text
// and is not computed from the fraction, so the caller keeps the two in step, such as "6.5" with
// 0.65. A marked parameter only gets another background picture.
QWidget *parameter(const QString &name, const QString &value, double fraction, bool marked = false) {
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    auto *title = named<QLabel>("paraName");
    title->setText(name);
    v->addWidget(title, 0, Qt::AlignHCenter);
    v->addWidget(knob(marked ? "://resource/img/exp/exp_range_btn_bg.png"
                             : ":/resource/img/presetPara/paraSetting/background.png",
                      fraction),
                 0, Qt::AlignHCenter);
    auto *edit = named<QLineEdit>("paraLineEdit");
    edit->setText(value);
    edit->setAlignment(Qt::AlignCenter);
    v->addWidget(edit, 0, Qt::AlignHCenter);
    w->setFixedSize(110, 120);
    return w;
}

QComboBox *combo(const char *name, const QStringList &items, int w, int h) {
    auto *c = named<QComboBox>(name);
    c->addItems(items);
    c->setFixedSize(w, h);
    return c;
}

QListWidget *presetList(const char *name, const QString &hover, const QString &select) {
    auto *list = named<QListWidget>(name);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list carries its own sheet because the hover and selection pictures differ between the
    // two lists; %1 takes the hover picture and %2 the selected one. A widget's own sheet wins
    // over the application's where they conflict. The :!active rule keeps the selected row's
    // picture when the window is not the active one.
    list->setStyleSheet(
        QString("QListWidget{background:rgb(39,43,47);color:rgba(141,141,141,1);font-size:16px;"
                "border:none;}"
                "QListWidget::item{height:31px;border:none;padding-bottom:5px;padding-left:15px;}"
                "QListWidget::item:hover{border-image:url(%1);color:white;}"
                "QListWidget::item:selected,QListWidget::item:pressed,"
                "QListWidget::item:selected:!active{border-image:url(%2);color:white;}")
            .arg(hover, select));
    // Numbers are padded to two digits and each third row gets the other name: "01  CLEAN SKY",
    // "02  CLEAN SKY", "03  LEAD". At 31 pixels or more per row, 24 rows are taller than the
    // 720-pixel window, so the vertical scroll bar's look can be judged as well.
    for (int i = 1; i <= 24; ++i)
        list->addItem(QString("%1  %2").arg(i, 2, 10, QChar('0')).arg(i % 3 ? "CLEAN SKY" : "LEAD"));
    // Rows count from 0, so this selects "03  LEAD" and shows the selection picture.
    list->setCurrentRow(2);
    return list;
}

QWidget *titleBar() {
    auto *bar = named<QWidget>("titleBar");
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(18);
    auto *name = named<QLabel>("DeviceName");
    name->setText("Zenvo Kap Pro");
    h->addWidget(name);
    // The stretch takes the spare width, which keeps the name at the left and the two window
    // buttons at the right.
    h->addStretch();
    h->addWidget(named<QPushButton>("title_min"));
    h->addWidget(named<QPushButton>("title_close"));
    return bar;
}

QWidget *navigation() {
    auto *nav = named<QWidget>("navigationBar");
    nav->setFixedWidth(88);
    auto *v = new QVBoxLayout(nav);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addSpacing(51);
    // One button is checked and the other three are not, so both states appear in the same
    // picture.
    v->addWidget(button("buttonHome", QString(), true));
    v->addWidget(button("buttonCtrl"));
    v->addWidget(button("buttonExp"));
    v->addWidget(button("buttonMenu"));
    v->addStretch();
    return nav;
}

QWidget *presetColumn() {
    auto *column = new QWidget;
    auto *v = new QVBoxLayout(column);
    v->setContentsMargins(8, 2, 5, 22);
    auto *splitter = named<QSplitter>("presetSplitter");
    splitter->setOrientation(Qt::Vertical);
    splitter->setHandleWidth(10);
    auto *device = new QWidget;
    // The fixed 272 plus the column's side margins of 8 and 5 makes 285 pixels, a width the main
    // window's row depends on.
    device->setFixedWidth(272);
    auto *dv = new QVBoxLayout(device);
    dv->setContentsMargins(0, 0, 0, 0);
    dv->setSpacing(0);
    auto *nameField = named<QLineEdit>("presetnameqss");
    nameField->setText("CLEAN SKY");
    dv->addWidget(nameField);
    auto *main = named<QWidget>("presetMainWidget");
    auto *mv = new QVBoxLayout(main);
    mv->setContentsMargins(0, 0, 0, 20);
    mv->setSpacing(17);
    auto *title = named<QLabel>("presetTitle");
    title->setText("PRESET");
    mv->addWidget(title);
    mv->addWidget(presetList("111", ":/resource/img/list/preset_select_hover.png",
                             ":/resource/img/list/preset_select.png"));
    dv->addWidget(main);
    splitter->addWidget(device);
    auto *computer = named<QWidget>("computerPresetMainWidget");
    auto *cv = new QVBoxLayout(computer);
    cv->setContentsMargins(0, 0, 0, 23);
    cv->setSpacing(22);
    auto *ctitle = named<QWidget>("computerTitle");
    auto *ch = new QHBoxLayout(ctitle);
    ch->setContentsMargins(20, 8, 12, 0);
    ch->setSpacing(10);
    auto *cname = named<QLabel>("computerTitleName");
    cname->setText("COMPUTER");
    ch->addWidget(cname);
    ch->addStretch();
    ch->addWidget(named<QPushButton>("addFiles"));
    ch->addWidget(named<QPushButton>("refreshList"));
    cv->addWidget(ctitle);
    cv->addWidget(presetList("222", ":/resource/img/list/computer_select_hover.png",
                             ":/resource/img/list/device_select.png"));
    splitter->addWidget(computer);
    // The splitter treats these as proportions when they do not add up to its real height, so the
    // upper part gets a little over two thirds.
    splitter->setSizes({430, 200});
    v->addWidget(splitter);
    return column;
}

// Pedal 1 gets a pair of buttons, the first checked; any other number gets the single status
// label. Both forms share the outer box and the caption row.
QWidget *pedalBox(int pedal) {
    auto *box = named<QWidget>("expVolWidget");
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto *top = named<QWidget>("expSwitchWidget");
    auto *th = new QHBoxLayout(top);
    th->setContentsMargins(0, 0, 0, 0);
    auto *label = named<QLabel>(pedal == 1 ? "exp1Label" : "exp2Label");
    label->setText(pedal == 1 ? "PEDAL 1" : "PEDAL 2");
    th->addStretch();
    th->addWidget(label);
    th->addStretch();
    v->addWidget(top);
    if (pedal == 1) {
        v->addSpacing(1);
        auto *buttons = named<QWidget>("expButtonWidget");
        auto *bh = new QHBoxLayout(buttons);
        bh->setContentsMargins(0, 0, 0, 0);
        bh->setSpacing(0);
        bh->addWidget(button("expButton", "EXP", true));
        bh->addWidget(button("expButton", "VOL"));
        v->addWidget(buttons);
    } else {
        auto *status = named<QLabel>("exp2StatusLabel");
        status->setText("EXP");
        status->setAlignment(Qt::AlignCenter);
        // The label's picture and font are set on the widget itself rather than left to the joined
        // sheets.
        status->setStyleSheet("font-size:15px;font-weight:normal;color:white;border-image:url(:/resource/"
                              "img/presetPara/topLayout/pedal2_select_btn.png);");
        v->addWidget(status);
    }
    return box;
}

// Shows the module pictures in chain order with a mix of states, so on, off and pressed can be
// compared side by side. The widget is fixed at 880 by 240, and the eleven 60-pixel pictures take
// 660 of the 850 pixels between the row's margins.
QWidget *chain() {
    auto *widget = named<QWidget>("chainWidget");
    widget->setFixedSize(880, 240);
    auto *v = new QVBoxLayout(widget);
    v->setContentsMargins(0, 0, 0, 0);
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(20, 0, 10, 0);
    const char *keys[] = {"dyn", "wah", "ds", "amp", "cab", "fxloop", "ns", "eq", "mod", "delay", "reverb"};
    for (int m = 0; m < 11; ++m) {
        // Positions 1, 5 and 9 are off, which are wah, fxloop and delay; position 3, the amp, is
        // the selected one.
        const bool on = m % 4 != 1, selected = m == 3;
        // Position 1 gives OFF/wah_off.png and position 3 gives ON/amp_on_pressed.png. The
        // directory is in capitals and the file name in small letters, and resource paths are
        // case-sensitive.
        const QString path =
            QString(":/resource/img/chain/%1/%2_%3%4.png")
                .arg(on ? "ON" : "OFF", keys[m], on ? "on" : "off", selected ? "_pressed" : "");
        auto *b = named<QLabel>("chainButton");
        b->setFixedSize(60, 115);
        b->setPixmap(QPixmap(path));
        h->addWidget(b);
    }
    v->addWidget(row);
    return widget;
}

// Puts the module's selector row above a row of six knobs, with stretches taking the spare width
// and height so the pieces keep their own sizes.
QWidget *modulePage() {
    auto *page = named<QWidget>("paraWidget");
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->addSpacing(43);
    auto *top = named<QWidget>("moduleNameTopWidget");
    top->setFixedWidth(600);
    auto *th = new QHBoxLayout(top);
    th->addSpacing(39);
    th->addWidget(combo("stompBox", {"BRIT 800", "CLEAN TWIN", "HI GAIN"}, 195, 36));
    auto *pair = new QWidget;
    auto *ph = new QHBoxLayout(pair);
    ph->setContentsMargins(0, 3, 0, 0);
    ph->setSpacing(22);
    ph->addWidget(named<QPushButton>("importButton"));
    ph->addWidget(named<QPushButton>("deleteButton"));
    th->addWidget(pair);
    th->addStretch();
    v->addWidget(top);
    auto *row = new QWidget;
    auto *rh = new QHBoxLayout(row);
    rh->addSpacing(20);
    // The fractions include 0.0 and 1.0, so the empty and the full arc are both seen, and the
    // second knob shows the marked background.
    rh->addWidget(parameter("GAIN", "6.5", 0.65));
    rh->addWidget(parameter("BASS", "5.0", 0.5, true));
    rh->addWidget(parameter("MIDDLE", "3.2", 0.32));
    rh->addWidget(parameter("TREBLE", "8.0", 0.8));
    rh->addWidget(parameter("PRESENCE", "0.0", 0.0));
    rh->addWidget(parameter("VOLUME", "10.0", 1.0));
    rh->addStretch();
    v->addWidget(row);
    v->addStretch();
    return page;
}

// The window's fixed frame and the central widget that carries the window picture.
QVBoxLayout *windowFrame(QWidget *&window, int width) {
    // The window is handed back through the reference and the central widget's layout as the
    // result. The central widget sits in no layout, so it needs the same fixed size as the window
    // to cover it.
    window = new QWidget;
    window->setFixedSize(width, 720);
    auto *central = named<QWidget>("centralWidget", window);
    central->setFixedSize(width, 720);
    return new QVBoxLayout(central);
}

// Assembles the title bar over a row of three columns: navigation, presets and the chain with its
// module page. The widths are tight: 88 for the navigation, 272 + 13 for the presets and 880 + 18
// for the chain make 1271 of the 1280 pixels. Widening one of them can push the row past the
// window.
QWidget *mainWindow() {
    QWidget *window = nullptr;
    auto *v = windowFrame(window, 1280);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(titleBar());
    auto *body = new QWidget;
    auto *h = new QHBoxLayout(body);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(navigation());
    h->addWidget(presetColumn());
    auto *group = new QWidget;
    auto *gv = new QVBoxLayout(group);
    gv->setContentsMargins(0, 0, 18, 12);
    gv->setSpacing(0);
    auto *paraTitle = named<QWidget>("paraTitle");
    paraTitle->setFixedHeight(64);
    auto *ph = new QHBoxLayout(paraTitle);
    ph->setContentsMargins(0, 1, 4, 0);
    ph->setSpacing(0);
    // The button sits on the bottom edge of the 64-pixel strip, while the pedal boxes are centred
    // in it.
    ph->addWidget(named<QPushButton>("save"), 0, Qt::AlignBottom);
    ph->addStretch();
    ph->addWidget(pedalBox(1), 0, Qt::AlignVCenter);
    ph->addSpacing(15);
    ph->addWidget(pedalBox(2), 0, Qt::AlignVCenter);
    gv->addWidget(paraTitle);
    gv->addSpacing(2);
    gv->addWidget(chain());
    gv->addWidget(modulePage());
    h->addWidget(group);
    v->addWidget(body);
    return window;
}

// Makes a fixed-size panel with a centred title and always installs a QVBoxLayout. Callers reach
// that layout through the panel to add their own pieces below the title.
QWidget *menuPanel(const char *name, int w, int h, const char *titleName, const QString &title) {
    auto *panel = named<QWidget>(name);
    panel->setFixedSize(w, h);
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(16, 10, 16, 12);
    auto *label = named<QLabel>(titleName);
    label->setText(title);
    label->setAlignment(Qt::AlignCenter);
    v->addWidget(label);
    return panel;
}

QWidget *switchPair(const char *name, const QString &a, const QString &b) {
    auto *bk = named<QWidget>("switchWidgetBk");
    // The size is the sum of the pieces: 1 + 75 + 2 + 75 + 1 = 154 across and 1 + 24 + 1 = 26
    // down. The first button is the checked one.
    bk->setFixedSize(154, 26);
    auto *h = new QHBoxLayout(bk);
    h->setContentsMargins(1, 1, 1, 1);
    h->setSpacing(2);
    auto *first = button(name, a, true), *second = button(name, b);
    first->setFixedSize(75, 24);
    second->setFixedSize(75, 24);
    h->addWidget(first);
    h->addWidget(second);
    return bk;
}

// Lays out a header, a row of three panels, and a lower row with the CTRL box, the EXP column and
// the USB panel. The margins leave 1440 - 100 - 40 = 1300 pixels for each row.
QWidget *pagesWindow() {
    // wider than the window, so the pages' fixed-size pieces fit side by side
    QWidget *window = nullptr;
    auto *v = windowFrame(window, 1440);
    v->setContentsMargins(100, 70, 40, 30);
    v->setSpacing(14);

    // MENU: a few panels with their pieces
    auto *menuTop = new QHBoxLayout;
    auto *logo = named<QWidget>("menuLogo");
    logo->setFixedSize(36, 36);
    menuTop->addWidget(logo);
    auto *mt = named<QLabel>("menuTitle");
    mt->setText("MENU");
    menuTop->addWidget(mt);
    menuTop->addSpacing(40);
    auto *version = named<QLabel>("versionLabel");
    version->setText("FIRMWARE VERSION: B1.0.0");
    menuTop->addWidget(version);
    auto *reset = named<QPushButton>("resetButton");
    reset->setText("RESET");
    reset->setFixedSize(110, 42);
    menuTop->addWidget(reset);
    menuTop->addStretch();
    v->addLayout(menuTop);

    auto *panels = new QHBoxLayout;
    panels->setSpacing(0);
    auto *output = menuPanel("outputModeWidget", 216, 173, "outputModeLabel", "OUTPUT MODE");
    auto *left = named<QLabel>("leftOutLabel");
    left->setText("LEFT OUT");
    output->layout()->addWidget(left);
    output->layout()->addWidget(switchPair("cabButton", "CAB SIM", "THRU"));
    panels->addWidget(output);
    auto *sync = menuPanel("preampSyncWidget", 412, 173, "preampSyncLabel", "PREAMP SYNC");
    auto *grid = new QGridLayout;
    auto *onPic = named<QWidget>("preampSyncOnPic");
    onPic->setFixedSize(96, 37);
    auto *offPic = named<QWidget>("preampSyncOffPic");
    offPic->setFixedSize(95, 37);
    grid->addWidget(onPic, 0, 0, Qt::AlignCenter);
    grid->addWidget(offPic, 0, 1, Qt::AlignCenter);
    auto *onBtn = button("preampSyncOnBtn", "ON", true), *offBtn = button("preampSyncOffBtn", "OFF");
    onBtn->setFixedSize(74, 26);
    offBtn->setFixedSize(74, 26);
    grid->addWidget(onBtn, 1, 0, Qt::AlignCenter);
    grid->addWidget(offBtn, 1, 1, Qt::AlignCenter);
    // QLayout itself has no addLayout, hence the cast. It holds because menuPanel installs a
    // QVBoxLayout; another layout type there would break each of these casts.
    static_cast<QVBoxLayout *>(sync->layout())->addLayout(grid);
    panels->addWidget(sync);
    auto *tap = menuPanel("tapTempoWidget", 216, 173, "tapTempoLabel", "TAP TEMPO");
    auto *tgrid = new QGridLayout;
    auto *presetPic = named<QWidget>("presetPic");
    presetPic->setFixedSize(30, 30);
    auto *globalPic = named<QWidget>("globalPic");
    globalPic->setFixedSize(33, 30);
    tgrid->addWidget(presetPic, 0, 0, Qt::AlignCenter);
    tgrid->addWidget(globalPic, 0, 1, Qt::AlignCenter);
    auto *presetBtn = button("presetBtn", "PRESET"), *globalBtn = button("globalBtn", "GLOBAL", true);
    presetBtn->setFixedSize(74, 26);
    globalBtn->setFixedSize(74, 26);
    tgrid->addWidget(presetBtn, 1, 0);
    tgrid->addWidget(globalBtn, 1, 1);
    static_cast<QVBoxLayout *>(tap->layout())->addLayout(tgrid);
    panels->addWidget(tap);
    // Built here with the other panels but placed in the lower row further down. The three panels
    // above already take 216 + 412 + 216 = 844 pixels, and another 410 would leave only 46 of the
    // 1300.
    auto *usb = menuPanel("usbAudioWidget", 410, 185, "usbAudioLabel", "USB AUDIO");
    auto *stepper = new QHBoxLayout;
    auto *rec = named<QLabel>("recLabel");
    rec->setText("REC: ");
    stepper->addWidget(rec);
    auto *value = named<QWidget>("valueWidget");
    value->setFixedSize(90, 26);
    auto *vh = new QHBoxLayout(value);
    vh->setContentsMargins(1, 1, 1, 1);
    vh->addWidget(named<QPushButton>("subButton"));
    auto *number = named<QLabel>("valueLabel");
    number->setText("12");
    number->setAlignment(Qt::AlignCenter);
    vh->addWidget(number);
    vh->addWidget(named<QPushButton>("addButton"));
    stepper->addWidget(value);
    stepper->addStretch();
    static_cast<QVBoxLayout *>(usb->layout())->addLayout(stepper);
    usb->layout()->addWidget(combo("comboBoxEXP", {"CHANNEL 1", "CHANNEL 2"}, 154, 26));
    panels->addStretch();
    v->addLayout(panels);

    // CTRL and EXP side by side
    auto *lower = new QHBoxLayout;
    auto *ctrl = named<QFrame>("ctrlWidget");
    ctrl->setFixedSize(620, 262);
    auto *cv = new QVBoxLayout(ctrl);
    auto *ctop = new QHBoxLayout;
    ctop->addSpacing(25);
    ctop->addWidget(named<QWidget>("logoWidget"));
    auto *ctitle = named<QLabel>("ctrlTitle");
    ctitle->setText("CTRL");
    ctop->addWidget(ctitle);
    ctop->addStretch();
    ctop->addWidget(named<QPushButton>("popupClose"));
    cv->addLayout(ctop);
    auto *groups = new QHBoxLayout;
    // Builds the same group twice with different choices: A has its first radio checked, B its
    // second together with the TAP button. The third radio is unchecked in both.
    for (const char *g : {"A", "B"}) {
        auto *group = named<QWidget>("widgetABC");
        auto *gv = new QVBoxLayout(group);
        gv->setContentsMargins(15, 12, 15, 12);
        auto *t = named<QLabel>("titleABC");
        t->setText(g);
        gv->addWidget(t);
        auto *r1 = new QHBoxLayout;
        // The radios of one group end up under the same parent widget, and Qt makes sibling radios
        // exclusive, so the choice in A does not disturb the one in B.
        auto *stomp = named<QRadioButton>("radioBtn");
        stomp->setText("STOMP BOX");
        stomp->setChecked(*g == 'A');
        r1->addWidget(stomp);
        r1->addStretch();
        r1->addWidget(combo("stompBox", {"DELAY", "OFF"}, 116, 28));
        gv->addLayout(r1);
        auto *r2 = new QHBoxLayout;
        // This radio has no text of its own; the TAP button next to it serves as its caption.
        auto *tapRadio = named<QRadioButton>("radioBtn");
        tapRadio->setChecked(*g == 'B');
        r2->addWidget(tapRadio);
        auto *tapButton = button("tapBtn", "TAP", *g == 'B');
        tapButton->setFixedSize(78, 28);
        r2->addWidget(tapButton);
        r2->addSpacing(20);
        auto *bpm = named<QLineEdit>("bmpEdit");
        bpm->setText("120");
        bpm->setAlignment(Qt::AlignCenter);
        bpm->setFixedSize(116, 28);
        r2->addWidget(bpm);
        gv->addLayout(r2);
        auto *r3 = new QHBoxLayout;
        auto *amp = named<QRadioButton>("radioBtn");
        amp->setText("AMP CTRL");
        r3->addWidget(amp);
        r3->addStretch();
        r3->addWidget(combo("stompBox", {"T+S", "R+S"}, 116, 28));
        gv->addLayout(r3);
        groups->addWidget(group);
    }
    cv->addLayout(groups);
    lower->addWidget(ctrl);

    auto *range = named<QWidget>("rangeWidget");
    // Between the side margins 164 pixels remain for two 58-pixel knobs, and 108 between the top
    // and bottom margins for a knob with its 20-pixel field.
    range->setFixedSize(204, 148);
    auto *rh = new QHBoxLayout(range);
    rh->setContentsMargins(20, 30, 20, 10);
    // The first pass draws the low end, 0.1 with "1.0", and the second the high end, 0.9 with
    // "9.0", each on its own background.
    for (bool marked : {false, true}) {
        auto *col = new QVBoxLayout;
        col->addWidget(
            knob(marked ? "://resource/img/exp/exp_range_btn_bg.png" : "://resource/img/exp/exp_btn3.png",
                 marked ? 0.9 : 0.1),
            0, Qt::AlignCenter);
        auto *edit = named<QLineEdit>("rangeEdit");
        edit->setFixedSize(44, 20);
        edit->setText(marked ? "9.0" : "1.0");
        edit->setAlignment(Qt::AlignCenter);
        col->addWidget(edit, 0, Qt::AlignCenter);
        rh->addLayout(col);
    }
    auto *expColumn = new QVBoxLayout;
    auto *list = named<QListWidget>("ListEXP2");
    list->setFixedSize(204, 110);
    list->addItems({"DYN", "WAH", "DS", "AMP"});
    // Alignment belongs to each item and not to the list, so it is set after the items exist.
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setTextAlignment(Qt::AlignCenter);
    list->setCurrentRow(3);
    expColumn->addWidget(list);
    expColumn->addWidget(range);
    auto *expSwitch = button("buttonEXP", QString(), true);
    expColumn->addWidget(expSwitch);
    lower->addLayout(expColumn);
    // The lower row holds 620 + 204 + 410 = 1234 pixels of the 1300, leaving 66 for the gaps. Top
    // alignment keeps the panel from being centred in the taller row.
    lower->addWidget(usb, 0, Qt::AlignTop);
    lower->addStretch();
    v->addLayout(lower);
    v->addStretch();
    return window;
}
} // namespace

// Joins the sheets, builds both windows and writes one picture for each. Returns 2 for a wrong
// argument count and 1 as soon as a picture cannot be written, in which case a later one is not
// tried.
int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    if (app.arguments().size() != 3) {
        std::fprintf(stderr, "usage: lookspreview window.png pages.png\n");
        return 2;
    }
    QString sheet;
    for (const char *name : sheets) {
        QFile f(QString(":/qss/qss/%1.qss").arg(QLatin1String(name)));
        // A sheet that does not open adds nothing to the text. The newline after each one keeps
        // its last line apart from the next sheet's first.
        if (f.open(QIODevice::ReadOnly))
            sheet += QString::fromUtf8(f.readAll()) + '\n';
    }
    // Set before the windows are built, so they are styled and laid out with the sheets from the
    // start.
    app.setStyleSheet(sheet);
    int shown = 0;
    // Both windows are built before the loop body first runs; their order matches the order of the
    // file arguments.
    for (QWidget *page : {mainWindow(), pagesWindow()}) {
        // Showing the page has Qt apply the sheets and settle the layouts, so the render sees the
        // final geometry.
        page->show();
        QImage shot(page->size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is filled first; this dark colour is what
        // shows wherever the page paints nothing or is translucent.
        shot.fill(QColor(0x0B, 0x0C, 0x0E));
        page->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::DrawWindowBackground);
        // The counter picks the argument: 0 for the first page gives argument 1, and 1 for the
        // second gives argument 2.
        if (!shot.save(app.arguments().at(1 + shown))) {
            std::fprintf(stderr, "lookspreview: cannot write %s\n",
                         qPrintable(app.arguments().at(1 + shown)));
            return 1;
        }
        ++shown;
        // The page has no parent, so it is deleted here, and its child widgets go with it.
        delete page;
    }
    return 0;
}
