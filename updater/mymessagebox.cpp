#include "mymessagebox.h"

#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

QFont MyMessageBox::resourceFont() {
    static const QString family = [] {
        const int id =
            QFontDatabase::addApplicationFont(QStringLiteral(":/font/SourceHanSansCN-Regular_0.otf"));
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        return families.isEmpty() ? QStringLiteral("宋体") : families.first();
    }();
    return QFont(family);
}

MyMessageBox::MyMessageBox(const QString &title, const QString &text, QWidget *parent, int buttons)
    : QDialog(parent), font(resourceFont()) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    resize(452, 220);
    setWindowModality(Qt::WindowModal);
    if (parent)
        setGeometry(parent->x() - 5, parent->y(), 452, 220);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("messageBoxDialog"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    auto *column = new QVBoxLayout(frame);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    auto *titleLabel = new QLabel(title, frame);
    titleLabel->setObjectName(QStringLiteral("messageBoxTitleLabel"));
    titleLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    titleLabel->setFont(font);
    titleRow->addStretch();
    titleRow->addWidget(titleLabel);
    titleRow->addStretch();

    auto *infoRow = new QHBoxLayout;
    auto *infoLabel = new QLabel(text, frame);
    infoLabel->setObjectName(QStringLiteral("messageBoxInfoLabel"));
    infoLabel->setFont(font);
    infoRow->addStretch();
    infoRow->addWidget(infoLabel);
    infoRow->addStretch();

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    switch (buttons) {
    case Ok:
        addButton(buttonRow, QStringLiteral("Ok"), Ok);
        break;
    case YES:
        addButton(buttonRow, QStringLiteral("YES"), YES);
        break;
    case NO:
        addButton(buttonRow, QStringLiteral("NO"), NO);
        break;
    case YesNo:
        addButton(buttonRow, QStringLiteral("YES"), YES);
        addButton(buttonRow, QStringLiteral("NO"), NO);
        break;
    default:
        break;
    }

    column->addLayout(titleRow);
    column->addLayout(infoRow);
    column->addLayout(buttonRow);
}

void MyMessageBox::addButton(QHBoxLayout *row, const QString &text, int code) {
    auto *button = new QPushButton(text, this);
    button->setObjectName(QStringLiteral("messageBoxButton"));
    button->setFont(font);
    connect(button, &QPushButton::clicked, this, [this, code] { done(code); });
    row->addWidget(button);
    row->addStretch();
}

int MyMessageBox::showMessageBox(const QString &title, const QString &text, QWidget *parent, int buttons) {
    QPointer<MyMessageBox> box = new MyMessageBox(title, text, parent, buttons);
    if (buttons == NoButton)
        QTimer::singleShot(1000, box, [box] { box->done(0); });
    return box->exec();
}
