/*
 * Checks the table of default parameter values against the catalogue read from preset.xml. The
 * catalogue is loaded once into a shared member before the other test runs, and a failed load
 * stops the run there. One data row per module then walks all its types and every word of their
 * default rows.
 */
#include "globaldata.h"
#include "xmlanalysis.h"

#include <QtTest>

// The default rows and the catalogue are two tables that must agree: every default value is a step
// index of its catalogue parameter, and words no parameter uses stay zero.
class tst_DefaultTypeData : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void defaultsWithinSteps_data();
    void defaultsWithinSteps();

private:
    XmlAnalysis m_catalogue;
};

void tst_DefaultTypeData::initTestCase() {
    QVERIFY(m_catalogue.readXml(":/preset/preset/preset.xml"));
    QCOMPARE(m_catalogue.getModuleNum(), ModuleCount);
}

void tst_DefaultTypeData::defaultsWithinSteps_data() {
    QTest::addColumn<int>("module");
    // Labels for the report only, but their order must follow the module index, since each row
    // passes its position on as the module.
    const char *const names[ModuleCount] = {"DYNAMIC", "WAH", "DS",  "AMP",   "CAB",   "FX",
                                            "NOISE",   "EQ",  "MOD", "DELAY", "REVERB"};
    for (int m = 0; m < ModuleCount; ++m)
        QTest::newRow(names[m]) << m;
}

void tst_DefaultTypeData::defaultsWithinSteps() {
    QFETCH(int, module);
    QCOMPARE(m_catalogue.getModuleTypeNames(module).size(), ModuleTypeCount[module]);

    for (int type = 1; type <= ModuleTypeCount[module]; ++type) {
        // Default rows count types from 1 and the catalogue counts from 0, hence type - 1 in the
        // calls below.
        const ushort *row = defaultTypeRow(module, type);
        QVERIFY(row);
        const int groups = m_catalogue.getModuleTypeParaNum(module, type - 1);
        QVERIFY(groups > 0);
        QVERIFY(groups <= ModuleParamCount[module]);
        // Runs over the full row width, not just the parameters in use, so that the unused words
        // are checked as well.
        for (int g = 0; g < DefaultRowWidth[module]; ++g) {
            const QByteArray where =
                QStringLiteral("type %1 word %2 = %3").arg(type).arg(g).arg(row[g]).toUtf8();
            ParaInfoBase *para = m_catalogue.getParaInfo(module, type - 1, g, 0);
            if (!para) {
                // A parameter may be missing only behind the last one of the type; a gap among the
                // first groups fails here.
                QVERIFY2(g >= groups, where.constData());
                QVERIFY2(row[g] == 0, where.constData());
                continue;
            }
            int last = -1;
            if (para->type == ParaInfoBase::ParaList) {
                last = static_cast<ParaListInfo *>(para)->labels.size() - 1;
            } else {
                const auto *range = static_cast<ParaRangeInfo *>(para);
                // Counts the steps from min to max, so a range of 0 to 100 in steps of 0.5 ends at
                // index 200. Rounding absorbs a quotient that falls just short of a whole number.
                last = qRound((range->max - range->min) / range->step);
            }
            // An empty label list gives -1 and fails here, before the value is compared.
            QVERIFY2(last >= 0, where.constData());
            QVERIFY2(row[g] <= last, where.constData());
        }
    }
}

QTEST_GUILESS_MAIN(tst_DefaultTypeData)
#include "tst_defaulttypedata.moc"
