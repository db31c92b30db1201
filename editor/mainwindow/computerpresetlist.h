#pragma once

#include <QObject>
#include <QString>
#include <functional>

class MyListWidget;
class QPoint;

// Files of the computer preset list, by row.
extern QString User_wav_name[100];
extern QString User_wav_path[100];
// The number of files found.
extern int List_computer_sum;

// The computer's preset list: the ".tn" files of the local preset folder, their rows and the
// list's menu. The drops between this list and the unit's are the window's.
class ComputerPresetList : public QObject {
    Q_OBJECT
public:
    // Takes the list the window built; fills it from the folder.
    explicit ComputerPresetList(MyListWidget *list, QObject *parent = nullptr);

    MyListWidget *list() const { return m_computerList; }

    // The local preset folder: the program folder's "file".
    static QString localPresetFolder();
    // Lists the folder's ".tn" files into User_wav_name and User_wav_path.
    static void Updata_path_user();

signals:
    // An operation of the list that failed, with the text to show.
    void failed(const QString &text);

public slots:
    void on_listWidget_customContextMenuRequested2(const QPoint &pos);
    void Update_list2();
    void Add_single();
    void Delete_single();
    void Refresh_single();
    void Open_single();

private:
    // Tests reach the list's internals through the window's probe.
    friend class MainWindowProbe;

    MyListWidget *m_computerList;
    // The chooser of Add's file; tests replace it.
    std::function<QString()> m_chooseAddFile;
    // Tests point the folder elsewhere; empty means the program folder's "file".
    static QString s_localPresetFolder;
};
