#include "singleinstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

SingleInstance::SingleInstance(const QString &appId, QObject *parent)
    : QObject(parent), m_base(basePath(appId)) {
    if (m_base.isEmpty()) {
        // No folder of the user's own: better a second window than no editor at all.
        qWarning() << "single instance: no private folder for the lock, running without it";
        m_primary = true;
        return;
    }
    m_lock = std::make_unique<QLockFile>(m_base + QStringLiteral(".lock"));
    // Only a dead owner makes the lock stale, never its age: an editor may run for days.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0))
        return;
    m_primary = true;
    const QString socketPath = m_base + QStringLiteral(".sock");
    // A socket file left behind by a crashed editor would block listen().
    QLocalServer::removeServer(socketPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socketPath))
        qWarning() << "single instance: cannot listen on" << socketPath << m_server->errorString();
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
}

SingleInstance::~SingleInstance() {
    if (m_server)
        m_server->close();
    if (m_lock && m_primary)
        m_lock->unlock();
}

namespace {
// A folder that only this user can enter: made 0700 when missing; refused when it is a link,
// no folder, or someone else's; its mode put back to 0700 when it is ours.
bool privateFolder(const QString &path) {
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    return (st.st_mode & 0777) == 0700 || ::chmod(name.constData(), 0700) == 0;
}
} // namespace

QString SingleInstance::basePath(const QString &appId) {
    // The session's runtime folder when there is one; never a name in a shared folder such as
    // the temporary one, where anyone can take it first. Else a folder in the user's home.
    QString dir;
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty() || !privateFolder(dir)) {
        const QString cache = QDir::homePath() + QStringLiteral("/.cache");
        dir = cache + QStringLiteral("/zenvo-kap-pro");
        if (!QDir().mkpath(cache) || !privateFolder(dir))
            return QString();
    }
    const QByteArray key = appId.toUtf8() + '-' + QByteArray::number(qulonglong(getuid()));
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
    return QDir(dir).filePath(QStringLiteral("editor-instance-") + hash);
}

bool SingleInstance::sendMessage(const QString &message, int timeoutMs) {
    if (m_primary)
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // The running editor may still be starting: try again until the time is up.
    for (;;) {
        socket.connectToServer(m_base + QStringLiteral(".sock"));
        if (socket.waitForConnected(int(qMax<qint64>(1, qMin<qint64>(deadline.remainingTime(), 500)))))
            break;
        socket.abort();
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    // An empty message has no bytes to wait for: the hang-up alone carries it.
    const QByteArray bytes = message.toUtf8();
    if (!bytes.isEmpty() && (socket.write(bytes) != bytes.size() ||
                             !socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime())))))
        return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(int(qMax<qint64>(1, deadline.remainingTime())));
    return true;
}

void SingleInstance::setActivationWindow(QWidget *window, bool activateOnMessage) {
    m_window = window;
    m_activateOnMessage = activateOnMessage;
}

void SingleInstance::activateWindow() {
    if (!m_window)
        return;
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->raise();
    m_window->activateWindow();
    m_window->show();
}

void SingleInstance::onNewConnection() {
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // The whole message has arrived when the sender hangs up.
        connect(socket, &QLocalSocket::disconnected, this, [this, socket]() {
            const QString message = QString::fromUtf8(socket->readAll());
            socket->deleteLater();
            qInfo() << "message from another start:" << message;
            emit messageReceived(message);
            if (m_activateOnMessage)
                activateWindow();
        });
    }
}
