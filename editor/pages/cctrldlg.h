#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QVector>

class MyComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QShowEvent;
class QWidget;

// The control-footswitch page: what the footswitches A, B and C do in the current preset, and the
// tempo, typed or tapped. A frameless dialog of its own, kept centred on the main window. It reads
// the edit buffer and reports each change of a group; the window stores and sends it.
class CCtrlDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCtrlDlg(QWidget *parent = nullptr);

    // Loads the three groups and the tempo fields from the image, emitting nothing.
    void refreshCtrltapValue();
    // Brings both stored tempos into the range the page shows.
    static void clampStoredTempos();

    // 0 STOMP BOX, 1 TAP, 2 AMP CTRL, by the checked radio (0 when none is).
    int getStompTapAmpStatusGroupA() const { return statusOf(0); }
    int getStompTapAmpStatusGroupB() const { return statusOf(1); }
    int getStompTapAmpStatusGroupC() const { return statusOf(2); }

    // Beats per minute of the interval between two taps, kept within 40..260.
    static int tapTempo(qint64 intervalMs);

signals:
    void sig_ctrlDlgHide();
    void valueChanged(int groupIndex, int stompTapAmpStatus, int stompBoxIndex, int ampIndex, int tap_bmp);

public slots:
    void slot_radioButtonA1(bool checked) { radioToggled(0, 0, checked); }
    void slot_stompBoxA1(int index) { stompChosen(0, index); }
    void slot_radioButtonA2(bool checked) { radioToggled(0, 1, checked); }
    void slot_bmpEditA() { tempoTyped(0); }
    void slot_radioButtonA3(bool checked) { radioToggled(0, 2, checked); }
    void slot_stompBoxA3(int index) { ampChosen(0, index); }
    void slot_radioButtonB1(bool checked) { radioToggled(1, 0, checked); }
    void slot_stompBoxB1(int index) { stompChosen(1, index); }
    void slot_radioButtonB2(bool checked) { radioToggled(1, 1, checked); }
    void slot_bmpEditB() { tempoTyped(1); }
    void slot_radioButtonB3(bool checked) { radioToggled(1, 2, checked); }
    void slot_stompBoxB3(int index) { ampChosen(1, index); }
    void slot_radioButtonC1(bool checked) { radioToggled(2, 0, checked); }
    void slot_stompBoxC1(int index) { stompChosen(2, index); }
    void slot_radioButtonC2(bool checked) { radioToggled(2, 1, checked); }
    void slot_bmpEditC() { tempoTyped(2); }
    void slot_radioButtonC3(bool checked) { radioToggled(2, 2, checked); }
    void slot_stompBoxC3(int index) { ampChosen(2, index); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The seven controls of one footswitch group.
    struct Group {
        QRadioButton *stompRadio = nullptr; // STOMP BOX
        MyComboBox *stompBox = nullptr;     // "OFF", then the modules
        QRadioButton *tapRadio = nullptr;   // TAP
        QPushButton *tapButton = nullptr;
        QLineEdit *bmpEdit = nullptr;
        QRadioButton *ampRadio = nullptr; // AMP CTRL
        MyComboBox *ampBox = nullptr;     // "T+S", "R+S", "T+R+S"
        // Counts from the group's previous tap; monotonic, so a clock change cannot skew it.
        QElapsedTimer tapTime;
        bool tapStarted = false;
    };

    void UIInit();
    QWidget *TopLayoutInit();
    QWidget *bodyInit();
    QWidget *groupInit(int g);
    MyComboBox *listInit(const QStringList &items, int visibleItems, QWidget *parent);

    void connectControls();

    int statusOf(int g) const;
    int stompOf(int g) const;
    int ampOf(int g) const;
    int tempoOf(int g) const;
    void setAllTempoFields(int bpm);

    void radioToggled(int g, int mode, bool checked);
    void stompChosen(int g, int index);
    void ampChosen(int g, int index);
    void tempoTyped(int g);
    void tapClicked(int g);

    Group m_groups[3];
};
