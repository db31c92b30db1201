#pragma once

#include "devicecmd.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// The data packets that one chosen file fills a user IR or NR slot with: 512-byte planes, each holding one
// byte of 512 consecutive sample words, most significant plane first. The file is read with the reader
// of its kind and, when that refuses it, as a sample container.
class IrNrPayload {
public:
    enum class Source { None, Wav, Amp, Container };

    static constexpr int PlaneSize = DeviceCmdSize::DataPacket;
    static constexpr int SampleBufferBytes = 10240; // 2,560 sample words
    static constexpr int IrSamples = 1024;          // 24-bit samples at 44,100 Hz that reach the unit
    static constexpr int IrPlanes = 6;              // 3 bytes of samples 0..511, then of 512..1023
    static constexpr int AmpPlanes = 4;             // 4 bytes of the 512 curve words
    static constexpr int ContainerNrPlanes = 20;    // the container's data bytes in stored order

    static constexpr int IrNameChars = DeviceCmdSize::IrNameBytes;
    static constexpr int NrNameChars = 16;

    // The name the slot gets: the file's name up to its first dot, cut to `width` characters. The window
    // labels the type with it too, so the unit's next names report shows the same text.
    static QString slotName(const QString &path, int width);

    // Both take the path as the user chose it; false when no reader accepts the file.
    bool loadIr(const QString &path);
    bool loadNr(const QString &path);

    Source source() const { return m_source; }
    const QVector<QByteArray> &planes() const { return m_planes; }

private:
    void clear();
    void addWordPlanes(const quint32 *words, int shiftTop, int planeCount);

    Source m_source = Source::None;
    QVector<QByteArray> m_planes;
};
