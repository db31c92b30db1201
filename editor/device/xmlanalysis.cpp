/*
 * Builds the module, type and parameter records by recursive descent through the XML, then answers
 * index-checked queries on them. Each reader below readXml is entered on a start element and must
 * leave the stream on its matching end element, because the caller's loop looks for the next
 * sibling from there. Parameter queries go through listOwner, since a type may use the parameter
 * list of another type in its module.
 */
#include "xmlanalysis.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QtMath>

XmlAnalysis::XmlAnalysis() = default;
XmlAnalysis::~XmlAnalysis() = default;

// Modules recorded before a syntax error stay in the catalogue even though the result is then
// false.
bool XmlAnalysis::readXml(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == m_rootElement)
            readResources(xml);
    }
    file.close();
    return !xml.hasError();
}

void XmlAnalysis::readResources(QXmlStreamReader &xml) {
    while (xml.readNextStartElement()) {
        if (xml.name() == m_moduleElement)
            readChain(xml);
        else
            xml.skipCurrentElement();
    }
}

void XmlAnalysis::readChain(QXmlStreamReader &xml) {
    const QXmlStreamAttributes attributes = xml.attributes();
    if (attributes.hasAttribute(m_nameAttribute)) {
        // The pointer to this record, handed to readType below, stays valid because no further
        // module is added until this chain has been read.
        m_modules.emplace_back();
        m_modules.back().name = attributes.value(m_nameAttribute).toString();
    }
    // A chain without a name continues the module recorded last.
    ModuleInfo *module = m_modules.empty() ? nullptr : &m_modules.back();
    // Every child element counts as a type, whatever its tag.
    while (xml.readNextStartElement())
        readType(xml, module);
}

void XmlAnalysis::readType(QXmlStreamReader &xml, ModuleInfo *module) {
    const QXmlStreamAttributes attributes = xml.attributes();
    const QString &nameAttribute = m_typeAttributes.at(0);
    const QString &paraPosAttribute = m_typeAttributes.at(1);
    const QString &importAttribute = m_typeAttributes.at(2);
    // Without a name there is no type record to give the rest of the element to.
    if (!module || !attributes.hasAttribute(nameAttribute)) {
        // Skipping consumes the children too; otherwise readChain's loop would take the nested
        // parameters for types.
        xml.skipCurrentElement();
        return;
    }
    module->types.emplace_back();
    ModuleTypeInfo &type = module->types.back();
    type.name = attributes.value(nameAttribute).toString();
    // A value that is no number reads as 0, which listOwner refuses, so such a type has no
    // parameters to show.
    if (attributes.hasAttribute(paraPosAttribute))
        type.paraPos = attributes.value(paraPosAttribute).toUShort();
    if (attributes.hasAttribute(importAttribute))
        type.import = attributes.value(importAttribute).toUShort();

    // Starts afresh for each type and is passed by reference, so that it carries over from one
    // para element to the next.
    bool grouping = false;
    while (xml.readNextStartElement()) {
        if (xml.name() == m_paraElement)
            readPara(xml, type, grouping);
        else
            xml.skipCurrentElement();
    }
}

// A para with attributes is itself one parameter; one without is a mere wrapper whose subPara
// children are the parameters.
void XmlAnalysis::readPara(QXmlStreamReader &xml, ModuleTypeInfo &type, bool &grouping) {
    if (!xml.attributes().isEmpty()) {
        readParameter(xml, type, grouping);
        return;
    }
    while (xml.readNextStartElement()) {
        if (xml.name() == m_subParaElement)
            readParameter(xml, type, grouping);
        else
            xml.skipCurrentElement();
    }
}

void XmlAnalysis::readParameter(QXmlStreamReader &xml, ModuleTypeInfo &type, bool &grouping) {
    // Copied before the text is read, because that moves the reader on to the end tag. The text in
    // turn is read before any return below, so a rejected parameter is still consumed.
    const QXmlStreamAttributes attributes = xml.attributes();
    const QString &kindAttribute = m_paraAttributes.at(0);
    const QString &nameAttribute = m_paraAttributes.at(1);
    const QString &controlledAttribute = m_paraAttributes.at(2);
    // Units begin with a blank, so the text is taken as it stands.
    const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
    if (!attributes.hasAttribute(kindAttribute))
        return;
    bool ok = false;
    const uint kind = attributes.value(kindAttribute).toUInt(&ok);
    if (!ok)
        return;
    // A parameter rejected here opens no group, so those after it take lower group indices than
    // they otherwise would.
    std::unique_ptr<ParaInfoBase> para = parseParameter(kind, text);
    if (!para)
        return;
    if (attributes.hasAttribute(nameAttribute))
        para->name = attributes.value(nameAttribute).toString();
    const bool controls = attributes.hasAttribute(controlledAttribute);
    if (controls)
        para->controlled = attributes.value(controlledAttribute).toShort();

    // From the first controlling parameter on, the rest of the type shares its value word.
    if (!grouping || type.groups.empty())
        type.groups.emplace_back();
    type.groups.back().paras.push_back(std::move(para));
    // Set only after the parameter is stored, so the controlling one still opens its own group.
    // With four parameters of which the second controls, the groups are [1] and [2, 3, 4].
    if (controls)
        grouping = true;
}

