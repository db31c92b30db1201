#include "mainwindow.h"
#include "config.h"
#include "core.h"
#include "mymessagebox.h"
#include "ui_mainwindow.h"

#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

namespace {
const char LoadSheet[] = "QPushButton{border-image:   url(:/resource/img/load.png);}";
const char OkSheet[] = "QPushButton{border-image:   url(:/resource/img/ok.png);}";

// Width the line edit gives its text: inside the sheet's padding and the text margins, less the
// 2 px that QLineEdit keeps on either side and the pixel it reserves for the cursor.
int textWidth(QLineEdit *edit) {
    edit->ensurePolished();
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->contentsRect();
    option.lineWidth =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.state |= QStyle::State_Sunken | QStyle::State_ReadOnly;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    return contents.marginsRemoved(edit->textMargins()).width() - 2 * 2 - 1;
}
} // namespace

MainWindow::MainWindow(QWidget *parent) : QWidget(parent), ui(new Ui_MainWindow) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    ui->setupUi(this);

    mainbody = new QWidget(this);
    mainbody->setObjectName(QStringLiteral("mainbody"));
    font = MyMessageBox::resourceFont();

    connect(&main_core, &Core::updateInfo, this, &MainWindow::refreshNumber);
    connect(&main_core, &Core::updateFailed, this, &MainWindow::setReady);

    auto *titleBar = new QWidget(mainbody);
    titleBar->setObjectName(QStringLiteral("titleBar"));
    auto *titleLayout = new QHBoxLayout(titleBar);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    closButton = new QPushButton(titleBar);
    closButton->setObjectName(QStringLiteral("closButton"));
    titleLayout->addStretch();
    titleLayout->addWidget(closButton);
    connect(closButton, &QPushButton::clicked, this, &QWidget::close);

    updateTitle = new QLabel(mainbody);
    updateTitle->setObjectName(QStringLiteral("updateTitle"));
    updateTitle->setFocusPolicy(Qt::StrongFocus);
    updateProgress = new QProgressBar(mainbody);
    updateProgress->setObjectName(QStringLiteral("updateProgress"));
    updateProgress->setFixedSize(375, 22);
    updateProgress->setTextVisible(false);
    updateProgress->setRange(0, 100);
    updateProgress->setValue(0);
    updateNum = new QLabel(QStringLiteral("Ready To Update"), mainbody);
    updateNum->setObjectName(QStringLiteral("updateNum"));

    auto *fileWidget2 = new QWidget(mainbody);
    fileWidget2->setObjectName(QStringLiteral("fileWidget2"));
    auto *fileLayout = new QHBoxLayout(fileWidget2);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    startButton = new QPushButton(fileWidget2);
    startButton->setObjectName(QStringLiteral("startButton"));
    openFileButton = new QPushButton(fileWidget2);
    openFileButton->setObjectName(QStringLiteral("openFileButton"));
    fileLayout->addSpacing(145);
    fileLayout->addWidget(startButton);
    fileLayout->addStretch();
    fileLayout->addWidget(openFileButton);
    fileLayout->addSpacing(30);
    connect(startButton, &QPushButton::clicked, this, &MainWindow::startUp);
    connect(openFileButton, &QPushButton::clicked, this, &MainWindow::openfile);

    renameLineEdit = new QLineEdit(mainbody);
    renameLineEdit->setObjectName(QStringLiteral("renameLineEdit"));
    renameLineEdit->setReadOnly(true);

    updateNum->setFont(font);
    startButton->setFont(font);
    renameLineEdit->setFont(font);
    // The width is known only once the sheet or the layout has sized the field.
    renameLineEdit->installEventFilter(this);
    showPath();

    auto *column = new QVBoxLayout(mainbody);
    column->setContentsMargins(0, 0, 0, 0);
    column->addSpacing(5);
    column->addWidget(titleBar);
    column->addWidget(updateTitle);
    column->addSpacing(8);
    column->addWidget(updateProgress);
    column->addSpacing(10);
    column->addWidget(updateNum, 0, Qt::AlignHCenter);
    column->addWidget(fileWidget2);
    column->addSpacing(3);
    column->addWidget(renameLineEdit);
}

