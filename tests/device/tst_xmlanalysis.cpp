#include "xmlanalysis.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const char *const Catalogue = ":/preset/preset/preset.xml";

// A catalogue with one module and one type whose only parameter has the given kind and text.
bool readSingleParameter(XmlAnalysis &catalogue, const QString &kind, const QString &text) {
    QTemporaryDir dir;
    const QString path = dir.filePath("single.xml");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral("<resources><chain name=\"M\"><M name=\"01: t\" paraPos=\"1\">"
                              "<para type=\"%1\" name=\"p\">%2</para></M></chain></resources>")
                   .arg(kind.toHtmlEscaped(), text.toHtmlEscaped())
                   .toUtf8());
    file.close();
    return catalogue.readXml(path);
}

} // namespace

class tst_XmlAnalysis : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void moduleTypes_data();
    void moduleTypes();
    void catalogueTotals();
    void labelsAsTheyStand_data();
    void labelsAsTheyStand();
    void paraNum_data();
    void paraNum();
    void paraInfoOutOfRange_data();
    void paraInfoOutOfRange();
    void needImport();
    void shippedParameters();
    void typeNamesOutOfRange();
    void renameType();

    void parameterText_data();
    void parameterText();
    void grammar();
    void unreadableFiles();

private:
    XmlAnalysis m_shipped;
};

void tst_XmlAnalysis::initTestCase() {
    QVERIFY(m_shipped.readXml(Catalogue));
}

void tst_XmlAnalysis::moduleTypes_data() {
    QTest::addColumn<int>("module");
    QTest::addColumn<QList<int>>("paraPos");

    QList<int> ones20, ones58, ones61;
    for (int i = 0; i < 61; ++i) {
        if (i < 20)
            ones20 << 1;
        if (i < 58)
            ones58 << 1;
        ones61 << 1;
    }
    QTest::newRow("DYNAMIC") << 0 << QList<int>{1, 1, 3};
    QTest::newRow("WAH") << 1 << QList<int>{1, 1, 3, 3, 3, 6};
    QTest::newRow("DS") << 2 << ones20;
    QTest::newRow("AMP") << 3 << ones58;
    QTest::newRow("CAB") << 4 << ones61;
    QTest::newRow("FX") << 5 << QList<int>{1, 1};
    QTest::newRow("NOISE") << 6 << QList<int>{1, 2};
    QTest::newRow("EQ") << 7 << QList<int>{1, 2, 3, 4};
    QTest::newRow("MOD") << 8 << QList<int>{1, 2, 1, 1, 5, 6, 7, 8, 9, 10, 10, 12, 12};
    QTest::newRow("DELAY") << 9 << QList<int>{1, 2, 1, 1, 5, 1, 1, 1, 9};
    QTest::newRow("REVERB") << 10 << QList<int>{1, 1, 1, 1, 1, 1, 1};
}

// Type count per module, and every type shows the very records of the list it names.
void tst_XmlAnalysis::moduleTypes() {
    QFETCH(int, module);
    QFETCH(QList<int>, paraPos);

    const QStringList names = m_shipped.getModuleTypeNames(module);
    QCOMPARE(names.size(), paraPos.size());
    for (int t = 0; t < paraPos.size(); ++t) {
        QVERIFY2(names.at(t).startsWith(QString::number(t + 1).rightJustified(2, '0')),
                 qPrintable(names.at(t)));
        const int owner = paraPos.at(t) - 1;
        const int groups = m_shipped.getModuleTypeParaNum(module, t);
        QVERIFY(groups > 0);
        QCOMPARE(groups, m_shipped.getModuleTypeParaNum(module, owner));
        for (int g = 0; g < groups; ++g) {
            QVERIFY(m_shipped.getParaInfo(module, t, g, 0));
            QCOMPARE(m_shipped.getParaInfo(module, t, g, 0), m_shipped.getParaInfo(module, owner, g, 0));
        }
    }
}

