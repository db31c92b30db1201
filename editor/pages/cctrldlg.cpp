/*
 * Builds a frameless dialog of three groups, A to C, each set to one of three modes: a stomp box,
 * tap tempo or amp control. A user's choice leaves as valueChanged with the group, its mode, both
 * list indexes and the tempo; storing it is left to the receiver. The other way,
 * refreshCtrltapValue clamps the stored tempos, copies the groups and sets the controls from the
 * copy. A typed or tapped tempo goes into all three fields. Global data is read and written under
 * g_globalDataLock, which is released before a signal is emitted.
 */
#include "cctrldlg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMutexLocker>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>

#include "globaldata.h"
#include "mycombobox.h"
#include "refresh.h"

namespace {

constexpr int MinTempo = 40;
constexpr int MaxTempo = 260;

// Clamps before the cast, so a number too large for int still ends at 260. A fraction is cut off,
// not rounded.
int clampTempo(double bpm) {
    return int(std::clamp(bpm, double(MinTempo), double(MaxTempo)));
}

// The tempo word the window compares a report with: the global tempo while the unit taps globally.
int storedTempo() {
    QMutexLocker lock(&g_globalDataLock);
    return GlobalData.SystemBlock.Para[SYS_TAP_TEMPO] != 0 ? GlobalData.GlobalTempo
                                                           : GlobalData.CurPreset.Tempo;
}

CtrlGroupDef storedGroup(int g) {
    QMutexLocker lock(&g_globalDataLock);
    return GlobalData.CurPreset.Ctrl[g];
}

// A row of a group, laid out in the group widget itself so the group's radios share one parent
// and exclude each other.
QHBoxLayout *row(const QList<QWidget *> &left, QWidget *right, int gap) {
    // Made without a parent: the caller must add it to the group's layout, which then owns it.
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(15);
    for (QWidget *item : left)
        layout->addWidget(item, 0, Qt::AlignVCenter);
    // A negative gap pushes the right widget to the far edge; otherwise the gap is a fixed width
    // in pixels.
    if (gap < 0)
        layout->addStretch();
    else
        layout->addSpacing(gap);
    layout->addWidget(right, 0, Qt::AlignVCenter);
    layout->addSpacing(15);
    return layout;
}

QRadioButton *radio(const QString &text, QWidget *parent) {
    auto *r = new QRadioButton(text, parent);
    r->setObjectName("radioBtn");
    r->setMinimumSize(12, 28);
    return r;
}

} // namespace

CCtrlDlg::CCtrlDlg(QWidget *parent) : QDialog(parent) {
    setObjectName("CCtrlDlg");
    resize(940, 262);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    UIInit();
    // Must follow UIInit, which fills the control pointers connected here.
    connectControls();
}

int CCtrlDlg::tapTempo(qint64 intervalMs) {
    // Two taps inside one millisecond are as fast as the unit counts.
    if (intervalMs <= 0)
        return MaxTempo;
    // Milliseconds per minute over the interval, rounded down: 500 ms gives 120 and 350 ms gives
    // 171. 100 ms gives 600, cut to 260, and 3000 ms gives 20, raised to 40.
    const qint64 bpm = 60000 / intervalMs;
    return int(std::clamp<qint64>(bpm, MinTempo, MaxTempo));
}

void CCtrlDlg::UIInit() {
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *frame = new QFrame(this);
    frame->setObjectName("ctrlWidget");
    outer->addWidget(frame);

    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(0);
    layout->addWidget(TopLayoutInit());
    layout->addSpacing(-10);
    layout->addWidget(bodyInit());
    layout->addSpacing(10);
}

QWidget *CCtrlDlg::TopLayoutInit() {
    auto *top = new QWidget(this);
    auto *layout = new QHBoxLayout(top);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(25);
    auto *logo = new QWidget(top);
    logo->setObjectName("logoWidget");
    layout->addWidget(logo, 0, Qt::AlignVCenter);
    auto *title = new QLabel(tr("CTRL"), top);
    title->setObjectName("ctrlTitle");
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title, 0, Qt::AlignVCenter);
    layout->addStretch();
    auto *close = new QPushButton(top);
    close->setObjectName("popupClose");
    close->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(close, 0, Qt::AlignVCenter);
    layout->addSpacing(40);
    // Hides the dialog and keeps it, so its controls and connections serve the next show.
    connect(close, &QPushButton::clicked, this, [this]() {
        emit sig_ctrlDlgHide();
        hide();
    });
    return top;
}

