#pragma once

#include <QWidget>

// The expression-pedal page, placed in the window's body.
class Exp : public QWidget {
    Q_OBJECT
public:
    explicit Exp(QWidget *parent = nullptr);

    // Shows the assignment the unit reported: pedal, chain identifier (module + 1), parameter index.
    void refreshExpValue(int pedal, int chainId, int paramIndex);
};
