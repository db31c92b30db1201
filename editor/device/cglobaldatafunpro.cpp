/*
 * Gives the rest of the program access to the device image in GlobalData: presets and names, the
 * module blocks of the edit buffer, system and pedal settings, and the display page. Reads and
 * writes of the image are made under g_globalDataLock, so another holder never sees a half-made
 * change. Outgoing bytes are staged in SendBuffer under a second mutex, which comes first when
 * both are needed. Module types count from 1 in the image but from 0 in GetModuleType and
 * SetModuleType.
 */
#include "cglobaldatafunpro.h"

#include "devicecmd.h"
#include "presetconversion.h"
#include "sqqueue.h"
#include "storedname.h"

#include <QMutexLocker>
#include <QtEndian>

#include <cstring>

cGlobalDataFunPro m_cGlobalDataFunPro;

namespace {

// Data words of module m (Value, then the EXP arrays): indices 0 .. 7N - 1.
int dataWordCount(int m) {
    // The two words taken off are State and Type: a 32-byte block has 16 words, 14 of them data.
    return ModuleBlockBytes[m] / 2 - 2;
}

// Takes no lock and checks nothing: the caller must hold g_globalDataLock and have validated m.
ModuleBlock editBlock(int m) {
    return moduleBlock(GlobalData.CurPreset, m);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Preset number and names

int cGlobalDataFunPro::GetCurrentPresetNum() {
    QMutexLocker lock(&g_globalDataLock);
    return GlobalData.CurPresetNum & 0xFF;
}

bool cGlobalDataFunPro::SetCurrentPresetNum(ushort n) {
    if (n >= PresetCount)
        return false;
    QMutexLocker lock(&g_globalDataLock);
    // Replaces the whole edit buffer, so edits not stored in Preset are lost. Buffer and both
    // numbers change under one lock, which keeps them in step for readers.
    GlobalData.CurPreset = GlobalData.Preset[n];
    GlobalData.CurPresetNum = n;
    GlobalData.CurPresetNum2 = n;
    return true;
}

QStringList cGlobalDataFunPro::GetPresetName() {
    static const char letters[] = "ABCD";
    QStringList labels;
    labels.reserve(PresetCount);
    QMutexLocker lock(&g_globalDataLock);
    for (int n = 0; n < PresetCount; ++n) {
        const QString name = storedNameToText(GlobalData.Preset[n].Name).left(DeviceCmdSize::NameWidth);
        // Four presets share a bank: n = 5 gives 5 / 4 + 1 = 2 and letter 1, so "02B". The name
        // goes in last, so a "%1" inside it is not taken for a placeholder.
        labels << QStringLiteral("%1%2 %3")
                      .arg(n / 4 + 1, 2, 10, QLatin1Char('0'))
                      .arg(QLatin1Char(letters[n % 4]))
                      .arg(name);
    }
    return labels;
}

QString cGlobalDataFunPro::GetSpecifyPresetName(ushort n) {
    if (n >= PresetCount)
        return QString();
    QMutexLocker lock(&g_globalDataLock);
    return storedNameToText(GlobalData.Preset[n].Name);
}

int cGlobalDataFunPro::GetSaveLocation() {
    return SaveLocation.load();
}

QString cGlobalDataFunPro::GetSpecifyIrTypeName(ushort slot) {
    // Slots count from 0 here, unlike the 1-based slot bytes of the IR backup records.
    if (slot >= IrSlotCount)
        return QString();
    QMutexLocker lock(&g_globalDataLock);
    return storedNameToText(GlobalData.IrNames[slot]);
}

// ---------------------------------------------------------------------------------------------------------
// Module blocks of the edit buffer

int cGlobalDataFunPro::GetModuleNumWithCmd(ushort cmd) {
    const int m = int(cmd) - CmdModuleData;
    return isValidModule(m) ? m : -1;
}

ushort cGlobalDataFunPro::GetEffectModuleDataSize(ModuleNumDef m) {
    // The value for an invalid module is no length; callers must rule it out before sizing
    // anything with it.
    return isValidModule(m) ? ModuleBlockBytes[m] : ushort(0xFFFF);
}

ushort *cGlobalDataFunPro::GetCurPreModuleAddr(ModuleNumDef m) {
    if (!isValidModule(m))
        return nullptr;
    QMutexLocker lock(&g_globalDataLock);
    ModuleBlock block = editBlock(m);
    // An unset type becomes 1 in the image itself, so a block sent from here carries a real type.
    if (block.Type() == 0)
        block.Type() = 1;
    // The pointer leads into the live edit buffer and the lock ends with this call. A caller that
    // needs stable words must hold the image lock around its use, as GetModuleSendAddr does.
    return block.words();
}

SendBufferLock cGlobalDataFunPro::GetModuleSendAddr(ModuleNumDef m, int count) {
    if (!isValidModule(m))
        return SendBufferLock();
    // Staging lock first, then the image lock (the fixed order).
    SendBufferLock staging(m_sendBufferMutex, SendBuffer);
    QMutexLocker lock(&g_globalDataLock);
    // This call locks the image again on the same thread, so g_globalDataLock has to stay
    // recursive.
    const ushort *words = GetCurPreModuleAddr(m);
    // A count past the block is cut to it: 20 words asked of a 32-byte block stage 16. Bytes of
    // SendBuffer beyond the copied words keep their earlier contents.
    const int n = qBound(0, count, ModuleBlockBytes[m] / 2);
    for (int i = 0; i < n; ++i)
        qToBigEndian<quint16>(words[i], SendBuffer + 2 * i);
    return staging;
}

SendBufferLock cGlobalDataFunPro::LockSendBuffer() {
    return SendBufferLock(m_sendBufferMutex, SendBuffer);
}

ushort cGlobalDataFunPro::GetModuleState(ModuleNumDef m) {
    if (!isValidModule(m))
        return 0;
    QMutexLocker lock(&g_globalDataLock);
    return editBlock(m).State();
}

int cGlobalDataFunPro::GetModuleType(ModuleNumDef m) {
    if (!isValidModule(m))
        return -1;
    QMutexLocker lock(&g_globalDataLock);
    // Here an unset type is only read as 1, not stored. A stored 3 is returned as 2, and both 0
    // and 1 as 0.
    const int type = editBlock(m).Type() == 0 ? 1 : editBlock(m).Type();
    // A type the unit or a file put there beyond the catalogue must not reach a table index.
    return isValidType(m, type) ? type - 1 : -1;
}

int cGlobalDataFunPro::GetData(ModuleNumDef m, ushort type, uchar index) {
    if (!isValidModule(m) || type > ModuleTypeCount[m] || index >= dataWordCount(m))
        return -1;
    QMutexLocker lock(&g_globalDataLock);
    // The type is only range-checked; the word comes from the module's one block whichever type is
    // passed. Data words are 0..65535, so -1 cannot be mistaken for one.
    return editBlock(m).words()[2 + index];
}

bool cGlobalDataFunPro::SetModuleState(ModuleNumDef m, ushort v) {
    if (!isValidModule(m))
        return false;
    QMutexLocker lock(&g_globalDataLock);
    // The amp module keeps the full value, while for the others 5 is stored as 1.
    editBlock(m).State() = (m == MODULE_AMP) ? v : ushort(v != 0 ? 1 : 0);
    return true;
}

bool cGlobalDataFunPro::SetModuleType(ModuleNumDef m, ushort t) {
    if (!isValidModule(m) || t >= ModuleTypeCount[m])
        return false;
    QMutexLocker lock(&g_globalDataLock);
    // Only the type changes; the data words keep the values set under the previous type.
    editBlock(m).Type() = ushort(t + 1);
    return true;
}

bool cGlobalDataFunPro::SetData(ModuleNumDef m, ushort type, ushort index, ushort value) {
    if (!isValidModule(m) || type > ModuleTypeCount[m] || index >= dataWordCount(m))
        return false;
    QMutexLocker lock(&g_globalDataLock);
    editBlock(m).words()[2 + index] = value;
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// System and expression settings

int cGlobalDataFunPro::GetSysModulePara(SysParaEnum i) {
    QMutexLocker lock(&g_globalDataLock);
    const SystemBlockDef &sys = GlobalData.SystemBlock;
    // These ids index Para directly, so their enum values must match the array positions. The EQ
    // ids further down are taken relative to SYS_EQ_LOW_FREQ instead.
    if (i >= SYS_INPUT_LEVEL && i <= SYS_RESET)
        return sys.Para[i];
    if (i == SYS_GLOBAL_EQ)
        return sys.Para[14];
    if (i >= SYS_EQ_LOW_FREQ && i <= SYS_EQ_HIGH_CUT)
        return sys.EqPara[i - SYS_EQ_LOW_FREQ];
    return 0;
}

// The argument's width picks the overload: uchar for the Para bytes, ushort for the EQ words. An
// id of the other group changes nothing, and the result is still true.
bool cGlobalDataFunPro::SetSysModulePara(SysParaEnum i, uchar v) {
    QMutexLocker lock(&g_globalDataLock);
    SystemBlockDef &sys = GlobalData.SystemBlock;
    if (i >= SYS_INPUT_LEVEL && i <= SYS_RESET)
        sys.Para[i] = v;
    else if (i == SYS_GLOBAL_EQ)
        sys.Para[14] = v;
    return true;
}

bool cGlobalDataFunPro::SetSysModulePara(SysParaEnum i, ushort v) {
    QMutexLocker lock(&g_globalDataLock);
    if (i >= SYS_EQ_LOW_FREQ && i <= SYS_EQ_HIGH_CUT)
        GlobalData.SystemBlock.EqPara[i - SYS_EQ_LOW_FREQ] = v;
    return true;
}

uchar cGlobalDataFunPro::GetExpModulePara(ExpParaEnum i) {
    QMutexLocker lock(&g_globalDataLock);
    // This mode is part of the edit buffer and changes with the selected preset; the pedal 2 flag
    // belongs to the image as a whole.
    if (i == EXP_PEDAL1_MODE)
        return GlobalData.CurPreset.Pedal1Mode;
    if (i == EXP_PEDAL2_CONNECTED)
        return GlobalData.Pedal2Connected;
    return 0;
}

bool cGlobalDataFunPro::SetExpModulePara(ExpParaEnum i, ushort v) {
    QMutexLocker lock(&g_globalDataLock);
    if (i == EXP_PEDAL1_MODE)
        GlobalData.CurPreset.Pedal1Mode = uchar(v);
    else if (i == EXP_PEDAL2_CONNECTED)
        GlobalData.Pedal2Connected = uchar(v);
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Display page

int cGlobalDataFunPro::GetCurrentDisplayUI(int &sub) {
    // Page and sub-page are separate atomics; the lock keeps a pair written under it from being
    // read half old, half new.
    QMutexLocker lock(&g_globalDataLock);
    sub = ReportedSub.load();
    return ReportedPage.load();
}

bool cGlobalDataFunPro::SetCurrentDisplayUI(SysUIDef page, int sub) {
    {
        // Recorded before the id is queued, so the send thread frames the page asked last.
        QMutexLocker lock(&g_globalDataLock);
        RequestedPage.store(page);
        RequestedSub.store(sub);
    }
    // The queue entry is just the command id; page and sub-page travel through the Requested
    // fields.
    Queue::EnQueue(&cmdQueue, CmdDisplayPage);
    return true;
}

int cGlobalDataFunPro::GetRequestedDisplayUI(int &sub) {
    QMutexLocker lock(&g_globalDataLock);
    sub = RequestedSub.load();
    return RequestedPage.load();
}

// Resets the run-time fields and the staging buffer; the presets and settings in GlobalData stay
// as they are.
void cGlobalDataFunPro::resetState() {
    {
        QMutexLocker lock(&g_globalDataLock);
        ReportedPage = 0;
        ReportedSub = 0;
        RequestedPage = 0;
        RequestedSub = 0;
        SaveLocation = 0;
        PendingSave = -1;
        UploadAck = 0;
        ExpRefresh[0] = 0;
        ExpRefresh[1] = 1;
        ExpRefresh[2] = 0;
        CurPresetPackets = 0;
        CurPresetDownloads = 0;
    }
    // Taken only after the image lock is released: nesting it inside would reverse the fixed order
    // and could deadlock with GetModuleSendAddr.
    std::lock_guard<std::mutex> staged(m_sendBufferMutex);
    std::memset(SendBuffer, 0, sizeof SendBuffer);
}

// ---------------------------------------------------------------------------------------------------------
// Preset conversions

KRPresetAppDataDef2 cGlobalDataFunPro::AnaylisePresetData(const uchar *raw) {
    QMutexLocker lock(&g_globalDataLock);
    return PresetConversion::decode(raw);
}

void cGlobalDataFunPro::updateOriginalPreset(int n, KRPresetAppDataDef2 p) {
    if (n < 0 || n >= PresetCount)
        return;
    QMutexLocker lock(&g_globalDataLock);
    // Only the device-format copy is written; Preset[n] is left to the caller.
    PresetConversion::encode(p, GlobalData.PresetDevice[n].Data);
}

bool cGlobalDataFunPro::ModuleDataAnalysis(const uchar *frame, int length, uchar cmd) {
    const int m = GetModuleNumWithCmd(cmd);
    if (m < 0 || !frame)
        return false;
    constexpr int payload = 5;
    // Covers State, Type and one value per parameter; the EXP arrays behind them stay untouched.
    // With 8 parameters that is 10 words, so a frame needs at least 25 bytes.
    const int words = 2 + ModuleParamCount[m];
    if (length < payload + 2 * words)
        return false;
    QMutexLocker lock(&g_globalDataLock);
    ushort *block = editBlock(m).words();
    // The type is stored as received, which is why GetModuleType checks its range on reading.
    for (int k = 0; k < words; ++k)
        block[k] = qFromBigEndian<quint16>(frame + payload + 2 * k);
    return true;
}
