#pragma once

#include "moduleinfo.h"
#include "parainfobase.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QXmlStreamReader;

// The effect catalogue: modules, their types and each type's parameters, read from the XML resource.
// One instance through Singleton<XmlAnalysis>; used from the GUI thread. Module indices are
// ModuleNumDef values, type indices are Type - 1, group indices are value-word indices.
class XmlAnalysis {
public:
    XmlAnalysis();
    ~XmlAnalysis();
    XmlAnalysis(const XmlAnalysis &) = delete;
    XmlAnalysis &operator=(const XmlAnalysis &) = delete;

    // Appends the modules of the file; false when it cannot be opened or is not well-formed XML.
    bool readXml(const QString &path);

    int getModuleNum() const;
    QStringList getModuleTypeNames(const int &m) const;
    QString getModuleTypeName(int m, int t) const;
    void setModuleTypeName(const int &m, const int &t, const QString &name);
    // Number of groups of the list type t uses; -1 when m, t or its paraPos is out of range.
    int getModuleTypeParaNum(const int &m, const int &t) const;
    // Null when any index is out of range; the record lives as long as this object.
    ParaInfoBase *getParaInfo(const int &m, const int &t, const int &group, const int &index) const;
    bool isNeedImport(const int &m, const int &t) const;

private:
    const ModuleTypeInfo *typeAt(int m, int t) const;
    const ModuleTypeInfo *listOwner(int m, int t) const;

    void readResources(QXmlStreamReader &xml);
    void readChain(QXmlStreamReader &xml);
    void readType(QXmlStreamReader &xml, ModuleInfo *module);
    void readPara(QXmlStreamReader &xml, ModuleTypeInfo &type, bool &grouping);
    void readParameter(QXmlStreamReader &xml, ModuleTypeInfo &type, bool &grouping);
    static std::unique_ptr<ParaInfoBase> parseParameter(uint kind, const QString &text);

    const QString m_paraElement = QStringLiteral("para");
    const QString m_subParaElement = QStringLiteral("subPara");
    const QString m_rootElement = QStringLiteral("resources");
    const QString m_moduleElement = QStringLiteral("chain");
    const QStringList m_moduleTags{"DYNAMIC", "WAH", "DS",  "AMP",   "CAB",   "FX",
                                   "NOISE",   "EQ",  "MOD", "DELAY", "REVERB"};
    const QString m_nameAttribute = QStringLiteral("name");
    const QStringList m_typeAttributes{"name", "paraPos", "import"};
    const QStringList m_paraAttributes{"type", "name", "controlled"};
    std::vector<ModuleInfo> m_modules;
};
