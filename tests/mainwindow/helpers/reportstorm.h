#pragma once
// Reports of every kind, in range and beyond, sent by the linked unit as fast as it can send them,
// and what the window wrote back meanwhile. The window may answer a report only with the frames
// made for that: the re-request of a preset that arrived incomplete, and the home page asked for
// once, after the unit's first CTRL page report. Anything else it wrote is a refresh that talked
// back.
//
// The reports are read from a byte string (a random one, or a fuzzer's): byte by byte it picks the
// kind of each report and its contents; a string that runs out reads as zeros.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "devicecmd.h"
#include "globaldata.h"
#include "sqqueue.h"
#include "windowfixture.h"

class ReportStorm {
public:
    // With partial presets, a stored preset now and then comes short of packets, as when the unit
    // drops some: the end of the next preset download re-requests it, and waits a second for it.
    explicit ReportStorm(WindowFixture &fx, bool partialPresets = false)
        : m_fx(fx), m_partial(partialPresets) {}

    // Sends the reports `data` describes, waits until the window has handled the last of them and
    // whatever it queued has gone out, and returns what it wrote that no report called for (empty
    // when nothing). At most maxReports reports are read from the string.
    std::string run(const uint8_t *data, size_t size, int maxReports = 1 << 30) {
        m_data = data;
        m_size = size;
        m_at = 0;
        m_sent.clear();
        m_fx.unit->clearLog();
        g_parameter_change = 0;
        for (int n = 0; n < maxReports && m_at < m_size; ++n)
            sendOne();
        if (!handledAll())
            return "the window did not handle the reports within 30 s";
        // What a refresh queued goes out within a pass or two of the send thread, and is in the
        // unit's log once the queue is empty.
        pump(
            [] {
                uchar head = 0;
                return !Queue::GetHead(cmdQueue, &head);
            },
            1000);
        return verdict();
    }

    // The reports of the last run, one line each, for a failure's message.
    std::string lastReports() const {
        std::string out;
        for (const std::string &r : m_sent)
            out += r + "\n";
        return out;
    }

private:
    static constexpr uint8_t Sentinel = 0xFE; // no command: applied as nothing, still signalled

