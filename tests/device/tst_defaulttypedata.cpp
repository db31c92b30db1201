#include "globaldata.h"
#include "xmlanalysis.h"

#include <QtTest>

#include <cmath>

namespace {

// Highest step index a parameter accepts.
int lastStepIndex(const ParaInfoBase *p) {
    if (p->type == ParaInfoBase::ParaList)
        return static_cast<const ParaListInfo *>(p)->labels.size() - 1;
    const auto *range = static_cast<const ParaRangeInfo *>(p);
    return int(std::lround((range->max - range->min) / range->step));
}

} // namespace

// The default rows and the catalogue are two tables of the same values: a mistyped row shows here.
class TestDefaultTypeData : public QObject {
    Q_OBJECT

private:
    XmlAnalysis m_catalogue;

private slots:
    void initTestCase() { QVERIFY(m_catalogue.readXml(QStringLiteral(":/preset/preset/preset.xml"))); }

    void typeCounts();
    void defaultsWithinSteps_data();
    void defaultsWithinSteps();
};

void TestDefaultTypeData::typeCounts() {
    QCOMPARE(m_catalogue.getModuleNum(), ModuleCount);
    for (int m = 0; m < ModuleCount; ++m)
        QCOMPARE(m_catalogue.getModuleTypeNames(m).size(), kModuleTypeCount[m]);
}

void TestDefaultTypeData::defaultsWithinSteps_data() {
    QTest::addColumn<int>("module");
    for (int m = 0; m < ModuleCount; ++m)
        QTest::newRow(qPrintable(QStringLiteral("module %1").arg(m))) << m;
}

void TestDefaultTypeData::defaultsWithinSteps() {
    QFETCH(int, module);
    QStringList faults;
    for (int type = 1; type <= kModuleTypeCount[module]; ++type) {
        const ushort *row = defaultTypeRow(module, type);
        QVERIFY(row);
        const int params = m_catalogue.getModuleTypeParaNum(module, type - 1);
        QVERIFY(params >= 0);
        for (int i = 0; i < kDefaultRowWidth[module]; ++i) {
            const ParaInfoBase *p = m_catalogue.getParaInfo(module, type - 1, i, 0);
            if (!p) {
                // A word the type has no parameter for is left at 0.
                if (row[i] != 0)
                    faults << QStringLiteral("type %1 word %2: %3 without a parameter")
                                  .arg(type)
                                  .arg(i)
                                  .arg(row[i]);
                continue;
            }
            if (row[i] > lastStepIndex(p))
                faults << QStringLiteral("type %1 %2: %3 beyond step %4")
                              .arg(type)
                              .arg(p->name)
                              .arg(row[i])
                              .arg(lastStepIndex(p));
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

QTEST_GUILESS_MAIN(TestDefaultTypeData)
#include "tst_defaulttypedata.moc"
