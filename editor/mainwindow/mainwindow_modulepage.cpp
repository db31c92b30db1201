// The module parameter page.
#include "mainwindow.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QTimer>
#include <iterator>

#include "cglobaldatafunpro.h"
#include "devicecmd.h"
#include "singleton.h"
#include "sqqueue.h"
#include "xmlanalysis.h"

void MainWindow::flagOfDial(int t) {
    Q_UNUSED(t);
}

void MainWindow::sysValueChanged(int index, int value) {
    if (value == m_cGlobalDataFunPro.GetSysModulePara(SysParaEnum(index)))
        return;
    if (index >= SYS_EQ_LOW_FREQ)
        m_cGlobalDataFunPro.SetSysModulePara(SysParaEnum(index), ushort(value));
    else
        m_cGlobalDataFunPro.SetSysModulePara(SysParaEnum(index), uchar(value));
    g_parameter_change = 1;
    if (m_sysSendPending)
        return;
    m_sysSendPending = true;
    // One send carries the whole block, every change of the burst included.
    QTimer::singleShot(100, this, [this, index]() {
        m_sysSendPending = false;
        static const int subPages[] = {1, 2, 2, 3, 5, 6, 6, 6, 6, 7, 7, 7, 7, 9, 10};
        const int sub = index < int(std::size(subPages)) ? subPages[index]
                        : index <= SYS_EQ_HIGH_CUT       ? 8
                                                         : -1;
        if (sub < 0)
            return;
        m_cGlobalDataFunPro.SetCurrentDisplayUI(UI_MENU, sub);
        Queue::EnQueue(&cmdQueue, CmdSystemSettings);
    });
}

void MainWindow::flushTypeList(int module) {
    auto *types = findChild<QComboBox *>("stompBox");
    if (!types)
        return;
    const int current = types->currentIndex();
    const QSignalBlocker quiet(types);
    types->clear();
    types->addItems(Singleton<XmlAnalysis>::getInstance()->getModuleTypeNames(module));
    types->setCurrentIndex(current);
}

void MainWindow::moduleTypeNameListInit(int module) {
    m_openModule = module;
    flushTypeList(module);
}
