/*
 * Writes small WAV, container and amp files into a temporary directory, loads them through
 * IrNrPayload and compares the resulting 512-byte planes byte by byte. An IR load gives 6 planes,
 * an NR load 4 from an amp file or 20 from a container. The source kind is checked along with the
 * planes, and a refused file must leave source None and no planes.
 */
#include "irnrfixtures.h"
#include "irnrpayload.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace IrNrFixtures;

class tst_IrNrPayload : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_dir.isValid()); }

    void irFromWav();
    void irFromContainerConvertsEveryValue();
    void irRefused_data();
    void irRefused();
    void nrFromAmp();
    void nrFromContainer_data();
    void nrFromContainer();
    void nrRefused();

private:
    // Calls with the default name share one path in the directory, which goes away with the test
    // object. A failed write returns a null string instead of a path.
    QString file(const QByteArray &bytes, const QString &name = "Rock.room.wav") {
        const QString p = m_dir.filePath(name);
        return writeFile(p, bytes) ? p : QString();
    }

    QTemporaryDir m_dir;
};

void tst_IrNrPayload::irFromWav() {
    // 1,100 frames at 44,100 Hz: samples 5 and 512 + 7 land in the first and second half of the planes,
    // the rest of the 1,024 samples are zero.
    QVector<quint32> samples(1100, 0);
    // A 24-bit sample is spread over three planes, highest byte first. Sample 5 goes to index 5 of
    // planes 0 to 2, and sample 519 to index 519 - 512 = 7 of planes 3 to 5.
    samples[5] = 0x123456;
    samples[512 + 7] = 0xABCDEF;
    samples[1030] = 0x777777; // past the 1,024 samples that reach the unit
    IrNrPayload p;
    QVERIFY(p.loadIr(file(WavBuilder().with(24, samples).build())));
    QCOMPARE(p.source(), IrNrPayload::Source::Wav);
    QCOMPARE(p.planes().size(), 6);

    QVector<QByteArray> expected(6, QByteArray(512, '\0'));
    expected[0][5] = char(0x12);
    expected[1][5] = char(0x34);
    expected[2][5] = char(0x56);
    expected[3][7] = char(0xAB);
    expected[4][7] = char(0xCD);
    expected[5][7] = char(0xEF);
    QCOMPARE(p.planes(), expected);
}

void tst_IrNrPayload::irFromContainerConvertsEveryValue() {
    // Floats at 3 and 700: the second half of the planes carries converted values, not raw float bytes.
    QVector<float> values(1024, 0.0f);
    // The floats become 24-bit two's complement: 0.5 is 0x400000 and -0.5 is 0xC00000, whose lower
    // bytes are zero. For -1.0 the expected result is 0x800009, so the low plane holds 0x09.
    values[3] = -1.0f;
    values[700] = 0.5f;
    values[1023] = -0.5f;
    IrNrPayload p;
    QVERIFY(p.loadIr(file(sampleContainer(floatData(values)), "room.bin")));
    QCOMPARE(p.source(), IrNrPayload::Source::Container);
    QCOMPARE(p.planes().size(), 6);

    QVector<QByteArray> expected(6, QByteArray(512, '\0'));
    expected[0][3] = char(0x80);
    expected[2][3] = char(0x09);
    // Value 700 has index 188 in the second half. Value 1023 fills the last index, 511, and guards
    // the end of the conversion loop.
    expected[3][700 - 512] = char(0x40);
    expected[3][511] = char(0xC0);
    QCOMPARE(p.planes(), expected);
}

void tst_IrNrPayload::irRefused_data() {
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("neither WAV nor container") << QByteArray("just text, nothing the unit could take");
    // A WAV that opens but cannot be read is not retried as a container.
    WavBuilder w = WavBuilder().with(16, {1, 2, 3});
    w.rate = 22050;
    QTest::newRow("WAV at 22,050 Hz") << w.build();
    // The rate goes back to 44,100 so that the next row can be refused for its channel count
    // alone. Four samples make one complete frame of four channels.
    w.rate = 44100;
    w.channels = 4;
    w.samples = {1, 2, 3, 4};
    QTest::newRow("WAV of 4 channels") << w.build();
    // The explicit size 8 takes in the terminating zero of the seven-letter literal.
    QTest::newRow("container, length off")
        << sampleContainer(floatData({0.5f}), "meta", QByteArray("vorelkn", 8), 1);
}

