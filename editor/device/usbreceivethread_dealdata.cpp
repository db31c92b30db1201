/*
 * Applies one checked frame to the shared image and then tells the window. Module reports are
 * handled first; the other commands go through a switch whose handlers check the payload size,
 * write under the image lock and leave by break to reach the signals at the end. A handler that
 * returns instead drops the report without a signal. Presets arrive as numbered packets that are
 * gathered in a raw image and decoded when the last one is in.
 */
#include "usbreceivethread.h"

#include "backupfile.h"
#include "cglobaldatafunpro.h"
#include "chainbytes.h"
#include "devicecmd.h"
#include "deviceframe.h"
#include "globaldata.h"
#include "presetconversion.h"
#include "presetpacknum.h"
#include "storedname.h"
#include "versionbuffers.h"
#include "versioncheck.h"

#include <QDebug>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QtEndian>

#include <algorithm>
#include <cstring>

// The per-packet info lines of the preset transfers, off by default: written unbuffered to stderr they
// cost more than the rest of the receive path. QT_LOGGING_RULES="device.report.info=true" turns them on.
Q_LOGGING_CATEGORY(lcReport, "device.report", QtWarningMsg)

namespace {

constexpr int Payload = DeviceFrame::PayloadOffset;
constexpr int PacketBytes = DeviceCmdSize::PresetPacket;

// Copies a 16-byte name field. A field that starts with NUL is cleared first, so bytes left behind
// that NUL do not survive: 00 41 42 becomes "Empty" followed by eleven zeros.
void setName(char *field, const uchar *bytes) {
    std::memcpy(field, bytes, 16);
    if (field[0] == 0) {
        std::memset(field, 0, 16);
        std::memcpy(field, "Empty", 5);
    }
}

// Stored and re-requested preset packets (0xA5 and 0xA7). Caller holds the image lock and has checked
// n and k.
void applyStoredPacket(const uchar *f, int n, int k) {
    PresetRawEntry &entry = GlobalData.PresetRaw[n];
    if (k == 0) {
        setName(entry.Name, f + 9);
        qCInfo(lcReport).noquote() << QStringLiteral("1111-->presetname[%1]=").arg(n) +
                                          storedNameToText(entry.Name);
        // Packet 0 restarts the count, so a preset that is sent again does not add to the count of
        // its earlier transfer.
        presetPackNum[n] = 0;
    }
    std::memcpy(entry.Image.Data + PacketBytes * k, f + 9, PacketBytes);
    qCInfo(lcReport).noquote() << QStringLiteral("0000-->presetindex[%1]=").arg(n) + QString::number(k);
    presetPackNum[n] += 1;
    // The index of the last packet starts the decoding, not the count, so the other packets have
    // to be in the raw image by then.
    if (k == DeviceCmdSize::PresetPacketCount - 1) {
        UnpackPresetImage(n);
        // f[4] is the command byte: a preset from the list clears the change mark, a re-requested
        // one leaves it as it is.
        if (f[4] == CmdPresetListPackage)
            g_parameter_change = 0;
        GlobalData.Preset[n] = m_cGlobalDataFunPro.AnaylisePresetData(entry.Image.Data);
        qCInfo(lcReport).noquote() << QStringLiteral("2222-->presetname[%1]=").arg(n) +
                                          storedNameToText(GlobalData.Preset[n].Name);
    }
}

} // namespace

