/*
 * Builds small WAV files in memory, writes them to a temporary directory and checks the 24-bit
 * words that CWavFile returns for them. Most tests go through read(), which opens the file with a
 * fresh reader and then asks for whole blocks; the last two drive the reader directly, because
 * they depend on its state across several opens. The data tables cover sample conversion, the
 * stated data length, resampling by input rate, and refusals. A refusal can come at the open or
 * only at the read, and the tests keep the two apart.
 */
#include "cwavfile.h"
#include "irnrfixtures.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace IrNrFixtures;

namespace {

// Distinct, full-range 24-bit sample words, reproducible by the reference values below.
quint32 testWord(quint32 k) {
    // The multiplier is odd, so the low 24 bits do not repeat for k below 2^24, and a word taken
    // from the wrong input position shows up. k = 0 gives 12345, or 0x003039, the first reference
    // word of the resampler rows.
    return (k * 2654435761u + 12345u) & 0xFFFFFFu;
}

QVector<quint32> testWords(int count) {
    QVector<quint32> out;
    for (int k = 0; k < count; ++k)
        out.append(testWord(k));
    return out;
}

} // namespace

using WordAt = QPair<int, quint32>;

class tst_CWavFile : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and data row, so a missing temporary directory
    // is reported as such and not as a reader failure.
    void init() { QVERIFY(m_dir.isValid()); }

    void conversion_data();
    void conversion();
    void dataLength_data();
    void dataLength();
    void resampler_data();
    void resampler();
    void everySecondSampleAt88200();
    void refused_data();
    void refused();
    void oversizedFileRefused();
    void failedOpenForgetsEarlierFile();

private:
    // Writes the file, opens it and reads blocks of output; false as soon as a reader step refuses.
    bool read(const QByteArray &bytes, QVector<quint32> *out, quint16 blocks = 1, bool *opened = nullptr) {
        const QString path = m_dir.filePath("ir.wav");
        if (!writeFile(path, bytes))
            return false;
        CWavFile wav;
        // The result is kept apart from the read, so that a caller can tell a file refused here
        // from one that opens but cannot be converted.
        const bool ok = wav.OpenIRFile(QFile::encodeName(path));
        if (opened)
            *opened = ok;
        // Sizes the buffer to whole blocks and fills it with a value that has a non-zero top byte,
        // which no 24-bit word has. A word the reader leaves unwritten then cannot pass for
        // silence.
        out->fill(0xDEADBEEF, blocks * CWavFile::BlockSize);
        return ok && wav.GetIRData(out->data(), blocks);
    }

    // Shared by all tests and removed with its files when the test object is destroyed. read()
    // overwrites the same ir.wav on each call.
    QTemporaryDir m_dir;
};

