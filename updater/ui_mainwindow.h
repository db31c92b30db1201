#pragma once
// Form setup of the updater's window: name, size and title; the widgets are built in code.

#include <QCoreApplication>
#include <QMetaObject>
#include <QWidget>

class Ui_MainWindow {
public:
    void setupUi(QWidget *MainWindow) {
        if (MainWindow->objectName().isEmpty())
            MainWindow->setObjectName(QStringLiteral("MainWindow"));
        MainWindow->resize(400, 200);
        retranslateUi(MainWindow);
        QMetaObject::connectSlotsByName(MainWindow);
    }

    void retranslateUi(QWidget *MainWindow) {
        MainWindow->setWindowTitle(QCoreApplication::translate("MainWindow", "Form"));
    }
};

namespace Ui {
class MainWindow : public Ui_MainWindow {};
} // namespace Ui
