#include "entry.h"
#include "config.h"
#include "core.h"
#include "mainwindow.h"
#include "mymessagebox.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QFontDatabase>
#include <QTextCodec>

namespace {

void setDefultFont() {
    const int id = QFontDatabase::addApplicationFont(Config::programFolder() +
                                                     QStringLiteral("/font/SourceHanSansCN-Regular_0.otf"));
    if (id < 0)
        return;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty())
        QApplication::setFont(QFont(families.first(), 10));
}

void loadStyleSheets(QApplication &app) {
    QFile main(QStringLiteral(":/mainwindow.qss"));
    QFile box(QStringLiteral(":/mymessagebox.qss"));
    if (main.open(QIODevice::ReadOnly) && box.open(QIODevice::ReadOnly)) {
        qDebug() << "open qss success";
        app.setStyleSheet(QString::fromUtf8(main.readAll()) + QLatin1Char('\n') +
                          QString::fromUtf8(box.readAll()) + QLatin1Char('\n'));
    } else {
        qDebug() << "open failed";
    }
}

} // namespace

int runUpdater(QApplication &app) {
    loadStyleSheets(app);
    setDefultFont();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));

    MainWindow window;
    int result = -1;
    switch (main_core.USBInit()) {
    case 1:
        MyMessageBox::showMessageBox(QStringLiteral("Prompt"),
                                     QStringLiteral("Update firmware might erase current settings.\nPlease "
                                                    "backup before proceed updating process."),
                                     nullptr, MyMessageBox::Ok);
        window.repaint();
        window.show();
        result = app.exec();
        break;
    case 2:
        // Whether the editor could be started does not change the status.
        startApp(main_core.getDeviceName(), main_core.getDeviceAddress());
        result = 0;
        break;
    default:
        MyMessageBox::showMessageBox(QStringLiteral("Error"), QStringLiteral("The device is disconnected."),
                                     nullptr, MyMessageBox::Ok);
        break;
    }
    // The workers end while the application object still exists.
    main_core.shutdown();
    return result;
}
