// The module parameter page: the type list and one control per parameter of the open module,
// the road of a knob edit into the edit buffer, DELAY's tempo sync, and the refresh from the image.
#include "modulepage.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "cglobaldatafunpro.h"
#include "circlesliderwithspinbox.h"
#include "commonhelper.h"
#include "delaytemposync.h"
#include "devicecmd.h"
#include "mycombobox.h"
#include "refresh.h"
#include "singleton.h"
#include "xmlanalysis.h"

int Restore_Time_data = 0;
int Restore_Time_data2 = 0;

namespace {

constexpr int FxMixRow = 2;
constexpr int FxSerial = 0;

const char *const MarkedKnob =
    "CustomCircleSlider {qproperty-backgroundImage: url(://resource/img/exp/exp_range_btn_bg.png);}";
const char *const UnmarkedKnob = "CustomCircleSlider {qproperty-backgroundImage: "
                                 "url(:/resource/img/presetPara/paraSetting/background.png);}";

QString markLook(bool marked) {
    return QString::fromLatin1(marked ? MarkedKnob : UnmarkedKnob);
}

QString normalLook(bool marked) {
    return "QLineEdit#paraLineEdit{color:#CACACA;} QLabel#paraName{color:#CACACA;} " + markLook(marked);
}

QString greyLook(bool marked) {
    return "QLineEdit#paraLineEdit{color:#828282;} QLabel#paraName{color:#828282;} " + markLook(marked);
}

// Only the horizontal scroll bar: the rows scroll sideways when a type has many parameters.
const char *const ParaListViewSheet =
    "QScrollBar:horizontal{height:8px;background:transparent;}"
    "QScrollBar::handle:horizontal{height:8px;min-width:10px;border-radius:4px;"
    "border-image:url(://resource/img/preset_pulldown_nor.png);}"
    "QScrollBar::handle:horizontal:hover{border-image:url(://resource/img/preset_pulldown_hover.png);}"
    "QScrollBar::handle:horizontal:pressed{border-image:url(://resource/img/preset_pulldown_pressed.png);}"
    "QScrollBar::sub-line:horizontal{width:15px;background:transparent;subcontrol-position:left;}"
    "QScrollBar::add-line:horizontal{width:15px;background:transparent;subcontrol-position:right;}"
    "QScrollBar::sub-line:horizontal:hover,QScrollBar::add-line:horizontal:hover{background:rgb(68, 69, 73);}"
    "QScrollBar::add-page:horizontal,QScrollBar::sub-page:horizontal{background:transparent;}";

XmlAnalysis *catalogue() {
    return Singleton<XmlAnalysis>::getInstance();
}

// Parameter g of module m is marked when either pedal controls it.
bool isMarked(int m, int g) {
    // The accessor object has no reader of the EXP marks.
    QMutexLocker lock(&g_globalDataLock);
    const ModuleBlock block = moduleBlock(GlobalData.CurPreset, m);
    if (block.isNull() || g < 0 || g >= block.paramCount())
        return false;
    return block.Exp(ModuleBlock::Exp1Mark, g) != 0 || block.Exp(ModuleBlock::Exp2Mark, g) != 0;
}

// The beat of the tempo that the tap-tempo setting selects; 0 when there is none.
int currentBeat() {
    // The accessor object has no reader of the two tempos; the byte that picks one is read with them.
    QMutexLocker lock(&g_globalDataLock);
    return DelayTempoSync::beatMs(GlobalData.SystemBlock.Para[SYS_TAP_TEMPO], GlobalData.CurPreset.Tempo,
                                  GlobalData.GlobalTempo);
}

int &rememberedTime(int timeRow) {
    return timeRow == 1 ? Restore_Time_data2 : Restore_Time_data;
}

// A stored type outside the module's types (from a file or the unit) shows the first type, and
// nothing is written back until the user chooses one.
int shownType(int m, int t) {
    const int count = catalogue()->getModuleTypeNames(m).size();
    return (t >= 0 && t < count) ? t : 0;
}

} // namespace

ModulePage::ModulePage(QObject *parent) : QObject(parent) {}

void ModulePage::setKnobColour(const QString &colour) {
    const int moduleCount = catalogue()->getModuleNum();
    paraColorList.clear();
    paraBgColorList.clear();
    for (int i = 0; i < moduleCount; ++i) {
        paraColorList.append(colour);
        paraBgColorList.append("#666666");
    }
}

