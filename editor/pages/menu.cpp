/*
 * Builds the system settings page in code and moves values between its controls and the stored
 * system block. The constructor creates all the controls once, and each show event reloads them
 * from m_cGlobalDataFunPro. User input runs the other way: a switch, list, stepper or knob emits
 * valueChanged with the setting's index and the new value, and the steppers rely on that value
 * being stored before the next click. A switch is a list of two buttons whose positions are
 * independent of the values they emit, so map slots take positions while the refresh looks buttons
 * up by value.
 */
#include "menu.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalMapper>
#include <QVBoxLayout>
#include <algorithm>

#include "cglobaldatafunpro.h"
#include "circlesliderwithspinbox.h"
#include "config.h"
#include "globaldata.h"
#include "mycombobox.h"
#include "refresh.h"

namespace {

const char *const NoValueColor = "#FF0000";
const char *const ValueColor = "#63E38C";
// The value a switch button emits, kept on the button so the refresh can find it.
const char *const SwitchValue = "switchValue";

// The volume steppers clamp a stored byte above 100 into range on their first click.
int volumeDown(int v) {
    // Zero is handled first so that the subtraction cannot go below it. Otherwise 57 gives 56, and
    // 150 is cut to 101 and gives 100.
    return v == 0 ? 0 : std::min(v, 101) - 1;
}

// The mirror of volumeDown: capping at 99 before adding makes 100 the ceiling, so 99, 100 and 150
// all give 100.
int volumeUp(int v) {
    return std::min(v, 99) + 1;
}

// Makes the pair exclusive by hand, since the buttons are in no button group. Each button is set
// from the comparison, so a position outside the list, such as -1, asks for all of them to be
// unchecked, and an empty list does nothing.
void checkPosition(const QList<QPushButton *> &list, int position) {
    for (int i = 0; i < list.size(); ++i)
        Refresh::setChecked(list[i], i == position);
}

} // namespace

Menu::Menu(QWidget *parent) : QWidget(parent) {
    setObjectName("Menu");
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Runs last and creates the controls behind the member pointers, so refreshSystemSetting can
    // use them without null checks once the constructor returns.
    UIInit();
}

// The visible content sits in a frame inside a margin-free outer layout, because the page itself
// has a translucent background. Widgets made without a parent in the helpers below get one when
// their layout is attached here, and are then deleted with the page.
void Menu::UIInit() {
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame;
    outer->addWidget(frame);

    auto *page = new QVBoxLayout(frame);
    page->addLayout(TopLayoutInit());
    page->addSpacing(15);
    page->addLayout(bodyInit());
    page->addSpacing(12);
    page->addWidget(globalEqInit());
    page->addStretch();
    page->setContentsMargins(54, 20, 54, 14);
}

QLabel *Menu::titleLabel(const QString &text, const QString &name, int height) {
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    // Zero, the default argument, leaves the height to the layout.
    if (height > 0)
        label->setFixedHeight(height);
    return label;
}

QLayout *Menu::TopLayoutInit() {
    auto *logo = new QWidget;
    logo->setObjectName("menuLogo");
    logo->setFixedSize(36, 36);

    auto *title = new QLabel(tr("MENU"));
    title->setObjectName("menuTitle");
    title->setFixedHeight(22);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Read once: the version line is never refreshed.
    auto *version = new QLabel(tr("FIRMWARE VERSION: ") + Config::readAppVersion());
    version->setObjectName("versionLabel");
    version->setFixedHeight(22);
    version->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto *reset = new QPushButton(tr("RESET"));
    reset->setObjectName("resetButton");
    reset->setFixedSize(110, 42);
    // The lambda supplies the id 0, because clicked itself carries only the checked flag.
    connect(reset, &QPushButton::clicked, this, [this]() { emit resetClicked(0); });

    auto *versionRow = new QHBoxLayout;
    versionRow->setContentsMargins(0, 0, 0, 0);
    versionRow->addWidget(version);
    versionRow->addSpacing(29);
    versionRow->addWidget(reset);
    versionRow->addStretch();

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(logo);
    top->addSpacing(15);
    top->addWidget(title);
    // A fixed gap rather than a stretch, so it counts towards the page's minimum width.
    top->addSpacing(615);
    top->addLayout(versionRow);
    return top;
}

