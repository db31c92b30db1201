// The update sequence (updateThread::startUpdate) with a container's parameters against a boot loader's
// replies: the container is built from the input (its branches, block counts, commands, reply codes,
// erase and reply waits, start addresses, name), the boot loader's answer to each erase and block comes
// from the input too (right, silent, another code, a refusal, split over two reads, behind noise, or
// raw bytes). What the updater writes is checked frame by frame: the handshake, each block in order
// with its number and data, never a block before the last one was acknowledged, the jump of each branch
// and the final reset; the update ends with "Update Succeed" exactly when every block was acknowledged.
//
// Waits are the container's own, so the harness keeps them at 1 or 2 ms; the query before the erase is
// always answered (a silent one only costs the fixed 499 ms wait and changes nothing that follows).
#include "capturelink.h"
#include "deviceframe.h"
#include "fuzzcheck.h"
#include "mylibusb.h"
#include "scratchdir.h"
#include "updatethread.h"
#include "usbreceivethread.h"
#include "vflayout.h"

#include <QCoreApplication>
#include <QFile>
#include <QVector>
#include <QtEndian>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

const QString DeviceName = QStringLiteral("ZENVO KAP PRO");

struct Branch {
    QByteArray data;
    uint8_t blockCmd, blockReply;
    int32_t timeoutMs;
    uint32_t start;
};

struct Container {
    QByteArray name;
    uint8_t eraseCmd, eraseReply;
    uint32_t eraseWaitMs;
    uint8_t eraseParam[4];
    std::vector<Branch> branches;

    QByteArray build() const {
        QByteArray out(vf::SumTagSize, '\0');
        auto *s = reinterpret_cast<uint8_t *>(out.data());
        std::memcpy(s + vf::SumMagic, vf::Magic, vf::MagicSize);
        std::memcpy(s + vf::SumName, name.constData(), size_t(qMin(name.size(), vf::SumNameSize)));
        s[vf::SumEraseCmd] = eraseCmd;
        s[vf::SumEraseReply] = eraseReply;
        qToLittleEndian<quint32>(eraseWaitMs, s + vf::SumEraseWait);
        s[vf::SumBranchCount] = uint8_t(branches.size());
        std::memcpy(s + vf::SumEraseParam, eraseParam, 4);
        for (const Branch &b : branches) {
            const int tagAt = out.size();
            QByteArray tag(vf::BraTagSize, '\0');
            auto *t = reinterpret_cast<uint8_t *>(tag.data());
            std::memcpy(t, vf::Magic, vf::MagicSize);
            qToLittleEndian<quint32>(quint32(tagAt + vf::BraTagSize + 1), t + vf::BraDataPos);
            qToLittleEndian<quint32>(quint32(tagAt + vf::BraTagSize + b.data.size()), t + vf::BraNextTag);
            qToLittleEndian<qint32>(b.data.size(), t + vf::BraDataLength);
            t[vf::BraBlockCmd] = b.blockCmd;
            t[vf::BraBlockReply] = b.blockReply;
            qToLittleEndian<qint32>(b.timeoutMs, t + vf::BraReplyTimeout);
            qToLittleEndian<quint32>(b.start, t + vf::BraStartAddress);
            out += tag + b.data;
        }
        return out;
    }
};

// The input, read front to back; past its end every byte reads as 0.
struct Input {
    const uint8_t *data;
    size_t size, at = 0;
    uint8_t next() { return at < size ? data[at++] : 0; }
};

// A 64-byte HID read carrying these frame bytes.
QByteArray report(const QByteArray &bytes) {
    QByteArray r(MyLibusb::HidReportSize, '\0');
    r[0] = char(bytes.size());
    r.replace(1, bytes.size(), bytes);
    return r;
}

QByteArray frame(uint8_t cmd, const QByteArray &payload) {
    QByteArray f(DeviceFrame::frameSize(payload.size()), '\0');
    auto *b = reinterpret_cast<uint8_t *>(f.data());
    std::memcpy(DeviceFrame::start(b, cmd, payload.size()), payload.constData(), size_t(payload.size()));
    DeviceFrame::complete(b);
    return f;
}

