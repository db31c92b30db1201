#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QWidget>

// The window's form object. The window body is built in code by UIinit; the form only
// names the window, sizes it and wires the slots named after child objects.
class Ui_MainWindow {
public:
    void setupUi(QWidget *MainWindow) {
        if (MainWindow->objectName().isEmpty())
            MainWindow->setObjectName(QString::fromUtf8("MainWindow"));
        MainWindow->resize(1280, 720);
        retranslateUi(MainWindow);
        QMetaObject::connectSlotsByName(MainWindow);
    }

    void retranslateUi(QWidget *MainWindow) {
        MainWindow->setWindowTitle(QCoreApplication::translate("MainWindow", "Zenvo Kap Pro", nullptr));
    }
};