// The panels have fixed sizes. The first row adds up to 170 + 216 + 412 + 216 = 1014 pixels and
// the second to 406 + 410 + 216 = 1032, so widening one panel moves its neighbours and can widen
// the page.
QLayout *Menu::bodyInit() {
    auto *first = new QHBoxLayout;
    first->setSpacing(0);
    first->setContentsMargins(0, 0, 0, 0);
    first->addWidget(inputLevelInit());
    first->addWidget(outputModeInit());
    first->addWidget(preampSyncInit());
    first->addWidget(tapTempoInit());

    auto *second = new QHBoxLayout;
    second->setSpacing(0);
    second->setContentsMargins(0, 0, 0, 0);
    second->addWidget(midiInit());
    second->addWidget(usbAudioInit());
    second->addWidget(backupInit());

    auto *body = new QVBoxLayout;
    body->setSpacing(0);
    body->setContentsMargins(0, 0, 0, 0);
    body->addLayout(first);
    body->addLayout(second);
    body->addStretch();
    return body;
}

// Checkable means Qt flips the button's state before it emits clicked, which makeSwitch relies on
// to tell a new choice from a repeated click.
QPushButton *Menu::switchButton(const QString &text, const QString &name, int width, int height) {
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    button->setFixedSize(width, height);
    button->setCheckable(true);
    return button;
}

// Position and value are separate here: position0 may emit 1, as PREAMP SYNC does with ON. The
// list must be filled before anything calls the map slot or showStoredSwitch for this switch.
void Menu::makeSwitch(QList<QPushButton *> &list, int index, QPushButton *position0, int value0,
                      QPushButton *position1, int value1, void (Menu::*mapSlot)(int)) {
    list = {position0, position1};
    position0->setProperty(SwitchValue, value0);
    position1->setProperty(SwitchValue, value1);
    // Owned by the page, so it lives as long as the buttons it serves.
    auto *mapper = new QSignalMapper(this);
    for (int position = 0; position < 2; ++position) {
        QPushButton *button = list[position];
        // Copied into the handler below, so changing the property later would alter what the
        // refresh finds but not what a click emits.
        const int value = button->property(SwitchValue).toInt();
        // Connected before the mapper: Qt has just unchecked a checked button clicked again.
        connect(button, &QPushButton::clicked, this, [this, index, value](bool checked) {
            if (checked)
                emit valueChanged(index, value);
        });
        // Runs for a repeated click too. Qt has then just unchecked the button, and the map slot
        // checks it again, so one of the two stays lit. The empty qOverload picks the map()
        // without arguments, which identifies the button by its sender.
        connect(button, &QPushButton::clicked, mapper, qOverload<>(&QSignalMapper::map));
        mapper->setMapping(button, position);
    }
    connect(mapper, &QSignalMapper::mappedInt, this, mapSlot);
}

// The arguments give the visual order only and need not match the list order, as GLOBAL EQ shows.
QWidget *Menu::switchWidget(QPushButton *left, QPushButton *right, bool exactSize) {
    auto *bk = new QWidget;
    bk->setObjectName("switchWidgetBk");
    if (exactSize)
        bk->setFixedSize(154, 26);
    else
        bk->setMinimumSize(154, 26);
    // With the 75 by 24 buttons these margins fill the holder exactly: 2 + 75 + 75 + 2 = 154 wide
    // and 1 + 24 + 1 = 26 high. The PREAMP SYNC and TAP TEMPO buttons are larger and go straight
    // into their grids instead.
    auto *row = new QHBoxLayout(bk);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(0);
    row->addWidget(left);
    row->addWidget(right);
    return bk;
}

// Searches by emitted value and then checks by position. For PREAMP SYNC a stored 1 matches ON at
// position 0, while for GLOBAL EQ it matches ON at position 1. If no button carries the value, the
// switch is left as it was.
void Menu::showStoredSwitch(const QList<QPushButton *> &list, int stored) {
    const int value = stored > 0 ? 1 : 0;
    for (int position = 0; position < list.size(); ++position) {
        if (list[position]->property(SwitchValue).toInt() == value) {
            checkPosition(list, position);
            return;
        }
    }
}

