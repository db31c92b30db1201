#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "nofocusdelegate.h"

class CircleSliderWithSpinBox;
class MyComboBox;
class QListView;
class QStandardItemModel;
class QWidget;
struct ParaInfoBase;

// The module parameter page: the type list of the open module and one control per parameter of the
// shown type, the road of a knob edit into the edit buffer, DELAY's tempo sync, and the refresh of the
// page from the image. It never talks to the unit: what is due to go out, it signals to the window.
class ModulePage : public QObject {
    Q_OBJECT
public:
    // The edits of a burst go as one frame this long after its first edit: a knob's here, a system
    // setting's on the MENU page.
    static constexpr int BurstMs = 100;

    explicit ModulePage(QObject *parent = nullptr);

    // Builds the page once and returns it for the window's parameter group.
    QWidget *paraSetInit();
    // The import and delete buttons of the types that take user files; hidden until shown.
    QWidget *getNeedImportWidget();
    // One value colour for every module's knobs, on the grey knob background.
    void setKnobColour(const QString &colour);

    void moduleTypeNameListInit(const int &m);
    void setModuleTypeValue(const int &m, const int &t);
    void flushTypeList(const int &m);
    void presetParaListInit(const int &m, const int &t);
    // Null for a parameter kind other than a range or a list.
    CircleSliderWithSpinBox *getParaWidget(int m, const ParaInfoBase *info, int value, int t, int g);
    void ChangeDefaultTypeData(int m, int t);
    void DLYchangeTIME(int m, int t);
    // 0x90 + m for the eleven modules, -1 for any other m.
    static int getModuleCmd(const int &m);

    // How a report reached the open module's page.
    enum class Report {
        ModuleData, // the module's own report: DELAY remembers a time the unit's tempo sync replaces
        Selected,   // the unit selected the module already open: rows from the last to the first
    };
    // The open module m from the image: another type rebuilds the page, else every row shows its value.
    void refreshFromImage(int m, Report report);

    int openModule() const { return m_openModule; }
    MyComboBox *typeList() const { return m_typeList; }
    // The control of parameter row `row`, null when the row has none.
    CircleSliderWithSpinBox *paraControl(int row) const;

signals:
    void clearExpData(int modIndex);
    // The first edit of a burst: the unit is to show module m's page.
    void homePageRequested(int m);
    // A module frame is due; cmd is getModuleCmd of its module.
    void moduleCommandDue(int cmd);
    void importClicked();
    void deleteClicked();

public slots:
    void flagOfDial(int t);
    void slotModuleTypeComboxChanged(int currentRow);
    void paraValueChanged(int value);

private:
    friend class MainWindowProbe;

    // Refills the type list with module m's labels and shows type t, without a notification.
    void fillTypeList(int m, int t);
    void tempoSyncStep(int syncRow, int timeRow, int value);
    // Every parameter row of the open page from the image, last row first or first row first.
    void refreshParaRows(int m, int t, bool lastFirst);

    MyComboBox *m_typeList = nullptr;
    QListView *m_paraListView = nullptr;
    QStandardItemModel *m_paraModel = nullptr;
    QWidget *m_importWidget = nullptr;
    NoFocusDelegate m_noFocusDelegate;
    // True from the first edit of a burst until its timer fires.
    bool m_moduleSendPending = false;
    int m_openModule = 0;
    QStringList paraColorList;
    QStringList paraBgColorList;
};

// The DELAY time steps put back when tempo sync goes off, for the first and the second time
// parameter.
extern int Restore_Time_data;
extern int Restore_Time_data2;
