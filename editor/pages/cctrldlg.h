#pragma once

#include <QDialog>

// The control-footswitch page: a frameless dialog of its own, kept centred on the main window.
class CCtrlDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCtrlDlg(QWidget *parent = nullptr);

    // Shows the image's CTRL groups and tempo.
    void refreshCtrltapValue();

signals:
    // The page's close button was pressed; the page hides itself right after.
    void sig_ctrlDlgHide();
};