QWidget *Menu::inputLevelInit() {
    auto *panel = new QWidget;
    panel->setObjectName("inputLevelWidget");
    panel->setFixedSize(170, 173);

    inputLevelDial = new CircleSliderWithSpinBox(NoValueColor, ValueColor, "", 20, 0, 1, 0, " dB");
    // Also makes the value field refuse focus, so this level is set with the knob and not by
    // typing.
    inputLevelDial->setIsSystemInputLevel(true);
    // Hides the dial's own name, since the panel puts a title label above it, and keeps the value
    // field.
    inputLevelDial->setSubWidgetHideState(true, false);
    connect(inputLevelDial, &ParaWidgetBase::valueChanged, this, &Menu::paraValueChanged);

    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 10, 0, 10);
    column->addWidget(titleLabel(tr("INPUT LEVEL"), "intputLevelLabel", 22));
    column->addWidget(inputLevelDial);
    return panel;
}

QWidget *Menu::outputModeInit() {
    auto *panel = new QWidget;
    panel->setObjectName("outputModeWidget");
    panel->setFixedSize(216, 173);

    // The left and right switches reuse the same object names, so a style rule covers both pairs,
    // while a lookup by name could not tell them apart. Code must go through the lists.
    makeSwitch(leftOutBtnList, SYS_LEFT_OUT, switchButton(tr("CAB"), "cabButton", 75, 24), 0,
               switchButton(tr("THRU"), "thruButton", 75, 24), 1, &Menu::slotLeftOutSwitchBtnMap);
    makeSwitch(rightOutBtnList, SYS_RIGHT_OUT, switchButton(tr("CAB"), "cabButton", 75, 24), 0,
               switchButton(tr("THRU"), "thruButton", 75, 24), 1, &Menu::slotRightOutSwitchBtnMap);

    auto *switches = new QWidget;
    switches->setMinimumWidth(154);
    auto *column = new QVBoxLayout(switches);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(titleLabel(tr("LEFT OUT"), "leftOutLabel"));
    column->addWidget(switchWidget(leftOutBtnList[0], leftOutBtnList[1], false));
    column->addWidget(titleLabel(tr("RIGHT OUT"), "rightOutLabel"));
    column->addWidget(switchWidget(rightOutBtnList[0], rightOutBtnList[1], false));

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(28, 10, 27, 23);
    layout->addWidget(titleLabel(tr("OUTPUT MODE"), "outputModeLabel", 22));
    layout->addWidget(switches);
    // Gives the switches a starting look until the first refresh. The map slots only change the
    // checked state and do not go through clicked, so no setting is reported during construction.
    slotLeftOutSwitchBtnMap(0);
    slotRightOutSwitchBtnMap(0);
    return panel;
}

QWidget *Menu::preampSyncInit() {
    auto *panel = new QWidget;
    panel->setObjectName("preampSyncWidget");
    panel->setFixedSize(412, 173);

    auto *onPic = new QWidget;
    onPic->setObjectName("preampSyncOnPic");
    onPic->setFixedSize(96, 37);
    auto *offPic = new QWidget;
    offPic->setObjectName("preampSyncOffPic");
    offPic->setFixedSize(95, 37);
    QPushButton *on = switchButton(tr("ON"), "preampSyncOnBtn", 74, 26);
    QPushButton *off = switchButton(tr("OFF"), "preampSyncOffBtn", 74, 26);
    // ON stands at position 0 but emits 1, the reverse of the CAB/THRU switches. Swapping the
    // buttons without their values would reverse the setting.
    makeSwitch(preampSyncBtnList, SYS_PREAMP_SYNC, on, 1, off, 0, &Menu::slotPreampSyncBtnMap);

    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(15, 12, 16, 20);
    grid->addWidget(titleLabel(tr("PREAMP SYNC"), "preampSyncLabel"), 0, 0, 1, 2, Qt::AlignTop);
    grid->addWidget(onPic, 1, 0, Qt::AlignCenter);
    grid->addWidget(offPic, 1, 1, Qt::AlignCenter);
    grid->addWidget(on, 2, 0, Qt::AlignCenter);
    grid->addWidget(off, 2, 1, Qt::AlignCenter);
    // Position 1 is OFF here, not the value 1.
    slotPreampSyncBtnMap(1);
    return panel;
}

