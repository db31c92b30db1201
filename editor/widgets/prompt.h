#pragma once

#include <QDialog>
#include <QString>

class Ui_prompt;

// The rename box drawn over the window: a preset name of at most 15 characters and an OK button.
// It reports the name with read_data and closes; losing the focus closes it without a name.
class prompt : public QDialog {
    Q_OBJECT
public:
    explicit prompt(QWidget *parent = nullptr);
    ~prompt() override;

    // Puts the current name in the field and gives the field the keyboard focus.
    void initdata(QString text);

signals:
    void read_data(QString data);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void okClicked();

    Ui_prompt *ui;
};
