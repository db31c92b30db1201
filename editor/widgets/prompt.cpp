#include "prompt.h"

#include "commonhelper.h"
#include "storednamevalidator.h"
#include "ui_prompt.h"

#include <QDebug>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>

prompt::prompt(QWidget *parent) : QDialog(parent), ui(new Ui_prompt) {
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint);

    ui->pushButton->setStyleSheet("QPushButton{border-image: url(:/resource/img/dlg/39.png);}"
                                  "QPushButton:hover{border-image: url(:/resource/img/dlg/40.png);}"
                                  "QPushButton:pressed{border-image: url(:/resource/img/dlg/41.png);}");
    // A button that took the focus on a click would close the box (focus rule) before its click lands.
    ui->pushButton->setFocusPolicy(Qt::TabFocus);
    // Return in the field is handled by the field's own rule, never a second time as a default button.
    ui->pushButton->setAutoDefault(false);

    ui->lineEdit->setStyleSheet("QLineEdit{background-color:transparent}"
                                "QLineEdit{border-width:0;border-style:outset}");
    // The field's sheet leaves the text colour to the palette: light text on the dark field picture.
    QPalette pal = ui->lineEdit->palette();
    pal.setColor(QPalette::Text, QColor(235, 235, 235));
    pal.setColor(QPalette::PlaceholderText, QColor(140, 140, 140));
    ui->lineEdit->setPalette(pal);
    QFont font(
        CommonHelper::resourceFontFamily(QStringLiteral(":/Fonts/Fonts/SourceHanSansCN-Regular_0.otf")));
    font.setWeight(75);
    // 15 of the widest letter ("m") fit the 151 px field, so no name is cut on the left.
    font.setPixelSize(10);
    ui->lineEdit->setFont(font);
    ui->lineEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    ui->lineEdit->setPlaceholderText("a-z A-Z 0-9 - and Space");
    ui->lineEdit->setValidator(new StoredNameValidator(ui->lineEdit));
    ui->lineEdit->setMaxLength(15);

    ui->lineEdit->installEventFilter(this);
    connect(ui->pushButton, &QPushButton::clicked, this, &prompt::okClicked);
}

prompt::~prompt() {
    delete ui;
}

void prompt::initdata(QString text) {
    ui->lineEdit->setText(text);
    ui->lineEdit->setFocus();
}

// The OK button.
void prompt::okClicked() {
    QString text = ui->lineEdit->text();
    if (text.size() > 14)
        text = text.left(15);
    qDebug() << "按钮";
    emit read_data(text);
    close();
}

bool prompt::eventFilter(QObject *watched, QEvent *event) {
    if (watched == ui->lineEdit) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Enter || key == Qt::Key_Return) {
                emit read_data(ui->lineEdit->text());
                close();
            }
        } else if (event->type() == QEvent::FocusOut) {
            close();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void prompt::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.drawPixmap(rect(), QPixmap(":/resource/img/dlg/38.png"));
}
