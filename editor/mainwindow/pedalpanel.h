#pragma once

#include <QList>
#include <QObject>

class QBoxLayout;
class QLabel;
class QPushButton;
class QSignalMapper;
class QWidget;
class usbSendThread;

// PEDAL 1 (the EXP and VOL buttons of its mode) and PEDAL 2 (its connection state) in the title
// row of the home page. A click writes the mode to the image and to the unit; a refresh only shows.
class PedalPanel : public QObject {
    Q_OBJECT
public:
    PedalPanel(usbSendThread *send, QObject *parent = nullptr);

    // Builds PEDAL 1 and PEDAL 2 into the title row and shows PEDAL 1's mode from the image.
    void addTo(QWidget *titleRow, QBoxLayout *layout);
    // Checks the EXP (0) or the VOL (1) button of PEDAL 1 and not the other.
    void slotLeftOutSwitchBtnMap(int index);
    void Exp2Connect(bool state);
    // The PEDAL 1 buttons and the PEDAL 2 label as the image has them.
    void refreshPedals();

    QList<QPushButton *> buttons() const { return m_pedalButtons; }
    QLabel *exp2StatusLabel() const { return m_exp2StatusLabel; }

private:
    void expButtonClicked(bool checked);
    void volButtonClicked(bool checked);

    usbSendThread *m_send;
    QPushButton *m_expButton = nullptr;
    QPushButton *m_volButton = nullptr;
    QList<QPushButton *> m_pedalButtons; // EXP, VOL
    QSignalMapper *m_pedalMapper = nullptr;
    QLabel *m_exp2StatusLabel = nullptr;
};
