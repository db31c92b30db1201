#pragma once
// The updater's window: progress bar, status line, start and file buttons, the container path.

#include <QFont>
#include <QPoint>
#include <QVariant>
#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class Ui_MainWindow;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Puts vf_path into the path field, cut to fit; called just before the window is shown.
    void repaint();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private slots:
    void startUp();
    void refreshNumber(int type, QVariant info);
    void openfile();
    void setReady();

private:
    void setFinished();
    void showPath();

    Ui_MainWindow *ui;
    bool started = false;
    QWidget *mainbody;
    QPushButton *closButton;
    QLabel *updateTitle;
    QProgressBar *updateProgress;
    QLabel *updateNum;
    QPushButton *startButton;
    QPushButton *openFileButton;
    QLineEdit *renameLineEdit;
    QPoint dragOffset;
    bool dragging = false;
    QFont font;
};