QWidget *CCtrlDlg::bodyInit() {
    auto *body = new QWidget(this);
    body->setFixedSize(940, 223);
    auto *layout = new QHBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(30);
    for (int g = 0; g < 3; ++g) {
        if (g > 0)
            layout->addStretch();
        layout->addWidget(groupInit(g));
    }
    layout->addSpacing(30);
    return body;
}

MyComboBox *CCtrlDlg::listInit(const QStringList &items, int visibleItems, QWidget *parent) {
    auto *box = new MyComboBox(parent);
    box->setObjectName("stompBox");
    box->setMinimumSize(116, 28);
    auto *view = new QListView(box);
    view->setFixedWidth(116);
    // Has to come before view->window(). Until the box moves the view into its popup, the view's
    // window is this dialog, and the flags below would change the dialog instead.
    box->setView(view);
    // The popup draws its own rounded face from the sheet.
    QWidget *popup = view->window();
    popup->setWindowFlags(popup->windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    popup->setAttribute(Qt::WA_TranslucentBackground);
    // Turns off the menu-like popup of some styles, which ignore the maximum of visible items for
    // a list that is not editable.
    box->setStyleSheet("QComboBox{combobox-popup:0;}");
    box->setMaxVisibleItems(visibleItems);
    box->setEditable(false);
    box->addItems(items);
    return box;
}

QWidget *CCtrlDlg::groupInit(int g) {
    Group &group = m_groups[g];
    auto *w = new QWidget(this);
    w->setObjectName("widgetABC");
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(0);
    titleRow->addSpacing(15);
    auto *title = new QLabel(QString(QChar('A' + g)), w);
    title->setObjectName("titleABC");
    titleRow->addWidget(title);
    titleRow->addStretch();

    group.stompRadio = radio(tr("STOMP BOX"), w);
    // An entry's position is the StompIndex that is stored and reported: OFF is 0, DYN is 1,
    // REVERB is 11. Reordering the names would change what existing presets select. Ten of the
    // twelve show at once; the rest scroll.
    group.stompBox = listInit({tr("OFF"), tr("DYN"), tr("WAH"), tr("DS"), tr("AMP"), tr("CAB"), tr("FX LOOP"),
                               tr("NS"), tr("EQ"), tr("MOD"), tr("DELAY"), tr("REVERB")},
                              10, w);
    group.tapRadio = radio(QString(), w);
    group.tapButton = new QPushButton(tr("TAP"), w);
    group.tapButton->setObjectName("tapBtn");
    group.tapButton->setMinimumSize(78, 28);
    group.tapButton->setCheckable(true);
    group.bmpEdit = new QLineEdit(w);
    group.bmpEdit->setObjectName("bmpEdit");
    group.bmpEdit->setMinimumSize(116, 28);
    group.bmpEdit->setAlignment(Qt::AlignCenter);
    // Lets only digits in and sets no range: 300 can be typed, and tempoOf brings it to 260. An
    // empty field is not acceptable input, so it ends no edit and tempoTyped is not reached.
    group.bmpEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9]+$"), group.bmpEdit));
    group.bmpEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    {
        QMutexLocker lock(&g_globalDataLock);
        group.bmpEdit->setText(QString::number(GlobalData.GlobalTempo));
    }
    group.ampRadio = radio(tr("AMP CTRL"), w);
    group.ampBox = listInit({tr("T+S"), tr("R+S"), tr("T+R+S")}, 3, w);

    const bool a = g == 0;
    layout->addSpacing(12);
    layout->addLayout(titleRow);
    layout->addSpacing(17);
    layout->addLayout(row({group.stompRadio}, group.stompBox, -1));
    // Group A moves its tap row up by two pixels and gives them back below it: 10 + 14 equals 12 +
    // 12, so the three groups keep the same height.
    layout->addSpacing(a ? 10 : 12);
    layout->addLayout(row({group.tapRadio, group.tapButton}, group.bmpEdit, 26));
    layout->addSpacing(a ? 14 : 12);
    layout->addLayout(row({group.ampRadio}, group.ampBox, -1));
    layout->addSpacing(19);

    // clicked and not toggled: radioToggled also checks this button, and that must not count as a
    // tap.
    connect(group.tapButton, &QPushButton::clicked, this, [this, g]() { tapClicked(g); });
    return w;
}

