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

// setStyleSheet replaces the label's whole sheet, so both states spell out font and colour in
// full; a rule kept in one alone would vanish on the next change of state.
const char *const Exp2ConnectedSheet =
    "QLabel{font-size:15px;font-weight:normal;color:white;"
    "border-image:url(:/resource/img/presetPara/topLayout/pedal2_select_btn.png);}";
const char *const Exp2DisconnectedSheet =
    "QLabel{font-size:15px;font-weight:normal;color:#5B5B5B;background:transparent;}";

// A finished column, held by plain pointers: titleRow owns the widget as its parent, and the
// widget owns the layout. The caller still has to place the widget in the row's layout.
struct PedalColumn {
    QWidget *widget;
    QVBoxLayout *layout;
};

// A pedal's column: its name centred in a row of its own, over what the caller adds to the layout.
// labelRowSpacing < 0 leaves the row the style's spacing.
PedalColumn pedalColumn(QWidget *titleRow, const QString &labelName, const QString &text,
                        int labelRowSpacing = -1) {
    auto *pedal = new QWidget(titleRow);
    pedal->setObjectName("expVolWidget");
    auto *pedalLayout = new QVBoxLayout(pedal);
    pedalLayout->setContentsMargins(0, 0, 0, 0);
    pedalLayout->setSpacing(0);
    auto *labelRow = new QWidget(pedal);
    labelRow->setObjectName("expSwitchWidget");
    auto *labelRowLayout = new QHBoxLayout(labelRow);
    labelRowLayout->setContentsMargins(0, 0, 0, 0);
    if (labelRowSpacing >= 0)
        labelRowLayout->setSpacing(labelRowSpacing);
    labelRowLayout->addStretch();
    labelRowLayout->addWidget(CommonHelper::namedLabel(labelName, text, labelRow), 0, Qt::AlignVCenter);
    labelRowLayout->addStretch();
    pedalLayout->addWidget(labelRow);
    return {pedal, pedalLayout};
}

} // namespace

// Stores the sender without owning it, so it must outlive the panel. The widgets are made in
// addTo, which has to run before Exp2Connect or refreshPedals, as both use the PEDAL 2 label.
PedalPanel::PedalPanel(usbSendThread *send, QObject *parent) : QObject(parent), m_send(send) {}

void PedalPanel::addTo(QWidget *titleRow, QBoxLayout *layout) {
    // PEDAL 1: its label over the EXP and VOL buttons.
    const PedalColumn pedal1 = pedalColumn(titleRow, "exp1Label", tr("PEDAL 1"), 15);
    pedal1.layout->addSpacing(1);
    auto *buttons = new QWidget(pedal1.widget);
    buttons->setObjectName("expButtonWidget");
    auto *buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    buttonsLayout->setSpacing(0);
    m_expButton = CommonHelper::namedButton("expButton", buttons);
    m_expButton->setText(tr("EXP"));
    m_volButton = CommonHelper::namedButton("expButton", buttons);
    m_volButton->setText(tr("VOL"));
    // The position is also the mapper's id: EXP is 0 and VOL is 1. That runs against the stored
    // mode, where 1 is EXP and 0 is VOL, hence the swap wherever the mode picks a button.
    m_pedalButtons = {m_expButton, m_volButton};
    for (QPushButton *b : qAsConst(m_pedalButtons)) {
        b->setCheckable(true);
        buttonsLayout->addWidget(b);
    }
    pedal1.layout->addWidget(buttons);
    layout->addWidget(pedal1.widget, 0, Qt::AlignVCenter);
    layout->addSpacing(15);

    // PEDAL 2: its label over its connection state.
    const PedalColumn pedal2 = pedalColumn(titleRow, "exp2Label", tr("PEDAL 2"));
    m_exp2StatusLabel = CommonHelper::namedLabel("exp2StatusLabel", tr("EXP"), pedal2.widget);
    m_exp2StatusLabel->setAlignment(Qt::AlignCenter);
    pedal2.layout->addWidget(m_exp2StatusLabel);
    layout->addWidget(pedal2.widget, 0, Qt::AlignVCenter);

    // Each handler runs before the mapper makes the check mark exclusive.
    connect(m_expButton, &QPushButton::clicked, this, &PedalPanel::expButtonClicked, Qt::DirectConnection);
    connect(m_volButton, &QPushButton::clicked, this, &PedalPanel::volButtonClicked, Qt::DirectConnection);
    m_pedalMapper = new QSignalMapper(this);
    for (int i = 0; i < m_pedalButtons.size(); ++i) {
        // clicked arrives after the button has toggled itself. A click on the lit EXP button
        // unchecks it, its handler returns because checked is false, and the mapper, connected
        // last, checks it again.
        connect(m_pedalButtons[i], &QPushButton::clicked, m_pedalMapper, qOverload<>(&QSignalMapper::map));
        m_pedalMapper->setMapping(m_pedalButtons[i], i);
    }
    connect(m_pedalMapper, &QSignalMapper::mappedInt, this, &PedalPanel::slotLeftOutSwitchBtnMap);

    slotLeftOutSwitchBtnMap(m_cGlobalDataFunPro.GetExpModulePara(EXP_PEDAL1_MODE) == 0 ? 1 : 0);
    // PEDAL 2 starts as disconnected; the image's state shows with the first refreshPedals.
    Exp2Connect(false);
}

// setChecked emits no clicked, so a refresh that calls this sends nothing to the unit. An index
// other than 0 or 1 would leave both buttons unchecked.
void PedalPanel::slotLeftOutSwitchBtnMap(int index) {
    for (int i = 0; i < m_pedalButtons.size(); ++i)
        m_pedalButtons[i]->setChecked(i == index);
}

void PedalPanel::Exp2Connect(bool state) {
    m_exp2StatusLabel->setStyleSheet(state ? Exp2ConnectedSheet : Exp2DisconnectedSheet);
}

void PedalPanel::refreshPedals() {
    // Mode 0 gives index 1 and lights VOL; any other mode gives index 0 and lights EXP.
    slotLeftOutSwitchBtnMap(m_cGlobalDataFunPro.GetExpModulePara(EXP_PEDAL1_MODE) == 0 ? 1 : 0);
    Exp2Connect(m_cGlobalDataFunPro.GetExpModulePara(EXP_PEDAL2_CONNECTED) != 0);
}

// Goes on only for a change from mode 0 to 1. The image is written before the send, so a further
// click on EXP finds mode 1 and sends nothing.
void PedalPanel::expButtonClicked(bool checked) {
    if (!checked || m_cGlobalDataFunPro.GetExpModulePara(EXP_PEDAL1_MODE) != 0)
        return;
    m_cGlobalDataFunPro.SetExpModulePara(EXP_PEDAL1_MODE, 1);
    const uchar mode = 1;
    m_send->SendDataToMcuUint8(CmdPedal1Mode, &mode, 1);
}

// The mirror of expButtonClicked: it acts only while the stored mode is 1, then stores and sends
// 0.
void PedalPanel::volButtonClicked(bool checked) {
    if (!checked || m_cGlobalDataFunPro.GetExpModulePara(EXP_PEDAL1_MODE) != 1)
        return;
    m_cGlobalDataFunPro.SetExpModulePara(EXP_PEDAL1_MODE, 0);
    const uchar mode = 0;
    m_send->SendDataToMcuUint8(CmdPedal1Mode, &mode, 1);
}
