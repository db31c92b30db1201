// The window's body: title bar, navigation, preset column, parameter title, pages, the CTRL
// shade and the progress overlay; the navigation between the pages and the page requests.
#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalMapper>
#include <QSplitter>
#include <QVBoxLayout>

#include "backupwindow.h"
#include "cctrldlg.h"
#include "cglobaldatafunpro.h"
#include "chainview.h"
#include "commonhelper.h"
#include "computerpresetlist.h"
#include "devicecmd.h"
#include "devicepresetlist.h"
#include "exp.h"
#include "framelesshelper.h"
#include "loadingwidget.h"
#include "mainwindow.h"
#include "menu.h"
#include "modulepage.h"
#include "mycombobox.h"
#include "mylistwidget.h"
#include "mymessagebox.h"
#include "sqqueue.h"
#include "storednamevalidator.h"
#include "usbsendthread.h"

namespace {

// Builds the window from the title bar down and moves the user between Home, CTRL, EXP and MENU.
// UIinit() runs the build, and its order matters: the title bar creates the m_buttonMapper that
// the preset column and the parameter title later add their buttons to. EXP, MENU and CTRL are
// created on first request by expPage(), menuPage() and ctrlPage(), which also connect them.
// Navigation and pedal clicks first reach a handler that acts on the click, then a mapper that
// leaves one button checked. m_modulePage and m_send have to exist before the build starts.
QString listSheet(const QString &hover, const QString &selected) {
    // The selected:!active rule keeps the selected picture when the window is in the background.
    // Both paths are filled in by one arg() call, so a percent sign in the first path can't be
    // taken for the second marker.
    return QString("QListWidget{background:rgb(39,43,47);color:rgba(141,141,141,1);font-size:16px;}"
                   "QListWidget::item{height:31px;border:none;padding-bottom:5px;padding-left:15px;}"
                   "QListWidget::item:hover{border-image:url(%1);color:white;}"
                   "QListWidget::item:pressed,QListWidget::item:selected,"
                   "QListWidget::item:selected:!active{border-image:url(%2);color:white;}")
        .arg(hover, selected);
}

// Set on the scroll bar itself, because the sheet of the list holds only QListWidget rules.
const char *const ListScrollBarSheet =
    "QScrollBar:vertical{width:4px;background:rgba(0,0,0,0%);margin:0px,0px,0px,0px;padding-top:0px;"
    "padding-bottom:0px;padding-left:0px;padding-right:0px;}"
    "QScrollBar::handle:vertical{width:4px;background:rgba(61,66,71,100%);border-radius:2px;min-height:20;}"
    "QScrollBar::handle:vertical:hover{width:4px;background:rgba(76,80,84,100%);border-radius:2px;min-height:"
    "20;}"
    "QScrollBar::handle:vertical:pressed{width:4px;background:rgba(104,111,117,100%);border-radius:2px;"
    "min-height:20;}"
    "QScrollBar::sub-line:vertical{height:9px;width:8px;border-image:url(:/images/a/1.png);"
    "subcontrol-position:top;}"
    "QScrollBar::add-line:vertical{height:9px;width:8px;border-image:url(:/images/a/3.png);"
    "subcontrol-position:bottom;}"
    "QScrollBar::sub-line:vertical:hover{height:9px;width:8px;border-image:url(:/images/a/2.png);"
    "subcontrol-position:top;}"
    "QScrollBar::add-line:vertical:hover{height:9px;width:8px;border-image:url(:/images/a/4.png);"
    "subcontrol-position:bottom;}"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:rgba(0,0,0,0%);border-radius:4px;"
    "}";

// Both pedal 2 sheets use the same font size and weight, so a change of state alters only colour
// and background and the text doesn't shift.
const char *const Exp2ConnectedSheet =
    "QLabel{font-size:15px;font-weight:normal;color:white;"
    "border-image:url(:/resource/img/presetPara/topLayout/pedal2_select_btn.png);}";
const char *const Exp2DisconnectedSheet =
    "QLabel{font-size:15px;font-weight:normal;color:#5B5B5B;background:transparent;}";

// The object name is the handle by which a style sheet can select the button, so renaming one here
// can cost it its look.
QPushButton *namedButton(const QString &name, QWidget *parent) {
    auto *b = new QPushButton(parent);
    b->setObjectName(name);
    return b;
}

QLabel *namedLabel(const QString &name, const QString &text, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// Both preset lists: no horizontal scroll bar, no focus, a context menu of their own, and the
// one sheet that differs only in the item pictures.
MyListWidget *newPresetList(const QString &name, QAbstractItemView::SelectionMode mode, const QString &hover,
                            const QString &selected, QWidget *parent) {
    auto *list = new MyListWidget(parent);
    list->setObjectName(name);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setAttribute(Qt::WA_MacShowFocusRect, false);
    list->setFocusPolicy(Qt::NoFocus);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The device list passes ExtendedSelection, so several presets can be marked at once; the
    // computer list passes SingleSelection.
    list->setSelectionMode(mode);
    list->setStyleSheet(listSheet(hover, selected));
    list->verticalScrollBar()->setStyleSheet(ListScrollBarSheet);
    return list;
}

} // namespace

// Runs once, before the window is shown, since enableDragAbleWidget() changes the window flags and
// Qt hides a visible window when that happens.
void MainWindow::UIinit() {
    enableDragAbleWidget();

    m_centralWidget = new QWidget(this);
    m_centralWidget->setObjectName("centralWidget");
    m_centralWidget->setFixedSize(1280, 720);
    auto *central = new QVBoxLayout(m_centralWidget);
    central->setContentsMargins(0, 0, 0, 0);
    central->setSpacing(0);
    // Has to come before mainWidgetInit(), which connects buttons to the mapper created in here.
    central->addWidget(titleBarInit());
    central->addWidget(mainWidgetInit());

    loadingWidgetInit();
    // Installed on the application, so eventFilter() is called for the events of every widget and
    // has to stay cheap.
    qApp->installEventFilter(this);
}

void MainWindow::enableDragAbleWidget() {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    m_framelessHelper = new FramelessHelper(this);
    m_framelessHelper->activateOn(this);
    // The same 56 as the fixed height in titleBarInit(). If only one of them changes, the
    // draggable strip no longer matches the visible bar.
    m_framelessHelper->setTitleHeight(56);
    m_framelessHelper->setRubberBandOnMove(true);
    m_framelessHelper->setRubberBandOnResize(true);
    m_framelessHelper->setWidgetResizable(false);
}

QWidget *MainWindow::titleBarInit() {
    auto *titleBar = new QWidget;
    titleBar->setObjectName("titleBar");
    titleBar->setFixedHeight(56);
    auto *layout = new QHBoxLayout(titleBar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    layout->addWidget(namedLabel("DeviceName", tr("Zenvo Kap Pro"), titleBar));
    layout->addStretch();
    m_titleMin = namedButton("title_min", titleBar);
    m_titleClose = namedButton("title_close", titleBar);
    layout->addWidget(m_titleMin);
    layout->addWidget(m_titleClose);

    // The ids are shared across the window and decoded in buttonClick(): 0 is minimise here, 3 and
    // 4 belong to the computer list and 5 to the save button. A new button needs an id of its own.
    m_buttonMapper = new QSignalMapper(this);
    connect(m_titleMin, &QPushButton::clicked, m_buttonMapper, qOverload<>(&QSignalMapper::map));
    m_buttonMapper->setMapping(m_titleMin, 0);
    connect(m_buttonMapper, &QSignalMapper::mappedInt, this, &MainWindow::buttonClick);
    connect(m_titleClose, &QPushButton::clicked, this, &QWidget::close);
    return titleBar;
}

QWidget *MainWindow::mainWidgetInit() {
    // Created after m_centralWidget with the same parent, so it stacks above the body when shown.
    // Its left edge of 88 is the width of the navigation bar, which therefore stays uncovered.
    m_ctrlShade = new QWidget(this);
    m_ctrlShade->setGeometry(88, 52, 1181, 655);
    m_ctrlShade->setStyleSheet("QWidget{background-color:rgba(31, 35, 39, 0.84);border-radius: 9px;}");
    m_ctrlShade->hide();

    auto *body = new QWidget;
    auto *layout = new QHBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(navigationBarWidgetInit());
    layout->addWidget(presetListInit());
    layout->addWidget(paramWidgetGroupInit());
    m_bodyLayout = layout;
    // The count is 3 at this point, for navigation, presets and parameters, so the pages built
    // later start at index 3. A widget added to the row after this line would upset that position.
    m_pagesAt = layout->count();
    return body;
}

// Builds the page on the first call and returns the same object afterwards, so the connections
// below are made once.
Exp *MainWindow::expPage() {
    if (m_exp)
        return m_exp;
    m_exp = new Exp;
    // EXP before MENU in the row, whichever is built first.
    m_bodyLayout->insertWidget(m_pagesAt, m_exp);
    // A widget added to a visible layout is shown by Qt unless it is explicitly hidden, so without
    // this the new page would appear beside the current one.
    m_exp->hide();
    // Unique, so a page connection made again never doubles a send.
    connect(m_exp, &Exp::expValueChanged, this, &MainWindow::expValueChanged,
            Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
    connect(this, &MainWindow::flushExp, m_exp, &Exp::flushList, Qt::UniqueConnection);
    return m_exp;
}

Menu *MainWindow::menuPage() {
    if (m_menu)
        return m_menu;
    m_menu = new Menu;
    // Keeps the order whichever page comes first. With EXP present MENU goes in at 3 + 1 = 4;
    // without it MENU goes in at 3, and a later EXP inserted at 3 pushes it to 4.
    m_bodyLayout->insertWidget(m_pagesAt + (m_exp ? 1 : 0), m_menu);
    m_menu->hide();
    // Loaded before valueChanged is connected, so a change signalled while the controls are being
    // filled can't come back as a user edit.
    m_menu->refreshSystemSetting();
    connect(m_menu, &Menu::valueChanged, this, &MainWindow::sysValueChanged);
    // m_backupWindow has to exist when MENU is first built, because these connections aren't tried
    // again.
    connect(m_menu, &Menu::backupClicked, m_backupWindow, &BackupWindow::backupClicked);
    connect(m_menu, &Menu::resetClicked, m_backupWindow, &BackupWindow::resetClicked);
    return m_menu;
}

CCtrlDlg *MainWindow::ctrlPage() {
    if (m_ctrlDlg)
        return m_ctrlDlg;
    m_ctrlDlg = new CCtrlDlg(this);
    m_ctrlDlg->hide();
    // As in menuPage(), the values are loaded before the change signal is connected.
    m_ctrlDlg->refreshCtrltapValue();
    // Direct, so the navigation, shade and Home page are already updated when the emitting call in
    // the dialog returns.
    connect(m_ctrlDlg, &CCtrlDlg::sig_ctrlDlgHide, this, &MainWindow::ctrlDlgHidden, Qt::DirectConnection);
    connect(m_ctrlDlg, &CCtrlDlg::valueChanged, this, &MainWindow::ctrltapValueChanged, Qt::UniqueConnection);
    return m_ctrlDlg;
}

QWidget *MainWindow::navigationBarWidgetInit() {
    m_navigationBar = new QWidget;
    m_navigationBar->setObjectName("navigationBar");
    m_navigationBar->setFixedWidth(88);
    auto *layout = new QVBoxLayout(m_navigationBar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(51);
    m_buttonHome = namedButton("buttonHome", m_navigationBar);
    m_buttonCtrl = namedButton("buttonCtrl", m_navigationBar);
    m_buttonExp = namedButton("buttonExp", m_navigationBar);
    m_buttonMenu = namedButton("buttonMenu", m_navigationBar);
    // The position in this list is the mapped index: Home 0, CTRL 1, EXP 2, MENU 3. The click
    // handlers pass the same numbers to showPopup(), so the two have to be changed together.
    m_naviButtons = {m_buttonHome, m_buttonCtrl, m_buttonExp, m_buttonMenu};
    for (QPushButton *b : qAsConst(m_naviButtons)) {
        b->setCheckable(true);
        layout->addWidget(b);
    }
    layout->addStretch();
    m_buttonHome->setChecked(true);

    // Each handler runs before the mapper makes the check mark exclusive.
    connect(m_buttonHome, &QPushButton::clicked, this, &MainWindow::buttonHomeClicked, Qt::DirectConnection);
    connect(m_buttonCtrl, &QPushButton::clicked, this, &MainWindow::buttonCtrlClicked, Qt::DirectConnection);
    connect(m_buttonExp, &QPushButton::clicked, this, &MainWindow::buttonExpClicked, Qt::DirectConnection);
    connect(m_buttonMenu, &QPushButton::clicked, this, &MainWindow::buttonMenuClicked, Qt::DirectConnection);
    m_naviMapper = new QSignalMapper(this);
    // Qt calls slots in the order they were connected, so this loop has to stay below the four
    // handler connections.
    for (int i = 0; i < m_naviButtons.size(); ++i) {
        connect(m_naviButtons[i], &QPushButton::clicked, m_naviMapper, qOverload<>(&QSignalMapper::map));
        m_naviMapper->setMapping(m_naviButtons[i], i);
    }
    connect(m_naviMapper, &QSignalMapper::mappedInt, this, &MainWindow::slotNaviBarButtonMap);
    return m_navigationBar;
}

QWidget *MainWindow::presetListInit() {
    m_presetColumn = new QWidget;
    auto *column = new QVBoxLayout(m_presetColumn);
    column->setContentsMargins(8, 2, 5, 22);
    column->setSpacing(10);

    m_presetSplitter = new QSplitter(Qt::Vertical, m_presetColumn);
    m_presetSplitter->setObjectName("presetSplitter");
    // Neither list can be dragged down to nothing.
    m_presetSplitter->setChildrenCollapsible(false);
    m_presetSplitter->setHandleWidth(10);
    column->addWidget(m_presetSplitter);

    auto *devicePart = new QWidget;
    devicePart->setFixedWidth(272);
    auto *deviceLayout = new QVBoxLayout(devicePart);
    deviceLayout->setContentsMargins(0, 0, 0, 0);
    deviceLayout->setSpacing(0);

    auto *presetName = new QLineEdit(tr("EMPTY"), devicePart);
    presetName->setObjectName("presetnameqss");
    presetName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    presetName->setPlaceholderText("a-z A-Z 0-9 - and Space");
    presetName->setAttribute(Qt::WA_MacShowFocusRect, false);
    presetName->setValidator(new StoredNameValidator(presetName));
    // The limit works apart from the validator: text longer than 15 characters is cut, also when
    // it is set from code.
    presetName->setMaxLength(15);
    deviceLayout->addWidget(presetName);

    auto *presetMain = new QWidget(devicePart);
    presetMain->setObjectName("presetMainWidget");
    auto *presetMainLayout = new QVBoxLayout(presetMain);
    presetMainLayout->setContentsMargins(0, 0, 0, 20);
    presetMainLayout->setSpacing(17);
    auto *titleRow = new QWidget(presetMain);
    auto *titleRowLayout = new QHBoxLayout(titleRow);
    titleRowLayout->setContentsMargins(20, 0, 0, 0);
    titleRowLayout->addWidget(namedLabel("presetTitle", tr("PRESET"), titleRow), 0, Qt::AlignVCenter);
    presetMainLayout->addWidget(titleRow);
    MyListWidget *deviceList = devicePresetListwidgetInit(presetMain);
    presetMainLayout->addWidget(deviceList);
    // Needs both the list and the name field, so it comes after them. It is handed m_send here,
    // and a sender assigned later wouldn't be passed on by this code.
    m_devicePresets = new DevicePresetList(deviceList, presetName, m_send, this);
    deviceLayout->addWidget(presetMain);
    m_presetSplitter->addWidget(devicePart);

    auto *computerMain = new QWidget;
    computerMain->setObjectName("computerPresetMainWidget");
    auto *computerLayout = new QVBoxLayout(computerMain);
    computerLayout->setContentsMargins(0, 0, 0, 23);
    computerLayout->setSpacing(22);
    auto *computerTitle = new QWidget(computerMain);
    computerTitle->setObjectName("computerTitle");
    auto *computerTitleLayout = new QHBoxLayout(computerTitle);
    computerTitleLayout->setContentsMargins(20, 8, 12, 0);
    computerTitleLayout->setSpacing(10);
    computerTitleLayout->addWidget(namedLabel("computerTitleName", tr("COMPUTER"), computerTitle), 0,
                                   Qt::AlignVCenter);
    computerTitleLayout->addStretch();
    m_addFiles = namedButton("addFiles", computerTitle);
    m_refreshList = namedButton("refreshList", computerTitle);
    computerTitleLayout->addWidget(m_addFiles);
    computerTitleLayout->addWidget(m_refreshList);
    computerLayout->addWidget(computerTitle);
    // Creates m_computerPresets, which the next line reads, so the two can't be swapped.
    computerPresetListwidgetInit(computerMain);
    computerLayout->addWidget(m_computerPresets->list());
    m_presetSplitter->addWidget(computerMain);

    // The ids match the cases 3 and 4 of buttonClick(), which open files and update the list.
    for (auto [button, id] : {std::pair{m_addFiles, 3}, std::pair{m_refreshList, 4}}) {
        connect(button, &QPushButton::clicked, m_buttonMapper, qOverload<>(&QSignalMapper::map));
        m_buttonMapper->setMapping(button, id);
    }
    return m_presetColumn;
}

MyListWidget *MainWindow::devicePresetListwidgetInit(QWidget *parent) {
    MyListWidget *list = newPresetList("111", QAbstractItemView::ExtendedSelection,
                                       ":/resource/img/list/preset_select_hover.png",
                                       ":/resource/img/list/preset_select.png", parent);
    // Direct: the export or import runs inside the drop.
    connect(list, &MyListWidget::Sendnumber, this, &MainWindow::Receive_number, Qt::DirectConnection);
    return list;
}

void MainWindow::computerPresetListwidgetInit(QWidget *parent) {
    MyListWidget *list = newPresetList("222", QAbstractItemView::SingleSelection,
                                       ":/resource/img/list/computer_select_hover.png",
                                       ":/resource/img/list/device_select.png", parent);
    connect(list, &MyListWidget::Sendnumber, this, &MainWindow::Receive_number, Qt::DirectConnection);
    m_computerPresets = new ComputerPresetList(list, this);
    // Errors of the computer list are shown by the window, so the list needs no message box of its
    // own.
    connect(m_computerPresets, &ComputerPresetList::failed, this,
            [this](const QString &text) { showMessage(tr("Prompt"), text, MyMessageBox::Ok); });
}

QWidget *MainWindow::paramWidgetGroupInit() {
    m_paramGroup = new QWidget;
    auto *layout = new QVBoxLayout(m_paramGroup);
    layout->setContentsMargins(0, 0, 18, 12);
    layout->setSpacing(0);
    layout->addWidget(paraTitleInit());
    layout->addSpacing(2);
    m_chainView = new ChainView(this);
    // The chain view is connected before chainInit() builds its widget, so signals sent during
    // that build already find their receivers.
    connect(m_chainView, &ChainView::moduleOpened, m_modulePage, &ModulePage::moduleTypeNameListInit);
    // Here t is both the module type and the row in the type list. The parameters are rebuilt for
    // it first, then the row is selected and the dial flag updated.
    connect(m_chainView, &ChainView::typePageRebuilt, this, [this](int m, int t) {
        m_modulePage->presetParaListInit(m, t);
        m_modulePage->typeList()->setCurrentIndex(t);
        m_modulePage->flagOfDial(t);
    });
    // Only the command byte of the module is queued. Chain changes, by contrast, go straight to
    // m_send without passing through cmdQueue.
    connect(m_chainView, &ChainView::moduleDataChanged, this,
            [](int m) { Queue::EnQueue(&cmdQueue, uchar(ModulePage::getModuleCmd(m))); });
    connect(m_chainView, &ChainView::chainChanged, this, [this]() { m_send->SendChaniData(); });
    layout->addWidget(m_chainView->chainInit());
    layout->addWidget(m_modulePage->paraSetInit());
    return m_paramGroup;
}

QWidget *MainWindow::paraTitleInit() {
    auto *paraTitle = new QWidget;
    paraTitle->setObjectName("paraTitle");
    paraTitle->setFixedHeight(64);
    auto *layout = new QHBoxLayout(paraTitle);
    layout->setContentsMargins(0, 1, 4, 0);
    layout->setSpacing(0);
    m_save = namedButton("save", paraTitle);
    layout->addWidget(m_save, 0, Qt::AlignBottom);
    layout->addStretch();
    connect(m_save, &QPushButton::clicked, m_buttonMapper, qOverload<>(&QSignalMapper::map));
    m_buttonMapper->setMapping(m_save, 5);

    // PEDAL 1: its label over the EXP and VOL buttons.
    auto *pedal1 = new QWidget(paraTitle);
    pedal1->setObjectName("expVolWidget");
    auto *pedal1Layout = new QVBoxLayout(pedal1);
    pedal1Layout->setContentsMargins(0, 0, 0, 0);
    pedal1Layout->setSpacing(0);
    auto *switch1 = new QWidget(pedal1);
    switch1->setObjectName("expSwitchWidget");
    auto *switch1Layout = new QHBoxLayout(switch1);
    switch1Layout->setContentsMargins(0, 0, 0, 0);
    switch1Layout->setSpacing(15);
    switch1Layout->addStretch();
    switch1Layout->addWidget(namedLabel("exp1Label", tr("PEDAL 1"), switch1), 0, Qt::AlignVCenter);
    switch1Layout->addStretch();
    pedal1Layout->addWidget(switch1);
    pedal1Layout->addSpacing(1);
    auto *buttons = new QWidget(pedal1);
    buttons->setObjectName("expButtonWidget");
    auto *buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    buttonsLayout->setSpacing(0);
    m_expButton = namedButton("expButton", buttons);
    m_expButton->setText(tr("EXP"));
    m_volButton = namedButton("expButton", buttons);
    m_volButton->setText(tr("VOL"));
    // EXP is index 0 and VOL index 1, the reverse of the stored mode, where 1 is EXP and 0 is VOL.
    // Both buttons share one object name, so a lookup by name can't tell them apart.
    m_pedalButtons = {m_expButton, m_volButton};
    for (QPushButton *b : qAsConst(m_pedalButtons)) {
        b->setCheckable(true);
        buttonsLayout->addWidget(b);
    }
    pedal1Layout->addWidget(buttons);
    layout->addWidget(pedal1, 0, Qt::AlignVCenter);
    layout->addSpacing(15);

    // PEDAL 2: its label over its connection state.
    auto *pedal2 = new QWidget(paraTitle);
    pedal2->setObjectName("expVolWidget");
    auto *pedal2Layout = new QVBoxLayout(pedal2);
    pedal2Layout->setContentsMargins(0, 0, 0, 0);
    pedal2Layout->setSpacing(0);
    auto *switch2 = new QWidget(pedal2);
    switch2->setObjectName("expSwitchWidget");
    auto *switch2Layout = new QHBoxLayout(switch2);
    switch2Layout->setContentsMargins(0, 0, 0, 0);
    switch2Layout->addStretch();
    switch2Layout->addWidget(namedLabel("exp2Label", tr("PEDAL 2"), switch2), 0, Qt::AlignVCenter);
    switch2Layout->addStretch();
    pedal2Layout->addWidget(switch2);
    m_exp2StatusLabel = namedLabel("exp2StatusLabel", tr("EXP"), pedal2);
    m_exp2StatusLabel->setAlignment(Qt::AlignCenter);
    pedal2Layout->addWidget(m_exp2StatusLabel);
    layout->addWidget(pedal2, 0, Qt::AlignVCenter);

    // Each handler runs before the mapper makes the check mark exclusive.
    connect(m_expButton, &QPushButton::clicked, this, &MainWindow::expButtonClicked, Qt::DirectConnection);
    connect(m_volButton, &QPushButton::clicked, this, &MainWindow::volButtonClicked, Qt::DirectConnection);
    m_pedalMapper = new QSignalMapper(this);
    for (int i = 0; i < m_pedalButtons.size(); ++i) {
        connect(m_pedalButtons[i], &QPushButton::clicked, m_pedalMapper, qOverload<>(&QSignalMapper::map));
        m_pedalMapper->setMapping(m_pedalButtons[i], i);
    }
    connect(m_pedalMapper, &QSignalMapper::mappedInt, this, &MainWindow::slotLeftOutSwitchBtnMap);

    // Mode 0 gives index 1 and checks VOL; another mode gives index 0 and checks EXP. It has to
    // follow the filling of m_pedalButtons. Nothing is sent, because setChecked() doesn't emit
    // clicked.
    slotLeftOutSwitchBtnMap(m_cGlobalDataFunPro.GetExpModulePara(EXP_PEDAL1_MODE) == 0 ? 1 : 0);
    // Starts as disconnected; refreshPedals() later puts in the stored state.
    Exp2Connect(false);
    return paraTitle;
}

void MainWindow::loadingWidgetInit() {
    m_loadingWidget = new LoadingWidget(this);
    m_loadingWidget->setTitle("Loading...");
    // Progress is counted on a scale of 0 to 2048, so 1024 stands at the middle of the bar.
    m_loadingWidget->setProgressRange(0, 2048);
    m_loadingWidget->hide();
}

// Index 2 checks EXP and clears the other three. Clicking the button that is already checked makes
// Qt uncheck it, and this call checks it again. An index outside the list would leave no button
// checked.
void MainWindow::slotNaviBarButtonMap(int index) {
    for (int i = 0; i < m_naviButtons.size(); ++i)
        m_naviButtons[i]->setChecked(i == index);
}

// Works like slotNaviBarButtonMap(), and likewise restores the mark when the active pedal button
// is clicked again.
void MainWindow::slotLeftOutSwitchBtnMap(int index) {
    for (int i = 0; i < m_pedalButtons.size(); ++i)
        m_pedalButtons[i]->setChecked(i == index);
}

void MainWindow::Exp2Connect(bool state) {
    m_exp2StatusLabel->setStyleSheet(state ? Exp2ConnectedSheet : Exp2DisconnectedSheet);
}

void MainWindow::refreshPedals() {
    slotLeftOutSwitchBtnMap(m_cGlobalDataFunPro.GetExpModulePara(EXP_PEDAL1_MODE) == 0 ? 1 : 0);
    Exp2Connect(m_cGlobalDataFunPro.GetExpModulePara(EXP_PEDAL2_CONNECTED) != 0);
}

// Brings the chain and both pedals in line with GlobalData. The lock is held only while the module
// number is copied, so the widgets are refreshed without holding up other users of the data.
void MainWindow::refreshHomeValue() {
    int module;
    {
        // The accessors have no call for the selected module.
        QMutexLocker lock(&g_globalDataLock);
        module = GlobalData.CurModule;
    }
    qDebug() << "show home" << module;
    m_chainView->refreshChain(module);
    refreshPedals();
}

// Receives the ids given to m_buttonMapper; an id without a case is ignored.
void MainWindow::buttonClick(int id) {
    switch (id) {
    case 0:
        showMinimized();
        break;
    case 3:
        m_computerPresets->Open_single();
        break;
    case 4:
        m_computerPresets->Update_list2();
        break;
    case 5:
        m_devicePresets->savePreset();
        break;
    default:
        break;
    }
}

void MainWindow::buttonHomeClicked() {
    showPopup(0);
    const int open = m_modulePage->openModule();
    // The dial flag follows the type of the open module, so it is worked out again on each return
    // to Home.
    m_modulePage->flagOfDial(m_cGlobalDataFunPro.GetModuleType(static_cast<ModuleNumDef>(open)));
    // openModule() counts from 0 and the display sub-page from 1, so module 0 is reported as 1.
    m_cGlobalDataFunPro.SetCurrentDisplayUI(UI_HOME, open + 1);
}

void MainWindow::buttonCtrlClicked() {
    showPopup(1);
    m_cGlobalDataFunPro.SetCurrentDisplayUI(UI_CTRL, 1);
}

void MainWindow::buttonExpClicked() {
    showPopup(2);
    // The signal is connected in expPage(), so emitting it before the page has been built would
    // leave the page without this flush.
    emit flushExp(m_modulePage->openModule());
    m_cGlobalDataFunPro.SetCurrentDisplayUI(UI_EXP, 1);
}

void MainWindow::buttonMenuClicked() {
    showPopup(3);
    m_cGlobalDataFunPro.SetCurrentDisplayUI(UI_MENU, 1);
}

// Runs when the dialog reports that it has closed. Checking Home from code emits no clicked
// signal, so buttonHomeClicked() doesn't run and the shade, the refresh and the display state are
// handled here.
void MainWindow::ctrlDlgHidden() {
    // Home alone: checking it by itself would leave CTRL checked beside it.
    slotNaviBarButtonMap(0);
    m_ctrlShade->hide();
    refreshHomeValue();
    m_cGlobalDataFunPro.SetCurrentDisplayUI(UI_HOME, m_modulePage->openModule() + 1);
}

// A click on the active EXP button arrives with checked false and ends here; the mapper then
// restores the mark. Only a change from mode 0 is stored and sent, so repeated clicks cause no
// traffic.
void MainWindow::expButtonClicked(bool checked) {
    if (!checked || m_cGlobalDataFunPro.GetExpModulePara(EXP_PEDAL1_MODE) != 0)
        return;
    m_cGlobalDataFunPro.SetExpModulePara(EXP_PEDAL1_MODE, 1);
    const uchar mode = 1;
    m_send->SendDataToMcuUint8(CmdPedal1Mode, &mode, 1);
}

// The counterpart of expButtonClicked(): it acts only when the stored mode is 1, then stores 0 and
// sends it as a single byte.
void MainWindow::volButtonClicked(bool checked) {
    if (!checked || m_cGlobalDataFunPro.GetExpModulePara(EXP_PEDAL1_MODE) != 1)
        return;
    m_cGlobalDataFunPro.SetExpModulePara(EXP_PEDAL1_MODE, 0);
    const uchar mode = 0;
    m_send->SendDataToMcuUint8(CmdPedal1Mode, &mode, 1);
}

void MainWindow::centreCtrlDlg() {
    // ctrlPage() creates the dialog if needed and, under the C++17 evaluation order, runs before
    // the arguments that read m_ctrlDlg. A window 1280 wide and a dialog 800 wide give an offset
    // of (1280 - 800) / 2 = 240.
    ctrlPage()->move(x() + (width() - m_ctrlDlg->width()) / 2, y() + (height() - m_ctrlDlg->height()) / 2);
}

void MainWindow::moveEvent(QMoveEvent *event) {
    // Tests the pointer itself, because centreCtrlDlg() would otherwise build the dialog at the
    // first move of the window.
    if (m_ctrlDlg && m_ctrlDlg->isVisible())
        centreCtrlDlg();
    QWidget::moveEvent(event);
}

void MainWindow::changeEvent(QEvent *event) {
    // Covers maximising and restoring, which alter the area to centre on. Minimising matches
    // neither state and leaves the dialog where it is.
    if (event->type() == QEvent::WindowStateChange && m_ctrlDlg && m_ctrlDlg->isVisible() &&
        (windowState() == Qt::WindowMaximized || windowState() == Qt::WindowNoState))
        centreCtrlDlg();
    QWidget::changeEvent(event);
}

void MainWindow::paintEvent(QPaintEvent *event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // With tracking on, the window gets mouse moves while no button is held.
    setMouseTracking(true);
}

void MainWindow::mousePressEvent(QMouseEvent *event) {
    // The frameless helper takes the window's mouse events.
    Q_UNUSED(event);
}

// Draws the rule of the MENU and EXP pages in place of their own painting: returning true stops
// the event, so their paintEvent() doesn't run. Child widgets get paint events of their own and
// aren't affected. The pages may not exist yet, hence the null tests.
bool MainWindow::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Paint) {
        if (m_menu && watched == m_menu) {
            menuDrawLine(m_menu);
            return true;
        }
        if (m_exp && watched == m_exp) {
            expDrawLine(m_exp);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

// Must be called while the page's paint event is being delivered, as eventFilter() does, since Qt
// allows painting on a widget only then.
void drawPageLine(QWidget *page) {
    QPainter painter(page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor("#BABABA"), 0.3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // The line follows the page width, 58 in from the left and 66 from the right: a page 1000 wide
    // gets it from x 58 to x 934.
    painter.drawLine(QPointF(58, 60), QPointF(page->width() - 66, 60));
}

} // namespace

void MainWindow::menuDrawLine(QWidget *page) {
    drawPageLine(page);
}

void MainWindow::expDrawLine(QWidget *page) {
    drawPageLine(page);
}