void tst_CWavFile::conversion_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QVector<quint32>>("expected");

    auto wav = [](quint16 bits, QVector<quint32> samples) {
        return WavBuilder().with(bits, std::move(samples));
    };
    const quint32 one = floatBits(1.0f), minusOne = floatBits(-1.0f), half = floatBits(0.5f);

    // Narrower samples are aligned to the top of the 24-bit word: 0x1234 becomes 0x123400, and the
    // sign bit of 0x8000 lands in bit 23.
    QTest::newRow("16-bit") << wav(16, {0x8000, 0x7FFF, 0x1234, 0xFFFF}).build()
                            << QVector<quint32>{0x800000, 0x7FFF00, 0x123400, 0xFFFF00};
    QTest::newRow("24-bit") << wav(24, {0x123456, 0x800000, 0xFFFFFF}).build()
                            << QVector<quint32>{0x123456, 0x800000, 0xFFFFFF};
    // The low 8 bits are dropped, not rounded: 0x12345678 becomes 0x123456, and 0xFFFFFFFF stays
    // at 0xFFFFFF.
    QTest::newRow("32-bit integer") << wav(32, {0x12345678, 0xFFFFFFFF, 0x80000000}).build()
                                    << QVector<quint32>{0x123456, 0xFFFFFF, 0x800000};
    // 8-bit WAV samples are unsigned with silence at 128, so 128 is subtracted before the shift: 0
    // gives -128, or 0x800000, and 0x81 gives 1, or 0x010000.
    QTest::newRow("8-bit") << wav(8, {0, 128, 255, 0x81}).build()
                           << QVector<quint32>{0x800000, 0x000000, 0x7F0000, 0x010000};

    WavBuilder f = wav(32, {one, minusOne, half, floatBits(-0.5f), 0});
    f.formatTag = 3;
    // Scaling is by 2^23, so 0.5 gives 0x400000, but the ends stop at plus and minus 8388599. That
    // is why 1.0 gives 0x7FFFF7 and -1.0 gives 0x800009, its negative in 24-bit two's complement.
    QTest::newRow("float") << f.build() << QVector<quint32>{0x7FFFF7, 0x800009, 0x400000, 0xC00000, 0};

    // Beyond full scale: clamped, never wrapped into the opposite sign.
    f.samples = {floatBits(1.5f),
                 floatBits(-2.0f),
                 floatBits(1e10f),
                 floatBits(-1e10f),
                 floatBits(std::numeric_limits<float>::infinity()),
                 floatBits(std::nanf(""))};
    // Infinity is clamped like any other large value, while NaN has no side to clamp to and
    // becomes 0.
    QTest::newRow("float beyond full scale")
        << f.build() << QVector<quint32>{0x7FFFF7, 0x800009, 0x7FFFF7, 0x800009, 0x7FFFF7, 0};

    WavBuilder x = wav(32, {half, minusOne});
    // With the extensible tag the real format stands in the sub-format, 3 for float and 1 for
    // integer. The LIST chunk in front checks that the reader looks for the fmt chunk instead of
    // expecting it at a fixed offset.
    x.formatTag = 0xFFFE;
    x.extensionSize = 22;
    x.subFormat = 3;
    x.listBeforeFmt = true;
    QTest::newRow("extensible float after a LIST chunk") << x.build() << QVector<quint32>{0x400000, 0x800009};
    x.subFormat = 1;
    x.samples = {0x12345678};
    QTest::newRow("extensible integer") << x.build() << QVector<quint32>{0x123456};

    // Only the format tag of 32-bit samples tells integer from float.
    WavBuilder t = wav(24, {0x123456});
    t.formatTag = 3;
    QTest::newRow("24-bit under a float tag") << t.build() << QVector<quint32>{0x123456};

    WavBuilder s = wav(16, {0x1234, 0x7777, 0x8000, 0x7777});
    s.channels = 2;
    QTest::newRow("stereo takes the first channel") << s.build() << QVector<quint32>{0x123400, 0x800000};
    // Changes the width and samples in place; the two channels set above stay, so every second
    // sample is still skipped.
    s.with(24, {0x010203, 0x111111, 0x040506, 0x222222});
    QTest::newRow("stereo 24-bit") << s.build() << QVector<quint32>{0x010203, 0x040506};
}

void tst_CWavFile::conversion() {
    QFETCH(QByteArray, file);
    QFETCH(QVector<quint32>, expected);

    // Four blocks as the upload asks; everything after the file's samples is zero.
    QVector<quint32> out;
    QVERIFY(read(file, &out, 4));
    QCOMPARE(out.size(), 2048);
    QCOMPARE(out.mid(0, expected.size()), expected);
    // The buffer was filled with a marker beforehand, so zeros here prove that the reader itself
    // wrote the padding.
    QCOMPARE(out.mid(expected.size()), QVector<quint32>(2048 - expected.size(), 0));
}

void tst_CWavFile::dataLength_data() {
    // A 64-bit column, because 0xFFFFFFFF must arrive as a large positive length and would not fit
    // an int.
    QTest::addColumn<qint64>("statedLength");
    QTest::addColumn<QVector<quint32>>("expected");

    QTest::newRow("larger than the file")
        << qint64(0xFFFFFFFF) << QVector<quint32>{0x111100, 0x222200, 0x333300};
    QTest::newRow("shorter than the samples") << qint64(4) << QVector<quint32>{0x111100, 0x222200, 0};
    // Only whole frames count: 5 bytes hold two 16-bit samples, and the odd byte is ignored.
    QTest::newRow("odd length") << qint64(5) << QVector<quint32>{0x111100, 0x222200, 0};
    QTest::newRow("zero") << qint64(0) << QVector<quint32>{0, 0, 0};
}

void tst_CWavFile::dataLength() {
    QFETCH(qint64, statedLength);
    QFETCH(QVector<quint32>, expected);

    // Three samples make 6 bytes of data. The stated length replaces only the number in the
    // header, so the rows show that the smaller of stated and present data wins.
    WavBuilder b = WavBuilder().with(16, {0x1111, 0x2222, 0x3333});
    b.dataLength = statedLength;
    QVector<quint32> out;
    QVERIFY(read(b.build(), &out));
    QCOMPARE(out.mid(0, 3), expected);
}

