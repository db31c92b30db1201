#pragma once
// Answers the window's modal boxes for a test: file dialogs get the next queued path (an empty one
// cancels), question boxes the next queued answer; every message box is recorded, title and text.

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>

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

    ModalDriver() { qApp->installEventFilter(this); }
    ~ModalDriver() override { qApp->removeEventFilter(this); }

protected:
    // Each box as it is shown, answered from the event queue once its own loop runs. No timer: a
    // busy window can hold timers back for a long time.
    bool eventFilter(QObject *watched, QEvent *event) override {
        auto *w = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show && w && w->isWindow() && !m_handled.contains(w) &&
            (qobject_cast<QFileDialog *>(w) || qobject_cast<MyMessageBox *>(w))) {
            m_handled.append(w);
            QPointer<QWidget> box(w);
            QMetaObject::invokeMethod(
                this,
                [this, box]() {
                    if (box)
                        answer(box);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    void answer(QWidget *modal) {
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            ++dialogs;
            const QString path = files.isEmpty() ? QString() : files.takeFirst();
            if (path.isEmpty()) {
                QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            } else {
                // The user has already said where to save: the replace question is Qt's own.
                dialog->setOption(QFileDialog::DontConfirmOverwrite);
                dialog->selectFile(path);
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            }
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
            const QString chosen = answers.isEmpty() ? buttons.first()->text() : answers.takeFirst();
            for (QPushButton *b : buttons)
                if (b->text() == chosen)
                    QMetaObject::invokeMethod(b, &QPushButton::click, Qt::QueuedConnection);
        }
    }

    QList<QPointer<QWidget>> m_handled;
};