void tst_XmlAnalysis::catalogueTotals() {
    QCOMPARE(m_shipped.getModuleNum(), 11);
    int types = 0, lists = 0, parameters = 0;
    for (int m = 0; m < m_shipped.getModuleNum(); ++m) {
        QSet<ParaInfoBase *> seen;
        const int count = m_shipped.getModuleTypeNames(m).size();
        types += count;
        for (int t = 0; t < count; ++t) {
            ParaInfoBase *first = m_shipped.getParaInfo(m, t, 0, 0);
            if (seen.contains(first))
                continue;
            seen.insert(first);
            ++lists;
            for (int g = 0; g < m_shipped.getModuleTypeParaNum(m, t); ++g) {
                // One parameter per value word, and only the kinds the module page builds.
                ParaInfoBase *para = m_shipped.getParaInfo(m, t, g, 0);
                QVERIFY(para);
                QVERIFY(!m_shipped.getParaInfo(m, t, g, 1));
                QVERIFY(para->type == ParaInfoBase::ParaRange || para->type == ParaInfoBase::ParaList);
                QCOMPARE(para->controlled, qint16(-1));
                QVERIFY(!para->name.isEmpty());
                ++parameters;
            }
        }
    }
    QCOMPARE(types, 185);
    QCOMPARE(lists, 29);
    QCOMPARE(parameters, 124);
}

void tst_XmlAnalysis::labelsAsTheyStand_data() {
    QTest::addColumn<int>("module");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("label");

    QTest::newRow("first") << 0 << 0 << "01: GEMSTONE COMP";
    QTest::newRow("trailing space DS") << 2 << 2 << "03: 808 SCREAMER ";
    QTest::newRow("trailing space DS 14") << 2 << 13 << "14: SHREDDER ";
    QTest::newRow("trailing space AMP") << 3 << 15 << "16: Brit J45 CL ";
    QTest::newRow("plain x") << 4 << 0 << "01: 59 Bass 4x10";
    QTest::newRow("times sign") << 4 << 2 << QString::fromUtf8("03: Double 2\u00d712");
    QTest::newRow("last factory cab") << 4 << 30 << QString::fromUtf8("31: Dizzy 4\u00d712 B");
    QTest::newRow("first user cab") << 4 << 31 << "32: EMPTY";
    QTest::newRow("last user cab") << 4 << 60 << "61: EMPTY";
    QTest::newRow("no colon") << 9 << 6 << "07 REVERSE DELAY";
    QTest::newRow("last") << 10 << 6 << "07: CAVE";
}

void tst_XmlAnalysis::labelsAsTheyStand() {
    QFETCH(int, module);
    QFETCH(int, type);
    QFETCH(QString, label);
    QCOMPARE(m_shipped.getModuleTypeName(module, type), label);
    QCOMPARE(m_shipped.getModuleTypeNames(module).at(type), label);
}

void tst_XmlAnalysis::paraNum_data() {
    QTest::addColumn<int>("module");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("groups");

    QTest::newRow("DS type 7 borrows") << 2 << 6 << 5;
    QTest::newRow("AUTO WAH borrows AH WAH") << 1 << 4 << 4;
    QTest::newRow("DYNAMIC SLOW GEAR") << 0 << 2 << 2;
    QTest::newRow("CAB last user slot") << 4 << 60 << 5;
    QTest::newRow("CUSTOM EQ") << 7 << 3 << 9;
    QTest::newRow("DUAL DELAY") << 9 << 8 << 6;
    QTest::newRow("module 11") << 11 << 0 << -1;
    QTest::newRow("module -1") << -1 << 0 << -1;
    QTest::newRow("DYNAMIC type index 3") << 0 << 3 << -1;
    QTest::newRow("type -1") << 0 << -1 << -1;
    QTest::newRow("CAB type index 61") << 4 << 61 << -1;
}

void tst_XmlAnalysis::paraNum() {
    QFETCH(int, module);
    QFETCH(int, type);
    QFETCH(int, groups);
    QCOMPARE(m_shipped.getModuleTypeParaNum(module, type), groups);
}

void tst_XmlAnalysis::paraInfoOutOfRange_data() {
    QTest::addColumn<int>("module");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("index");

    QTest::newRow("module 11") << 11 << 0 << 0 << 0;
    QTest::newRow("module -1") << -1 << 0 << 0 << 0;
    QTest::newRow("type past end") << 0 << 3 << 0 << 0;
    QTest::newRow("type -1") << 0 << -1 << 0 << 0;
    QTest::newRow("group past end") << 0 << 0 << 4 << 0;
    QTest::newRow("group -1") << 0 << 0 << -1 << 0;
    QTest::newRow("borrowed list, group past end") << 2 << 6 << 5 << 0;
    QTest::newRow("index past end") << 0 << 0 << 0 << 1;
    QTest::newRow("index -1") << 0 << 0 << 0 << -1;
}

void tst_XmlAnalysis::paraInfoOutOfRange() {
    QFETCH(int, module);
    QFETCH(int, type);
    QFETCH(int, group);
    QFETCH(int, index);
    QVERIFY(!m_shipped.getParaInfo(module, type, group, index));
}

