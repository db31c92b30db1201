#pragma once
// The updater's message box: a frameless dialog with a title, a text and up to two buttons.

#include <QDialog>
#include <QFont>

class QHBoxLayout;

class MyMessageBox : public QDialog {
    Q_OBJECT
public:
    enum StandardButton { NoButton = 0, Ok = 0x400, YES = 0x4000, NO = 0x10000, YesNo = 0x14000 };

    MyMessageBox(const QString &title, const QString &text, QWidget *parent, int buttons);

    // Shows the box modally; the code of the pressed button, or 0 for a box without buttons,
    // which closes itself after 1000 ms.
    static int showMessageBox(const QString &title, const QString &text, QWidget *parent = nullptr,
                              int buttons = Ok);

    // The resource font's family, else "宋体".
    static QFont resourceFont();

private:
    void addButton(QHBoxLayout *row, const QString &text, int code);

    QFont font;
};