QWidget *ModulePage::paraSetInit() {
    m_typeList = new MyComboBox;
    m_typeList->setObjectName("stompBox");
    m_typeList->setFixedSize(195, 36);
    auto *popupView = new QListView;
    popupView->setFixedWidth(195);
    m_typeList->setView(popupView);
    QWidget *popup = m_typeList->view()->window();
    popup->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    popup->setAttribute(Qt::WA_TranslucentBackground);
    m_typeList->setEditable(true);
    m_typeList->setStyleSheet("QComboBox{combobox-popup:0;}");
    m_typeList->setMaxVisibleItems(10);
    // The home page is the requested page now, so the list ends up not editable.
    m_typeList->showPopup();
    connect(m_typeList, SIGNAL(currentIndexChanged(int)), this, SLOT(slotModuleTypeComboxChanged(int)));

    auto *titleRow = new QWidget;
    titleRow->setObjectName("moduleNameTopWidget");
    titleRow->setFixedWidth(600);
    auto *titleLayout = new QHBoxLayout(titleRow);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->addSpacing(39);
    titleLayout->addWidget(m_typeList);
    titleLayout->addWidget(getNeedImportWidget());
    titleLayout->addStretch();

    m_paraModel = new QStandardItemModel(this);
    m_paraListView = new QListView;
    m_paraListView->setObjectName("moduleParaListView");
    m_paraListView->setModel(m_paraModel);
    m_paraListView->setFlow(QListView::LeftToRight);
    m_paraListView->setResizeMode(QListView::Adjust);
    m_paraListView->setViewMode(QListView::ListMode);
    m_paraListView->setItemDelegate(&m_noFocusDelegate);
    m_paraListView->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_paraListView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_paraListView->setMaximumHeight(245);
    m_paraListView->setStyleSheet(ParaListViewSheet);

    auto *viewBk = new QWidget;
    viewBk->setObjectName("moduleParaListViewBk");
    auto *viewLayout = new QHBoxLayout(viewBk);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    viewLayout->addSpacing(8);
    viewLayout->addWidget(m_paraListView);
    viewLayout->addSpacing(8);

    auto *page = new QWidget;
    page->setObjectName("paraWidget");
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addSpacing(43);
    pageLayout->addWidget(titleRow);
    pageLayout->addWidget(viewBk);
    pageLayout->addSpacing(8);
    return page;
}

QWidget *ModulePage::getNeedImportWidget() {
    if (m_importWidget)
        return m_importWidget;
    m_importWidget = new QWidget;
    auto *layout = new QHBoxLayout(m_importWidget);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(0, 3, 0, 0);
    layout->setSpacing(22);
    auto *importButton = new QPushButton(m_importWidget);
    importButton->setObjectName("importButton");
    auto *deleteButton = new QPushButton(m_importWidget);
    deleteButton->setObjectName("deleteButton");
    layout->addWidget(importButton);
    layout->addWidget(deleteButton);
    connect(importButton, &QPushButton::clicked, this, &ModulePage::importClicked);
    connect(deleteButton, &QPushButton::clicked, this, &ModulePage::deleteClicked);
    m_importWidget->hide();
    return m_importWidget;
}

void ModulePage::fillTypeList(int m, int t) {
    Refresh::setItems(m_typeList, catalogue()->getModuleTypeNames(m), t);
}

void ModulePage::moduleTypeNameListInit(const int &m) {
    m_openModule = m;
    const int t = shownType(m, m_cGlobalDataFunPro.GetModuleType(ModuleNumDef(m)));
    fillTypeList(m, t);
    presetParaListInit(m, t);
    flagOfDial(t);
}

// The unit reported another type for the open module, with its values: the page shows them as they
// came. Nothing is loaded or cleared, and only the user's next change sends.
void ModulePage::setModuleTypeValue(const int &m, const int &t) {
    // A type the module does not have shows as its first type.
    const int shown = shownType(m, t);
    Refresh::setCurrentIndex(m_typeList, shown);
    presetParaListInit(m, shown);
    flagOfDial(shown);
}

