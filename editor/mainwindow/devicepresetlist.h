#pragma once

#include <QObject>
#include <QPoint>

#include "globaldata.h"

class MainWindow;
class MyListWidget;
class QEvent;
class QLineEdit;
class QListWidgetItem;
class prompt;
class usbSendThread;

// The empty preset that Clear copies into a slot.
extern KRPresetAppDataDef2 Preset_init;
// The slot Copy took (0..255), -1 for nothing to paste, -2 while a Clear's upload runs.
extern int Copy_count;

// The unit's preset list and the preset name field above it: switching, saving, renaming, copy,
// paste and clear. Messages, the chain view and the upload's progress are the window's.
class DevicePresetList : public QObject {
    Q_OBJECT
public:
    DevicePresetList(MyListWidget *list, QLineEdit *nameField, usbSendThread *send, MainWindow *window);

    MyListWidget *list() const { return m_deviceList; }
    QLineEdit *nameField() const { return m_presetName; }
    // The rename box the list's menu opens; the window builds it.
    void setRenameBox(prompt *box);

    // Fills the list with the 256 labels of the image and shows the current preset.
    void presetNameListInit();
    // True when it switched without asking or had nothing to do, false when it asked.
    bool List_switch();
    // The save button.
    void savePreset();
    // Makes row n the list's only selected row.
    void selectDevicePresetRow(int n);
    // The unit to slot: the edit buffer reloaded from it, the select queued, the chain view redrawn.
    void switchUnitToPreset(int slot);
    // Slot operations wait for the list, which the first full download fills.
    bool devicePresetListReady() const;

public slots:
    void on_listWidget_customContextMenuRequested(const QPoint &pos);
    void listwidget1_eclicked(QListWidgetItem *item);
    // Rename: the rename box's read_data, and Return or Enter in the name field.
    void Read_data_single2(QString data);
    void Copy_single();
    void Paste_single();
    void Clear_single();

protected:
    // The name field's rule: Return, Enter and focus-out.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Tests reach the list's internals through the window's probe.
    friend class MainWindowProbe;

    // A user's edit of the name field.
    void presetNameEdited(const QString &text);
    void showPresetListMenu(QPoint pos);
    void openRenameBox(QPoint pos);

    MyListWidget *m_deviceList;
    QLineEdit *m_presetName;
    usbSendThread *m_send;
    MainWindow *m_window;
    prompt *m_prompt = nullptr;
};
