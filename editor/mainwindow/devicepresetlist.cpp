// The unit's preset list: switching, saving, renaming, copy, paste and clear.
#include "devicepresetlist.h"

#include <QDebug>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <cstring>

#include "cglobaldatafunpro.h"
#include "devicecmd.h"
#include "mainwindow.h"
#include "mylistwidget.h"
#include "mymessagebox.h"
#include "presetfile.h"
#include "presetmenu.h"
#include "prompt.h"
#include "sqqueue.h"
#include "storedname.h"
#include "usbsendthread.h"

// Filled before main runs, as the list needs it from its first Clear on.
KRPresetAppDataDef2 Preset_init = emptyPresetRecord();
int Copy_count = -1;

// The accessors have no call for the edited slot, a stored name or a whole record: those are read
// and written here under the image lock.
namespace {

int editedSlot() {
    QMutexLocker lock(&g_globalDataLock);
    return GlobalData.CurPresetNum2;
}

bool isSlot(int n) {
    return n >= 0 && n < PresetCount;
}

} // namespace

DevicePresetList::DevicePresetList(MyListWidget *list, QLineEdit *nameField, usbSendThread *send,
                                   MainWindow *window)
    : QObject(window), m_deviceList(list), m_presetName(nameField), m_send(send), m_window(window) {
    connect(m_deviceList, &QWidget::customContextMenuRequested, this,
            &DevicePresetList::on_listWidget_customContextMenuRequested);
    connect(m_deviceList, &QListWidget::itemClicked, this, &DevicePresetList::listwidget1_eclicked);
    // The press that began the drag chose no preset: the highlight goes back to the one shown.
    connect(m_deviceList, &MyListWidget::dragEnded, this, [this]() {
        const int n = m_cGlobalDataFunPro.GetCurrentPresetNum();
        if (n >= 0 && n < m_deviceList->count())
            selectDevicePresetRow(n);
    });
    // A user's edit of the name field marks the preset changed.
    connect(m_presetName, &QLineEdit::textEdited, this, &DevicePresetList::presetNameEdited);
    m_presetName->installEventFilter(this);
}

void DevicePresetList::setRenameBox(prompt *box) {
    m_prompt = box;
    connect(m_prompt, &prompt::read_data, this, &DevicePresetList::Read_data_single2);
}

void DevicePresetList::selectDevicePresetRow(int n) {
    m_deviceList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_deviceList->setCurrentRow(n);
    m_deviceList->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

bool DevicePresetList::devicePresetListReady() const {
    return m_deviceList->count() == PresetCount;
}

void DevicePresetList::presetNameListInit() {
    const QStringList labels = m_cGlobalDataFunPro.GetPresetName();
    if (m_deviceList->count() == labels.size()) {
        // Each stored-preset packet comes here and changes one row at most: relabel, not refill.
        for (int n = 0; n < labels.size(); ++n) {
            QListWidgetItem *row = m_deviceList->item(n);
            if (row->text() != labels[n])
                row->setText(labels[n]);
        }
        m_deviceList->setCurrentRow(-1); // as a refilled list has no current row
    } else {
        qDebug() << "presetFiles:" << labels;
        m_deviceList->clear();
        m_deviceList->addItems(labels);
    }
    m_window->setPresetNo(m_cGlobalDataFunPro.GetCurrentPresetNum());
}

void DevicePresetList::switchUnitToPreset(int slot) {
    m_cGlobalDataFunPro.SetCurrentPresetNum(ushort(slot));
    Queue::EnQueue(&cmdQueue, CmdPresetSelect);
    m_window->refreshHomeValue();
}

void DevicePresetList::listwidget1_eclicked(QListWidgetItem *item) {
    Q_UNUSED(item);
    List_switch();
}

bool DevicePresetList::List_switch() {
    const int row = m_deviceList->currentRow();
    const int old = editedSlot();
    if (!isSlot(row) || row == old)
        return true;
    // Before the first full download there is no stored preset the edits could go to.
    if (g_parameter_change == 0 || !isSlot(old)) {
        switchUnitToPreset(row);
        m_window->setPresetNo(row);
        return true;
    }

    const int answer = m_window->showMessage(
        tr("Prompt"), tr("Current preset has been changed,do you want to save it?"), MyMessageBox::YesNo);
    if (answer == MyMessageBox::Yes) {
        {
            QMutexLocker lock(&g_globalDataLock);
            textToStoredName(GlobalData.Preset[old].Name, m_presetName->text());
            std::memcpy(GlobalData.CurPreset.Name, GlobalData.Preset[old].Name,
                        sizeof GlobalData.CurPreset.Name);
            GlobalData.Preset[old] = GlobalData.CurPreset;
        }
        presetNameListInit();
        m_deviceList->setCurrentRow(row);
        m_send->SaveCurrentData(ushort(old), m_cGlobalDataFunPro.GetSpecifyPresetName(ushort(old)));
    }
    g_parameter_change = 0;
    switchUnitToPreset(row);
    m_window->setPresetNo(row);
    return false;
}

void DevicePresetList::savePreset() {
    const int n = m_cGlobalDataFunPro.GetCurrentPresetNum();
    const int edited = editedSlot();
    if (!devicePresetListReady() || !isSlot(n) || !isSlot(edited)) {
        m_window->showMessage(tr("Prompt"), tr("The operation failed."), MyMessageBox::Ok);
        return;
    }
    KRPresetAppDataDef2 before;
    {
        QMutexLocker lock(&g_globalDataLock);
        before = GlobalData.Preset[edited];
        textToStoredName(GlobalData.Preset[edited].Name, m_presetName->text());
        textToStoredName(GlobalData.CurPreset.Name, m_presetName->text());
    }
    const QString name = m_cGlobalDataFunPro.GetSpecifyPresetName(ushort(n)).trimmed();
    if (m_send->SaveCurrentData(ushort(n), name)) {
        m_window->setPresetName(n, name);
        g_parameter_change = 0;
        m_window->showMessage(tr("Info"), tr("Preset saved successful !"), MyMessageBox::NoButton);
        return;
    }
    // The unit kept its preset, so the image keeps its stored name too; the edits stay marked.
    {
        QMutexLocker lock(&g_globalDataLock);
        std::memcpy(GlobalData.Preset[edited].Name, before.Name, sizeof before.Name);
    }
    m_window->showMessage(tr("Info"), tr("Preset save failed !"), MyMessageBox::NoButton);
}

void DevicePresetList::Read_data_single2(QString data) {
    const int d = m_deviceList->currentRow();
    if (data.isEmpty() || !devicePresetListReady() || !isSlot(d)) {
        m_window->showMessage(tr("Prompt"), tr("The operation failed."), MyMessageBox::Ok);
        return;
    }
    {
        QMutexLocker lock(&g_globalDataLock);
        textToStoredName(GlobalData.Preset[d].Name, data);
        textToStoredName(GlobalData.CurPreset.Name, data);
    }
    presetNameListInit();
    m_deviceList->setCurrentRow(d);
    // The slot took the whole edit buffer, so the edits of that preset are saved.
    if (m_send->SaveCurrentData(ushort(d), data.left(15)) && d == editedSlot())
        g_parameter_change = 0;
}

bool DevicePresetList::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_presetName)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return) {
            qDebug() << "按钮2";
            Read_data_single2(m_presetName->text().left(15));
        } else if (key == Qt::Key_Enter) {
            qDebug() << "按钮3";
            Read_data_single2(m_presetName->text().left(15));
        }
    } else if (event->type() == QEvent::FocusOut) {
        qDebug() << "按钮1";
    }
    return false;
}

