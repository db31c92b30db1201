#pragma once

#include <QList>
#include <QWidget>

class CircleSliderWithSpinBox;
class MyComboBox;
class QLabel;
class QPushButton;
class QShowEvent;

// The system settings page: shows the unit's system block and reports each change the user makes as
// valueChanged(SysParaEnum index, value). It never writes the image; the window stores and sends.
class Menu : public QWidget {
    Q_OBJECT
public:
    explicit Menu(QWidget *parent = nullptr);

    // Loads every control from the image. Switches and lists stay silent; a knob that moves emits.
    void refreshSystemSetting();

signals:
    void backupClicked(int id);
    void resetClicked(int id);
    void valueChanged(int index, int value);

public slots:
    void slotLeftOutSwitchBtnMap(int index);
    void slotRightOutSwitchBtnMap(int index);
    void slotPreampSyncBtnMap(int index);
    void slotTapTempoBtnMap(int index);
    void slotMidiSwitchBtnMap(int index);
    void slotOutputLeftSwitchBtnMap(int index);
    void slotOutputRightSwitchBtnMap(int index);
    void slotGlobalEqSwitchBtnMap(int index);
    void paraValueChanged(int value);
    void eqLFValueChanged(int value);
    void eqLGValueChanged(int value);
    void eqMFValueChanged(int value);
    void eqMGValueChanged(int value);
    void eqHFValueChanged(int value);
    void eqHGValueChanged(int value);
    void eqLCValueChanged(int value);
    void eqHCValueChanged(int value);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void UIInit();
    QLayout *TopLayoutInit();
    QLayout *bodyInit();
    QWidget *globalEqInit();
    QWidget *inputLevelInit();
    QWidget *outputModeInit();
    QWidget *preampSyncInit();
    QWidget *tapTempoInit();
    QWidget *midiInit();
    QWidget *usbAudioInit();
    QWidget *backupInit();

    // Makes the two buttons one switch of setting `index`: each emits its value when it becomes
    // checked, and a mapper sends its list position to the switch's map slot.
    void makeSwitch(QList<QPushButton *> &list, int index, QPushButton *position0, int value0,
                    QPushButton *position1, int value1, void (Menu::*mapSlot)(int));
    // A plain "switchWidgetBk" holding the two buttons of a switch, left to right as they read.
    QWidget *switchWidget(QPushButton *left, QPushButton *right, bool exactSize);
    QPushButton *switchButton(const QString &text, const QString &name, int width, int height);
    // Checks the button that emits 1 when stored > 0, else the one that emits 0.
    void showStoredSwitch(const QList<QPushButton *> &list, int stored);
    QWidget *stepper(const QString &text, const QString &labelName, int index, QLabel *&valueLabel);
    MyComboBox *listBox(const QStringList &items, int maxVisible, int index);
    static QLabel *titleLabel(const QString &text, const QString &name, int height = 0);

    CircleSliderWithSpinBox *inputLevelDial = nullptr;
    MyComboBox *midiChannelBox = nullptr;
    MyComboBox *omniBox = nullptr;
    MyComboBox *syncClockBox = nullptr;
    QLabel *playValueLabel = nullptr;
    QLabel *recValueLabel = nullptr;
    QList<QPushButton *> leftOutBtnList;
    QList<QPushButton *> rightOutBtnList;
    QList<QPushButton *> preampSyncBtnList;
    QList<QPushButton *> tapTempoBtnList;
    QList<QPushButton *> midiBtnList;
    QList<QPushButton *> outputLeftBtnList;
    QList<QPushButton *> outputRightBtnList;
    QList<QPushButton *> globalEqBtnList;
    CircleSliderWithSpinBox *eqLFDial = nullptr;
    CircleSliderWithSpinBox *eqLGDial = nullptr;
    CircleSliderWithSpinBox *eqMFDial = nullptr;
    CircleSliderWithSpinBox *eqMGDial = nullptr;
    CircleSliderWithSpinBox *eqHFDial = nullptr;
    CircleSliderWithSpinBox *eqHGDial = nullptr;
    CircleSliderWithSpinBox *eqLCDial = nullptr;
    CircleSliderWithSpinBox *eqHCDial = nullptr;
};
