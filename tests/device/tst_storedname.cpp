// The one conversion between a name the unit stores (Latin-1 bytes in a NUL-padded field) and text.
#include "storedname.h"

#include <QtTest>

class tst_StoredName : public QObject {
    Q_OBJECT
private slots:
    void toText_data() {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("text");
        // The size is passed because a QByteArray built from a plain literal would end at the
        // first NUL. Ten characters and six NULs make the 16 bytes.
        QTest::newRow("Latin-1") << QByteArray("Caf\xe9 Cr\xe8me\0\0\0\0\0\0", 16)
                                 << QString::fromUtf8("Café Crème");
        QTest::newRow("16 bytes, no terminator") << QByteArray("Sixteen Chars 10") << "Sixteen Chars 10";
        // The bytes after the first NUL are not zero here, and still must not show up in the text.
        QTest::newRow("ends at its first NUL") << QByteArray("ab\0cd\0\0\0\0\0\0\0\0\0\0\0", 16) << "ab";
        QTest::newRow("empty") << QByteArray(16, '\0') << "";
    }

    void toText() {
        QFETCH(QByteArray, field);
        QFETCH(QString, text);
        QCOMPARE(storedNameToText(field.constData()), text);
    }

    void toStored_data() {
        QTest::addColumn<QString>("text");
        // The most characters to keep, apart from the field's width: 15 leaves room for a closing
        // NUL, 16 may fill the field.
        QTest::addColumn<int>("chars");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("Latin-1") << QString::fromUtf8("Café Crème") << 15
                                 << QByteArray("Caf\xe9 Cr\xe8me\0\0\0\0\0\0", 16);
        QTest::newRow("cut to 15") << "ABCDEFGHIJKLMNOPQRST" << 15 << QByteArray("ABCDEFGHIJKLMNO\0", 16);
        QTest::newRow("a whole field of 16") << "Sixteen Chars 10" << 16 << QByteArray("Sixteen Chars 10");
        QTest::newRow("ends at its first NUL")
            << QString::fromLatin1("ab\0cd", 5) << 15 << QByteArray("ab\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16);
        // Each character that cannot be stored becomes one '?', so the length stays 7 and nine
        // NULs follow.
        QTest::newRow("beyond Latin-1")
            << QString::fromUtf8("Ωmega €") << 15 << QByteArray("?mega ?\0\0\0\0\0\0\0\0\0", 16);
    }

    void toStored() {
        QFETCH(QString, text);
        QFETCH(int, chars);
        QFETCH(QByteArray, field);
        QCOMPARE(textToStoredName(text, StoredNameBytes, chars), field);
        // Reads the stored bytes back: cut or replaced characters stay as they were stored.
        QCOMPARE(storedNameToText(field.constData()), QString::fromLatin1(field.constData()));
    }

    void canHold_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("held");
        // The last letter is U+00FF, the highest code Latin-1 has.
        QTest::newRow("Latin-1") << QString::fromUtf8("Café Crème ÿ") << true;
        QTest::newRow("beyond Latin-1") << QString::fromUtf8("Ωmega") << false;
        // A NUL is within Latin-1 but would end the name early, so it is refused.
        QTest::newRow("NUL") << QString::fromLatin1("a\0b", 3) << false;
    }

    void canHold() {
        QFETCH(QString, text);
        QFETCH(bool, held);
        QCOMPARE(storedNameCanHold(text), held);
    }
};

QTEST_GUILESS_MAIN(tst_StoredName)
#include "tst_storedname.moc"