MainWindow::~MainWindow() {
    delete ui;
}

void MainWindow::repaint() {
    showPath();
}

void MainWindow::showPath() {
    // A long path would scroll to its end and lose its first letter under the padding. Cut the
    // folders instead, so that the start of the path and the whole file name stay readable; a
    // file name too long for the field keeps its end. The name keeps its slash.
    const QFontMetrics metrics = renameLineEdit->fontMetrics();
    const int width = qMax(0, textWidth(renameLineEdit));
    const QString name = vf_path.mid(qMax(0, vf_path.lastIndexOf(QLatin1Char('/'))));
    // One pixel more for the kerning between the two pieces.
    const int folderWidth = width - metrics.horizontalAdvance(name) - 1;
    QString shown = vf_path;
    if (metrics.horizontalAdvance(vf_path) > width) {
        shown = folderWidth > metrics.horizontalAdvance(QChar(0x2026))
                    ? metrics.elidedText(vf_path.left(vf_path.size() - name.size()), Qt::ElideRight,
                                         folderWidth) +
                          name
                    : metrics.elidedText(vf_path, Qt::ElideLeft, width);
    }
    renameLineEdit->setText(shown);
    renameLineEdit->setCursorPosition(0);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == renameLineEdit && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        showPath();
    return QWidget::eventFilter(watched, event);
}

void MainWindow::startUp() {
    updateTitle->setFocus();
    if (started) {
        close();
        return;
    }
    if (QFileInfo::exists(vf_path)) {
        started = true;
        startButton->setStyleSheet(QString::fromLatin1(LoadSheet));
        startButton->setEnabled(false);
        closButton->setEnabled(false);
        openFileButton->setEnabled(false);
        main_core.startUpdate();
    } else {
        MyMessageBox::showMessageBox(QStringLiteral("Error"),
                                     QStringLiteral("The update file does not exist."), this,
                                     MyMessageBox::Ok);
    }
}

void MainWindow::setFinished() {
    startButton->setStyleSheet(QString::fromLatin1(OkSheet));
    startButton->setEnabled(true);
    closButton->setEnabled(true);
}

void MainWindow::refreshNumber(int type, QVariant info) {
    qDebug() << info;
    if (type == 1) {
        const int value = info.toInt();
        updateProgress->setValue(value);
        updateNum->setText(info.toString() + QLatin1Char('%'));
        if (value >= 100)
            setFinished();
    } else if (type == 0) {
        updateNum->setText(info.toString());
    }
}

void MainWindow::setReady() {
    // The attempt is over and its message stays in the status line: the user may leave, or
    // choose another file and start again.
    started = false;
    startButton->setStyleSheet(QString());
    startButton->setEnabled(true);
    closButton->setEnabled(true);
    openFileButton->setEnabled(true);
}

void MainWindow::openfile() {
    qDebug() << "open file...";
    QFileDialog dialog(this, tr("打开文件"), Config::programFolder(), QStringLiteral("Files(*.vf)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setViewMode(QFileDialog::Detail);
    if (dialog.exec() == QDialog::Accepted) {
        const QStringList files = dialog.selectedFiles();
        for (const QString &f : files)
            qDebug() << f;
        if (!files.isEmpty()) {
            vf_path = files.first();
            showPath();
            Core::setPathIni();
        }
    } else {
        qDebug() << vf_path;
    }
}

void MainWindow::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        dragging = true;
        dragOffset = event->globalPos() - pos();
        event->accept();
    }
}

void MainWindow::mouseMoveEvent(QMouseEvent *event) {
    if (dragging && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPos() - dragOffset);
        event->accept();
    }
}

void MainWindow::mouseReleaseEvent(QMouseEvent *event) {
    Q_UNUSED(event);
    dragging = false;
}
