// The module parameter page.
#include <QHBoxLayout>
#include <QListView>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "cglobaldatafunpro.h"
#include "circlesliderwithspinbox.h"
#include "devicecmd.h"
#include "mainwindow.h"
#include "mycombobox.h"
#include "parainfobase.h"
#include "singleton.h"
#include "xmlanalysis.h"

int Restore_Time_data = 0;
int Restore_Time_data2 = 0;

QWidget *MainWindow::paraSetInit() {
    m_typeList = new MyComboBox;
    m_typeList->setObjectName("stompBox");
    m_typeList->setFixedSize(195, 36);
    auto *top = new QWidget;
    top->setObjectName("moduleNameTopWidget");
    auto *topLayout = new QHBoxLayout(top);
    topLayout->addSpacing(39);
    topLayout->addWidget(m_typeList);
    topLayout->addWidget(getNeedImportWidget());
    topLayout->addStretch();

    m_paraModel = new QStandardItemModel(this);
    m_paraView = new QListView;
    m_paraView->setObjectName("moduleParaListView");
    m_paraView->setModel(m_paraModel);
    m_paraView->setFlow(QListView::LeftToRight);
    m_paraView->setResizeMode(QListView::Adjust);
    m_paraView->setItemDelegate(&m_noFocusDelegate);
    m_paraView->setMaximumHeight(245);

    auto *page = new QWidget;
    page->setObjectName("paraWidget");
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacing(43);
    layout->addWidget(top);
    layout->addWidget(m_paraView);
    return page;
}

void MainWindow::moduleTypeNameListInit(const int &m) {
    m_openModule = m;
    const QSignalBlocker blocker(m_typeList);
    m_typeList->clear();
    m_typeList->addItems(Singleton<XmlAnalysis>::getInstance()->getModuleTypeNames(m));
    const int t = m_cGlobalDataFunPro.GetModuleType(static_cast<ModuleNumDef>(m));
    m_typeList->setCurrentIndex(t);
    presetParaListInit(m, t);
    flagOfDial(t);
}

void MainWindow::setModuleTypeValue(const int &m, const int &t) {
    presetParaListInit(m, t);
    const QSignalBlocker blocker(m_typeList);
    m_typeList->setCurrentIndex(t);
}

void MainWindow::presetParaListInit(const int &m, const int &t) {
    XmlAnalysis *catalogue = Singleton<XmlAnalysis>::getInstance();
    const int n = catalogue->getModuleTypeParaNum(m, t);
    m_paraModel->clear();
    for (int g = 0; g < n; ++g) {
        auto *item = new QStandardItem;
        item->setSizeHint(QSize(180, 140));
        m_paraModel->appendRow(item);
        const ParaInfoBase *info = catalogue->getParaInfo(m, t, g, 0);
        CircleSliderWithSpinBox *control = nullptr;
        if (info && info->type == ParaInfoBase::ParaList) {
            const auto *list = static_cast<const ParaListInfo *>(info);
            control = new CircleSliderWithSpinBox(paraBgColorList.value(m), paraColorList.value(m),
                                                  list->name, list->labels);
        } else if (info && info->type == ParaInfoBase::ParaRange) {
            const auto *range = static_cast<const ParaRangeInfo *>(info);
            control = new CircleSliderWithSpinBox(paraBgColorList.value(m), paraColorList.value(m),
                                                  range->name, range->max, range->min, range->step,
                                                  range->decimals, range->unit);
        }
        if (!control)
            continue;
        control->setValue(m_cGlobalDataFunPro.GetData(static_cast<ModuleNumDef>(m), ushort(t), uchar(g)));
        m_paraView->setIndexWidget(m_paraModel->index(g, 0), control);
    }
}

int MainWindow::getModuleCmd(const int &m) {
    return isValidModule(m) ? CmdModuleData + m : -1;
}

#include <QMutexLocker>

#include "devicecmd.h"
#include "sqqueue.h"
#include "usbsendthread.h"

void MainWindow::flagOfDial(int t) {
    Q_UNUSED(t);
}

void MainWindow::expValueChanged(int expPosition, int chainID, int paramIndex, uint16_t exp_merge_max,
                                 uint16_t exp_merge_min, uint16_t exp_merge_mark) {
    g_parameter_change = 1;
    const uchar payload[9] = {uchar(expPosition),   uchar(chainID),
                              uchar(paramIndex),    uchar(exp_merge_max >> 8),
                              uchar(exp_merge_max), uchar(exp_merge_min >> 8),
                              uchar(exp_merge_min), uchar(exp_merge_mark >> 8),
                              uchar(exp_merge_mark)};
    m_send->SendDataToMcuUint8(CmdExpAssign, payload, sizeof payload);
}

void MainWindow::ctrltapValueChanged(int groupIndex, int stompTapAmpStatus, int stompBoxIndex, int ampIndex,
                                     int tap_bmp) {
    if (groupIndex < 0 || groupIndex > 2)
        return;
    {
        QMutexLocker lock(&g_globalDataLock);
        ushort &tempo = GlobalData.SystemBlock.Para[SYS_TAP_TEMPO] != 0 ? GlobalData.GlobalTempo
                                                                        : GlobalData.CurPreset.Tempo;
        CtrlGroupDef &group = GlobalData.CurPreset.Ctrl[groupIndex];
        if (group.Status == stompTapAmpStatus && group.StompIndex == stompBoxIndex &&
            group.AmpCtrlIndex == ampIndex && tempo == tap_bmp)
            return;
        group.Status = uchar(stompTapAmpStatus);
        group.StompIndex = uchar(stompBoxIndex);
        group.AmpCtrlIndex = uchar(ampIndex);
        tempo = ushort(tap_bmp);
    }
    g_parameter_change = 1;
    slotNaviBarButtonMap(0);
    Queue::EnQueue(&cmdQueue, CmdCtrlTap);
}
