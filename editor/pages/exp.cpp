#include "exp.h"

Exp::Exp(QWidget *parent) : QWidget(parent) {
    setObjectName("Exp");
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
}
