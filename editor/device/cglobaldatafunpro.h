#pragma once

#include "globaldata.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>

// Holds the staging-buffer lock for as long as it lives: fill the buffer, build the frame and write it
// before letting the guard go, so no other thread can stage into the buffer in between.
// A guard whose data() is null holds nothing (the fill was refused).
class SendBufferLock {
public:
    static constexpr int Size = DeviceCmdSize::DataPacket;

    SendBufferLock() = default;
    SendBufferLock(SendBufferLock &&) = default;
    SendBufferLock &operator=(SendBufferLock &&) = default;

    uchar *data() const { return m_data; }
    explicit operator bool() const { return m_data != nullptr; }

private:
    friend class cGlobalDataFunPro;
    SendBufferLock(std::mutex &mutex, uchar *data) : m_lock(mutex), m_data(data) {}

    std::unique_lock<std::mutex> m_lock;
    uchar *m_data = nullptr;
};

// The accessor layer over GlobalData. Every member function takes g_globalDataLock for its read or write;
// failures are reported by value, never by an exception. Functions without "Specify" work on the edit
// buffer GlobalData.CurPreset.
class cGlobalDataFunPro {
public:
    // Preset number and names.
    int GetCurrentPresetNum();
    bool SetCurrentPresetNum(ushort n);
    QStringList GetPresetName();
    QString GetSpecifyPresetName(ushort n);
    int GetSaveLocation();
    QString GetSpecifyIrTypeName(ushort slot);

    // Module blocks of the edit buffer.
    int GetModuleNumWithCmd(ushort cmd);
    ushort GetEffectModuleDataSize(ModuleNumDef m);
    // Points into the image: hold g_globalDataLock while using the pointer.
    ushort *GetCurPreModuleAddr(ModuleNumDef m);
    // Takes the staging lock, writes the first `count` words of block m big-endian into the staging buffer
    // (count is clamped to the block's word count) and hands the locked buffer back. Null guard when m is
    // out of range.
    SendBufferLock GetModuleSendAddr(ModuleNumDef m, int count);
    // The staging buffer for any other payload, locked until the guard goes.
    SendBufferLock LockSendBuffer();
    ushort GetModuleState(ModuleNumDef m);
    // 0-based type; a stored 0 reads as type 1; -1 for a bad module or a stored type above the count.
    int GetModuleType(ModuleNumDef m);
    int GetData(ModuleNumDef m, ushort type, uchar index);
    bool SetModuleState(ModuleNumDef m, ushort v);
    bool SetModuleType(ModuleNumDef m, ushort t);
    bool SetData(ModuleNumDef m, ushort type, ushort index, ushort value);

    // System and expression settings.
    int GetSysModulePara(SysParaEnum i);
    bool SetSysModulePara(SysParaEnum i, uchar v);
    bool SetSysModulePara(SysParaEnum i, ushort v);
    uchar GetExpModulePara(ExpParaEnum i);
    bool SetExpModulePara(ExpParaEnum i, ushort v);

    // Display page.
    int GetCurrentDisplayUI(int &sub);
    bool SetCurrentDisplayUI(SysUIDef page, int sub);
    // The page and sub-page last asked for, read together under the image lock that SetCurrentDisplayUI
    // writes them under, so a frame never carries the page of one request with the sub-page of another.
    int GetRequestedDisplayUI(int &sub);

    // Back to the state of a fresh process: every member below, the staging buffer zeroed.
    void resetState();

    // Preset conversions (presetconversion.h).
    KRPresetAppDataDef2 AnaylisePresetData(const uchar *raw);
    void updateOriginalPreset(int n, KRPresetAppDataDef2 p);
    // `length` is the frame's byte count from its 0xAA byte; a frame too short for the module's
    // 2 + N words is refused (false, nothing stored).
    bool ModuleDataAnalysis(const uchar *frame, int length, uchar cmd);

    // State of the object. The page words and the acknowledgement are read without the image lock.
    std::atomic<int> ReportedPage{0};
    std::atomic<int> ReportedSub{0};
    std::atomic<int> RequestedPage{0};
    std::atomic<int> RequestedSub{0};
    std::atomic<int> SaveLocation{0};
    // The slot of the editor's last preset save that the unit has not echoed yet, -1 for none.
    std::atomic<int> PendingSave{-1};
    std::atomic<uchar> UploadAck{0};
    int ExpRefresh[3] = {0, 1, 0}; // pedal, chain identifier (module + 1), parameter index; image lock
    std::atomic<int> CurPresetPackets{0};
    // Current-preset downloads whose last packet has arrived.
    std::atomic<int> CurPresetDownloads{0};

private:
    std::mutex m_sendBufferMutex;
    uchar SendBuffer[SendBufferLock::Size] = {};
};

extern cGlobalDataFunPro m_cGlobalDataFunPro;
