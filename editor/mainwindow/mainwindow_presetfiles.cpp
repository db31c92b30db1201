// The drops between the two preset lists: a drop of device rows writes single-preset files, a drop of
// a file reads it into a slot.
#include <QDebug>
#include <QDir>
#include <QThread>

#include "cglobaldatafunpro.h"
#include "computerpresetlist.h"
#include "devicecmd.h"
#include "devicepresetlist.h"
#include "loadingwidget.h"
#include "localpresetfolder.h"
#include "mainwindow.h"
#include "mylistwidget.h"
#include "mymessagebox.h"
#include "presetfile.h"
#include "sqqueue.h"

namespace {

// The wait between a slot's save and its upload, so the unit has stored the slot first.
constexpr int UploadDelayMs = 500;

} // namespace

// The accessors have no call for a whole stored record or the edited slot: those are read and written
// here under the image lock.
void MainWindow::Export_preset(QList<int> rows) {
    if (rows.isEmpty()) {
        showMessage(tr("Prompt"), tr("Preset Export Error."), MyMessageBox::Ok);
        return;
    }
    const QStringList labels = m_cGlobalDataFunPro.GetPresetName();
    QDir().mkpath(ComputerPresetList::localPresetFolder());
    bool failed = false;
    for (const int r : rows) {
        if (r < 0 || r >= PresetCount) {
            failed = true;
            continue;
        }
        KRPresetAppDataDef2 rec;
        {
            QMutexLocker lock(&g_globalDataLock);
            rec = GlobalData.Preset[r];
        }
        const QString path =
            localPresetPath(ComputerPresetList::localPresetFolder(), presetFileNameForLabel(labels.at(r)));
        if (!path.isEmpty() && writePresetFile(path, rec)) {
            qDebug() << "File open!";
        } else {
            qDebug() << "File open error";
            failed = true;
        }
    }
    m_computerPresets->Update_list2();
    if (failed)
        showMessage(tr("Prompt"), tr("Preset Export Error."), MyMessageBox::Ok);
}

void MainWindow::Imoprt_preset(QList<int> rows, int slot) {
    if (rows.isEmpty()) {
        showMessage(tr("Prompt"), tr("Preset Export Error."), MyMessageBox::Ok);
        return;
    }
    if (!m_devicePresets->devicePresetListReady() || slot < 0 || slot >= PresetCount) {
        showMessage(tr("Prompt"), tr("The operation failed."), MyMessageBox::Ok);
        return;
    }
    const int row = rows.first();
    if (row < 0 || row >= List_computer_sum || User_wav_name[row].isEmpty()) {
        showMessage(tr("Prompt"), tr("File Open Error."), MyMessageBox::Ok);
        return;
    }
    const QString path = ComputerPresetList::localPresetFolder() + "/" + User_wav_name[row];
    qDebug() << path;

    KRPresetAppDataDef2 rec;
    switch (readPresetFile(path, &rec)) {
    case PresetFileStatus::Ok:
        qDebug() << "File open!";
        break;
    case PresetFileStatus::NotAPreset:
        return; // another program's JSON: left alone without a word
    case PresetFileStatus::OpenFailed:
        qDebug() << "File open error";
        showMessage(tr("Prompt"), tr("File Open Error."), MyMessageBox::Ok);
        return;
    case PresetFileStatus::Invalid:
        showMessage(tr("Prompt"), tr("The preset file holds values the unit cannot take."), MyMessageBox::Ok);
        return;
    }

    {
        QMutexLocker lock(&g_globalDataLock);
        GlobalData.Preset[slot] = rec;
    }
    qDebug() << "GlobalData.Preset[count].Name=" << m_cGlobalDataFunPro.GetSpecifyPresetName(ushort(slot));
    m_cGlobalDataFunPro.updateOriginalPreset(slot, rec);
    if (m_devicePresets->list()->currentRow() == slot) {
        QMutexLocker lock(&g_globalDataLock);
        GlobalData.CurPreset = rec;
    }

    const int current = m_devicePresets->list()->currentRow();
    m_devicePresets->presetNameListInit();
    m_devicePresets->list()->setCurrentRow(current);
    {
        QMutexLocker lock(&g_globalDataLock);
        qDebug() << "1111111:" << current << current << GlobalData.CurPresetNum2;
        // The upload takes slot CurPresetNum2: the slot just written, never a row the list lacks.
        GlobalData.CurPresetNum2 = ushort(slot);
    }
    startPresetUpload();
}

void MainWindow::switchToSlot(int slot) {
    m_devicePresets->list()->setCurrentRow(slot);
    m_devicePresets->switchUnitToPreset(slot);
    setPresetNo(slot);
}

void MainWindow::Receive_number(QList<int> list_number, int count, int type) {
    if (type == 2) {
        qDebug() << "拖拽导出:" << list_number;
        Export_preset(list_number);
        if (!list_number.isEmpty() && list_number.first() >= 0 &&
            list_number.first() < m_devicePresets->list()->count())
            switchToSlot(list_number.first());
    } else if (type == 1) {
        qDebug() << "拖拽导入:" << list_number;
        if (count < 0 || count >= m_devicePresets->list()->count())
            return;
        switchToSlot(count);
        Imoprt_preset(list_number, count);
    }
}

void MainWindow::startPresetUpload() {
    QThread::msleep(UploadDelayMs);
    m_loadingWidget->setProgressRange(0, 8);
    m_loadingWidget->setTitle(tr("Importing..."));
    m_loadingWidget->setProgressValue(0);
    m_loadingWidget->show();
    m_loadingWidget->raise();
    Queue::EnQueue(&cmdQueue, CmdPresetUpload);
}
