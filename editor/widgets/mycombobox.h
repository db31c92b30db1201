#pragma once

#include <QComboBox>

// The drop-down list of the module, system and CTRL pages: its list opens just under the box, a
// little to the right, and the box stops being editable once its list opens on the home page.
class MyComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit MyComboBox(QWidget *parent = nullptr);

    void showPopup() override;
};