void ModulePage::flushTypeList(const int &m) {
    fillTypeList(m, shownType(m, m_cGlobalDataFunPro.GetModuleType(ModuleNumDef(m))));
}

void ModulePage::presetParaListInit(const int &m, const int &t) {
    const int n = std::max(catalogue()->getModuleTypeParaNum(m, t), 0);
    getNeedImportWidget()->setVisible(catalogue()->isNeedImport(m, t));
    DLYchangeTIME(m, t);

    if (m_paraModel->rowCount() > n) {
        for (int row = n; row < m_paraModel->rowCount(); ++row) {
            const QModelIndex index = m_paraModel->index(row, 0);
            if (QWidget *control = m_paraListView->indexWidget(index)) {
                m_paraListView->setIndexWidget(index, nullptr);
                control->setParent(nullptr);
                control->deleteLater();
            }
        }
        m_paraModel->removeRows(n, m_paraModel->rowCount() - n);
    }
    while (m_paraModel->rowCount() < n) {
        auto *item = new QStandardItem;
        item->setSizeHint(QSize(180, 140));
        m_paraModel->appendRow(item);
    }

    for (int g = 0; g < n; ++g) {
        const ParaInfoBase *info = catalogue()->getParaInfo(m, t, g, 0);
        if (!info)
            continue;
        const int v = m_cGlobalDataFunPro.GetData(ModuleNumDef(m), ushort(t), uchar(g));
        CircleSliderWithSpinBox *control = getParaWidget(m, info, v, t, g);
        if (!control)
            continue;
        const QModelIndex index = m_paraModel->index(g, 0);
        QPointer<QWidget> previous = m_paraListView->indexWidget(index);
        m_paraListView->setIndexWidget(index, control);
        if (previous) {
            previous->hide();
            previous->deleteLater();
        }
    }
}

CircleSliderWithSpinBox *ModulePage::getParaWidget(int m, const ParaInfoBase *info, int value, int t, int g) {
    if (!info)
        return nullptr;
    const QString background = m < paraBgColorList.size() ? paraBgColorList[m] : QString("#666666");
    const QString colour = m < paraColorList.size() ? paraColorList[m] : QString("#63E38C");
    CircleSliderWithSpinBox *control = nullptr;
    if (info->type == ParaInfoBase::ParaRange) {
        const auto *range = static_cast<const ParaRangeInfo *>(info);
        control = new CircleSliderWithSpinBox(background, colour, range->name, range->max, range->min,
                                              range->step, range->decimals, range->unit);
    } else if (info->type == ParaInfoBase::ParaList) {
        const auto *list = static_cast<const ParaListInfo *>(info);
        control = new CircleSliderWithSpinBox(background, colour, list->name, list->labels);
    } else {
        return nullptr;
    }

    // A value beyond the range is corrected in the edit buffer silently: no send, no change mark.
    if (value > control->getMaxValue())
        m_cGlobalDataFunPro.SetData(ModuleNumDef(m), ushort(t), ushort(g), ushort(control->getMaxValue()));
    else if (value < control->getMinValue())
        m_cGlobalDataFunPro.SetData(ModuleNumDef(m), ushort(t), ushort(g), ushort(control->getMinValue()));
    Refresh::setValue(control, value);
    connect(control, &ParaWidgetBase::valueChanged, this, &ModulePage::paraValueChanged);
    return control;
}

CircleSliderWithSpinBox *ModulePage::paraControl(int row) const {
    if (!m_paraModel || row < 0 || row >= m_paraModel->rowCount())
        return nullptr;
    return qobject_cast<CircleSliderWithSpinBox *>(m_paraListView->indexWidget(m_paraModel->index(row, 0)));
}