void tst_XmlAnalysis::needImport() {
    for (int m = 0; m < m_shipped.getModuleNum(); ++m) {
        for (int t = 0; t < m_shipped.getModuleTypeNames(m).size(); ++t)
            QCOMPARE(m_shipped.isNeedImport(m, t), m == 4 && t >= 31 && t <= 60);
    }
    QVERIFY(!m_shipped.isNeedImport(4, 61));
    QVERIFY(!m_shipped.isNeedImport(4, -1));
    QVERIFY(!m_shipped.isNeedImport(11, 0));
    QVERIFY(!m_shipped.isNeedImport(-1, 31));
}

// Parameters whose text carries something a careless writer or reader would lose.
void tst_XmlAnalysis::shippedParameters() {
    auto range = [this](int m, int t, int g) {
        ParaInfoBase *p = m_shipped.getParaInfo(m, t, g, 0);
        return p && p->type == ParaInfoBase::ParaRange ? static_cast<ParaRangeInfo *>(p) : nullptr;
    };
    auto list = [this](int m, int t, int g) {
        ParaInfoBase *p = m_shipped.getParaInfo(m, t, g, 0);
        return p && p->type == ParaInfoBase::ParaList ? static_cast<ParaListInfo *>(p) : nullptr;
    };

    const ParaRangeInfo *hiCut = range(4, 0, 2);
    QVERIFY(hiCut);
    QCOMPARE(hiCut->name, QString("HI CUT"));
    QCOMPARE(hiCut->min, 20001.f);
    QCOMPARE(hiCut->max, 3000.f);
    QCOMPARE(hiCut->step, -1.f);
    QCOMPARE(hiCut->unit, QString(" Hz"));

    const ParaRangeInfo *ratio = range(0, 0, 1);
    QVERIFY(ratio);
    QCOMPARE(ratio->name, QString("RATIO"));
    QCOMPARE(ratio->step, 0.2f);
    QCOMPARE(ratio->decimals, 1);
    QCOMPARE(ratio->unit, QString(":1"));

    const ParaRangeInfo *pitch = range(8, 7, 0);
    QVERIFY(pitch);
    QCOMPARE(pitch->min, -100.f);
    QCOMPARE(pitch->unit, QString("Cent"));

    const ParaListInfo *tube = list(4, 40, 0);
    QVERIFY(tube);
    QCOMPARE(tube->name, QString("TUBE"));
    QCOMPARE(tube->labels, QStringList({"OFF", "EL34", "EL84", "6L6", "6V6"}));

    const ParaListInfo *tempo2 = list(9, 8, 4);
    QVERIFY(tempo2);
    QCOMPARE(tempo2->name, QString("TEMPO 2"));
    QCOMPARE(tempo2->labels.size(), 10);
    QCOMPARE(tempo2->labels.last(), QString("1/16D"));
}

void tst_XmlAnalysis::typeNamesOutOfRange() {
    QVERIFY(m_shipped.getModuleTypeNames(11).isEmpty());
    QVERIFY(m_shipped.getModuleTypeNames(-1).isEmpty());
    QVERIFY(m_shipped.getModuleTypeName(4, 61).isNull());
    QVERIFY(m_shipped.getModuleTypeName(11, 0).isNull());
    QVERIFY(m_shipped.getModuleTypeName(0, -1).isNull());
}

void tst_XmlAnalysis::renameType() {
    XmlAnalysis catalogue;
    QVERIFY(catalogue.readXml(Catalogue));
    catalogue.setModuleTypeName(4, 31, "32: My Room");
    QCOMPARE(catalogue.getModuleTypeName(4, 31), QString("32: My Room"));
    QCOMPARE(catalogue.getModuleTypeNames(4).at(31), QString("32: My Room"));
    QCOMPARE(catalogue.getModuleTypeName(4, 32), QString("33: EMPTY"));

    QList<QStringList> before;
    for (int m = 0; m < catalogue.getModuleNum(); ++m)
        before << catalogue.getModuleTypeNames(m);
    catalogue.setModuleTypeName(4, 61, "x");
    catalogue.setModuleTypeName(4, -1, "x");
    catalogue.setModuleTypeName(11, 0, "x");
    catalogue.setModuleTypeName(-1, 0, "x");
    QCOMPARE(catalogue.getModuleNum(), before.size());
    for (int m = 0; m < catalogue.getModuleNum(); ++m)
        QCOMPARE(catalogue.getModuleTypeNames(m), before.at(m));
}

