#include "exp.h"

Exp::Exp(QWidget *parent) : QWidget(parent) {
    setObjectName("Exp");
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
}

void Exp::refreshExpValue(int pedal, int chainId, int paramIndex) {
    Q_UNUSED(pedal);
    Q_UNUSED(chainId);
    Q_UNUSED(paramIndex);
}
