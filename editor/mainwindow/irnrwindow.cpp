// The IR and NR import window: a chosen file into the selected user type of the module page, and the
// delete of such a type.
#include "irnrwindow.h"

#include <QFileDialog>
#include <QRegularExpression>

#include "globaldata.h"
#include "irnrpayload.h"
#include "modulepage.h"
#include "mycombobox.h"
#include "mymessagebox.h"
#include "singleton.h"
#include "transfergate.h"
#include "transferhost.h"
#include "usbsendthread.h"
#include "xmlanalysis.h"

namespace {

QString typeLabel(int typeIndex, const QString &name) {
    return QString("%1: %2").arg(typeIndex + 1, 2, 10, QLatin1Char('0')).arg(name);
}

} // namespace

IrNrWindow::IrNrWindow(TransferHost *host, TransferGate *gate, usbSendThread *send, ModulePage *modulePage,
                       QObject *parent)
    : QObject(parent), m_host(host), m_gate(gate), m_send(send), m_modulePage(modulePage) {}

int IrNrWindow::selectedTypeIndex() const {
    return m_modulePage->typeList() ? m_modulePage->typeList()->currentIndex() : -1;
}

void IrNrWindow::importIrOrNr() {
    // A click that the upload's event processing delivers finds the first upload still running.
    if (m_gate->transferRunning())
        return;
    const int t = selectedTypeIndex();
    if (t < 0)
        return;
    const int module = m_modulePage->openModule();
    QString path;
    if (module == MODULE_AMP)
        path =
            QFileDialog::getOpenFileName(m_host->dialogParent(), tr("Select NR File"), ".", tr("NR(*.amp)"));
    else if (module == MODULE_CAB)
        path = QFileDialog::getOpenFileName(m_host->dialogParent(), tr("Select IR File"), QString(),
                                            tr("IR(*.wav)"));
    else
        return;
    if (path.isEmpty())
        return;

    const bool ir = module == MODULE_CAB;
    // The name as the unit will store it, so the label and the unit's next names report agree.
    const QString name =
        IrNrPayload::slotName(path, ir ? IrNrPayload::IrNameChars : IrNrPayload::NrNameChars);
    static const QRegularExpression printable("^[ -~]+$");
    if (!printable.match(name).hasMatch()) {
        m_host->showMessage(tr("Error"), tr("File name can ont only contain:\n          special characters"),
                            MyMessageBox::NoButton);
        return;
    }

    if (!m_gate->beginTransfer())
        return;
    QStringList files{path};
    m_host->shadow_use(1);
    const bool sent = m_send->ImportIrOrAmpData(uchar(module), uchar(t), files);
    if (sent) {
        Singleton<XmlAnalysis>::getInstance()->setModuleTypeName(module, t, typeLabel(t, name));
        m_modulePage->flushTypeList(module);
    }
    QString text;
    if (ir)
        text = sent ? tr("IR import successful !") : tr("IR import failed !");
    else
        text = sent ? tr("NR import successful !") : tr("NR import failed !");
    m_host->showMessage(tr("Import"), text, MyMessageBox::NoButton);
    m_gate->endTransfer();
}

void IrNrWindow::deleteIrOrNr() {
    if (m_gate->transferRunning())
        return;
    const int t = selectedTypeIndex();
    if (t < 0)
        return;
    const int module = m_modulePage->openModule();
    const bool ir = module == MODULE_CAB;
    XmlAnalysis *catalogue = Singleton<XmlAnalysis>::getInstance();
    const QString question =
        QString("%1 %2").arg(ir ? tr("Delete the IR:") : tr("Delete the NR:"),
                             catalogue->getModuleTypeName(ir ? MODULE_CAB : MODULE_AMP, t));
    const int answer = m_host->showMessage(tr("Info"), question, MyMessageBox::YesNo);
    if (answer != MyMessageBox::Yes)
        return;

    if (!m_gate->beginTransfer())
        return;
    m_host->shadow_use(1);
    const bool deleted = m_send->DeleteIrOrAmpData(uchar(module), uchar(t));
    if (deleted) {
        m_host->shadow_use(0);
        catalogue->setModuleTypeName(module, t, typeLabel(t, "EMPTY"));
        m_modulePage->moduleTypeNameListInit(module);
    } else {
        m_host->showMessage(tr("Delete"),
                            module == MODULE_AMP ? tr("NR Delete failed!") : tr("IR Delete failed!"),
                            MyMessageBox::NoButton);
    }
    m_gate->endTransfer();
}
