#pragma once
// Puts the image back into its power-on state between inputs by copying back only what an input
// changed: rebuilding it (every preset's defaults) would cost more than most inputs do.
#include "globaldata.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

class ImageReset {
public:
    ImageReset() {
        resetGlobalData();
        m_powerOn = QByteArray(reinterpret_cast<const char *>(&GlobalData), int(sizeof GlobalData));
    }
    const QByteArray &powerOn() const { return m_powerOn; }
    // The whole image, piece by piece.
    void restore() { restoreRange(0, sizeof GlobalData); }
    // Everything but the 256 stored presets' records, and those of the presets named.
    template <typename Presets> void restoreAllBut(const Presets &touched) {
        for (int n : touched) {
            restoreRange(offsetof(GlobalDataDef, PresetRaw) + sizeof(PresetRawEntry) * size_t(n),
                         sizeof(PresetRawEntry));
            restoreRange(offsetof(GlobalDataDef, PresetDevice) + sizeof(KRPresetDeviceDataDef) * size_t(n),
                         sizeof(KRPresetDeviceDataDef));
            restoreRange(offsetof(GlobalDataDef, Preset) + sizeof(KRPresetAppDataDef2) * size_t(n),
                         sizeof(KRPresetAppDataDef2));
        }
        restoreRange(0, offsetof(GlobalDataDef, PresetRaw));
        const size_t tail = offsetof(GlobalDataDef, Preset) + sizeof GlobalData.Preset;
        restoreRange(tail, sizeof GlobalData - tail);
    }
    bool isPowerOn() const { return std::memcmp(&GlobalData, m_powerOn.constData(), sizeof GlobalData) == 0; }

private:
    void restoreRange(size_t from, size_t n) {
        auto *image = reinterpret_cast<char *>(&GlobalData);
        for (size_t at = from; at < from + n; at += Piece) {
            const size_t k = qMin(Piece, from + n - at);
            if (std::memcmp(image + at, m_powerOn.constData() + at, k) != 0)
                std::memcpy(image + at, m_powerOn.constData() + at, k);
        }
        g_presetBackupBytes.clear();
    }

    static constexpr size_t Piece = 4096;
    QByteArray m_powerOn;
};

// A file of the image's size built from an input: the power-on image with patches (offset as three
// bytes, length, bytes) written over it in place, and put back by undo() once the input is done.
class ImagePatches {
public:
    explicit ImagePatches(const QByteArray &powerOn) : m_powerOn(powerOn), m_file(powerOn) {
        m_file.detach();
    }
    // Applies the patches of data[0..size); returns the file, cut to `length` bytes when given.
    QByteArray apply(const uint8_t *data, size_t size, int length = -1) {
        char *file = m_file.data();
        const size_t fileSize = size_t(m_file.size());
        for (size_t at = 0; at + 4 <= size;) {
            const size_t offset = (data[at] | data[at + 1] << 8 | data[at + 2] << 16) % fileSize;
            size_t n = data[at + 3];
            at += 4;
            n = qMin(n, qMin(size - at, fileSize - offset));
            std::memcpy(file + offset, data + at, n);
            m_patched.emplace_back(offset, n);
            at += n;
        }
        return QByteArray::fromRawData(file, length < 0 ? m_file.size() : qMin(length, m_file.size()));
    }
    // True when any patch of the last apply() overlaps [from, from + n).
    bool touched(size_t from, size_t n) const {
        for (const auto &p : m_patched)
            if (p.first < from + n && from < p.first + p.second)
                return true;
        return false;
    }
    bool any() const { return !m_patched.empty(); }
    void undo() {
        for (const auto &p : m_patched)
            std::memcpy(m_file.data() + p.first, m_powerOn.constData() + p.first, p.second);
        m_patched.clear();
    }

private:
    const QByteArray &m_powerOn;
    QByteArray m_file;
    std::vector<std::pair<size_t, size_t>> m_patched;
};
