/*
 * Builds the rename box's form on a dialog the caller passes in: setupUi creates both widgets at
 * fixed places, sets the texts and then connects slots by name. The two pointers are unset until
 * setupUi has run. The dialog is the widgets' parent and deletes them.
 */
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>

// The rename box's form: a name field and an OK button side by side.
class Ui_prompt {
public:
    QLineEdit *lineEdit;
    QPushButton *pushButton;

    void setupUi(QDialog *prompt) {
        if (prompt->objectName().isEmpty())
            prompt->setObjectName(QString::fromUtf8("prompt"));
        prompt->resize(200, 24);
        lineEdit = new QLineEdit(prompt);
        lineEdit->setObjectName(QString::fromUtf8("lineEdit"));
        lineEdit->setGeometry(QRect(12, 0, 151, 24));
        pushButton = new QPushButton(prompt);
        pushButton->setObjectName(QString::fromUtf8("pushButton"));
        pushButton->setGeometry(QRect(163, 2, 35, 20));
        retranslateUi(prompt);
        // Slots are matched by object name, so this comes after the names are set.
        QMetaObject::connectSlotsByName(prompt);
    }

    void retranslateUi(QDialog *prompt) {
        prompt->setWindowTitle(QCoreApplication::translate("prompt", "Dialog", nullptr));
        pushButton->setText(QString());
    }
};