void ModulePage::flagOfDial(int t) {
    if (!paraControl(0)) {
        qDebug() << "获取信息失败";
        return;
    }
    const int m = m_openModule;
    const int n = catalogue()->getModuleTypeParaNum(m, t);
    if (m > MODULE_REVERB || n < 1)
        return;

    std::vector<int> timeRows;
    if (m == MODULE_DELAY)
        for (const DelayTempoSync::SyncRow &row : DelayTempoSync::syncRows(t))
            timeRows.push_back(row.timeRow);

    for (int g = 0; g < n; ++g) {
        CircleSliderWithSpinBox *control = paraControl(g);
        if (!control)
            continue;
        const bool marked = isMarked(m, g);
        if (m == MODULE_FX && g == FxMixRow) {
            // The serial loop has no mix.
            if (t == FxSerial) {
                CommonHelper::setStyleSheet(control, greyLook(marked));
                control->setEnabled(false);
            } else {
                CommonHelper::setStyleSheet(control, normalLook(marked));
            }
            continue;
        }
        if (m == MODULE_DELAY && std::find(timeRows.begin(), timeRows.end(), g) != timeRows.end()) {
            int syncRow = -1;
            for (const DelayTempoSync::SyncRow &row : DelayTempoSync::syncRows(t))
                if (row.timeRow == g)
                    syncRow = row.syncRow;
            // A synced time follows the tempo and cannot be turned.
            const bool synced = m_cGlobalDataFunPro.GetData(MODULE_DELAY, ushort(t), uchar(syncRow)) > 0;
            CommonHelper::setStyleSheet(control, synced ? greyLook(marked) : normalLook(marked));
            control->setEnabled(!synced);
            continue;
        }
        CommonHelper::setStyleSheet(control, markLook(marked));
    }
}

void ModulePage::slotModuleTypeComboxChanged(int currentRow) {
    if (currentRow == -1)
        return;
    const int m = m_openModule;
    emit clearExpData(m);
    ChangeDefaultTypeData(m, currentRow);
    if (m_cGlobalDataFunPro.GetModuleType(ModuleNumDef(m)) == currentRow) {
        presetParaListInit(m, currentRow);
    } else {
        presetParaListInit(m, currentRow);
        m_cGlobalDataFunPro.SetModuleType(ModuleNumDef(m), ushort(currentRow));
        // A type change goes at once, without a page request.
        const int cmd = getModuleCmd(m);
        if (cmd >= 0)
            emit moduleCommandDue(cmd);
    }
    flagOfDial(currentRow);
}

void ModulePage::ChangeDefaultTypeData(int m, int t) {
    if (!isValidModule(m))
        return;
    // The accessor object has no loader of a type's default row.
    QMutexLocker lock(&g_globalDataLock);
    loadDefaultTypeValues(GlobalData.CurPreset, m, t + 1);
}

void ModulePage::DLYchangeTIME(int m, int t) {
    if (m != MODULE_DELAY)
        return;
    const int beat = currentBeat();
    Restore_Time_data = Restore_Time_data2 = DelayTempoSync::quarterStep(beat);
    for (const DelayTempoSync::SyncRow &row : DelayTempoSync::syncRows(t)) {
        const int sync = m_cGlobalDataFunPro.GetData(MODULE_DELAY, ushort(t), uchar(row.syncRow));
        if (sync > 0)
            m_cGlobalDataFunPro.SetData(MODULE_DELAY, ushort(t), ushort(row.timeRow),
                                        ushort(DelayTempoSync::syncTimeStep(beat, sync)));
    }
}

int ModulePage::getModuleCmd(const int &m) {
    return isValidModule(m) ? CmdModuleData + m : -1;
}

void ModulePage::paraValueChanged(int value) {
    int r = -1;
    for (int row = m_paraModel->rowCount() - 1; row >= 0; --row) {
        if (m_paraListView->indexWidget(m_paraModel->index(row, 0)) == sender()) {
            r = row;
            break;
        }
    }
    if (r < 0)
        return;
    const int t = m_typeList->currentIndex();
    const int m = m_openModule;

    if (m == MODULE_DELAY)
        for (const DelayTempoSync::SyncRow &row : DelayTempoSync::syncRows(t))
            if (row.syncRow == r)
                tempoSyncStep(row.syncRow, row.timeRow, value);

    // The image may already hold it (a report stored it before the page showed it): nothing to send.
    if (m_cGlobalDataFunPro.GetData(ModuleNumDef(m), ushort(t), uchar(r)) == value)
        return;
    // Only the user's moves get here: a refresh never reaches this slot.
    g_parameter_change = 1;
    m_cGlobalDataFunPro.SetData(ModuleNumDef(m), ushort(t), ushort(r), ushort(value));

    // While the unit shows the EXP page it must not be switched away by a knob.
    if (m_moduleSendPending || m_cGlobalDataFunPro.RequestedPage.load() == UI_EXP)
        return;
    emit homePageRequested(m);
    m_moduleSendPending = true;
    // The send thread builds the frame from the image, so it carries every edit of the burst.
    QTimer::singleShot(BurstMs, this, [this]() {
        m_moduleSendPending = false;
        const int cmd = getModuleCmd(m_openModule);
        if (cmd >= 0)
            emit moduleCommandDue(cmd);
    });
}

