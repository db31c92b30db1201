// PEDAL 1 and PEDAL 2 of the home page's title row.
#include "pedalpanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalMapper>
#include <QVBoxLayout>

#include "cglobaldatafunpro.h"
#include "commonhelper.h"
#include "devicecmd.h"
#include "usbsendthread.h"

namespace {

const char *const Exp2ConnectedSheet =
    "QLabel{font-size:15px;font-weight:normal;color:white;"
    "border-image:url(:/resource/img/presetPara/topLayout/pedal2_select_btn.png);}";
const char *const Exp2DisconnectedSheet =
    "QLabel{font-size:15px;font-weight:normal;color:#5B5B5B;background:transparent;}";

} // namespace

PedalPanel::PedalPanel(usbSendThread *send, QObject *parent) : QObject(parent), m_send(send) {}

void PedalPanel::addTo(QWidget *titleRow, QBoxLayout *layout) {
    // PEDAL 1: its label over the EXP and VOL buttons.
    auto *pedal1 = new QWidget(titleRow);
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
    switch1Layout->addWidget(CommonHelper::namedLabel("exp1Label", tr("PEDAL 1"), switch1), 0,
                             Qt::AlignVCenter);
    switch1Layout->addStretch();
    pedal1Layout->addWidget(switch1);
    pedal1Layout->addSpacing(1);
    auto *buttons = new QWidget(pedal1);
    buttons->setObjectName("expButtonWidget");
    auto *buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    buttonsLayout->setSpacing(0);
    m_expButton = CommonHelper::namedButton("expButton", buttons);
    m_expButton->setText(tr("EXP"));
    m_volButton = CommonHelper::namedButton("expButton", buttons);
    m_volButton->setText(tr("VOL"));
    m_pedalButtons = {m_expButton, m_volButton};
    for (QPushButton *b : qAsConst(m_pedalButtons)) {
        b->setCheckable(true);
        buttonsLayout->addWidget(b);
    }
    pedal1Layout->addWidget(buttons);
    layout->addWidget(pedal1, 0, Qt::AlignVCenter);
    layout->addSpacing(15);

    // PEDAL 2: its label over its connection state.
    auto *pedal2 = new QWidget(titleRow);
    pedal2->setObjectName("expVolWidget");
    auto *pedal2Layout = new QVBoxLayout(pedal2);
    pedal2Layout->setContentsMargins(0, 0, 0, 0);
    pedal2Layout->setSpacing(0);
    auto *switch2 = new QWidget(pedal2);
    switch2->setObjectName("expSwitchWidget");
    auto *switch2Layout = new QHBoxLayout(switch2);
    switch2Layout->setContentsMargins(0, 0, 0, 0);
    switch2Layout->addStretch();
    switch2Layout->addWidget(CommonHelper::namedLabel("exp2Label", tr("PEDAL 2"), switch2), 0,
                             Qt::AlignVCenter);
    switch2Layout->addStretch();
    pedal2Layout->addWidget(switch2);
    m_exp2StatusLabel = CommonHelper::namedLabel("exp2StatusLabel", tr("EXP"), pedal2);
    m_exp2StatusLabel->setAlignment(Qt::AlignCenter);
    pedal2Layout->addWidget(m_exp2StatusLabel);
    layout->addWidget(pedal2, 0, Qt::AlignVCenter);

    // Each handler runs before the mapper makes the check mark exclusive.
    connect(m_expButton, &QPushButton::clicked, this, &PedalPanel::expButtonClicked, Qt::DirectConnection);
    connect(m_volButton, &QPushButton::clicked, this, &PedalPanel::volButtonClicked, Qt::DirectConnection);
    m_pedalMapper = new QSignalMapper(this);
    for (int i = 0; i < m_pedalButtons.size(); ++i) {
        connect(m_pedalButtons[i], &QPushButton::clicked, m_pedalMapper, qOverload<>(&QSignalMapper::map));
        m_pedalMapper->setMapping(m_pedalButtons[i], i);
    }
    connect(m_pedalMapper, &QSignalMapper::mappedInt, this, &PedalPanel::slotLeftOutSwitchBtnMap);

    slotLeftOutSwitchBtnMap(m_cGlobalDataFunPro.GetExpModulePara(EXP_PEDAL1_MODE) == 0 ? 1 : 0);
    Exp2Connect(false);
}

void PedalPanel::slotLeftOutSwitchBtnMap(int index) {
    for (int i = 0; i < m_pedalButtons.size(); ++i)
        m_pedalButtons[i]->setChecked(i == index);
}

void PedalPanel::Exp2Connect(bool state) {
    m_exp2StatusLabel->setStyleSheet(state ? Exp2ConnectedSheet : Exp2DisconnectedSheet);
}

void PedalPanel::refreshPedals() {
    slotLeftOutSwitchBtnMap(m_cGlobalDataFunPro.GetExpModulePara(EXP_PEDAL1_MODE) == 0 ? 1 : 0);
    Exp2Connect(m_cGlobalDataFunPro.GetExpModulePara(EXP_PEDAL2_CONNECTED) != 0);
}

void PedalPanel::expButtonClicked(bool checked) {
    if (!checked || m_cGlobalDataFunPro.GetExpModulePara(EXP_PEDAL1_MODE) != 0)
        return;
    m_cGlobalDataFunPro.SetExpModulePara(EXP_PEDAL1_MODE, 1);
    const uchar mode = 1;
    m_send->SendDataToMcuUint8(CmdPedal1Mode, &mode, 1);
}

void PedalPanel::volButtonClicked(bool checked) {
    if (!checked || m_cGlobalDataFunPro.GetExpModulePara(EXP_PEDAL1_MODE) != 1)
        return;
    m_cGlobalDataFunPro.SetExpModulePara(EXP_PEDAL1_MODE, 0);
    const uchar mode = 0;
    m_send->SendDataToMcuUint8(CmdPedal1Mode, &mode, 1);
}