QWidget *Menu::tapTempoInit() {
    auto *panel = new QWidget;
    panel->setObjectName("tapTempoWidget");
    panel->setFixedSize(216, 173);

    auto *presetPic = new QWidget;
    presetPic->setObjectName("presetPic");
    presetPic->setFixedSize(30, 30);
    auto *globalPic = new QWidget;
    globalPic->setObjectName("globalPic");
    globalPic->setFixedSize(33, 30);
    QPushButton *preset = switchButton(tr("PRESET"), "presetBtn", 74, 26);
    QPushButton *global = switchButton(tr("GLOBAL"), "globalBtn", 74, 26);
    // Positions and values coincide for this switch: PRESET is 0 in both senses and GLOBAL is 1.
    makeSwitch(tapTempoBtnList, SYS_TAP_TEMPO, preset, 0, global, 1, &Menu::slotTapTempoBtnMap);

    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(15, 10, 16, 35);
    grid->addWidget(titleLabel(tr("TAP TEMPO"), "tapTempoLabel", 22), 0, 0, 1, 2);
    grid->addWidget(presetPic, 1, 0, Qt::AlignCenter);
    grid->addWidget(globalPic, 1, 1, Qt::AlignCenter);
    grid->addWidget(preset, 2, 0);
    grid->addWidget(global, 2, 1);
    slotTapTempoBtnMap(0);
    return panel;
}

