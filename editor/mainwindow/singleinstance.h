#pragma once

#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QLocalServer;
class QWidget;

// One editor per user: a lock file says who runs, a local socket carries the later starts'
// messages to it. A lock left by a crashed editor is taken over.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString &appId, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when another process of this user holds the instance.
    bool isRunning() const { return !m_primary; }
    // Passes message to the running instance; false when it could not be delivered in time.
    bool sendMessage(const QString &message, int timeoutMs);
    // The window that every message un-minimises, raises, activates and shows.
    void setActivationWindow(QWidget *window, bool activateOnMessage = true);

    // Where the lock file and the socket of appId live for this user: in a folder that only
    // the user can enter; empty when there is none (the editor then runs unguarded).
    static QString basePath(const QString &appId);

signals:
    void messageReceived(const QString &message);

public slots:
    void activateWindow();

private:
    void onNewConnection();

    QString m_base;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    bool m_primary = false;
    QPointer<QWidget> m_window;
    bool m_activateOnMessage = false;
};
