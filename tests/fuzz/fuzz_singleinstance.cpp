// The single-instance message as outside input: whatever a later start of the editor, or any program
// of the same user, sends over the running editor's socket reaches its receiver (offscreen, window
// built once), which hands on exactly the text that was sent, once per connection, and brings the
// window up. The message goes through a later start's own sending code, or through a bare socket that
// sends it in two pieces and then hangs up or breaks off.
//
// Input: byte 0 picks the sender (bit 0: a bare socket; bit 1: it breaks off instead of hanging up;
// bits 2..7: where the message is cut in two); the rest is the message.
#include "fuzzcheck.h"
#include "singleinstance.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdint>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

const QString AppId = QStringLiteral("Brisko SELKA Edit");

struct Harness {
    QTemporaryDir runtime; // made 0700: the user's own runtime folder
    QApplication *app;
    SingleInstance *instance;
    QWidget *window;
    QStringList received;

    Harness() {
        qInstallMessageHandler(quiet);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
        instance = new SingleInstance(AppId);
        FUZZ_CHECK(!instance->isRunning());
        window = new QWidget;
        instance->setActivationWindow(window, true);
        QObject::connect(instance, &SingleInstance::messageReceived,
                         [this](const QString &message) { received << message; });
    }
};

Harness &harness() {
    static Harness *h = new Harness;
    return *h;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1)
        return 0;
    Harness &h = harness();
    const QByteArray message(reinterpret_cast<const char *>(data + 1), int(size - 1));
    h.received.clear();
    h.window->hide();

    bool sent = false;
    if (!(data[0] & 1)) {
        // A later start: it finds the instance taken and sends its message.
        SingleInstance later(AppId);
        FUZZ_CHECK(later.isRunning());
        sent = later.sendMessage(QString::fromUtf8(message), 4000);
    } else {
        QLocalSocket socket;
        socket.connectToServer(SingleInstance::basePath(AppId) + QStringLiteral(".sock"));
        FUZZ_CHECK(socket.waitForConnected(1000));
        const int cut = qMin(int(data[0] >> 2), message.size());
        socket.write(message.left(cut));
        socket.flush();
        socket.write(message.mid(cut));
        if (socket.bytesToWrite() > 0)
            socket.waitForBytesWritten(1000);
        sent = socket.bytesToWrite() == 0;
        if (data[0] & 2)
            socket.abort();
        else
            socket.disconnectFromServer();
    }
    FUZZ_CHECK(sent);

    QElapsedTimer timer;
    timer.start();
    while (h.received.isEmpty() && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Bytes written before a break-off are in the receiver's socket already: they arrive all the same.
    FUZZ_CHECK(h.received.size() == 1 && h.received.first() == QString::fromUtf8(message));
    FUZZ_CHECK(h.window->isVisible());
    return 0;
}