    uint8_t u8() { return m_at < m_size ? m_data[m_at++] : 0; }
    uint16_t u16() {
        const int hi = u8();
        return uint16_t(hi << 8 | u8());
    }
    // Mostly small numbers, now and then anything a word can hold.
    uint16_t word() {
        const uint8_t form = u8();
        return (form & 7) == 7 ? u16() : uint16_t(form >> 3 | (form & 1) << 5);
    }
    // Runs the window's events until cond holds, without sleeping past the next event.
    static bool pump(const std::function<bool()> &cond, int timeoutMs) {
        QElapsedTimer t;
        t.start();
        QTimer waker; // the loop wakes at least this often when nothing else arrives
        waker.start(2);
        while (!cond()) {
            if (t.elapsed() > timeoutMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return true;
    }

    static void push16(vu::Bytes &b, uint16_t v) {
        b.push_back(uint8_t(v >> 8));
        b.push_back(uint8_t(v));
    }

    void send(uint8_t cmd, const vu::Bytes &payload) {
        QString line = QString("%1:").arg(cmd, 2, 16, QLatin1Char('0'));
        for (size_t i = 0; i < payload.size() && i < 24; ++i)
            line += QString(" %1").arg(payload[i], 2, 16, QLatin1Char('0'));
        m_sent.push_back(line.toStdString());
        if (cmd == CmdDisplayPage && !payload.empty() && payload[0] == UI_CTRL)
            m_ctrlPageReported = true;
        m_fx.unit->sendFrame(cmd, payload);
    }

    // Eight packets of one preset: a stored one, a re-requested one or the current one.
    void sendPreset(uint8_t cmd) {
        const uint8_t n = u8();
        const uint8_t fill = u8();
        const uint8_t shortBy = u8();
        const int packets = m_partial && cmd == CmdPresetListPackage && shortBy % 16 == 0
                                ? 1 + shortBy / 16 % (DeviceCmdSize::PresetPacketCount - 1)
                                : DeviceCmdSize::PresetPacketCount;
        for (int k = 0; k < packets; ++k) {
            vu::Bytes p{1, 0, n, uint8_t(k)};
            for (int i = 0; i < DeviceCmdSize::PresetPacket; ++i)
                p.push_back(uint8_t(fill * 31 + i * (fill | 1) + k));
            send(cmd, p);
        }
    }

    void sendOne() {
        vu::Bytes p;
        switch (u8() % 19) {
        case 0:
        case 1: { // a page, often one the window shows, sometimes none at all
            static const uint8_t pages[] = {UI_HOME, UI_HOME, UI_MENU, UI_EXP, UI_CTRL};
            const uint8_t pick = u8();
            p = {pick < 250 ? pages[pick % 5] : pick, uint8_t(u8() % 14), 0};
            send(CmdDisplayPage, p);
            break;
        }
        case 2:
        case 3:
        case 4: { // a module: its state, a type (0 reads as 1, some beyond the module's), its values
            const int m = u8() % ModuleCount;
            push16(p, uint16_t(u8() % 3));
            push16(p, uint16_t(u8() % (ModuleTypeCount[m] + 2)));
            for (int i = 0; i < ModuleParamCount[m]; ++i)
                push16(p, word());
            send(uint8_t(CmdModuleData + m), p);
            break;
        }
        case 5: { // a chain: a whole order, or any bytes
            const bool any = u8() & 1;
            std::vector<uint8_t> order{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
            for (int i = 10; i > 0; --i)
                std::swap(order[size_t(i)], order[size_t(u8() % (i + 1))]);
            for (int i = 0; i < 11; ++i)
                p.push_back(any ? uint8_t(u8() % 14) : order[size_t(i)]);
            p.resize(DeviceCmdSize::ChainOrder, 0);
            send(CmdChainOrder, p);
            break;
        }
        case 6: { // the system settings
            for (int i = 0; i < 15; ++i) {
                const uint8_t b = u8();
                p.push_back(b < 200 ? uint8_t(b % 3) : b);
            }
            for (int i = 0; i < 8; ++i)
                push16(p, word());
            p.resize(DeviceCmdSize::SystemSettings, 0);
            send(CmdSystemSettings, p);
            break;
        }
        case 7: { // an EXP assignment: pedal, module + 1, parameter, maximum, minimum, mark
            p = {uint8_t(u8() % 3), uint8_t(u8() % 13), uint8_t(u8() % 12)};
            for (int i = 0; i < 3; ++i)
                push16(p, word());
            send(CmdExpAssign, p);
            break;
        }
        case 8: { // CTRL: per group its mode, module, tempo and amp control
            for (int g = 0; g < 3; ++g) {
                p.push_back(uint8_t(u8() % 4));
                p.push_back(uint8_t(u8() % 14));
                push16(p, uint16_t(u8() + u8() / 2));
                p.push_back(uint8_t(u8() % 4));
            }
            send(CmdCtrlTap, p);
            break;
        }
        case 9: // a preset selected on the unit, with its module
            p = {u8(), uint8_t(u8() % 13)};
            send(CmdPresetSelect, p);
            break;
        case 10: // the pedals
            p = {uint8_t(u8() % 3), uint8_t(u8() % 2)};
            send(CmdPedalStatus, p);
            break;
        case 11: { // the IR or the NR names
            const bool ir = u8() & 1;
            const uint8_t seed = u8();
            for (int i = 0; i < DeviceCmdSize::IrNameBytes * (ir ? IrSlotCount : NrSlotCount); ++i)
                p.push_back(uint8_t(' ' + (seed + i * 7) % 95));
            send(ir ? CmdIrNames : CmdNrNames, p);
            break;
        }
        case 12: // the preset's volume
            send(CmdPresetVolume, {u8()});
            break;
        case 13: { // a save: the slot and its name
            p = {u8()};
            for (int i = 0; i < 16; ++i)
                p.push_back(uint8_t(' ' + u8() % 95));
            send(CmdPresetSave, p);
            break;
        }
        case 14: { // the firmware version, one the editor accepts (another ends the editor)
            p.assign(DeviceCmdSize::VersionOffset + DeviceCmdSize::VersionBytes, 0);
            const char version[] = "B1.0.0";
            std::copy(version, version + 6, p.begin() + DeviceCmdSize::VersionOffset);
            send(CmdVersion, p);
            break;
        }
        case 15: // a whole stored preset, or the answer to a re-request
            sendPreset(u8() & 1 ? CmdPresetListPackage : CmdPresetRequest);
            break;
        case 16: // the whole current preset: the end of a preset download
            sendPreset(CmdCurrentPresetPackage);
            break;
        case 17: // an upload acknowledgement, a restore answer
            p = {u8()};
            send(u8() & 1 ? CmdIrUpload : CmdRestoreData, p);
            break;
        default: { // any code with a few bytes: short reports, codes the editor does not know
            uint8_t cmd = u8();
            if (cmd == CmdVersion)
                cmd = Sentinel;
            const int n = u8() % 9;
            for (int i = 0; i < n; ++i)
                p.push_back(u8());
            send(cmd, p);
            break;
        }
        }
    }

    // Reports are handled in order: once the sentinel is, every report before it was.
    bool handledAll() {
        bool seen = false;
        QObject context;
        QObject::connect(
            m_fx.probe().receive(), &usbReceiveThread::SendDataToUi, &context,
            [&seen](int cmd) {
                if (cmd == Sentinel)
                    seen = true;
            },
            Qt::QueuedConnection);
        m_fx.unit->sendFrame(Sentinel, {0});
        // Each end of a preset download with a preset still incomplete pauses a second.
        return pump([&] { return seen; }, 30000);
    }

    std::string verdict() {
        std::string out;
        for (const auto &f : m_fx.unit->received()) {
            if (!f.crcOk)
                continue;
            const uint8_t cmd = f.command();
            const vu::Bytes payload = f.payload();
            if (cmd == CmdPresetRequest && payload.size() == 1)
                continue;
            if (cmd == CmdDisplayPage && !payload.empty() && payload[0] == UI_HOME && m_ctrlPageReported &&
                !m_homeRequested) {
                m_homeRequested = true;
                continue;
            }
            QString line = QString("wrote %1:").arg(cmd, 2, 16, QLatin1Char('0'));
            for (size_t i = 0; i < payload.size() && i < 16; ++i)
                line += QString(" %1").arg(payload[i], 2, 16, QLatin1Char('0'));
            out += line.toStdString() + "\n";
        }
        if (m_fx.probe().moduleSendPending())
            out += "a module frame is on its way\n";
        if (m_fx.probe().systemSendPending())
            out += "a system settings frame is on its way\n";
        if (g_parameter_change.load() != 0)
            out += "the preset is marked changed\n";
        return out;
    }

    WindowFixture &m_fx;
    const bool m_partial;
    const uint8_t *m_data = nullptr;
    size_t m_size = 0;
    size_t m_at = 0;
    std::vector<std::string> m_sent;
    bool m_ctrlPageReported = false;
    bool m_homeRequested = false;
};