void CCtrlDlg::connectControls() {
    using Radio = void (CCtrlDlg::*)(bool);
    using List = void (CCtrlDlg::*)(int);
    using Field = void (CCtrlDlg::*)();
    struct Slots {
        Radio stomp;
        List stompList;
        Radio tap;
        Field tempo;
        Radio amp;
        List ampList;
    };
    // Row g serves m_groups[g], so the rows must stay in the order A, B, C.
    static const Slots bySlot[3] = {
        {&CCtrlDlg::slot_radioButtonA1, &CCtrlDlg::slot_stompBoxA1, &CCtrlDlg::slot_radioButtonA2,
         &CCtrlDlg::slot_bmpEditA, &CCtrlDlg::slot_radioButtonA3, &CCtrlDlg::slot_stompBoxA3},
        {&CCtrlDlg::slot_radioButtonB1, &CCtrlDlg::slot_stompBoxB1, &CCtrlDlg::slot_radioButtonB2,
         &CCtrlDlg::slot_bmpEditB, &CCtrlDlg::slot_radioButtonB3, &CCtrlDlg::slot_stompBoxB3},
        {&CCtrlDlg::slot_radioButtonC1, &CCtrlDlg::slot_stompBoxC1, &CCtrlDlg::slot_radioButtonC2,
         &CCtrlDlg::slot_bmpEditC, &CCtrlDlg::slot_radioButtonC3, &CCtrlDlg::slot_stompBoxC3},
    };
    // Made once: the refresh sets the controls quietly (Refresh), so only the user reaches the slots.
    for (int g = 0; g < 3; ++g) {
        const Group &group = m_groups[g];
        const Slots &s = bySlot[g];
        connect(group.stompRadio, &QRadioButton::toggled, this, s.stomp);
        // activated reports a choice by the user, even of the entry already shown;
        // currentIndexChanged would also fire when code sets the index.
        connect(group.stompBox, QOverload<int>::of(&MyComboBox::activated), this, s.stompList);
        connect(group.tapRadio, &QRadioButton::toggled, this, s.tap);
        connect(group.bmpEdit, &QLineEdit::editingFinished, this, s.tempo);
        connect(group.ampRadio, &QRadioButton::toggled, this, s.amp);
        connect(group.ampBox, QOverload<int>::of(&MyComboBox::activated), this, s.ampList);
    }
}

// The mode numbers are those of the stored Status: 0 stomp box, 1 tap, 2 amp control. With no
// radio checked the group counts as 0.
int CCtrlDlg::statusOf(int g) const {
    const Group &group = m_groups[g];
    if (group.stompRadio->isChecked())
        return 0;
    if (group.tapRadio->isChecked())
        return 1;
    if (group.ampRadio->isChecked())
        return 2;
    return 0;
}

// A list left without a current item (its stored index lay outside it) reports the stored index,
// never -1.
int CCtrlDlg::stompOf(int g) const {
    const int i = m_groups[g].stompBox->currentIndex();
    return i >= 0 ? i : storedGroup(g).StompIndex;
}

int CCtrlDlg::ampOf(int g) const {
    const int i = m_groups[g].ampBox->currentIndex();
    return i >= 0 ? i : storedGroup(g).AmpCtrlIndex;
}

// The group's field as a tempo within 40..260. Only a number the user typed since the last refresh
// counts: a field left as shown (which may be stale) or without a number reports the stored tempo,
// so clearing the field and then picking a mode cannot store a tempo of 0.
int CCtrlDlg::tempoOf(int g) const {
    const QLineEdit *field = m_groups[g].bmpEdit;
    bool ok = false;
    const double bpm = field->text().toDouble(&ok);
    return clampTempo(ok && field->isModified() ? bpm : storedTempo());
}

void CCtrlDlg::setAllTempoFields(int bpm) {
    for (Group &group : m_groups)
        Refresh::setText(group.bmpEdit, QString::number(bpm));
}

// A switch of mode toggles two radios, one off and one on. Only the one turned on reports, so a
// switch from stomp box to tap emits one valueChanged, with mode 1. The TAP button follows its
// radio both ways.
void CCtrlDlg::radioToggled(int g, int mode, bool checked) {
    if (mode == 1)
        m_groups[g].tapButton->setChecked(checked);
    if (checked)
        emit valueChanged(g, mode, stompOf(g), ampOf(g), tempoOf(g));
}

