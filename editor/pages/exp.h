#pragma once

#include <QWidget>

// The expression-pedal page, placed in the window's body.
class Exp : public QWidget {
    Q_OBJECT
public:
    explicit Exp(QWidget *parent = nullptr);
};
