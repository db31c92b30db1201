#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

#include "paravalueformat.h"

class CustomCircleSlider;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

// The expression-pedal page: for EXP 1 and EXP 2 a module, its parameters, each assignable to the
// pedal with a switch, and the range the pedal sweeps on two dials. The assignments live in the edit
// buffer's EXP arrays; the page writes them there itself and reports each change, which the window
// sends to the unit.
class Exp : public QWidget {
    Q_OBJECT
public:
    explicit Exp(QWidget *parent = nullptr);

    // Shows one stored assignment in pane EXP 1 (pedal 0) or EXP 2 (any other pedal). Writes nothing
    // and emits nothing; a parameter the pane does not show is left alone.
    void refreshExpValue(int pedal, int chainID, int paramIndex);
    // Clears module modIndex's EXP ranges in the image (its type changed).
    static void clearData(int modIndex);

signals:
    // expPosition 0 EXP 1, 1 EXP 2; chainID module + 1; the three words as stored after the change.
    void expValueChanged(int expPosition, int chainID, int paramIndex, uint16_t exp_merge_max,
                         uint16_t exp_merge_min, uint16_t exp_merge_mark);

public slots:
    void changeTotal1() { parameterChosen(m_panes[0]); }
    void changeTotal2() { parameterChosen(m_panes[1]); }
    void flushList(int modIndex);
    void exp1CurrentRowChanged() { moduleChosen(m_panes[0]); }
    void exp2CurrentRowChanged() { moduleChosen(m_panes[1]); }
    void slot_dialL1ValueChanged() { dialMoved(m_panes[0], Min); }
    void slot_dialR1ValueChanged() { dialMoved(m_panes[0], Max); }
    void slot_dialL2ValueChanged() { dialMoved(m_panes[1], Min); }
    void slot_dialR2ValueChanged() { dialMoved(m_panes[1], Max); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum Bound { Min, Max };

    // The selected parameter's numeric range, kept while a list parameter is selected.
    struct Range {
        float start = 0;
        float end = 0;
        float step = 0;
        int decimals = 0;
        QString unit;
    };

    // One of the two panes; EXP 1 and EXP 2 differ only in their pedal.
    struct Pane {
        int pedal = 1; // 1 EXP 1, 2 EXP 2
        QListWidget *modules = nullptr;
        QListWidget *params = nullptr;
        CustomCircleSlider *dial[2] = {};
        QLineEdit *field[2] = {};
        QLabel *unit[2] = {};
        Range range;
        bool offFlag = false;    // the selected row reads "OFF" at step 0
        bool dialsShown = false; // the dials show the selected row's range
    };

    void UIInit();
    QWidget *TopLayoutInit();
    QWidget *bodyInit();
    QWidget *paneInit(Pane &pane);
    QWidget *rangeInit(Pane &pane);

    void moduleChilderLayoutInit(Pane &pane, int module);
    QWidget *TotalList(Pane &pane, int module, int index, const QString &name);
    void restyleColor(Pane &pane);
    void on_listWidget_itemClicked(Pane &pane, QWidget *widget);
    void getRange(Pane &pane, int module, int row);
    void setDialBackgrounds(Pane &pane, bool assigned);
    void setFlagStatus(Pane &pane, bool on, int row);

    void moduleChosen(Pane &pane);
    void parameterChosen(Pane &pane);
    void switchClicked(Pane &pane, int module, int index, bool checked);
    void dialMoved(Pane &pane, Bound bound);
    void valueTyped(Pane &pane, Bound bound);
    void storeShownRange(Pane &pane);

    bool checkExpFlag(int pedal, int module, int index) const;
    void changeExpFlag(int pedal, int module, int index, bool on);
    void setExpValue(int pedal, int module, int index, Bound bound, int value);
    void sendExpValue(int position, int chainID, int index);

    static ParaValueFormat fieldFormat(const Pane &pane);
    static int currentIndex(const Pane &pane);
    static int rowOfIndex(const Pane &pane, int index);
    static QWidget *rowWidget(const Pane &pane, int row);
    static QString rowName(QListWidgetItem *item, const QListWidget *list);

    Pane m_panes[2];
};