// A range text has the form min_max_step_decimals_unit: "0_100_1_0_ %" gives 0 to 100 in steps of
// 1, no decimals and the unit " %". Null means the parameter is to be dropped.
std::unique_ptr<ParaInfoBase> XmlAnalysis::parseParameter(uint kind, const QString &text) {
    const QStringList pieces = text.split(QLatin1Char('_'));
    if (kind == ParaInfoBase::ParaList) {
        auto list = std::make_unique<ParaListInfo>();
        list->labels = pieces;
        return list;
    }
    if (kind != ParaInfoBase::ParaRange && kind != ParaInfoBase::ParaRangeList)
        return nullptr;
    if (pieces.size() < 5)
        return nullptr;
    // The knobs divide by the step.
    const float step = pieces.at(2).toFloat();
    // Text that is no number also reads as 0 and is refused here.
    if (step == 0 || !qIsFinite(step))
        return nullptr;

    std::unique_ptr<ParaRangeInfo> range;
    if (kind == ParaInfoBase::ParaRange) {
        range = std::make_unique<ParaRangeInfo>();
        range->min = pieces.at(0).toFloat();
        range->max = pieces.at(1).toFloat();
    } else {
        auto rangeList = std::make_unique<ParaRangeListInfo>();
        const QStringList parts = pieces.at(1).split(QLatin1Char('#'));
        rangeList->min = pieces.at(0).toInt();
        // Each label after the number raises the maximum by one: "10#A#B" splits into three parts,
        // giving 10 + 3 - 1 = 12 and the labels A and B.
        rangeList->max = parts.at(0).toInt() + parts.size() - 1;
        rangeList->labels = parts.mid(1);
        range = std::move(rangeList);
    }
    range->step = step;
    range->decimals = pieces.at(3).toInt();
    range->unit = pieces.at(4);
    return range;
}

int XmlAnalysis::getModuleNum() const {
    return int(m_modules.size());
}

const ModuleTypeInfo *XmlAnalysis::typeAt(int m, int t) const {
    if (m < 0 || m >= int(m_modules.size()))
        return nullptr;
    const std::vector<ModuleTypeInfo> &types = m_modules[size_t(m)].types;
    if (t < 0 || t >= int(types.size()))
        return nullptr;
    return &types[size_t(t)];
}

// paraPos counts from 1 within the same module, so 3 means types[2]. It is followed once only: the
// owner's own paraPos plays no part.
const ModuleTypeInfo *XmlAnalysis::listOwner(int m, int t) const {
    const ModuleTypeInfo *type = typeAt(m, t);
    if (!type)
        return nullptr;
    const std::vector<ModuleTypeInfo> &types = m_modules[size_t(m)].types;
    if (type->paraPos < 1 || type->paraPos > types.size())
        return nullptr;
    return &types[type->paraPos - 1u];
}

QStringList XmlAnalysis::getModuleTypeNames(const int &m) const {
    QStringList names;
    if (m < 0 || m >= int(m_modules.size()))
        return names;
    for (const ModuleTypeInfo &type : m_modules[size_t(m)].types)
        names.append(type.name);
    return names;
}

QString XmlAnalysis::getModuleTypeName(int m, int t) const {
    const ModuleTypeInfo *type = typeAt(m, t);
    return type ? type->name : QString();
}

void XmlAnalysis::setModuleTypeName(const int &m, const int &t, const QString &name) {
    // typeAt hands out a const record, so it serves as the range check and the write goes through
    // the indices.
    if (typeAt(m, t))
        m_modules[size_t(m)].types[size_t(t)].name = name;
}

int XmlAnalysis::getModuleTypeParaNum(const int &m, const int &t) const {
    const ModuleTypeInfo *owner = listOwner(m, t);
    return owner ? int(owner->groups.size()) : -1;
}

// Types with the same paraPos get the same record, so a change made through this pointer shows in
// all of them.
ParaInfoBase *XmlAnalysis::getParaInfo(const int &m, const int &t, const int &group, const int &index) const {
    const ModuleTypeInfo *owner = listOwner(m, t);
    if (!owner || group < 0 || group >= int(owner->groups.size()))
        return nullptr;
    const ParaGroupInfo &paras = owner->groups[size_t(group)];
    if (index < 0 || index >= int(paras.paras.size()))
        return nullptr;
    return paras.paras[size_t(index)].get();
}

bool XmlAnalysis::isNeedImport(const int &m, const int &t) const {
    const ModuleTypeInfo *type = typeAt(m, t);
    return type && type->import != 0;
}
