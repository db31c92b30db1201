#pragma once

#include <QDialog>
#include <QString>

class QLayout;

// The editor's message box: a frameless, translucent dialog styled by "mymessagebox.qss".
class MyMessageBox : public QDialog {
    Q_OBJECT
public:
    // The buttons asked for, and the code each button returns.
    enum StandardButton {
        NoButton = 0, // no button; the box closes itself after 1000 ms
        Ok = 0x400,
        Yes = 0x4000,
        No = 0x10000,
        YesNo = Yes | No,
    };
    static constexpr int SelfCloseMs = 1000;

    MyMessageBox(const QString &title, const QString &text, QWidget *parent, StandardButton buttons);

    // Shows the box modally; returns the code of the clicked button, or 0 when the box was
    // closed otherwise (its own time-out, Escape).
    static int showMessageBox(const QString &title, const QString &text, QWidget *parent,
                              StandardButton buttons);

private:
    QLayout *getButtonLayout(StandardButton buttons);
};
