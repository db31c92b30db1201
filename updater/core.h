#pragma once
// The updater's controller: the launch decision at start, and in boot-loader mode the owner
// of the read and update workers that the window drives.

#include "mylibusb.h"

#include <QObject>
#include <QString>
#include <QThread>
#include <QVariant>
#include <cstdint>

class usbReceiveThread;
class updateThread;

class Core : public QObject {
    Q_OBJECT
public:
    Core();
    ~Core() override;

    // 1 boot loader (workers running), 2 start the editor, 3 other firmware version, 0 USB error.
    int USBInit();
    QString getDeviceName() const { return deviceName; }
    int getDeviceAddress() { return usbLink.GetDeviceAddress(); }
    QString getFirmwareName();
    static void setPathIni();

    Q_INVOKABLE void startUpdate();
    // Ends the workers: the update worker first, then the reader, then the link.
    void shutdown();
    MyLibusb &link() { return usbLink; }

signals:
    void setJumpStatus(uint8_t status, usbReceiveThread *receiveThread);
    void updateInfo(int type, QVariant info);
    void startUpdateSignal(QString deviceName, QString firmwareName);
    // An attempt ended without success (its message came first): the window lets the user
    // choose a file and start again.
    void updateFailed();

public slots:
    void updateStatus(int index);

private:
    void stopReader();

    QString deviceName;
    QString deviceVersion;
    int deviceStatus = 0;
    MyLibusb usbLink;
    usbReceiveThread *receiver = nullptr;
    QThread updateHost;
    updateThread *updater = nullptr;
    QThread readHost;
};

extern QString vf_path;
extern Core main_core;

// Starts the editor detached in the program folder with the address as its one argument.
// A name that is not a plain file name of that folder starts nothing.
void startApp(const QString &name, int address);
