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
#include "pedalpanel.h"
#include "sqqueue.h"
#include "storednamevalidator.h"
#include "usbsendthread.h"

namespace {

QString listSheet(const QString &hover, const QString &selected) {
    return QString("QListWidget{background:rgb(39,43,47);color:rgba(141,141,141,1);font-size:16px;}"
                   "QListWidget::item{height:31px;border:none;padding-bottom:5px;padding-left:15px;}"
                   "QListWidget::item:hover{border-image:url(%1);color:white;}"
                   "QListWidget::item:pressed,QListWidget::item:selected,"
                   "QListWidget::item:selected:!active{border-image:url(%2);color:white;}")
        .arg(hover, selected);
}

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
    list->setSelectionMode(mode);
    list->setStyleSheet(listSheet(hover, selected));
    list->verticalScrollBar()->setStyleSheet(ListScrollBarSheet);
    return list;
}

} // namespace

void MainWindow::UIinit() {
    enableDragAbleWidget();

    auto *centralWidget = new QWidget(this);
    centralWidget->setObjectName("centralWidget");
    centralWidget->setFixedSize(1280, 720);
    auto *central = new QVBoxLayout(centralWidget);
    central->setContentsMargins(0, 0, 0, 0);
    central->setSpacing(0);
    central->addWidget(titleBarInit());
    central->addWidget(mainWidgetInit());

    loadingWidgetInit();
    qApp->installEventFilter(this);
}

void MainWindow::enableDragAbleWidget() {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    auto *frameless = new FramelessHelper(this);
    frameless->activateOn(this);
    frameless->setTitleHeight(56);
    frameless->setRubberBandOnMove(true);
    frameless->setRubberBandOnResize(true);
    frameless->setWidgetResizable(false);
}