void usbReceiveThread::DealData(uint8_t *frame) {
    const uchar *f = frame;
    const int L = DeviceFrame::length(f);
    if (L < 1)
        return;
    const int cmd = f[DeviceFrame::CommandOffset];
    // The length counts the command byte too. With L = 3 there are two payload bytes, f[5] and
    // f[6], and has(2) is the largest check that passes.
    const int size = L - 1; // payload bytes; every handler checks it before reading
    auto has = [size](int n) { return size >= n; };

    // This comes before the version test, so module reports are applied whatever the version
    // answer was. For L = 3 the analysis gets 3 + 5 - 1 = 7 readable bytes, f[0] to f[6].
    if (isModuleCmd(cmd)) {
        // The bytes the report can be read from: everything up to its CRC.
        if (!m_cGlobalDataFunPro.ModuleDataAnalysis(f, L + DeviceFrame::PayloadOffset - 1, uchar(cmd)))
            return;
        reportApplied(cmd);
        return;
    }
    // Once a version is refused, later version reports are dropped here as well, so the refusal
    // lasts as long as this object.
    if (m_versionMismatch)
        return;

    bool firstCtrl = false;
    int ctrlSub = 0;
    // These three carry what the signals need out of the switch. -1 means the frame was no version
    // report; 0 stands for an accepted version and 1 for a refused one.
    int versionAnswer = -1;

    switch (cmd) {
    case CmdVersion: {
        if (!has(DeviceCmdSize::VersionOffset + DeviceCmdSize::VersionBytes))
            return;
        const char *text = reinterpret_cast<const char *>(f + Payload + DeviceCmdSize::VersionOffset);
        // The length is bounded by the field, so a version text that fills it without a NUL is not
        // read past its end.
        const QString unit = QString::fromUtf8(text, int(qstrnlen(text, DeviceCmdSize::VersionBytes)));
        const QString expected = VersionCheck::expectedVersion();
        {
            // Both strings change under one lock, so a reader that takes it gets the two versions
            // of the same report.
            QMutexLocker lock(&VersionBufferLock);
            App_buffer = unit;
            Software_buffer = expected;
        }
        const bool ok = VersionCheck::accepts(unit, expected);
        m_versionMismatch = !ok;
        versionAnswer = ok ? 0 : 1;
        break;
    }
    case CmdDisplayPage: {
        if (!has(2))
            return;
        int page = f[5];
        const int sub = f[6];
        // The unit opens on its CTRL page once at start; the editor treats that as the home page. A
        // CTRL page that answers the editor's own request for it is the user's, not that one.
        if (page == UI_CTRL && !m_firstCtrlSeen && m_cGlobalDataFunPro.RequestedPage.load() != UI_CTRL) {
            // An unrequested first CTRL page with sub-page 2 is stored as the home page with
            // sub-page 2, and mac_update_ui(2) follows after the switch.
            m_firstCtrlSeen = true;
            firstCtrl = true;
            ctrlSub = sub;
            page = UI_HOME;
        }
        QMutexLocker lock(&g_globalDataLock); // page and sub-page are read as a pair
        m_cGlobalDataFunPro.ReportedPage = page;
        m_cGlobalDataFunPro.ReportedSub = sub;
        // Any page report ends the request, whichever page it names. A requested CTRL page leaves
        // m_firstCtrlSeen unset, so a later unrequested one still counts as the first.
        m_cGlobalDataFunPro.RequestedPage = 0;
        break;
    }
    case CmdIrNames:
    case CmdNrNames: {
        const int slotCount = cmd == CmdIrNames ? IrSlotCount : NrSlotCount;
        // The table is taken whole or not at all, so a short report cannot leave old and new names
        // mixed.
        if (!has(DeviceCmdSize::IrNameBytes * slotCount))
            return;
        QMutexLocker lock(&g_globalDataLock);
        // The fields are copied raw. A name that fills its field has no NUL, so it must be read
        // with a size limit, as storedNameToText does.
        char(*names)[16] = cmd == CmdIrNames ? GlobalData.IrNames : GlobalData.NrNames;
        for (int s = 0; s < slotCount; ++s)
            std::memcpy(names[s], f + Payload + DeviceCmdSize::IrNameBytes * s, DeviceCmdSize::IrNameBytes);
        break;
    }
    case CmdCurrentPresetPackage:
    case CmdPresetListPackage:
    case CmdPresetRequest: {
        if (!has(DeviceCmdSize::PresetPackage))
            return;
        // The packet header is kind, preset number in two bytes with the high one first, and
        // packet index. Bytes 00 2A 03 from f[6] on mean packet 3 of preset 42; the data starts at
        // f[9].
        const int n = qFromBigEndian<quint16>(f + 6);
        const int k = f[8];
        if (n >= PresetCount || k >= DeviceCmdSize::PresetPacketCount)
            return; // the image has no room for it
        QMutexLocker lock(&g_globalDataLock);
        // A re-requested preset only refreshes its stored entry. The current preset number and the
        // last-package fields stay as they are, unlike with the two commands below.
        if (cmd == CmdPresetRequest) {
            qDebug() << "receive preset A7";
            applyStoredPacket(f, n, k);
            break;
        }
        GlobalData.LastPackageKind = f[5];
        GlobalData.CurPresetNum = ushort(n);
        GlobalData.CurPresetNum2 = ushort(n);
        GlobalData.LastPackageIndex = uchar(k);
        if (cmd == CmdPresetListPackage) {
            applyStoredPacket(f, n, k);
            break;
        }
        if (k == 0)
            setName(GlobalData.CurPresetRaw.Name, f + 9);
        std::memcpy(GlobalData.CurPresetRaw.Image.Data + PacketBytes * k, f + 9, PacketBytes);
        // Taken from the packet index, not counted: 1 after packet 0 and 8 after packet 7.
        // CurPresetDownloads goes up once, when the last packet has been decoded into the edit
        // buffer.
        m_cGlobalDataFunPro.CurPresetPackets = k + 1;
        if (k == DeviceCmdSize::PresetPacketCount - 1) {
            GlobalData.CurPreset = m_cGlobalDataFunPro.AnaylisePresetData(GlobalData.CurPresetRaw.Image.Data);
            ++m_cGlobalDataFunPro.CurPresetDownloads;
        }
        break;
    }
    case CmdChainOrder: {
        if (!has(11))
            return;
        QMutexLocker lock(&g_globalDataLock);
        std::memcpy(GlobalData.CurPreset.ChainOrder, f + Payload, 11);
        break;
    }
    case CmdSystemSettings: {
        // The 15 parameter bytes are followed by eight big-endian words in f[20] to f[35]. The
        // editor's own frame of this command has a 32nd byte, which is not required here.
        if (!has(15 + 16))
            return;
        QMutexLocker lock(&g_globalDataLock);
        std::memcpy(GlobalData.SystemBlock.Para, f + Payload, 15); // the padding byte 15 stays
        for (int i = 0; i < 8; ++i)
            GlobalData.SystemBlock.EqPara[i] = qFromBigEndian<quint16>(f + 20 + 2 * i);
        break;
    }
    case CmdPresetVolume: {
        if (!has(1))
            return;
        QMutexLocker lock(&g_globalDataLock);
        GlobalData.CurPreset.Volume = f[5];
        break;
    }
    case CmdExpAssign: {
        if (!has(DeviceCmdSize::ExpAssign))
            return;
        const int pedal = f[5], chain = f[6], index = f[7];
        // Chain numbers count from 1. Any value outside the modules still goes into ExpRefresh,
        // but then no parameter range is stored in the edit buffer.
        const bool toModule = chain >= 1 && chain <= ModuleCount;
        if (toModule && index >= ModuleParamCount[chain - 1])
            return; // beyond the module's parameters
        QMutexLocker lock(&g_globalDataLock);
        m_cGlobalDataFunPro.ExpRefresh[0] = pedal;
        m_cGlobalDataFunPro.ExpRefresh[1] = chain;
        m_cGlobalDataFunPro.ExpRefresh[2] = index;
        if (toModule) {
            ModuleBlock b = moduleBlock(GlobalData.CurPreset, chain - 1);
            // The three arrays of a pedal must stay consecutive in ExpArray, in the order the
            // report sends them. For pedal 0, a = 1 puts the word at f[10] into the array after
            // Exp1Max. Any pedal number but 0 selects the second set.
            const int base = pedal == 0 ? ModuleBlock::Exp1Max : ModuleBlock::Exp2Max;
            for (int a = 0; a < 3; ++a)
                b.Exp(ModuleBlock::ExpArray(base + a), index) = qFromBigEndian<quint16>(f + 8 + 2 * a);
        }
        break;
    }
    case CmdCtrlTap: {
        if (!has(DeviceCmdSize::CtrlTap))
            return;
        QMutexLocker lock(&g_globalDataLock);
        KRPresetAppDataDef2 &p = GlobalData.CurPreset;
        for (int g = 0; g < 3; ++g) {
            const uchar *group = f + Payload + 5 * g;
            p.Ctrl[g].Status = group[0];
            p.Ctrl[g].StompIndex = group[1];
            // Each of the three groups carries a tempo, so the last group's value is the one that
            // stays. Bytes 00 78 give 120, stored globally or in the preset as the tap tempo
            // setting says.
            const ushort tempo = qFromBigEndian<quint16>(group + 2);
            if (GlobalData.SystemBlock.Para[SYS_TAP_TEMPO])
                GlobalData.GlobalTempo = tempo;
            else
                p.Tempo = tempo;
            p.Ctrl[g].AmpCtrlIndex = group[4];
        }
        break;
    }
    case CmdPresetSelect: {
        if (!has(2))
            return;
        const int n = f[5];
        QMutexLocker lock(&g_globalDataLock);
        GlobalData.CurPresetNum = ushort(n);
        GlobalData.CurPresetNum2 = ushort(n);
        GlobalData.CurModule = f[6];
        // The stored preset replaces the edit buffer, so edits that were not saved are gone from
        // it. The reordering below changes only this copy; Preset[n] keeps its chain order.
        GlobalData.CurPreset = GlobalData.Preset[n];
        if (GlobalData.SystemBlock.Para[SYS_LEFT_OUT] != GlobalData.SystemBlock.Para[SYS_RIGHT_OUT]) {
            qDebug() << "output mode different";
            ChainBytes::moveCabLast(GlobalData.CurPreset.ChainOrder);
        }
        break;
    }
    case CmdPresetSave: {
        if (!has(DeviceCmdSize::PresetSave))
            return;
        const int slot = f[5];
        m_cGlobalDataFunPro.SaveLocation = slot;
        QMutexLocker lock(&g_globalDataLock);
        // The exchange uses up the pending mark on any save report, even one for another slot.
        // Example: the editor saved slot 12 and went on to preset 20, so the echo for 12 updates
        // just that name. With preset 12 still current, or for a save made on the unit, the whole
        // edit buffer is stored.
        const bool editorsSave = m_cGlobalDataFunPro.PendingSave.exchange(-1) == slot;
        if (editorsSave && GlobalData.CurPresetNum2 != slot) {
            // The editor stored this save itself and has switched presets since (the save
            // question's YES): the edit buffer is another preset's now, so only the name is news.
            std::memcpy(GlobalData.Preset[slot].Name, f + 6, 16);
            m_cGlobalDataFunPro.updateOriginalPreset(slot, GlobalData.Preset[slot]);
            break;
        }
        std::memcpy(GlobalData.CurPreset.Name, f + 6, 16);
        GlobalData.Preset[slot] = GlobalData.CurPreset;
        m_cGlobalDataFunPro.updateOriginalPreset(slot, GlobalData.CurPreset);
        break;
    }
    case CmdBackupData: {
        if (!has(3))
            return;
        const int type = f[5], index = f[6], part = f[7];
        if (!BackupFile::takeBackupAnswer(type, index, part))
            return; // not the answer to the request that waits: late, repeated or unasked
        const uchar *data = f + 8;
        constexpr int DataPart = 3 + PacketBytes;
        QMutexLocker lock(&g_globalDataLock);
        // Part 0xFF stores nothing and goes straight on to the reply fields and the received flag.
        if (part != 0xFF) {
            if (part > 7)
                return;
            if (type == BackupIrSlot) {
                // Part 1 opens a record and the other parts go into the newest one. With two
                // records held, part 1 makes the count 3 and fills record 2 from its start; part 3
                // lands two packets further on and part 7 brings the name. Part 0 shares the
                // offset of part 1 but opens no record.
                int count = GlobalData.IrBackupCount;
                if (part == 1 && count >= IrSlotCount)
                    return; // no record left
                if (part != 1 && count == 0)
                    return; // no record open
                if (!has(part == 7 ? 4 + DeviceCmdSize::IrNameBytes : DataPart))
                    return;
                // Raised only after the size check, so a part 1 that is too short opens no record.
                if (part == 1)
                    GlobalData.IrBackupCount = uchar(++count);
                const int r = count - 1;
                GlobalData.IrBackupSlot[r] = uchar(index);
                if (part == 7)
                    std::memcpy(GlobalData.IrBackupName[r], f + 9, DeviceCmdSize::IrNameBytes);
                else
                    std::memcpy(GlobalData.IrBackup[r] + PacketBytes * (std::max(part, 1) - 1), data,
                                PacketBytes);
            } else if (type == BackupGlobalBlock) {
                if (!has(DataPart))
                    return;
                // The parts gather in a buffer of this object, and the image gets the block only
                // with part 7, so it does not show a half-received one.
                if (part == 0)
                    std::memset(m_globalDataBuffer, 0, sizeof m_globalDataBuffer);
                std::memcpy(m_globalDataBuffer + PacketBytes * part, data, PacketBytes);
                if (part == 7)
                    std::memcpy(GlobalData.GlobalBlock, m_globalDataBuffer, sizeof GlobalData.GlobalBlock);
            } else if (type == BackupType3Bytes) {
                if (!has(3 + 15))
                    return;
                std::memcpy(GlobalData.BackupType3Bytes, data, 15);
            } else if (type == BackupPresetBytes) {
                // Appended in order of arrival without an offset, so the requests have to be made
                // in the order the bytes are wanted. A payload of just the three header bytes adds
                // nothing.
                g_presetBackupBytes.append(reinterpret_cast<const char *>(data), size - 3);
            }
        }
        // The reply fields and the data are in place before the flag is raised. The returns above
        // leave the flag alone, so a report dropped there does not pass for a received one.
        GlobalData.BackupReply[0] = uchar(type);
        GlobalData.BackupReply[1] = uchar(index);
        GlobalData.BackupReply[2] = uchar(part);
        storeBackupReceived(1);
        qInfo() << "recieve data start,isReceivedData = 1";
        break;
    }
    // No data is taken from this answer; it raises the same flag as a backup part.
    case CmdRestoreData:
        storeBackupReceived(1);
        break;
    case CmdPedalStatus: {
        if (!has(2))
            return;
        QMutexLocker lock(&g_globalDataLock);
        GlobalData.CurPreset.Pedal1Mode = f[5];
        GlobalData.Pedal2Connected = f[6];
        break;
    }
    case CmdIrUpload:
    case CmdNrUpload:
        if (!has(1))
            return;
        // Only the packet number is kept; UploadAckClaim::waitForAck polls for it.
        m_cGlobalDataFunPro.UploadAck = f[5];
        break;
    default:
        break; // not ours to apply; the window still hears of it
    }

    // Signals only after the report is in the image and the lock is released.
    if (versionAnswer >= 0)
        emit sigRecvDevVersion(versionAnswer);
    if (firstCtrl)
        emit mac_update_ui(ctrlSub);
    reportApplied(cmd);
}

// Further reports join a burst until it is taken, so one reportsPending can stand for several of
// them, while SendDataToUi goes out for each report.
void usbReceiveThread::reportApplied(int cmd) {
    // The burst's wake-up is queued before the signal of this report, so whoever hears the signal
    // queued finds the window has shown the report already.
    if (m_burst.add(cmd))
        emit reportsPending();
    emit SendDataToUi(cmd);
}