void tst_XmlAnalysis::parameterText_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("created");
    QTest::addColumn<int>("type");
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("max");
    QTest::addColumn<float>("step");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QStringList>("labels");

    const QStringList none;
    QTest::newRow("range with unit") << "0"
                                     << "-60_0_0.5_0_ dB" << true << 0 << -60.f << 0.f << 0.5f << 0 << " dB"
                                     << none;
    QTest::newRow("downwards") << "0"
                               << "20001_3000_-1_0_ Hz" << true << 0 << 20001.f << 3000.f << -1.f << 0
                               << " Hz" << none;
    QTest::newRow("decimals, no unit")
        << "0"
        << "-12_12_0.1_1_" << true << 0 << -12.f << 12.f << 0.1f << 1 << "" << none;
    QTest::newRow("unit kept untrimmed")
        << "0"
        << "0_100_1_0_  dB " << true << 0 << 0.f << 100.f << 1.f << 0 << "  dB " << none;
    QTest::newRow("pieces after the fifth")
        << "0"
        << "1_2_3_4_ u_v" << true << 0 << 1.f << 2.f << 3.f << 4 << " u" << none;
    QTest::newRow("four pieces") << "0"
                                 << "0_100_1_0" << false << 0 << 0.f << 0.f << 0.f << 0 << "" << none;
    QTest::newRow("zero step") << "0"
                               << "0_100_0_0_" << false << 0 << 0.f << 0.f << 0.f << 0 << "" << none;
    QTest::newRow("step not a number") << "0"
                                       << "0_100_x_0_" << false << 0 << 0.f << 0.f << 0.f << 0 << "" << none;
    QTest::newRow("list") << "1"
                          << "OFF_EL34_EL84_6L6_6V6" << true << 1 << 0.f << 0.f << 0.f << 0 << ""
                          << QStringList{"OFF", "EL34", "EL84", "6L6", "6V6"};
    QTest::newRow("list with empty label")
        << "1"
        << "A__B" << true << 1 << 0.f << 0.f << 0.f << 0 << "" << QStringList{"A", "", "B"};
    QTest::newRow("range with labels") << "2"
                                       << "-3_5#LOW#MID#HIGH_1_0_ x" << true << 2 << -3.f << 8.f << 1.f << 0
                                       << " x" << QStringList{"LOW", "MID", "HIGH"};
    QTest::newRow("range with labels, four pieces")
        << "2"
        << "0_5#A_1_0" << false << 2 << 0.f << 0.f << 0.f << 0 << "" << none;
    QTest::newRow("range with labels, zero step")
        << "2"
        << "0_5#A_0_0_" << false << 2 << 0.f << 0.f << 0.f << 0 << "" << none;
    QTest::newRow("unknown kind") << "3"
                                  << "0_100_1_0_" << false << 3 << 0.f << 0.f << 0.f << 0 << "" << none;
    QTest::newRow("kind not a number") << "x"
                                       << "0_100_1_0_" << false << 0 << 0.f << 0.f << 0.f << 0 << "" << none;
}

void tst_XmlAnalysis::parameterText() {
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(bool, created);
    QFETCH(int, type);

    XmlAnalysis catalogue;
    QVERIFY(readSingleParameter(catalogue, kind, text));
    QCOMPARE(catalogue.getModuleNum(), 1);
    ParaInfoBase *para = catalogue.getParaInfo(0, 0, 0, 0);
    QCOMPARE(para != nullptr, created);
    QCOMPARE(catalogue.getModuleTypeParaNum(0, 0), created ? 1 : 0);
    if (!para)
        return;
    QCOMPARE(para->name, QString("p"));
    QCOMPARE(int(para->type), type);
    QCOMPARE(para->controlled, qint16(-1));
    if (type == ParaInfoBase::ParaList) {
        QFETCH(QStringList, labels);
        QCOMPARE(static_cast<ParaListInfo *>(para)->labels, labels);
        return;
    }
    const auto *range = static_cast<ParaRangeInfo *>(para);
    QTEST(range->min, "min");
    QTEST(range->max, "max");
    QTEST(range->step, "step");
    QTEST(range->decimals, "decimals");
    QTEST(range->unit, "unit");
    if (type == ParaInfoBase::ParaRangeList)
        QTEST(static_cast<ParaRangeListInfo *>(para)->labels, "labels");
}