// The user turned a sync row: its time follows as part of the same edit, and goes with the
// module frame of the burst.
void ModulePage::tempoSyncStep(int syncRow, int timeRow, int value) {
    const int beat = currentBeat();
    int time = 0;
    {
        // The accessor object has no writer of the EXP marks: DELAY's block is read and written here.
        QMutexLocker lock(&g_globalDataLock);
        ModuleBlock block = moduleBlock(GlobalData.CurPreset, MODULE_DELAY);
        if (value != 0) {
            if (block.Value(syncRow) == 0)
                rememberedTime(timeRow) = block.Value(timeRow);
            // A synced time is not under a pedal; the unit learns it with the module frame.
            block.Exp(ModuleBlock::Exp1Mark, timeRow) = 0;
            block.Exp(ModuleBlock::Exp2Mark, timeRow) = 0;
        }
        time = value != 0 ? DelayTempoSync::syncTimeStep(beat, value) : rememberedTime(timeRow);
    }
    CircleSliderWithSpinBox *control = paraControl(timeRow);
    if (!control)
        return;
    const bool synced = value != 0;
    CommonHelper::setStyleSheet(control,
                                synced ? greyLook(false) : normalLook(isMarked(MODULE_DELAY, timeRow)));
    control->setEnabled(!synced);
    Refresh::setValue(control, time);
    // The time the knob shows, within its range.
    m_cGlobalDataFunPro.SetData(MODULE_DELAY, ushort(m_typeList->currentIndex()), ushort(timeRow),
                                ushort(control->value()));
}

void ModulePage::refreshParaRows(int m, int t, bool lastFirst) {
    const int n = catalogue()->getModuleTypeParaNum(m, t);
    for (int k = 0; k < n; ++k) {
        const int i = lastFirst ? n - 1 - k : k;
        ParaWidgetBase *row = paraControl(i);
        if (!row)
            continue;
        const int d = m_cGlobalDataFunPro.GetData(static_cast<ModuleNumDef>(m), ushort(t), uchar(i));
        Refresh::setValue(row, d == -1 ? 0 : d);
    }
}

void ModulePage::refreshFromImage(int m, Report report) {
    const auto module = static_cast<ModuleNumDef>(m);
    const int t = m_cGlobalDataFunPro.GetModuleType(module);
    if (t != m_typeList->currentIndex()) {
        setModuleTypeValue(m, t);
        return;
    }
    if (report == Report::Selected) {
        refreshParaRows(m, t, true);
        return;
    }
    if (m != MODULE_DELAY) {
        refreshParaRows(m, t, false);
        return;
    }

    // DELAY: a time that the unit's tempo sync is about to replace is remembered, so that it can be
    // put back when sync goes off.
    const std::vector<DelayTempoSync::SyncRow> rows = DelayTempoSync::syncRows(t);
    std::vector<int> shownTime, shownSync;
    for (const DelayTempoSync::SyncRow &row : rows) {
        ParaWidgetBase *time = paraControl(row.timeRow);
        ParaWidgetBase *sync = paraControl(row.syncRow);
        shownTime.push_back(time ? time->value() : 0);
        shownSync.push_back(sync ? sync->value() : -1);
    }
    refreshParaRows(m, t, false);
    bool syncChanged = false;
    for (size_t k = 0; k < rows.size(); ++k) {
        const int syncNow = m_cGlobalDataFunPro.GetData(module, ushort(t), uchar(rows[k].syncRow));
        if (shownSync[k] == 0 && syncNow != 0 && syncNow != -1)
            rememberedTime(rows[k].timeRow) = shownTime[k];
        ParaWidgetBase *sync = paraControl(rows[k].syncRow);
        syncChanged = syncChanged || (sync && sync->value() != shownSync[k]);
    }
    // A time follows its sync row's look: grey and locked while synced.
    if (syncChanged)
        flagOfDial(t);
}