// Creates a list whose item number is itself the setting's value, so the order of items must
// follow the stored encoding.
MyComboBox *Menu::listBox(const QStringList &items, int maxVisible, int index) {
    auto *box = new MyComboBox;
    box->setObjectName("comboBoxEXP");
    box->setFixedSize(154, 26);
    auto *view = new QListView;
    view->setFixedWidth(154);
    // Must come before the popup is styled: only once the combo box has taken the view does
    // view->window() return the popup that holds it.
    box->setView(view);
    // The popup's own window: no frame, no shadow, so the sheet's rounded picture shows.
    QWidget *popup = view->window();
    popup->setWindowFlags(popup->windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    popup->setAttribute(Qt::WA_TranslucentBackground);
    // Makes the style show a plain scrolling list instead of a menu-like popup. Some styles ignore
    // the visible item limit set next in the menu-like form.
    box->setStyleSheet("QComboBox{combobox-popup:0;}");
    box->setMaxVisibleItems(maxVisible);
    box->setEditable(false);
    for (const QString &item : items)
        box->addItem(item);
    // activated fires for a choice by the user and not for an index set from code, so a refresh
    // does not echo back. Picking the current item again does emit.
    connect(box, qOverload<int>(&QComboBox::activated), this,
            [this, index](int item) { emit valueChanged(index, item); });
    return box;
}

QWidget *Menu::midiInit() {
    auto *panel = new QWidget;
    panel->setObjectName("midiWidget");
    panel->setFixedSize(406, 185);

    makeSwitch(midiBtnList, SYS_MIDI_PORT, switchButton(tr("MIDI IN"), "midiInButton", 75, 24), 0,
               switchButton(tr("MIDI OUT"), "midiOutButton", 75, 24), 1, &Menu::slotMidiSwitchBtnMap);

    QStringList channels;
    // Item numbers start at 0 while the labels start at 1, so CH.1 is stored as 0 and CH.16 as 15.
    for (int ch = 1; ch <= 16; ++ch)
        channels << tr("CH.%1").arg(ch);
    midiChannelBox = listBox(channels, 10, SYS_MIDI_CHANNEL);
    omniBox = listBox({tr("OFF"), tr("ON")}, 2, SYS_OMNI);
    syncClockBox = listBox({tr("OFF"), tr("ON")}, 2, SYS_SYNC_CLOCK);

    // The OMNI mode means something only while the port listens.
    connect(midiBtnList[0], &QPushButton::clicked, omniBox, [this]() { omniBox->setEnabled(true); });
    // These two handlers must be connected after omniBox exists, since it is both their receiver
    // and their target. They cover clicks only; refreshSystemSetting sets the same state for a
    // loaded value.
    connect(midiBtnList[1], &QPushButton::clicked, omniBox, [this]() { omniBox->setEnabled(false); });

    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(36, 17, 27, 22);
    const QList<QPair<QLabel *, QWidget *>> rows{
        {titleLabel(tr("MIDI SETTING"), "midiSettingLabel", 26),
         switchWidget(midiBtnList[0], midiBtnList[1], true)},
        {titleLabel(tr("MIDI CHANNEL"), "midiChannelLabel", 26), midiChannelBox},
        {titleLabel(tr("OMNI MODE"), "omniLabel", 26), omniBox},
        {titleLabel(tr("SNYC CLOCK"), "syncLabel", 26), syncClockBox},
    };
    for (int r = 0; r < rows.size(); ++r) {
        // Overrides the centring that titleLabel applies, so the four names line up on the left of
        // their controls.
        rows[r].first->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(rows[r].first, r, 0);
        grid->addWidget(rows[r].second, r, 1);
    }
    // Position 0 is MIDI IN. This leaves omniBox untouched, and it starts out enabled, which
    // agrees with that choice.
    slotMidiSwitchBtnMap(0);
    return panel;
}

// Builds a label, a minus button, a number and a plus button. The number label is handed back
// through valueLabel, a reference to the caller's member, so that the refresh can write to it
// later.
QWidget *Menu::stepper(const QString &text, const QString &labelName, int index, QLabel *&valueLabel) {
    auto *label = new QLabel(text);
    label->setObjectName(labelName);
    label->setFixedSize(38, 26);

    auto *valueWidget = new QWidget;
    valueWidget->setObjectName("valueWidget");
    valueWidget->setFixedSize(90, 26);
    auto *sub = new QPushButton;
    sub->setObjectName("subButton");
    sub->setFixedSize(24, 24);
    valueLabel = new QLabel("0");
    valueLabel->setObjectName("valueLabel");
    valueLabel->setMinimumHeight(26);
    valueLabel->setAlignment(Qt::AlignCenter);
    auto *add = new QPushButton;
    add->setObjectName("addButton");
    add->setFixedSize(24, 24);
    // The buttons and side margins take 1 + 24 + 24 + 1 = 50 of the 90 pixels, which leaves 40 for
    // the number.
    auto *inner = new QHBoxLayout(valueWidget);
    inner->setContentsMargins(1, 0, 1, 0);
    inner->setSpacing(0);
    inner->addWidget(sub);
    inner->addWidget(valueLabel);
    inner->addWidget(add);

    // Each click builds on the image, which the window has updated from the previous click.
    QLabel *shown = valueLabel;
    // The base is the stored value, not the text on the label. With 57 stored, the plus button
    // shows 58 and emits 58. At a bound the click still emits, so plus at 100 reports 100 again.
    // The rule argument is volumeDown or volumeUp.
    auto step = [this, index, shown](int (*rule)(int)) {
        const int next = rule(m_cGlobalDataFunPro.GetSysModulePara(SysParaEnum(index)));
        shown->setText(QString::number(next));
        emit valueChanged(index, next);
    };
    connect(sub, &QPushButton::clicked, this, [step]() { step(volumeDown); });
    connect(add, &QPushButton::clicked, this, [step]() { step(volumeUp); });

    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(label);
    row->addWidget(valueWidget);
    return holder;
}

QWidget *Menu::usbAudioInit() {
    auto *panel = new QWidget;
    panel->setObjectName("usbAudioWidget");
    panel->setFixedSize(410, 185);

    // WET is value 0 and DRY is value 1 on both outputs, with list positions in the same order.
    makeSwitch(outputLeftBtnList, SYS_USB_OUT_LEFT, switchButton(tr("WET"), "wetButton", 75, 24), 0,
               switchButton(tr("DRY"), "dryButton", 75, 24), 1, &Menu::slotOutputLeftSwitchBtnMap);
    makeSwitch(outputRightBtnList, SYS_USB_OUT_RIGHT, switchButton(tr("WET"), "wetButton", 75, 24), 0,
               switchButton(tr("DRY"), "dryButton", 75, 24), 1, &Menu::slotOutputRightSwitchBtnMap);

    auto *outputs = new QWidget;
    outputs->setMinimumWidth(154);
    auto *left = new QVBoxLayout(outputs);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->addWidget(titleLabel(tr("OUTPUT LEFT"), "outputLeftLabel"));
    left->addSpacing(2);
    left->addWidget(switchWidget(outputLeftBtnList[0], outputLeftBtnList[1], false));
    left->addSpacing(3);
    left->addWidget(titleLabel(tr("OUTPUT RIGHT"), "outputRightLabel"));
    left->addWidget(switchWidget(outputRightBtnList[0], outputRightBtnList[1], false));

    auto *volumes = new QWidget;
    volumes->setMinimumWidth(126);
    auto *right = new QVBoxLayout(volumes);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addWidget(titleLabel(tr("VOLUME"), "volumeLabel"));
    right->addSpacing(2);
    // Fills recValueLabel through the reference parameter, as the PLAY stepper does for its own
    // label. Until both calls have run, the refresh would meet null labels.
    right->addWidget(stepper(tr("REC: "), "recLabel", SYS_REC_VOLUME, recValueLabel));
    right->addSpacing(30);
    right->addWidget(stepper(tr("PLAY: "), "playLabel", SYS_PLAY_VOLUME, playValueLabel));

    auto *row = new QHBoxLayout;
    row->setContentsMargins(13, 0, 20, 12);
    row->addWidget(outputs);
    row->addStretch();
    row->addWidget(volumes);

    auto *layout = new QVBoxLayout(panel);
    layout->addWidget(titleLabel(tr("USB AUDIO"), "usbAudioLabel"));
    layout->addLayout(row);
    slotOutputLeftSwitchBtnMap(0);
    slotOutputRightSwitchBtnMap(0);
    return panel;
}

QWidget *Menu::backupInit() {
    auto *panel = new QWidget;
    panel->setObjectName("backupWidget");
    panel->setFixedSize(216, 185);

    auto *backup = new QPushButton(tr("BACKUP"));
    backup->setObjectName("backupButton");
    auto *recall = new QPushButton(tr("RECALL"));
    recall->setObjectName("backupButton");
    connect(backup, &QPushButton::clicked, this, [this]() { emit backupClicked(0); });
    // Both buttons share one signal and the id tells them apart: 0 for backup, 1 for recall.
    connect(recall, &QPushButton::clicked, this, [this]() { emit backupClicked(1); });

    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(41, 15, 41, 34);
    column->addWidget(titleLabel(tr("BACKUP"), "backupLabel"));
    // The spare height is split 3 to 4 between the gap under the title and the gap between the
    // buttons.
    column->addStretch(3);
    column->addWidget(backup);
    column->addStretch(4);
    column->addWidget(recall);
    return panel;
}

QWidget *Menu::globalEqInit() {
    auto *panel = new QWidget;
    panel->setObjectName("globaleqWidget");
    panel->setFixedSize(1076, 188);

    // List position 0 is OFF, although ON stands on the left.
    QPushButton *on = switchButton(tr("ON"), "eqButton", 75, 24);
    QPushButton *off = switchButton(tr("OFF"), "eqButton", 75, 24);
    // The list takes OFF first, so position equals value, while switchWidget below receives ON
    // first for the screen.
    makeSwitch(globalEqBtnList, SYS_GLOBAL_EQ, off, 0, on, 1, &Menu::slotGlobalEqSwitchBtnMap);

    auto *label = new QLabel(tr("GLOBAL EQ"));
    label->setObjectName("globalEqLabel");
    auto *head = new QHBoxLayout;
    head->setSpacing(28);
    head->setContentsMargins(33, 9, 0, 0);
    head->addWidget(label);
    head->addWidget(switchWidget(on, off, true));
    head->addStretch();

    // One row of the knob table. The dial is a reference to a member pointer, so the loop can fill
    // in the member even though the row is const. Note that end comes before start, as in the
    // dial's constructor.
    struct Knob {
        CircleSliderWithSpinBox *&dial;
        const char *name;
        float end, start, step;
        const char *unit;
        void (Menu::*slot)(int);
    };
    // A knob counts steps from 0 at its start. LOW GAIN spans (16 - -16) / 0.5 = 64 steps, with 0
    // dB at step 32. HIGH CUT runs downwards, so a higher step means a lower frequency. The two
    // cuts start one step outside their usable range, at 19 and 20001, because step 0 reads OFF
    // and step 1 gives 20 or 20000 Hz.
    const Knob knobs[] = {
        {eqLFDial, QT_TR_NOOP("LOW FREQ"), 300, 80, 1, " Hz", &Menu::eqLFValueChanged},
        {eqLGDial, QT_TR_NOOP("LOW GAIN"), 16, -16, 0.5f, " dB", &Menu::eqLGValueChanged},
        {eqMFDial, QT_TR_NOOP("MID FREQ"), 1000, 300, 1, " Hz", &Menu::eqMFValueChanged},
        {eqMGDial, QT_TR_NOOP("MID GAIN"), 16, -16, 0.5f, " dB", &Menu::eqMGValueChanged},
        {eqHFDial, QT_TR_NOOP("HIGH FREQ"), 6000, 1000, 1, " Hz", &Menu::eqHFValueChanged},
        {eqHGDial, QT_TR_NOOP("HIGH GAIN"), 16, -16, 0.5f, " dB", &Menu::eqHGValueChanged},
        {eqLCDial, QT_TR_NOOP("LOW CUT"), 1000, 19, 1, " Hz", &Menu::eqLCValueChanged},
        {eqHCDial, QT_TR_NOOP("HIGH CUT"), 3000, 20001, -1, " Hz", &Menu::eqHCValueChanged},
    };
    auto *dials = new QHBoxLayout;
    dials->setSpacing(0);
    for (const Knob &k : knobs) {
        // QT_TR_NOOP only marks the names for translation; tr looks them up here, at run time.
        k.dial = new CircleSliderWithSpinBox(NoValueColor, ValueColor, tr(k.name), k.end, k.start, k.step, 0,
                                             k.unit);
        connect(k.dial, &ParaWidgetBase::valueChanged, this, k.slot);
        dials->addWidget(k.dial);
    }
    dials->addStretch();

    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(head);
    column->addLayout(dials);
    slotGlobalEqSwitchBtnMap(0);
    return panel;
}

void Menu::refreshSystemSetting() {
    // Reads one setting from the global store. The parameter is an int so that the EQ loop below
    // can pass a computed index.
    auto v = [](int i) { return m_cGlobalDataFunPro.GetSysModulePara(SysParaEnum(i)); };
    // Shown quietly: a stored value beyond a knob's range shows at its end and is not sent back.
    Refresh::setValue(inputLevelDial, v(SYS_INPUT_LEVEL));

    showStoredSwitch(leftOutBtnList, v(SYS_LEFT_OUT));
    showStoredSwitch(rightOutBtnList, v(SYS_RIGHT_OUT));
    showStoredSwitch(preampSyncBtnList, v(SYS_PREAMP_SYNC));
    showStoredSwitch(tapTempoBtnList, v(SYS_TAP_TEMPO));
    const int midi = v(SYS_MIDI_PORT);
    showStoredSwitch(midiBtnList, midi);
    // Repeats for a loaded value what the MIDI IN and MIDI OUT clicks do, since setting the switch
    // from here does not run their clicked handlers.
    omniBox->setEnabled(midi == 0);
    showStoredSwitch(outputLeftBtnList, v(SYS_USB_OUT_LEFT));
    showStoredSwitch(outputRightBtnList, v(SYS_USB_OUT_RIGHT));

    // An index outside a list leaves it without a current item.
    auto showItem = [](MyComboBox *box, int item) {
        Refresh::setCurrentIndex(box, item < box->count() ? item : -1);
    };
    // The channel list has 16 items, so a stored 15 selects CH.16 and a stored 16 selects nothing.
    showItem(midiChannelBox, v(SYS_MIDI_CHANNEL));
    showItem(omniBox, v(SYS_OMNI));
    showItem(syncClockBox, v(SYS_SYNC_CLOCK));

    // The number is shown as stored, without clamping: 150 reads 150 until a click on either
    // stepper button brings it to 100.
    recValueLabel->setText(QString::number(v(SYS_REC_VOLUME)));
    playValueLabel->setText(QString::number(v(SYS_PLAY_VOLUME)));

    showStoredSwitch(globalEqBtnList, v(SYS_GLOBAL_EQ));

    // The order must match the eight consecutive settings that start at SYS_EQ_LOW_FREQ, because
    // the loop reads by offset: k = 0 loads the low frequency and k = 7 the high cut. Reordering
    // either side would show values on the wrong knobs.
    CircleSliderWithSpinBox *const eq[] = {eqLFDial, eqLGDial, eqMFDial, eqMGDial,
                                           eqHFDial, eqHGDial, eqLCDial, eqHCDial};
    for (int k = 0; k < 8; ++k)
        Refresh::setValue(eq[k], v(SYS_EQ_LOW_FREQ + k));
}

// Reloading on each show picks up changes made to the store while the page was hidden. For a
// change made while it is visible, refreshSystemSetting has to be called directly.
void Menu::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    refreshSystemSetting();
}