void tst_CWavFile::resampler_data() {
    QTest::addColumn<quint32>("rate");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QVector<WordAt>>("expected");

    // Reference words of the unit's resampler (single precision, step bit patterns 0x3DB43960 and
    // 0x3F96A7F0), computed independently of this code base.
    QTest::newRow("48 kHz") << 48000u << 3000
                            << QVector<WordAt>{{0, 0x003039},    {1, 0x3C8BAA},   {2, 0x4BD8C3},
                                               {3, 0xB5428C},    {11, 0xA04F2F},  {100, 0xC71B25},
                                               {511, 0x7AB69E},  {512, 0xB71210}, {1000, 0xC56150},
                                               {1500, 0xA7F9DC}, {2047, 0x9F5C22}};
    QTest::newRow("96 kHz") << 96000u << 5000
                            << QVector<WordAt>{{0, 0x003039},    {1, 0x4BA56E},   {2, 0xF1BA64},
                                               {3, 0xE28FD9},    {11, 0x30A822},  {100, 0x2D2C81},
                                               {1000, 0xC20B11}, {2047, 0xB014CD}};
    // Input 1,000 frames: output 919 lies at input 999.9 and interpolates towards the zero padding.
    QTest::newRow("48 kHz, short file")
        << 48000u << 1000 << QVector<WordAt>{{0, 0x003039},   {1, 0x3C8BAA}, {917, 0x33BBB3}, {918, 0x701724},
                                             {919, 0x0FDFCD}, {920, 0},      {2047, 0}};
}

void tst_CWavFile::resampler() {
    QFETCH(quint32, rate);
    QFETCH(int, frames);
    QFETCH(QVector<WordAt>, expected);

    WavBuilder b = WavBuilder().with(24, testWords(frames));
    b.rate = rate;
    QVector<quint32> out;
    QVERIFY(read(b.build(), &out, 4));
    QCOMPARE(out.size(), 2048);
    // The first output is the first input frame itself, at either rate.
    QCOMPARE(out[0], testWord(0));
    for (const WordAt &e : expected)
        QVERIFY2(out[e.first] == e.second, qPrintable(QString("output %1: %2, expected %3")
                                                          .arg(e.first)
                                                          .arg(out[e.first], 6, 16, QChar('0'))
                                                          .arg(e.second, 6, 16, QChar('0'))));
    // Interpolation must not leave sign or carry bits above bit 23. This also catches words that
    // still hold the fill marker.
    for (quint32 w : out)
        QVERIFY((w & 0xFF000000u) == 0);
}

void tst_CWavFile::everySecondSampleAt88200() {
    // No averaging: output j is input 2j as it stands, and zero once the 3,000 frames are used up.
    WavBuilder b = WavBuilder().with(24, testWords(3000));
    // Twice 44,100, so the step is exactly 2. Output 1499 is input 2998, and output 1500 would
    // need input 3000, which is past the end.
    b.rate = 88200;
    QVector<quint32> out;
    QVERIFY(read(b.build(), &out, 4));
    for (int j = 0; j < 2048; ++j)
        QCOMPARE(out[j], 2 * j < 3000 ? testWord(2 * j) : 0u);
}

