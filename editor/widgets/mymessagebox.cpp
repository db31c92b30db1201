#include "mymessagebox.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>
#include <vector>

MyMessageBox::MyMessageBox(const QString &title, const QString &text, QWidget *parent, StandardButton buttons)
    : QDialog(parent) {
    // A long text wraps inside the box instead of widening it.
    setFixedWidth(520);
    resize(520, 242);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setWindowModality(Qt::NonModal);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName("messageBoxDialog");
    outer->addWidget(frame);

    auto *column = new QVBoxLayout(frame);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 20);

    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 25, 0, 0);
    auto *titleLabel = new QLabel(title, frame);
    titleLabel->setObjectName("messageBoxTitleLabel");
    titleLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    titleRow->addStretch();
    titleRow->addWidget(titleLabel);
    titleRow->addStretch();

    auto *textRow = new QHBoxLayout;
    auto *textLabel = new QLabel(frame);
    textLabel->setObjectName("messageBoxInfoLabel");
    textLabel->setTextFormat(Qt::PlainText);
    textLabel->setText(text);
    textLabel->setWordWrap(true);
    textLabel->setAlignment(Qt::AlignCenter);
    textRow->addWidget(textLabel);

    column->addLayout(titleRow);
    column->addLayout(textRow);
    column->addLayout(getButtonLayout(buttons));
}

QLayout *MyMessageBox::getButtonLayout(StandardButton buttons) {
    std::vector<std::pair<QString, int>> list;
    switch (buttons) {
    case NoButton:
        break;
    case Yes:
        list = {{tr("YES"), Yes}};
        break;
    case No:
        list = {{tr("NO"), No}};
        break;
    case YesNo:
        list = {{tr("YES"), Yes}, {tr("NO"), No}};
        break;
    case Ok:
    default:
        // An unknown value gets Ok: a frameless box without any control could not be dismissed.
        list = {{tr("Ok"), Ok}};
        break;
    }
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (const auto &entry : list) {
        auto *button = new QPushButton(entry.first);
        button->setObjectName("messageBoxButton");
        const int code = entry.second;
        connect(button, &QPushButton::clicked, this, [this, code]() { done(code); });
        row->addWidget(button);
        row->addStretch();
    }
    return row;
}

int MyMessageBox::showMessageBox(const QString &title, const QString &text, QWidget *parent,
                                 StandardButton buttons) {
    auto *box = new MyMessageBox(title, text, parent, buttons);
    if (buttons == NoButton) {
        // Bound to the box: a box already closed (Escape) takes its timer with it.
        QTimer::singleShot(SelfCloseMs, box, &QWidget::close);
    }
    qDebug() << "message box at" << box->x() << box->y();
    // exec deletes the box on return (delete-on-close).
    return box->exec();
}