// Like the other map slots, takes a list position and only updates the look; the value has already
// been emitted by the handler that makeSwitch connected first.
void Menu::slotLeftOutSwitchBtnMap(int index) {
    checkPosition(leftOutBtnList, index);
}

void Menu::slotRightOutSwitchBtnMap(int index) {
    checkPosition(rightOutBtnList, index);
}

// Position 0 is ON and 1 is OFF, so passing a stored value here would light the wrong button.
void Menu::slotPreampSyncBtnMap(int index) {
    checkPosition(preampSyncBtnList, index);
}

void Menu::slotTapTempoBtnMap(int index) {
    checkPosition(tapTempoBtnList, index);
}

// Does not touch omniBox; whoever calls this from code must set its enabled state separately.
void Menu::slotMidiSwitchBtnMap(int index) {
    checkPosition(midiBtnList, index);
}

void Menu::slotOutputLeftSwitchBtnMap(int index) {
    checkPosition(outputLeftBtnList, index);
}

void Menu::slotOutputRightSwitchBtnMap(int index) {
    checkPosition(outputRightBtnList, index);
}

// Position 0 is OFF, even though it stands on the right.
void Menu::slotGlobalEqSwitchBtnMap(int index) {
    checkPosition(globalEqBtnList, index);
}

void Menu::paraValueChanged(int value) {
    emit valueChanged(SYS_INPUT_LEVEL, value);
}

