#pragma once

#include <QObject>

class ModulePage;
class TransferGate;
class TransferHost;
class usbSendThread;

// The IR and NR import window of the module page: a chosen file into the selected user type, and the
// delete of such a type, each as one transfer to the unit.
class IrNrWindow : public QObject {
    Q_OBJECT
public:
    IrNrWindow(TransferHost *host, TransferGate *gate, usbSendThread *send, ModulePage *modulePage,
               QObject *parent = nullptr);

public slots:
    void importIrOrNr();
    void deleteIrOrNr();

private:
    // The 0-based type chosen in the module page's type list, -1 when none.
    int selectedTypeIndex() const;

    TransferHost *m_host;
    TransferGate *m_gate;
    usbSendThread *m_send;
    ModulePage *m_modulePage;
};
