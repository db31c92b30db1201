// The computer's preset list: the files of the local preset folder and the list's menu.
#include "computerpresetlist.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "commonhelper.h"
#include "localpresetfolder.h"
#include "mylistwidget.h"
#include "presetmenu.h"

QString User_wav_name[100];
QString User_wav_path[100];
int List_computer_sum = 0;
QString ComputerPresetList::s_localPresetFolder;

ComputerPresetList::ComputerPresetList(MyListWidget *list, QObject *parent)
    : QObject(parent), m_computerList(list) {
    connect(m_computerList, &QWidget::customContextMenuRequested, this,
            &ComputerPresetList::on_listWidget_customContextMenuRequested2);
    Update_list2();
}

QString ComputerPresetList::localPresetFolder() {
    if (!s_localPresetFolder.isEmpty())
        return s_localPresetFolder;
    return QCoreApplication::applicationDirPath() + "/file";
}

void ComputerPresetList::Updata_path_user() {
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

void ComputerPresetList::Update_list2() {
    Updata_path_user();
    const int row = m_computerList->currentRow();
    m_computerList->clear();
    for (int i = 0; i < List_computer_sum; ++i)
        if (!User_wav_name[i].isEmpty())
            m_computerList->addItem(User_wav_name[i]);
    if (row >= 0 && row < m_computerList->count())
        m_computerList->setCurrentRow(row);
}

void ComputerPresetList::on_listWidget_customContextMenuRequested2(const QPoint &pos) {
    if (!m_computerList->itemAt(pos))
        return;
    runPresetMenu(m_computerList, {{tr("Add"), [this]() { Add_single(); }},
                                   {tr("Delete"), [this]() { Delete_single(); }},
                                   {tr("Refresh"), [this]() { Refresh_single(); }},
                                   {tr("Open This Directory"), [this]() { Open_single(); }}});
}

void ComputerPresetList::Add_single() {
    const QString source = m_chooseAddFile
                               ? m_chooseAddFile()
                               : QFileDialog::getOpenFileName(m_computerList->window(), tr("Open File"),
                                                              QString(), tr("Files(*.tn)"));
    if (source.isEmpty())
        return;
    // Only the chosen file's own name: a name that climbs out of the folder is refused.
    const QString target = localPresetPath(localPresetFolder(), lastNameComponent(source));
    if (target.isEmpty() || !copyFileToPath(source, target, true)) {
        emit failed(tr("The operation failed."));
        return;
    }
    Update_list2();
}

void ComputerPresetList::Delete_single() {
    const int row = m_computerList->currentRow();
    if (row >= 0 && row < List_computer_sum && !User_wav_name[row].isEmpty()) {
        const QString path = localPresetFolder() + "/" + User_wav_name[row];
        const QFileInfo info(path);
        if (info.isFile() && !info.isSymLink())
            QFile::remove(path);
    }
    Update_list2();
}

void ComputerPresetList::Refresh_single() {
    Update_list2();
}

void ComputerPresetList::Open_single() {
    CommonHelper::openLocalDir(localPresetFolder() + "/");
}
