#include "cctrldlg.h"

CCtrlDlg::CCtrlDlg(QWidget *parent) : QDialog(parent) {
    setObjectName("CCtrlDlg");
    resize(940, 262);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
}

void CCtrlDlg::refreshCtrltapValue() {}