void CCtrlDlg::stompChosen(int g, int index) {
    emit valueChanged(g, statusOf(g), index, ampOf(g), tempoOf(g));
}

void CCtrlDlg::ampChosen(int g, int index) {
    emit valueChanged(g, statusOf(g), stompOf(g), index, tempoOf(g));
}

void CCtrlDlg::tempoTyped(int g) {
    // Return and the loss of focus both end an edit; a field the user did not edit reports nothing.
    if (!m_groups[g].bmpEdit->isModified())
        return;
    // Read before the fields are overwritten, so the fields and the report carry one value: 300
    // typed in B shows 260 in A, B and C and reports 260.
    const int bpm = tempoOf(g);
    setAllTempoFields(bpm);
    emit valueChanged(g, statusOf(g), stompOf(g), ampOf(g), bpm);
}

void CCtrlDlg::tapClicked(int g) {
    Group &group = m_groups[g];
    // The first click only starts the group's clock and reports nothing. Each later click measures
    // from the one before it, however long ago: after 5 s the result is 12, raised to 40. Every
    // group has its own clock, so taps on A and B do not mix.
    if (!group.tapStarted) {
        group.tapStarted = true;
        group.tapTime.start();
        return;
    }
    // Read and restarted in one step, so the handlers of the report do not count toward the next tap.
    const int bpm = tapTempo(group.tapTime.restart());
    setAllTempoFields(bpm);
    // The tapped tempo is passed as it is; tempoOf would report the stored one for a field the
    // user has not typed in.
    emit valueChanged(g, statusOf(g), stompOf(g), ampOf(g), bpm);
}

// Writes the limits back into the global data, where a tempo of 0 becomes 40 and 300 becomes 260.
// The refresh calls it before copying, so the fields show what is stored.
void CCtrlDlg::clampStoredTempos() {
    QMutexLocker lock(&g_globalDataLock);
    GlobalData.CurPreset.Tempo = ushort(clampTempo(GlobalData.CurPreset.Tempo));
    GlobalData.GlobalTempo = ushort(clampTempo(GlobalData.GlobalTempo));
}

void CCtrlDlg::refreshCtrltapValue() {
    clampStoredTempos();
    CtrlGroupDef groups[3];
    int tempoField = 0;
    uchar tapMode = 0;
    {
        // One lock for the groups, the tap mode and the tempo, so they belong to the same moment.
        // The controls are set from the copies after it is released.
        QMutexLocker lock(&g_globalDataLock);
        std::copy(std::begin(GlobalData.CurPreset.Ctrl), std::end(GlobalData.CurPreset.Ctrl), groups);
        tapMode = GlobalData.SystemBlock.Para[SYS_TAP_TEMPO];
        tempoField = tapMode == 1 ? GlobalData.GlobalTempo : GlobalData.CurPreset.Tempo;
    }
    for (int g = 0; g < 3; ++g) {
        Group &group = m_groups[g];
        const CtrlGroupDef &stored = groups[g];
        // Any Status other than 0 or 1 selects amp control.
        QRadioButton *mode = stored.Status == 0   ? group.stompRadio
                             : stored.Status == 1 ? group.tapRadio
                                                  : group.ampRadio;
        Refresh::setChecked(mode, true);
        Refresh::setCurrentIndex(group.stompBox, stored.StompIndex);
        // Only tap modes 0 and 1 choose a tempo to show, the preset's and the global one; another
        // value leaves the field's text alone.
        if (tapMode <= 1)
            Refresh::setText(group.bmpEdit, QString::number(tempoField));
        // Marks the number as shown, not typed, even where the text was left alone. Otherwise
        // tempoOf would take an abandoned edit for the user's tempo on the next change of mode.
        group.bmpEdit->setModified(false);
        Refresh::setCurrentIndex(group.ampBox, stored.AmpCtrlIndex);
    }
}

void CCtrlDlg::keyPressEvent(QKeyEvent *event) {
    // The page stays open on Escape, and Return presses no button.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Runs on each show, so a page hidden by its close button comes back with the stored groups and
// not as it was left.
void CCtrlDlg::showEvent(QShowEvent *event) {
    Q_UNUSED(event);
    // The window places the page; the dialog's own centring is left out.
    refreshCtrltapValue();
}
