#pragma once

#include <QWidget>

// The system settings page, placed in the window's body.
class Menu : public QWidget {
    Q_OBJECT
public:
    explicit Menu(QWidget *parent = nullptr);

    // Shows the image's system settings.
    void refreshSystemSetting();
};
