#pragma once

#include <QDialog>

// The control-footswitch page: a frameless dialog of its own, kept centred on the main window.
class CCtrlDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCtrlDlg(QWidget *parent = nullptr);

signals:
    // The page's close button was pressed; the page hides itself right after.
    void sig_ctrlDlgHide();
};
