#include "core.h"
#include "config.h"
#include "singleton.h"
#include "updatethread.h"
#include "usbreceivethread.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <filesystem>

// vf_path before main_core: both are set up during static initialisation, in this order.
QString vf_path;
Core main_core;

Core::Core() = default;

Core::~Core() {
    shutdown();
}

int Core::USBInit() {
    Config *config = Singleton<Config>::getInstance();
    deviceName =
        config->get(QStringLiteral("Device"), QStringLiteral("Name"), QStringLiteral("Zenvo Kap Pro"))
            .toString();
    deviceVersion =
        config->get(QStringLiteral("Device"), QStringLiteral("AppVersion"), QStringLiteral("B1.0.0"))
            .toString();

    const QString stored = QSettings(Config::settingsPath(), QSettings::IniFormat)
                               .value(QStringLiteral("/Device/Path"))
                               .toString();
    if (!stored.isEmpty()) {
        vf_path = stored;
    } else {
        const QString name = getFirmwareName();
        if (!name.isEmpty()) {
            vf_path = Config::programFolder() + QStringLiteral("/Firmware/") + name;
            setPathIni();
        }
    }

    const QByteArray expected = deviceName.toUtf8();
    const int r = usbLink.Open(0, 0, 0, expected.constData(), true);
    int status = 0;
    if (r == 0) {
        status = 2;
    } else if (r == 1) {
        stopReader();
        receiver = new usbReceiveThread(&usbLink);
        receiver->moveToThread(&readHost);
        receiver->running = true;
        connect(&readHost, &QThread::started, receiver, &usbReceiveThread::ReadThread);
        readHost.start();
        if (!updater) {
            updater = new updateThread;
            updater->moveToThread(&updateHost);
            updateHost.start();
            connect(updater, &updateThread::updateInfo, this, &Core::updateInfo);
            connect(updater, &updateThread::updateStep, this, &Core::updateStatus);
            connect(this, &Core::setJumpStatus, updater, &updateThread::setJumpStatus, Qt::DirectConnection);
            connect(this, &Core::startUpdateSignal, updater, &updateThread::startUpdate);
        }
        // Direct: a frame reaches the update thread's wait in the thread that read it, without a
        // trip through an event loop, once per block.
        connect(receiver, &usbReceiveThread::SendDataToUi, updater, &updateThread::readData,
                Qt::DirectConnection);
        emit setJumpStatus(0, receiver);
        status = 1;
    } else if (r == 2) {
        // The version field is 7 bytes and need not end in a NUL.
        const QString version =
            QString::fromStdString(MyLibusb::fieldText(usbLink.version2, MyLibusb::VersionSize));
        status = version.compare(deviceVersion, Qt::CaseInsensitive) == 0 ? 2 : 3;
    }
    deviceStatus = status;
    return status;
}

QString Core::getFirmwareName() {
    const QString folder = Config::programFolder() + QStringLiteral("/Firmware/");
    QDir dir(folder);
    if (!dir.exists())
        QDir().mkdir(folder);
    const QStringList files =
        dir.entryList({QStringLiteral("*.vf")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &file : files) {
        if (file.contains(deviceName, Qt::CaseSensitive))
            return file;
    }
    return QString();
}

void Core::setPathIni() {
    // The path still serves this run; the settings file keeps its earlier content.
    if (!Config::storeValue(QStringLiteral("/Device/Path"), vf_path))
        qWarning() << "config.ini not written";
}

void Core::startUpdate() {
    if (!readHost.isRunning())
        return;
    if (vf_path.length() > 7)
        emit startUpdateSignal(deviceName, vf_path);
    else {
        emit updateInfo(0, QStringLiteral("open firmware fail"));
        emit updateFailed();
    }
}

void Core::updateStatus(int index) {
    if (index == 1 && readHost.isRunning())
        stopReader();
    else if (index == 0)
        emit updateFailed();
}

void Core::stopReader() {
    if (!receiver)
        return;
    receiver->stop();
    readHost.quit();
    readHost.wait();
    usbLink.Close();
    delete receiver;
    receiver = nullptr;
}

void Core::shutdown() {
    // The update worker may be writing through the reader's object and the link: it ends first.
    if (updater) {
        updater->requestStop();
        if (receiver)
            receiver->cancelWaits = true;
        updateHost.quit();
        updateHost.wait();
    }
    stopReader();
    delete updater;
    updater = nullptr;
}

void startApp(const QString &name, int address) {
    // Only a file of the program folder: no separators, no way out of the folder.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
        qDebug() << "editor not started: the name is not a plain file name:" << name;
        return;
    }
    const QString folder = Config::programFolder();
    const QString program = folder + QLatin1Char('/') + name;
    // The updater itself under the editor's name (the name, a link to it, another letter case
    // where names ignore it) would start the next updater, and that one the next.
    std::error_code error;
    if (std::filesystem::equivalent(QFile::encodeName(program).toStdString(),
                                    QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString(),
                                    error)) {
        qWarning() << "editor not started:" << program << "is this updater";
        return;
    }
    if (!QProcess::startDetached(program, {QString::number(address)}, folder))
        qDebug() << "editor not started: cannot run" << program;
}