void tst_CWavFile::refused_data() {
    QTest::addColumn<QByteArray>("file");
    // Damage to the file structure fails the open. A well-formed file in an unsupported format
    // opens, and only the read refuses it.
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("reads");

    const WavBuilder good = WavBuilder().with(16, {1, 2, 3, 4, 5, 6, 7, 8});
    const QByteArray plain = good.build();
    QTest::newRow("plain") << plain << true << true;

    QTest::newRow("31 bytes") << plain.left(31) << false << false;
    QTest::newRow("empty") << QByteArray() << false << false;
    WavBuilder b = good;
    b.waveTag = "WAVX";
    QTest::newRow("no WAVE at 8") << b.build() << false << false;
    b = good;
    b.riffTag = "RIFX";
    QTest::newRow("no RIFF at 0") << b.build() << false << false;
    // Renaming the tag leaves the chunk's length intact, so the file still parses as chunks but
    // the required one is absent.
    QTest::newRow("no data") << QByteArray(plain).replace("data", "dat_") << false << false;
    QTest::newRow("no fmt") << QByteArray(plain).replace("fmt ", "fmt_") << false << false;
    // Format fields that end past the end of the file ("fmt " chunk last, cut short).
    b = good;
    b.samples.clear();
    b.dataBeforeFmt = true;
    QByteArray cut = b.build();
    QTest::newRow("format fields past the end") << cut.left(cut.size() - 1) << false << false;
    QTest::newRow("format fields end at the end") << cut << true << true;
    // A data header cut short holds no frames: read as silence, its length field never read.
    b = good;
    b.samples.clear();
    cut = b.build();
    // Without samples the file ends in the data chunk's header, so this cut removes half of the
    // 4-byte length.
    QTest::newRow("data length cut short") << cut.left(cut.size() - 2) << true << true;
    b = good;
    b.channels = 0;
    QTest::newRow("0 channels") << b.build() << false << false;
    b = good;
    b.bits = 4;
    // 4 bits on one channel make 4 / 8 = 0 bytes per frame, which would be a divisor of zero when
    // counting frames. 12 bits give 1 byte, so the next row gets past the open.
    QTest::newRow("4 bits: frame size 0") << b.build() << false << false;

    b = good;
    b.bits = 12;
    QTest::newRow("12 bits") << b.build() << true << false;
    b = good;
    b.rate = 22050;
    QTest::newRow("22,050 Hz") << b.build() << true << false;
    b = good;
    b.channels = 3;
    QTest::newRow("3 channels") << b.build() << true << false;
    b = good;
    b.with(32, {0, 0});
    b.formatTag = 2;
    QTest::newRow("32-bit, tag 2") << b.build() << true << false;
    // From here on b is not reset: each row changes one more field of the same 32-bit file.
    b.formatTag = 0xFFFE;
    b.extensionSize = 0;
    QTest::newRow("extensible, extension size 0") << b.build() << true << false;
    b.extensionSize = 10;
    QTest::newRow("extensible, extension size 10") << b.build() << true << false;
    b.extensionSize = 22;
    b.subFormat = 2;
    QTest::newRow("extensible, sub-format 2") << b.build() << true << false;
    // Extensible fields missing: the "fmt " chunk ends the file before the sub-format.
    b.subFormat = 3;
    b.dataBeforeFmt = true;
    cut = b.build();
    // The sub-format fills the last 16 bytes of the chunk. The basic format fields before it are
    // whole, so the file opens and only the read fails.
    QTest::newRow("extensible fields past the end") << cut.left(cut.size() - 16) << true << false;
    // The same file uncut is accepted, so the refusal above comes from the missing bytes and not
    // from the chunk order.
    QTest::newRow("extensible, data chunk first") << cut << true << true;
}

void tst_CWavFile::refused() {
    QFETCH(QByteArray, file);
    QFETCH(bool, opens);
    QFETCH(bool, reads);

    QVector<quint32> out;
    bool opened = false;
    QCOMPARE(read(file, &out, 4, &opened), reads);
    QCOMPARE(opened, opens);
}

void tst_CWavFile::oversizedFileRefused() {
    // A valid header in front of 16 MiB of sample data: refused before the file is read.
    const QString path = m_dir.filePath("huge.wav");
    QVERIFY(writeFile(path, WavBuilder().with(16, {1, 2}).build()));
    QFile f(path);
    // One byte over the limit is refused, and exactly 16 MiB is accepted below by the same reader,
    // so the limit is inclusive and a refusal does not block a later open.
    QVERIFY(f.resize(16 * 1024 * 1024 + 1));
    CWavFile wav;
    QVERIFY(!wav.OpenIRFile(QFile::encodeName(path)));
    QVERIFY(f.resize(16 * 1024 * 1024));
    QVERIFY(wav.OpenIRFile(QFile::encodeName(path)));
}

void tst_CWavFile::failedOpenForgetsEarlierFile() {
    const QString good = m_dir.filePath("good.wav");
    const QString bad = m_dir.filePath("bad.wav");
    QVERIFY(writeFile(good, WavBuilder().with(16, {0x1234}).build()));
    QVERIFY(writeFile(bad, "not a wav file at all, just some text"));
    // Room for exactly one block, the most that any read here asks for.
    quint32 out[512];
    CWavFile wav;
    QVERIFY(!wav.GetIRData(out, 1));
    QVERIFY(wav.OpenIRFile(QFile::encodeName(good)));
    // Zero blocks is refused, but the open file is kept: the next read succeeds.
    QVERIFY(!wav.GetIRData(out, 0));
    QVERIFY(wav.GetIRData(out, 1));
    QCOMPARE(out[0], 0x123400u);
    QVERIFY(!wav.OpenIRFile(QFile::encodeName(bad)));
    // The failed open must have dropped good.wav; otherwise this read would return the earlier
    // file's samples as if they belonged to the new one.
    QVERIFY(!wav.GetIRData(out, 1));
    QVERIFY(!wav.OpenIRFile(QFile::encodeName(m_dir.filePath("missing.wav"))));
}

QTEST_GUILESS_MAIN(tst_CWavFile)
#include "tst_cwavfile.moc"