// The rules the shipped file does not use: chains without name, subPara, controlled, bad entries.
void tst_XmlAnalysis::grammar() {
    XmlAnalysis catalogue;
    QVERIFY(catalogue.readXml(TEST_DATA_DIR "/catalogue_grammar.xml"));

    // Only the chains right under a resources element are modules; both resources elements count.
    QCOMPARE(catalogue.getModuleNum(), 2);
    QCOMPARE(catalogue.getModuleTypeNames(0),
             QStringList({"01: plain", "02: controlled", "03: in a chain without name", "04: sub",
                          "05: list out of range"}));
    QCOMPARE(catalogue.getModuleTypeNames(1), QStringList({"01: only"}));

    // Rejected parameters leave nothing behind, their controlled attribute included.
    QCOMPARE(catalogue.getModuleTypeParaNum(0, 0), 2);
    QCOMPARE(catalogue.getParaInfo(0, 0, 0, 0)->name, QString("A"));
    QCOMPARE(catalogue.getParaInfo(0, 0, 1, 0)->name, QString("B"));
    QVERIFY(!catalogue.getParaInfo(0, 0, 0, 1));
    QVERIFY(!catalogue.isNeedImport(0, 0));

    // From the first controlling parameter on, the rest of the type joins its group.
    QCOMPARE(catalogue.getModuleTypeParaNum(0, 1), 2);
    QVERIFY(catalogue.isNeedImport(0, 1));
    QCOMPARE(catalogue.getParaInfo(0, 1, 0, 0)->name, QString("P1"));
    QVERIFY(!catalogue.getParaInfo(0, 1, 0, 1));
    const QStringList grouped{"P2", "P3", "P4"};
    const QList<qint16> controlled{-5, -1, 2};
    for (int i = 0; i < grouped.size(); ++i) {
        ParaInfoBase *para = catalogue.getParaInfo(0, 1, 1, i);
        QVERIFY(para);
        QCOMPARE(para->name, grouped.at(i));
        QCOMPARE(para->controlled, controlled.at(i));
    }
    QCOMPARE(catalogue.getParaInfo(0, 1, 1, 0)->type, ParaInfoBase::ParaList);

    // paraPos that is not a number reads 0, which names no list.
    QCOMPARE(catalogue.getModuleTypeParaNum(0, 2), -1);
    QVERIFY(!catalogue.getParaInfo(0, 2, 0, 0));

    // A para without attributes is read through its subPara children.
    QCOMPARE(catalogue.getModuleTypeParaNum(0, 3), 2);
    QCOMPARE(catalogue.getParaInfo(0, 3, 0, 0)->name, QString("S1"));
    QVERIFY(!catalogue.getParaInfo(0, 3, 0, 1));
    const QStringList subGroup{"S2", "S3", "S4"};
    for (int i = 0; i < subGroup.size(); ++i) {
        ParaInfoBase *para = catalogue.getParaInfo(0, 3, 1, i);
        QVERIFY(para);
        QCOMPARE(para->name, subGroup.at(i));
    }
    const auto *s2 = static_cast<ParaRangeListInfo *>(catalogue.getParaInfo(0, 3, 1, 0));
    QCOMPARE(s2->type, ParaInfoBase::ParaRangeList);
    QCOMPARE(s2->max, 7.f);
    QCOMPARE(s2->labels, QStringList({"LOW", "HIGH"}));

    QCOMPARE(catalogue.getModuleTypeParaNum(0, 4), -1);

    // An import value beyond 16 bits is not a number.
    QVERIFY(!catalogue.isNeedImport(1, 0));
    QCOMPARE(catalogue.getModuleTypeParaNum(1, 0), 1);

    // A second read appends.
    QVERIFY(catalogue.readXml(TEST_DATA_DIR "/catalogue_grammar.xml"));
    QCOMPARE(catalogue.getModuleNum(), 4);
    QCOMPARE(catalogue.getModuleTypeNames(2), catalogue.getModuleTypeNames(0));
}

void tst_XmlAnalysis::unreadableFiles() {
    XmlAnalysis catalogue;
    QVERIFY(!catalogue.readXml(TEST_DATA_DIR "/no such catalogue.xml"));
    QCOMPARE(catalogue.getModuleNum(), 0);

    QTemporaryDir dir;
    const QString path = dir.filePath("broken.xml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<resources><chain name=\"M\"><M name=\"01: t\"><para type=\"0\">0_1_1_0_</para>");
    file.close();
    QVERIFY(!catalogue.readXml(path));
    QCOMPARE(catalogue.getModuleTypeNames(0), QStringList({"01: t"}));
}

QTEST_GUILESS_MAIN(tst_XmlAnalysis)
#include "tst_xmlanalysis.moc"