struct Written {
    uint8_t cmd;
    QByteArray payload;
};

struct Harness {
    ScratchDir dir;
    QString path = dir.filePath(QStringLiteral("input.vf"));
    MyLibusb link;
    updateThread updater;

    Harness() {
        qInstallMessageHandler(quiet);
        capturelink::setIdentity(0x5703, 200); // the boot loader's HID identity
        if (link.Open(MyLibusb::UnitVendorId, 0x5703, 200, nullptr, false) != 1)
            std::abort();
    }
};

Harness &harness() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static Harness h;
    return h;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Harness &h = harness();
    Input in{data, size};

    Container c;
    const uint8_t flags = in.next();
    c.name = flags & 1 ? QByteArrayLiteral("OTHER UNIT") : DeviceName.toLatin1().toLower();
    c.eraseCmd = in.next();
    c.eraseReply = in.next();
    c.eraseWaitMs = 1 + in.next() % 2;
    for (uint8_t &b : c.eraseParam)
        b = in.next();
    const int branches = 1 + (flags >> 1) % 4;
    int blocksTotal = 0;
    for (int k = 0; k < branches; ++k) {
        Branch b;
        const int blocks = 1 + in.next() % 4;
        blocksTotal += blocks;
        b.data = QByteArray(blocks * vf::BlockSize, char(0x11 * (k + 1)));
        for (int i = 0; i < blocks; ++i)
            b.data[i * vf::BlockSize] = char(i);
        b.blockCmd = in.next();
        b.blockReply = in.next();
        b.timeoutMs = 1 + in.next() % 2;
        b.start = 0;
        for (int i = 0; i < 4; ++i)
            b.start |= uint32_t(in.next()) << (8 * i);
        c.branches.push_back(b);
    }
    {
        QFile f(h.path);
        const QByteArray bytes = c.build();
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
    }

    // A fresh read side: nothing of an earlier input's reads is left in it.
    usbReceiveThread receiver(&h.link);
    h.updater.setJumpStatus(0, &receiver);
    // The replies are kept for the update's wait as they are read (the program's read worker).
    QObject::connect(&receiver, &usbReceiveThread::SendDataToUi, &h.updater, &updateThread::readData,
                     Qt::DirectConnection);

    // The boot loader: answers the query, and the erase and each block as the input says.
    std::vector<Written> written;
    size_t branchNow = 0;
    capturelink::onFrame = [&](const uint8_t *f, size_t n) {
        FUZZ_CHECK(n >= size_t(DeviceFrame::Overhead + 1) && f[0] == DeviceFrame::Header1 &&
                   f[1] == DeviceFrame::Header2);
        const int len = DeviceFrame::length(f);
        FUZZ_CHECK(n == size_t(len + DeviceFrame::Overhead));
        const uint16_t crc = DeviceFrame::crc16(f + DeviceFrame::LengthOffset, len + 2);
        FUZZ_CHECK(f[len + 4] == crc >> 8 && f[len + 5] == (crc & 0xFF));
        const uint8_t cmd = f[DeviceFrame::CommandOffset];
        written.push_back(
            {cmd, QByteArray(reinterpret_cast<const char *>(f) + DeviceFrame::PayloadOffset, len - 1)});

        const size_t w = written.size();
        uint8_t replyCode;
        if (w == 2) { // the query
            receiver.AnalysisData(reinterpret_cast<const uint8_t *>(report(frame(0x01, "\x01")).constData()),
                                  MyLibusb::HidReportSize);
            return;
        }
        if (w == 3) {
            replyCode = c.eraseReply;
        } else if (w > 3 && cmd == 0x0C && len - 1 == 4) {
            ++branchNow; // the jump that ends a branch
            return;
        } else if (w > 3 && len - 1 == 2 + vf::BlockSize && branchNow < c.branches.size()) {
            replyCode = c.branches[branchNow].blockReply;
        } else {
            return;
        }
        const QByteArray right = frame(replyCode, QByteArray("\x01\x00", 2));
        QVector<QByteArray> reads;
        switch (in.next() % 8) {
        case 0:
        case 1:
            reads = {report(right)};
            break;
        case 2: // silent
            break;
        case 3: // another code
            reads = {report(frame(uint8_t(replyCode + 1), QByteArray("\x01\x00", 2)))};
            break;
        case 4: // refused
            reads = {report(frame(replyCode, QByteArray("\x00\x00", 2)))};
            break;
        case 5: // split over two reads
            reads = {report(right.left(3)), report(right.mid(3))};
            break;
        case 6: // behind noise
            reads = {report(QByteArray("\x00\xAA\x12", 3) + right)};
            break;
        case 7: { // raw bytes
            const int n = in.next() % 64;
            QByteArray raw;
            for (int i = 0; i < n; ++i)
                raw += char(in.next());
            reads = {raw};
            break;
        }
        }
        for (const QByteArray &r : reads)
            receiver.AnalysisData(reinterpret_cast<const uint8_t *>(r.constData()), r.size());
    };

    QStringList messages;
    int lastPercent = -1;
    bool finished = false;
    QObject context;
    QObject::connect(
        &h.updater, &updateThread::updateInfo, &context,
        [&](int type, QVariant info) {
            if (type == 0) {
                messages << info.toString();
                return;
            }
            const int p = info.toInt();
            FUZZ_CHECK(p >= lastPercent && p <= 100 && (p < 100 || !finished));
            lastPercent = p;
        },
        Qt::DirectConnection);
    QObject::connect(
        &h.updater, &updateThread::updateStep, &context, [&](int step) { finished = step == 1; },
        Qt::DirectConnection);

    h.updater.startUpdate(DeviceName, h.path);
    capturelink::onFrame = nullptr;
    h.updater.setJumpStatus(0, nullptr);

    if (flags & 1) { // a container for another unit: the unit hears nothing
        FUZZ_CHECK(written.empty() && messages == QStringList{QStringLiteral("Open Firmware Fail")});
        return 0;
    }
    // Enter, query, erase with the container's parameter.
    FUZZ_CHECK(written.size() >= 3 && written[0].cmd == 0xAA && written[1].cmd == 0x00 &&
               written[2].cmd == c.eraseCmd &&
               written[2].payload == QByteArray(reinterpret_cast<const char *>(c.eraseParam), 4));
    size_t w = 3;
    int blocksSent = 0;
    bool complete = true;
    for (const Branch &b : c.branches) {
        const int blocks = b.data.size() / vf::BlockSize;
        for (int k = 0; k < blocks && w < written.size(); ++k, ++w, ++blocksSent) {
            const Written &f = written[w];
            FUZZ_CHECK(f.cmd == b.blockCmd && f.payload.size() == 2 + vf::BlockSize &&
                       qFromBigEndian<quint16>(f.payload.constData()) == quint16(b.start + uint32_t(k)) &&
                       f.payload.mid(2) == b.data.mid(k * vf::BlockSize, vf::BlockSize));
        }
        if (w == written.size()) {
            complete = false;
            break;
        }
        FUZZ_CHECK(written[w].cmd == 0x0C &&
                   qFromLittleEndian<quint32>(written[w].payload.constData()) == b.start);
        ++w;
    }
    if (complete) {
        FUZZ_CHECK(w + 1 == written.size() && written[w].cmd == 0xFF &&
                   written[w].payload == QByteArray(1, '\0'));
        FUZZ_CHECK(finished && lastPercent == 100 && messages.last() == QStringLiteral("Update Succeed"));
        FUZZ_CHECK(blocksSent == blocksTotal);
    } else {
        // Stopped at the block that was not acknowledged, and said so.
        FUZZ_CHECK(!finished && !messages.isEmpty() &&
                   messages.last().startsWith(QStringLiteral("Update Error")));
    }
    return 0;
}