void tst_IrNrPayload::irRefused() {
    QFETCH(QByteArray, bytes);
    IrNrPayload p;
    QVERIFY(!p.loadIr(file(bytes)));
    // A refusal must leave the object empty, so that a caller cannot pick up planes from a file
    // that was not accepted.
    QCOMPARE(p.source(), IrNrPayload::Source::None);
    QVERIFY(p.planes().isEmpty());
    QVERIFY(!p.loadIr(m_dir.filePath("missing.wav")));
}

void tst_IrNrPayload::nrFromAmp() {
    QVector<quint32> words(512, 0);
    // The first and last words show the split: plane k takes byte k of each word, highest first,
    // at the index of the word.
    words[0] = 0x11223344;
    words[511] = 0xA1B2C3D4;
    IrNrPayload p;
    QVERIFY(p.loadNr(file(ampFile(words), "Quiet.amp")));
    QCOMPARE(p.source(), IrNrPayload::Source::Amp);
    QVector<QByteArray> expected(4, QByteArray(512, '\0'));
    const char top[] = {0x11, 0x22, 0x33, 0x44};
    // These bytes are above 0x7F, and braces would reject them as narrowing where char is signed;
    // hence uchar here and the cast below.
    const uchar bottom[] = {0xA1, 0xB2, 0xC3, 0xD4};
    for (int k = 0; k < 4; ++k) {
        expected[k][0] = top[k];
        expected[k][511] = char(bottom[k]);
    }
    QCOMPARE(p.planes(), expected);
}

void tst_IrNrPayload::nrFromContainer_data() {
    QTest::addColumn<int>("dataBytes");

    QTest::newRow("short") << 100;
    // 20 planes of 512 bytes make 10,240. The rows lie below, at and above that size, to test
    // padding, an exact fit and the cut.
    QTest::newRow("exactly the sample buffer") << 10240;
    QTest::newRow("longer than the sample buffer") << 10240 + 4096;
}

void tst_IrNrPayload::nrFromContainer() {
    QFETCH(int, dataBytes);

    QByteArray data;
    // i * 7 alone repeats after 256 bytes, which would make the planes equal. Adding i / 256 lets
    // plane k start with 2k, so swapped planes are noticed.
    for (int i = 0; i < dataBytes; ++i)
        data += char((i * 7 + i / 256) & 0xFF);
    IrNrPayload p;
    QVERIFY(p.loadNr(file(sampleContainer(data, "meta", QByteArray("vorelda", 8)), "curve.bin")));
    QCOMPARE(p.source(), IrNrPayload::Source::Container);
    QCOMPARE(p.planes().size(), 20);
    // The data bytes in stored order, cut to 10,240 bytes, zero after their end.
    QByteArray expected = data.left(10240);
    expected.append(QByteArray(10240 - expected.size(), '\0'));
    for (int k = 0; k < 20; ++k)
        QCOMPARE(p.planes()[k], expected.mid(512 * k, 512));
}

void tst_IrNrPayload::nrRefused() {
    IrNrPayload p;
    // The same object first loads a good file, so the checks after the second load prove that the
    // earlier planes and source are cleared.
    QVERIFY(p.loadNr(file(ampFile({}), "a.amp")));
    QVERIFY(!p.loadNr(file(ampFile({1}, 1), "b.amp")));
    QCOMPARE(p.source(), IrNrPayload::Source::None);
    QVERIFY(p.planes().isEmpty());
}

QTEST_GUILESS_MAIN(tst_IrNrPayload)
#include "tst_irnrpayload.moc"