void DevicePresetList::presetNameEdited(const QString &text) {
    // The field shows the stored name trimmed, so only a trimmed difference is an edit.
    const QString stored = m_cGlobalDataFunPro.GetSpecifyPresetName(ushort(editedSlot())).trimmed();
    if (text.trimmed() != stored)
        g_parameter_change = 1;
}

void DevicePresetList::on_listWidget_customContextMenuRequested(const QPoint &pos) {
    if (!m_deviceList->itemAt(pos))
        return;
    if (!List_switch())
        return;
    QTimer::singleShot(50, this, [this, pos]() { showPresetListMenu(pos); });
}

void DevicePresetList::showPresetListMenu(QPoint pos) {
    QString paste = tr("Paste");
    if (isSlot(Copy_count))
        paste += " [" + m_cGlobalDataFunPro.GetPresetName().at(Copy_count).left(3) + "]";
    runPresetMenu(m_deviceList, {{tr("Copy"), [this]() { Copy_single(); }},
                                 {paste, [this]() { Paste_single(); }},
                                 {tr("Clear"), [this]() { Clear_single(); }},
                                 {tr("Rename"), [this, pos]() { openRenameBox(pos); }}});
}

void DevicePresetList::openRenameBox(QPoint pos) {
    const QPoint list = m_deviceList->mapTo(m_window, QPoint(0, 0));
    m_prompt->move(list.x() + m_deviceList->width() + 96, 36 * (pos.y() / 36) + 170);
    m_prompt->initdata(m_cGlobalDataFunPro.GetSpecifyPresetName(ushort(editedSlot())));
    m_prompt->show();
    m_prompt->raise();
}

void DevicePresetList::Copy_single() {
    const int row = m_deviceList->currentRow();
    if (isSlot(row))
        Copy_count = row;
}

void DevicePresetList::Paste_single() {
    const int t = m_deviceList->currentRow();
    if (!isSlot(Copy_count) || !isSlot(t))
        return;
    switchUnitToPreset(t);
    {
        QMutexLocker lock(&g_globalDataLock);
        GlobalData.Preset[t] = GlobalData.Preset[Copy_count];
        GlobalData.CurPreset = GlobalData.Preset[t];
    }
    presetNameListInit();
    m_deviceList->setCurrentRow(t);
    m_send->SaveCurrentData(ushort(t), m_cGlobalDataFunPro.GetSpecifyPresetName(ushort(t)));
    Copy_count = -1;
    m_window->setPresetNo(t);
    m_window->startPresetUpload();
}

void DevicePresetList::Clear_single() {
    const int t = m_deviceList->currentRow();
    if (!isSlot(t))
        return;
    switchUnitToPreset(t);
    {
        QMutexLocker lock(&g_globalDataLock);
        GlobalData.Preset[t] = Preset_init;
        GlobalData.CurPreset = Preset_init;
    }
    presetNameListInit();
    m_deviceList->setCurrentRow(t);
    m_send->SaveCurrentData(ushort(t), m_cGlobalDataFunPro.GetSpecifyPresetName(ushort(t)));
    Copy_count = -2;
    m_window->setPresetNo(t);
    g_parameter_change = 0;
    m_window->startPresetUpload();
}
