// The computer's preset list and the drops between the two lists.
#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "commonhelper.h"
#include "localpresetfolder.h"
#include "mainwindow.h"
#include "mylistwidget.h"
#include "mymessagebox.h"

// Keeps the computer's preset list in step with a folder on disk and carries out drops between it
// and the device list. Add, delete and refresh go through Update_list2, which rescans the folder
// into User_wav_name, User_wav_path and List_computer_sum and then rebuilds the rows from them.
// Drops arrive in Receive_number, which exports or imports presets and uses switchToSlot to bring
// the device row, unit and view to one slot.
int List_computer_sum = 0;
QString MainWindow::s_localPresetFolder;

QString MainWindow::localPresetFolder() {
    if (!s_localPresetFolder.isEmpty())
        return s_localPresetFolder;
    return QCoreApplication::applicationDirPath() + "/file";
}

void MainWindow::Updata_path_user() {
    // Old entries go first: with 5 files before and 3 now, entries 3 and 4 would otherwise keep
    // the names of files that are gone.
    for (int i = 0; i < LocalPresetFileLimit; ++i) {
        User_wav_name[i].clear();
        User_wav_path[i].clear();
    }
    const QVector<LocalPresetFile> files = listLocalPresetFiles(localPresetFolder());
    for (int i = 0; i < files.size(); ++i) {
        User_wav_name[i] = files[i].name;
        User_wav_path[i] = files[i].path;
    }
    // Counted also when the folder is empty, so no row outlives its file.
    List_computer_sum = files.size();
}

void MainWindow::Update_list2() {
    Updata_path_user();
    // clear() drops the selection, so the row is read before it. After deleting row 1 of 3, row 1
    // is selected again and is now the next file; after deleting row 2, 2 < 2 fails and no row is
    // reselected.
    const int row = m_computerList->currentRow();
    m_computerList->clear();
    for (int i = 0; i < List_computer_sum; ++i)
        if (!User_wav_name[i].isEmpty())
            m_computerList->addItem(User_wav_name[i]);
    if (row >= 0 && row < m_computerList->count())
        m_computerList->setCurrentRow(row);
}

void MainWindow::on_listWidget_customContextMenuRequested2(const QPoint &pos) {
    if (!m_computerList->itemAt(pos))
        return;
    runPresetMenu(m_computerList, {{tr("Add"), [this]() { Add_single(); }},
                                   {tr("Delete"), [this]() { Delete_single(); }},
                                   {tr("Refresh"), [this]() { Refresh_single(); }},
                                   {tr("Open This Directory"), [this]() { Open_single(); }}});
}

void MainWindow::Add_single() {
    const QString source =
        m_chooseAddFile ? m_chooseAddFile()
                        : QFileDialog::getOpenFileName(this, tr("Open File"), QString(), tr("Files(*.tn)"));
    if (source.isEmpty())
        return;
    // Only the chosen file's own name: a name that climbs out of the folder is refused.
    const QString target = localPresetPath(localPresetFolder(), lastNameComponent(source));
    if (target.isEmpty() || !copyFileToPath(source, target, true)) {
        showMessage(tr("Prompt"), tr("The operation failed."), MyMessageBox::Ok);
        return;
    }
    Update_list2();
}

void MainWindow::Delete_single() {
    const int row = m_computerList->currentRow();
    if (row >= 0 && row < List_computer_sum && !User_wav_name[row].isEmpty()) {
        const QString path = localPresetFolder() + "/" + User_wav_name[row];
        const QFileInfo info(path);
        // A directory or symbolic link of that name is left in place; the list is re-read either
        // way.
        if (info.isFile() && !info.isSymLink())
            QFile::remove(path);
    }
    Update_list2();
}

void MainWindow::Refresh_single() {
    Update_list2();
}

void MainWindow::Open_single() {
    CommonHelper::openLocalDir(localPresetFolder() + "/");
}

void MainWindow::switchToSlot(int slot) {
    m_deviceList->setCurrentRow(slot);
    switchUnitToPreset(slot);
    setPresetNo(slot);
}

void MainWindow::Receive_number(QList<int> list_number, int count, int type) {
    if (type == 2) {
        qDebug() << "拖拽导出:" << list_number;
        // For type 2 the list holds device rows: {5, 7} exports both, then switches to slot 5.
        Export_preset(list_number);
        if (!list_number.isEmpty() && list_number.first() >= 0 && list_number.first() < m_deviceList->count())
            switchToSlot(list_number.first());
    } else if (type == 1) {
        qDebug() << "拖拽导入:" << list_number;
        if (count < 0 || count >= m_deviceList->count())
            return;
        // For type 1 count is the target slot and the list holds computer rows. The slot becomes
        // current before the import uploads into it.
        switchToSlot(count);
        Imoprt_preset(list_number, count);
    }
}
