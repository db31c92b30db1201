#pragma once
// Answers the window's modal boxes for a test: file dialogs get the next queued path (an empty one
// cancels), question boxes the next queued answer; every message box is recorded, title and text.

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTimer>

#include "mymessagebox.h"

class ModalDriver : public QObject {
public:
    struct Box {
        QString title;
        QString text;
    };

    QStringList files;   // for file dialogs, in order
    QStringList answers; // button texts for boxes with buttons, in order
    QList<Box> boxes;    // every message box seen
    int dialogs = 0;     // file dialogs seen
    QString shots;       // when set, each message box is saved there as <shots>/<text>.png, for a look

    // The boxes seen, as (title, text) pairs.
    QList<QPair<QString, QString>> seen() const {
        QList<QPair<QString, QString>> out;
        for (const Box &b : boxes)
            out << qMakePair(b.title, b.text);
        return out;
    }

    ModalDriver() {
        connect(&m_poll, &QTimer::timeout, this, &ModalDriver::look);
        m_poll.start(10);
    }

private:
    void look() {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == m_last)
            return;
        m_last = modal;
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            ++dialogs;
            const QString path = files.isEmpty() ? QString() : files.takeFirst();
            if (path.isEmpty()) {
                dialog->reject();
            } else {
                dialog->selectFile(path);
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            }
            return;
        }
        // The file dialog's own question about replacing a file: yes.
        if (auto *question = qobject_cast<QMessageBox *>(modal)) {
            if (QAbstractButton *yes = question->button(QMessageBox::Yes))
                QTimer::singleShot(0, yes, &QAbstractButton::click);
            return;
        }
        if (auto *box = qobject_cast<MyMessageBox *>(modal)) {
            auto label = [box](const char *name) {
                auto *l = box->findChild<QLabel *>(name);
                return l ? l->text() : QString();
            };
            boxes.append({label("messageBoxTitleLabel"), label("messageBoxInfoLabel")});
            if (!shots.isEmpty()) {
                QDir().mkpath(shots);
                QString name = boxes.last().text.simplified();
                name.replace(QRegularExpression("[^A-Za-z0-9]+"), "-");
                box->grab().save(QDir(shots).filePath(name.left(40) + ".png"));
            }
            const QList<QPushButton *> buttons = box->findChildren<QPushButton *>("messageBoxButton");
            if (buttons.isEmpty())
                return; // closes itself
            const QString answer = answers.isEmpty() ? buttons.first()->text() : answers.takeFirst();
            for (QPushButton *b : buttons)
                if (b->text() == answer)
                    QTimer::singleShot(0, b, &QPushButton::click);
        }
    }

    QTimer m_poll;
    QPointer<QWidget> m_last;
};