// The value is the knob's step, not hertz: with a start of 80 and a step of 1, 120 Hz is reported
// as 40. The other EQ slots pass on steps in the same way.
void Menu::eqLFValueChanged(int value) {
    emit valueChanged(SYS_EQ_LOW_FREQ, value);
}

// Steps are half decibels from -16, so +2 dB is reported as (2 + 16) / 0.5 = 36.
void Menu::eqLGValueChanged(int value) {
    emit valueChanged(SYS_EQ_LOW_GAIN, value);
}

void Menu::eqMFValueChanged(int value) {
    emit valueChanged(SYS_EQ_MID_FREQ, value);
}

void Menu::eqMGValueChanged(int value) {
    emit valueChanged(SYS_EQ_MID_GAIN, value);
}

void Menu::eqHFValueChanged(int value) {
    emit valueChanged(SYS_EQ_HIGH_FREQ, value);
}

void Menu::eqHGValueChanged(int value) {
    emit valueChanged(SYS_EQ_HIGH_GAIN, value);
}

// Step 0 is the OFF position, and step 81 stands for 19 + 81 = 100 Hz.
void Menu::eqLCValueChanged(int value) {
    emit valueChanged(SYS_EQ_LOW_CUT, value);
}

// Steps count down from 20001, so 10000 Hz is reported as 10001 and 0 means OFF.
void Menu::eqHCValueChanged(int value) {
    emit valueChanged(SYS_EQ_HIGH_CUT, value);
}