QWidget *MainWindow::titleBarInit() {
    auto *titleBar = new QWidget;
    titleBar->setObjectName("titleBar");
    titleBar->setFixedHeight(56);
    auto *layout = new QHBoxLayout(titleBar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    layout->addWidget(CommonHelper::namedLabel("DeviceName", tr("Zenvo Kap Pro"), titleBar));
    layout->addStretch();
    m_titleMin = CommonHelper::namedButton("title_min", titleBar);
    auto *titleClose = CommonHelper::namedButton("title_close", titleBar);
    layout->addWidget(m_titleMin);
    layout->addWidget(titleClose);

    m_buttonMapper = new QSignalMapper(this);
    connect(m_titleMin, &QPushButton::clicked, m_buttonMapper, qOverload<>(&QSignalMapper::map));
    m_buttonMapper->setMapping(m_titleMin, 0);
    connect(m_buttonMapper, &QSignalMapper::mappedInt, this, &MainWindow::buttonClick);
    connect(titleClose, &QPushButton::clicked, this, &QWidget::close);
    return titleBar;
}

QWidget *MainWindow::mainWidgetInit() {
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
    m_pagesAt = layout->count();
    return body;
}

Exp *MainWindow::expPage() {
    if (m_exp)
        return m_exp;
    m_exp = new Exp;
    // EXP before MENU in the row, whichever is built first.
    m_bodyLayout->insertWidget(m_pagesAt, m_exp);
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
    m_bodyLayout->insertWidget(m_pagesAt + (m_exp ? 1 : 0), m_menu);
    m_menu->hide();
    m_menu->refreshSystemSetting();
    connect(m_menu, &Menu::valueChanged, this, &MainWindow::sysValueChanged);
    connect(m_menu, &Menu::backupClicked, m_backupWindow, &BackupWindow::backupClicked);
    connect(m_menu, &Menu::resetClicked, m_backupWindow, &BackupWindow::resetClicked);
    return m_menu;
}

CCtrlDlg *MainWindow::ctrlPage() {
    if (m_ctrlDlg)
        return m_ctrlDlg;
    m_ctrlDlg = new CCtrlDlg(this);
    m_ctrlDlg->hide();
    m_ctrlDlg->refreshCtrltapValue();
    connect(m_ctrlDlg, &CCtrlDlg::sig_ctrlDlgHide, this, &MainWindow::ctrlDlgHidden, Qt::DirectConnection);
    connect(m_ctrlDlg, &CCtrlDlg::valueChanged, this, &MainWindow::ctrltapValueChanged, Qt::UniqueConnection);
    return m_ctrlDlg;
}

QWidget *MainWindow::navigationBarWidgetInit() {
    auto *navigationBar = new QWidget;
    navigationBar->setObjectName("navigationBar");
    navigationBar->setFixedWidth(88);
    auto *layout = new QVBoxLayout(navigationBar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(51);
    auto *buttonHome = CommonHelper::namedButton("buttonHome", navigationBar);
    auto *buttonCtrl = CommonHelper::namedButton("buttonCtrl", navigationBar);
    auto *buttonExp = CommonHelper::namedButton("buttonExp", navigationBar);
    auto *buttonMenu = CommonHelper::namedButton("buttonMenu", navigationBar);
    m_naviButtons = {buttonHome, buttonCtrl, buttonExp, buttonMenu};
    for (QPushButton *b : qAsConst(m_naviButtons)) {
        b->setCheckable(true);
        layout->addWidget(b);
    }
    layout->addStretch();
    buttonHome->setChecked(true);

    // Each handler runs before the mapper makes the check mark exclusive.
    connect(buttonHome, &QPushButton::clicked, this, &MainWindow::buttonHomeClicked, Qt::DirectConnection);
    connect(buttonCtrl, &QPushButton::clicked, this, &MainWindow::buttonCtrlClicked, Qt::DirectConnection);
    connect(buttonExp, &QPushButton::clicked, this, &MainWindow::buttonExpClicked, Qt::DirectConnection);
    connect(buttonMenu, &QPushButton::clicked, this, &MainWindow::buttonMenuClicked, Qt::DirectConnection);
    auto *naviMapper = new QSignalMapper(this);
    for (int i = 0; i < m_naviButtons.size(); ++i) {
        connect(m_naviButtons[i], &QPushButton::clicked, naviMapper, qOverload<>(&QSignalMapper::map));
        naviMapper->setMapping(m_naviButtons[i], i);
    }
    connect(naviMapper, &QSignalMapper::mappedInt, this, &MainWindow::slotNaviBarButtonMap);
    return navigationBar;
}

QWidget *MainWindow::presetListInit() {
    m_presetColumn = new QWidget;
    auto *column = new QVBoxLayout(m_presetColumn);
    column->setContentsMargins(8, 2, 5, 22);
    column->setSpacing(10);

    auto *presetSplitter = new QSplitter(Qt::Vertical, m_presetColumn);
    presetSplitter->setObjectName("presetSplitter");
    presetSplitter->setChildrenCollapsible(false);
    presetSplitter->setHandleWidth(10);
    column->addWidget(presetSplitter);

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
    titleRowLayout->addWidget(CommonHelper::namedLabel("presetTitle", tr("PRESET"), titleRow), 0,
                              Qt::AlignVCenter);
    presetMainLayout->addWidget(titleRow);
    MyListWidget *deviceList = devicePresetListwidgetInit(presetMain);
    presetMainLayout->addWidget(deviceList);
    m_devicePresets = new DevicePresetList(deviceList, presetName, m_send, this);
    deviceLayout->addWidget(presetMain);
    presetSplitter->addWidget(devicePart);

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
    computerTitleLayout->addWidget(
        CommonHelper::namedLabel("computerTitleName", tr("COMPUTER"), computerTitle), 0, Qt::AlignVCenter);
    computerTitleLayout->addStretch();
    auto *addFiles = CommonHelper::namedButton("addFiles", computerTitle);
    auto *refreshList = CommonHelper::namedButton("refreshList", computerTitle);
    computerTitleLayout->addWidget(addFiles);
    computerTitleLayout->addWidget(refreshList);
    computerLayout->addWidget(computerTitle);
    computerPresetListwidgetInit(computerMain);
    computerLayout->addWidget(m_computerPresets->list());
    presetSplitter->addWidget(computerMain);

    for (auto [button, id] : {std::pair{addFiles, 3}, std::pair{refreshList, 4}}) {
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
    connect(m_chainView, &ChainView::moduleOpened, m_modulePage, &ModulePage::moduleTypeNameListInit);
    connect(m_chainView, &ChainView::typePageRebuilt, this, [this](int m, int t) {
        m_modulePage->presetParaListInit(m, t);
        m_modulePage->typeList()->setCurrentIndex(t);
        m_modulePage->flagOfDial(t);
    });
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
    auto *save = CommonHelper::namedButton("save", paraTitle);
    layout->addWidget(save, 0, Qt::AlignBottom);
    layout->addStretch();
    connect(save, &QPushButton::clicked, m_buttonMapper, qOverload<>(&QSignalMapper::map));
    m_buttonMapper->setMapping(save, 5);

    m_pedals = new PedalPanel(m_send, this);
    m_pedals->addTo(paraTitle, layout);
    return paraTitle;
}

void MainWindow::loadingWidgetInit() {
    m_loadingWidget = new LoadingWidget(this);
    m_loadingWidget->setTitle("Loading...");
    m_loadingWidget->setProgressRange(0, 2048);
    m_loadingWidget->hide();
}

void MainWindow::slotNaviBarButtonMap(int index) {
    for (int i = 0; i < m_naviButtons.size(); ++i)
        m_naviButtons[i]->setChecked(i == index);
}

void MainWindow::refreshHomeValue() {
    int module;
    {
        // The accessors have no call for the selected module.
        QMutexLocker lock(&g_globalDataLock);
        module = GlobalData.CurModule;
    }
    qDebug() << "show home" << module;
    m_chainView->refreshChain(module);
    m_pedals->refreshPedals();
}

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
    m_modulePage->flagOfDial(m_cGlobalDataFunPro.GetModuleType(static_cast<ModuleNumDef>(open)));
    m_cGlobalDataFunPro.SetCurrentDisplayUI(UI_HOME, open + 1);
}

void MainWindow::buttonCtrlClicked() {
    showPopup(1);
    m_cGlobalDataFunPro.SetCurrentDisplayUI(UI_CTRL, 1);
}

void MainWindow::buttonExpClicked() {
    showPopup(2);
    emit flushExp(m_modulePage->openModule());
    m_cGlobalDataFunPro.SetCurrentDisplayUI(UI_EXP, 1);
}

void MainWindow::buttonMenuClicked() {
    showPopup(3);
    m_cGlobalDataFunPro.SetCurrentDisplayUI(UI_MENU, 1);
}

void MainWindow::ctrlDlgHidden() {
    // Home alone: checking it by itself would leave CTRL checked beside it.
    slotNaviBarButtonMap(0);
    m_ctrlShade->hide();
    refreshHomeValue();
    m_cGlobalDataFunPro.SetCurrentDisplayUI(UI_HOME, m_modulePage->openModule() + 1);
}

void MainWindow::centreCtrlDlg() {
    ctrlPage()->move(x() + (width() - m_ctrlDlg->width()) / 2, y() + (height() - m_ctrlDlg->height()) / 2);
}

void MainWindow::moveEvent(QMoveEvent *event) {
    if (m_ctrlDlg && m_ctrlDlg->isVisible())
        centreCtrlDlg();
    QWidget::moveEvent(event);
}

void MainWindow::changeEvent(QEvent *event) {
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
    setMouseTracking(true);
}

void MainWindow::mousePressEvent(QMouseEvent *event) {
    // The frameless helper takes the window's mouse events.
    Q_UNUSED(event);
}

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

void drawPageLine(QWidget *page) {
    QPainter painter(page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor("#BABABA"), 0.3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawLine(QPointF(58, 60), QPointF(page->width() - 66, 60));
}

} // namespace

void MainWindow::menuDrawLine(QWidget *page) {
    drawPageLine(page);
}

void MainWindow::expDrawLine(QWidget *page) {
    drawPageLine(page);
}
