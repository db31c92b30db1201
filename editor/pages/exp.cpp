/*
 * Lets the user assign module parameters to two expression pedals and set the range each pedal
 * sweeps, in two panes run by the same code. Choosing a module rebuilds the parameter rows;
 * choosing a row loads its stored max, min and mark from the edit buffer into the dials, fields
 * and colours. User actions write these words back under g_globalDataLock and then emit
 * expValueChanged. Changes from outside enter through flushList and refreshExpValue, which use the
 * quiet Refresh setters and so report nothing.
 */
#include "exp.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMutexLocker>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "cglobaldatafunpro.h"
#include "customcircleslider.h"
#include "globaldata.h"
#include "paravalueformat.h"
#include "refresh.h"
#include "singleton.h"
#include "xmlanalysis.h"

namespace {

const char *const ParamListSheet =
    "QListWidget {\t\t\t\t\t\t\tcolor: white; border: none; font-size: 12px; "
    "border-image:url(:/resource/img/exp/exp1_canshu_bg.png);}    QListWidget::item { border-bottom: 1px "
    "solid rgb(72, 72, 72);margin-left:20px;margin-right:20px; } ";
const char *const ParamScrollSheet =
    "QScrollBar:vertical{    "
    "width:4px;background:rgba(0,0,0,0%);margin:0px,0px,0px,0px;padding-top:0px;padding-bottom:0px;"
    "padding-left:0px;padding-right:0px;}QScrollBar::handle:vertical{width:4px;background:rgba(61,66,71,100%)"
    ";border-radius:2px;min-height:20;}QScrollBar::handle:vertical:hover{width:4px;background:rgba(76,80,84,"
    "100%);border-radius:2px;min-height:20;}QScrollBar::handle:vertical:pressed{width:4px; "
    "background:rgba(104,111,117,100%);border-radius:2px;min-height:20;}QScrollBar::add-page:vertical,"
    "QScrollBar::sub-page:vertical{background:rgba(0,0,0,0%);border-radius:4px;}";
const char *const RowSheet = "background:rgba(0, 0, 0, 1);color:rgba(166, 166, 166, 1);";
const char *const SelectedRowSheet = "background:rgba(50, 174, 90, 1);color:rgba(255, 255, 255, 1);";
// The qproperty- prefix makes the style sheet set the dial's backgroundImage property, so swapping
// between this sheet and the next one swaps the picture.
const char *const AssignedDialSheet =
    "qproperty-backgroundImage: url(://resource/img/exp/exp_range_btn_bg.png);";
const char *const UnassignedDialSheet = "qproperty-backgroundImage: url(://resource/img/exp/exp_btn3.png);";

// The parameters a pedal never sweeps: lists and the delay's tempo divisions.
bool isNeverSwept(const QString &name) {
    // The match is exact, so "TIME" and "TIME 1" still get a row although "TEMPO" and "TEMPO 1" do
    // not.
    static const QStringList hidden{"RATIO", "TUBE", "WAVEFORM", "TEMPO", "TEMPO 1", "TEMPO 2"};
    return hidden.contains(name);
}

// Rows whose step 0 reads "OFF".
bool hasOff(const QString &name) {
    static const QStringList names{"LOW CUT", "HI CUT", "LOW-CUT", "HI-CUT"};
    return names.contains(name);
}

// The EXP arrays of a pedal: Max, Min and Mark of EXP 1 or EXP 2.
enum Word { WordMax = 0, WordMin = 1, WordMark = 2 };

// The order of the tests matters: the module is checked before it indexes ModuleParamCount. An
// index of -1, which currentIndex gives when no row is selected, is refused here too.
bool isValidSlot(int pedal, int module, int index) {
    return (pedal == 1 || pedal == 2) && isValidModule(module) && index >= 0 &&
           index < ModuleParamCount[module];
}

// Gives a reference into the edit buffer, so a caller can read or write through it. It checks
// nothing: the caller must have passed isValidSlot and must hold g_globalDataLock for as long as
// it uses the reference. The six arrays run Max, Min, Mark for EXP 1, then the same for EXP 2;
// pedal 2 with WordMin gives (2 - 1) * 3 + 1 = 4.
ushort &expWord(int pedal, int module, Word word, int index) {
    return moduleBlock(GlobalData.CurPreset, module)
        .Exp(ModuleBlock::ExpArray((pedal - 1) * 3 + word), index);
}

// A copy of the three words of one slot. Max and min are dial positions counted in steps from 0,
// not values in the parameter's unit; a mark other than 0 means the parameter is assigned.
struct Assignment {
    ushort max = 0;
    ushort min = 0;
    ushort mark = 0;
};

// An invalid slot reads as all zeros, that is, as not assigned. The three words are copied under
// one lock, so they belong together. Callers that already hold the lock call this as well, which
// needs g_globalDataLock to be recursive.
Assignment storedAssignment(int pedal, int module, int index) {
    if (!isValidSlot(pedal, module, index))
        return {};
    QMutexLocker lock(&g_globalDataLock);
    return {expWord(pedal, module, WordMax, index), expWord(pedal, module, WordMin, index),
            expWord(pedal, module, WordMark, index)};
}

// The switch cannot assign a parameter that the unit's own settings hold fixed: the MIX of a serial
// loop, and a delay time while its tempo division is not OFF.
bool switchLocked(int module, const QString &name) {
    // Other modules have no locked parameters, so they return before the lock is taken.
    if (module != MODULE_FX && module != MODULE_DELAY)
        return false;
    QMutexLocker lock(&g_globalDataLock);
    const ModuleBlock block = moduleBlock(GlobalData.CurPreset, module);
    const int type = block.Type();
    if (module == MODULE_FX)
        return type == 1 && name == QLatin1String("MIX");
    // The position of the tempo division depends on the delay type: type 5 keeps it in value 3,
    // type 9 has one for each of its two times in values 3 and 4, and the remaining types keep it
    // in value 2.
    if (type == 5)
        return name == QLatin1String("TIME") && block.Value(3) != 0;
    if (type == 9)
        return (name == QLatin1String("TIME 1") && block.Value(3) != 0) ||
               (name == QLatin1String("TIME 2") && block.Value(4) != 0);
    return name == QLatin1String("TIME") && block.Value(2) != 0;
}

// Finds the label by the object name TotalList gives it, so the two names must stay equal. A null
// row gives null, which lets callers pass the result of rowWidget unchecked; rowSwitch works the
// same way.
QLabel *rowLabel(QWidget *row) {
    return row ? row->findChild<QLabel *>("exp_Label") : nullptr;
}

QPushButton *rowSwitch(QWidget *row) {
    return row ? row->findChild<QPushButton *>("buttonEXP") : nullptr;
}

QVBoxLayout *column(QWidget *parent) {
    auto *layout = new QVBoxLayout(parent);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace

Exp::Exp(QWidget *parent) : QWidget(parent) {
    setObjectName("Exp");
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // The pedal numbers must be set before UIInit, because paneInit and rangeInit pick the titles
    // and the slots to connect by them.
    m_panes[0].pedal = 1;
    m_panes[1].pedal = 2;
    UIInit();
}

void Exp::UIInit() {
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    outer->addWidget(frame);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(54, 20, 54, 32);
    layout->setSpacing(41);
    layout->addWidget(TopLayoutInit());
    layout->addWidget(bodyInit());
}

QWidget *Exp::TopLayoutInit() {
    auto *top = new QWidget(this);
    auto *layout = new QHBoxLayout(top);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *logo = new QWidget(top);
    logo->setObjectName("logoExpWidget");
    logo->setFixedSize(36, 36);
    layout->addWidget(logo);
    layout->addSpacing(15);
    auto *title = new QLabel(tr("EXPRESSION PEDAL"), top);
    title->setObjectName("expTitle");
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title->setFixedHeight(20);
    layout->addWidget(title);
    return top;
}

QWidget *Exp::bodyInit() {
    auto *body = new QWidget(this);
    auto *layout = new QHBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(paneInit(m_panes[0]));
    layout->addSpacing(16);
    layout->addWidget(paneInit(m_panes[1]));
    return body;
}

QWidget *Exp::paneInit(Pane &pane) {
    auto *w = new QWidget(this);
    w->setObjectName("wExp");
    auto *layout = new QHBoxLayout(w);
    layout->setContentsMargins(20, 0, 80, 0);
    layout->setSpacing(0);

    auto *left = new QVBoxLayout;
    // The range box stands clear of the panel's lower edge.
    left->setContentsMargins(0, 10, 0, 24);
    left->setSpacing(0);
    auto *title = new QLabel(pane.pedal == 1 ? tr("EXP 1 ") : tr("EXP 2 "), w);
    title->setObjectName("titleExp");
    left->addWidget(title);
    left->addSpacing(22);

    pane.modules = new QListWidget(w);
    pane.modules->setObjectName("ListEXP2");
    pane.modules->setFixedSize(204, 280);
    pane.modules->setAttribute(Qt::WA_MacShowFocusRect, false);
    // The row number of this list is used as the module number throughout the page, so the order
    // of the names must follow the module numbering.
    for (const QString &name : {tr("DYN"), tr("WAH"), tr("DS"), tr("AMP"), tr("CAB"), tr("FX LOOP"), tr("NS"),
                                tr("EQ"), tr("MOD"), tr("DELAY"), tr("REVERB")}) {
        auto *item = new QListWidgetItem(name, pane.modules);
        item->setTextAlignment(Qt::AlignCenter);
    }
    left->addWidget(pane.modules);
    left->addSpacing(5);
    left->addWidget(rangeInit(pane));
    layout->addLayout(left);
    layout->addSpacing(24);

    pane.params = new QListWidget(w);
    pane.params->setFixedSize(257, 446);
    pane.params->setAttribute(Qt::WA_MacShowFocusRect, false);
    pane.params->setStyleSheet(ParamListSheet);
    pane.params->verticalScrollBar()->setStyleSheet(ParamScrollSheet);
    layout->addWidget(pane.params);

    // Rows set from the image are set quietly (Refresh), so these handlers see the user's choices only.
    connect(pane.modules, &QListWidget::currentRowChanged, this,
            pane.pedal == 1 ? &Exp::exp1CurrentRowChanged : &Exp::exp2CurrentRowChanged);
    connect(pane.params, &QListWidget::currentItemChanged, this,
            pane.pedal == 1 ? &Exp::changeTotal1 : &Exp::changeTotal2);
    return w;
}

QWidget *Exp::rangeInit(Pane &pane) {
    auto *range = new QWidget(this);
    range->setObjectName("rangeWidget");
    range->setFixedSize(204, 148);
    auto *layout = new QHBoxLayout(range);
    layout->setSpacing(30);
    // Room above and below the two columns, so their unit labels stand clear of the box's edge.
    layout->setContentsMargins(0, 15, 0, 16);
    // Min is built first and so stands on the left, which is why the L slots below serve Min and
    // the R slots serve Max.
    for (Bound bound : {Min, Max}) {
        auto *col = new QWidget(range);
        col->setFixedSize(70, 117);
        QVBoxLayout *colLayout = column(col);
        auto *dial = new CustomCircleSlider(col);
        dial->setObjectName("expDial");
        dial->setStyleSheet(UnassignedDialSheet);
        auto *field = new QLineEdit(col);
        field->setObjectName("rangeEdit");
        field->setFixedSize(44, 20);
        field->setAlignment(Qt::AlignCenter);
        field->setContextMenuPolicy(Qt::NoContextMenu);
        auto *unit = new QLabel(col);
        unit->setFixedSize(44, 20);
        unit->setAlignment(Qt::AlignCenter);
        colLayout->addWidget(dial, 0, Qt::AlignCenter);
        colLayout->addWidget(field, 0, Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignBottom);
        colLayout->addWidget(unit, 0, Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignTop);
        layout->addWidget(col);
        pane.dial[bound] = dial;
        pane.field[bound] = field;
        pane.unit[bound] = unit;
        // The lambda keeps a reference to the pane. That holds because the panes are elements of
        // the member array m_panes and never move while the page exists.
        connect(field, &QLineEdit::editingFinished, this,
                [this, &pane, bound]() { valueTyped(pane, bound); });
    }
    using Slot = void (Exp::*)();
    const Slot minSlot = pane.pedal == 1 ? &Exp::slot_dialL1ValueChanged : &Exp::slot_dialL2ValueChanged;
    const Slot maxSlot = pane.pedal == 1 ? &Exp::slot_dialR1ValueChanged : &Exp::slot_dialR2ValueChanged;
    connect(pane.dial[Min], &CustomCircleSlider::valueChanged, this, minSlot);
    connect(pane.dial[Max], &CustomCircleSlider::valueChanged, this, maxSlot);
    return range;
}

// Fills the parameter list of a module and shows its first row, reporting nothing.
void Exp::moduleChilderLayoutInit(Pane &pane, int module) {
    // Without a selected module the function returns before clearing, so the rows of the previous
    // module stay.
    if (module < 0) {
        qDebug() << "index error";
        return;
    }
    // Clearing with signals on would run parameterChosen while the list is being rebuilt, and that
    // would store and report a range.
    Refresh::clear(pane.params);

    XmlAnalysis *catalogue = Singleton<XmlAnalysis>::getInstance();
    const int type = m_cGlobalDataFunPro.GetModuleType(ModuleNumDef(module));
    const int count = catalogue->getModuleTypeParaNum(module, type);
    for (int i = 0; i < count; ++i) {
        const ParaInfoBase *info = catalogue->getParaInfo(module, type, i, 0);
        if (!info || isNeverSwept(info->name))
            continue;
        auto *item = new QListWidgetItem(pane.params);
        item->setSizeHint(QSize(200, 60));
        // The item carries the parameter's catalogue index, as skipped parameters shift the rows.
        // If parameter 0 is hidden, row 0 carries 1, and that 1 is what is stored and reported.
        item->setData(Qt::UserRole, i);
        pane.params->setItemWidget(item, TotalList(pane, module, i, info->name));
    }

    // The row must become current first, because getRange finds the stored words through
    // currentIndex. The highlight step must also come before getRange, because it sets offFlag,
    // which the text of the fields depends on.
    Refresh::setCurrentRow(pane.params, 0);
    restyleColor(pane);
    on_listWidget_itemClicked(pane, rowWidget(pane, 0));
    getRange(pane, module, 0);
}

QWidget *Exp::TotalList(Pane &pane, int module, int index, const QString &name) {
    // Created without a parent; the list takes ownership when setItemWidget places it in its row.
    auto *w = new QWidget;
    auto *layout = new QHBoxLayout(w);
    auto *label = new QLabel(name, w);
    label->setObjectName("exp_Label");
    label->setFixedSize(145, 24);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    auto *button = new QPushButton(w);
    button->setObjectName("buttonEXP");
    button->setCheckable(true);
    // The lock is worked out only when the row is built, so a change of the tempo division or of
    // the loop type shows on the switch after the list is filled again.
    button->setEnabled(!switchLocked(module, name));
    if (checkExpFlag(pane.pedal, module, index)) {
        qDebug() << "Check switch state:open";
        button->setChecked(true);
    }
    layout->addWidget(button);
    // Uses clicked because setChecked does not emit it: restoring a switch from the image is never
    // taken for a user's choice.
    connect(button, &QPushButton::clicked, this,
            [this, &pane, module, index](bool checked) { switchClicked(pane, module, index, checked); });
    return w;
}

// Resets every row to the plain look. It has to run before on_listWidget_itemClicked, which
// colours the new row but does not restore the one selected before.
void Exp::restyleColor(Pane &pane) {
    for (int row = 0; row < pane.params->count(); ++row)
        if (QLabel *label = rowLabel(rowWidget(pane, row)))
            label->setStyleSheet(RowSheet);
}

// Highlights a row and derives the pane's state from it: offFlag from the parameter's name, and
// the dial picture from the row's switch. An empty list gives a null widget and leaves the pane as
// it was.
void Exp::on_listWidget_itemClicked(Pane &pane, QWidget *widget) {
    QLabel *label = rowLabel(widget);
    if (!label)
        return;
    pane.offFlag = hasOff(label->text());
    label->setStyleSheet(SelectedRowSheet);
    const QPushButton *button = rowSwitch(widget);
    setDialBackgrounds(pane, button && button->isChecked());
}

void Exp::setDialBackgrounds(Pane &pane, bool assigned) {
    for (CustomCircleSlider *dial : pane.dial)
        dial->setStyleSheet(assigned ? AssignedDialSheet : UnassignedDialSheet);
}

// Sets up dials, fields and unit labels for a row, which must already be the current one, since
// the stored words are looked up by currentIndex. A list parameter or a missing catalogue entry
// leaves dialsShown false, and storeShownRange then keeps its hands off the stored words.
void Exp::getRange(Pane &pane, int module, int row) {
    const int type = m_cGlobalDataFunPro.GetModuleType(ModuleNumDef(module));
    // Hidden parameters leave gaps, so the row's own index names its catalogue entry.
    QListWidgetItem *rowItem = pane.params->item(row);
    const int entry = rowItem ? rowItem->data(Qt::UserRole).toInt() : row;
    const ParaInfoBase *info = Singleton<XmlAnalysis>::getInstance()->getParaInfo(module, type, entry, 0);
    // Until a numeric parameter set them up, the dials show no parameter of this row.
    pane.dialsShown = false;
    if (!info) {
        qDebug() << "获取失败";
        return;
    }
    if (info->type == ParaInfoBase::ParaList) {
        qDebug() << "TYPE=1";
        return;
    }
    if (info->type != ParaInfoBase::ParaRange)
        return;
    const auto *numeric = static_cast<const ParaRangeInfo *>(info);
    // The dials count steps from 0 to n; fieldFormat turns a position into the displayed number by
    // means of pane.range, which therefore has to be filled before the field texts are set.
    const int n = ParaValueFormat::stepCount(numeric->max, numeric->min, numeric->step);
    // The new range comes before the stored values, so the previous range never clamps them.
    for (CustomCircleSlider *dial : pane.dial)
        Refresh::setRange(dial, 0, n);
    pane.range = {numeric->min, numeric->max, numeric->step, numeric->decimals, numeric->unit};
    const Assignment stored = storedAssignment(pane.pedal, pane.modules->currentRow(), currentIndex(pane));
    for (Bound bound : {Min, Max}) {
        CustomCircleSlider *dial = pane.dial[bound];
        // A word beyond the range shows as the range's end; a user's choice stores it so.
        Refresh::setValue(dial, bound == Min ? stored.min : stored.max);
        pane.field[bound]->setText(fieldFormat(pane).textFromValue(dial->value()));
        pane.unit[bound]->setText(numeric->unit);
    }
    pane.dialsShown = true;
}

// Sets the row's switch without a report and repaints the dials to match. The row's widget may be
// missing; the dials are painted all the same.
void Exp::setFlagStatus(Pane &pane, bool on, int row) {
    qDebug() << "set flag:" << pane.pedal << (on ? "true" : "false");
    if (QPushButton *button = rowSwitch(rowWidget(pane, row)))
        Refresh::setChecked(button, on);
    setDialBackgrounds(pane, on);
}

void Exp::moduleChosen(Pane &pane) {
    const int module = pane.modules->currentRow();
    moduleChilderLayoutInit(pane, module);
    // A module without any shown parameter has no current item, so nothing is stored or sent.
    // Otherwise the first row counts as chosen by the user and its range goes out, just as in
    // parameterChosen.
    if (pane.params->currentItem()) {
        storeShownRange(pane);
        sendExpValue(pane.pedal - 1, module + 1, currentIndex(pane));
    }
}

void Exp::parameterChosen(Pane &pane) {
    QListWidgetItem *item = pane.params->currentItem();
    // With no current item there is no parameter to show or report.
    if (!item)
        return;
    const int module = pane.modules->currentRow();
    const int row = pane.params->currentRow();
    const int index = currentIndex(pane);
    qDebug() << (pane.pedal == 1 ? "TotalExp1:" : "TotalExp2:") << module << row << index;
    restyleColor(pane);
    on_listWidget_itemClicked(pane, pane.params->itemWidget(item));
    getRange(pane, module, row);
    storeShownRange(pane);
    sendExpValue(pane.pedal - 1, module + 1, index);
}

void Exp::switchClicked(Pane &pane, int module, int index, bool checked) {
    qDebug() << "set exp switch button state:" << pane.pedal << module << index
             << (checked ? "true" : "false");
    // The button knows its parameter index, not its row, so the row is looked up. A click on a
    // switch does not depend on its row being the current one.
    const int row = rowOfIndex(pane, index);
    qDebug() << (pane.pedal == 1 ? "set current row 1: " : "set current row 2: ") << row;
    // A row that was not current reports its old assignment first, through the parameter handler.
    if (row >= 0)
        pane.params->setCurrentRow(row);
    // The range is stored before the flag changes, so the single report from changeExpFlag carries
    // the shown max and min together with the new mark.
    setDialBackgrounds(pane, checked);
    storeShownRange(pane);
    changeExpFlag(pane.pedal, module, index, checked);
}

// Only the user moves a dial with its handler connected: the refreshes set it quietly.
void Exp::dialMoved(Pane &pane, Bound bound) {
    // The field is updated by setText, which also clears its modified mark, so a later loss of
    // focus does not count as typing. After that both bounds are stored, and setExpValue writes
    // the moved one and sends the report.
    const int value = pane.dial[bound]->value();
    pane.field[bound]->setText(fieldFormat(pane).textFromValue(value));
    storeShownRange(pane);
    setExpValue(pane.pedal, pane.modules->currentRow(), currentIndex(pane), bound, value);
}

// What the user acts on is the range the dials show: a stored word beyond the range is stored as
// shown before the assignment goes out, so the unit gets the numbers of the fields.
void Exp::storeShownRange(Pane &pane) {
    const int module = pane.modules->currentRow();
    const int index = currentIndex(pane);
    // While a list parameter is selected the dials still hold the range of an earlier row;
    // dialsShown keeps those positions from being written into this parameter's words.
    if (!pane.dialsShown || !isValidSlot(pane.pedal, module, index))
        return;
    QMutexLocker lock(&g_globalDataLock);
    // If the stored max is 120 and the dial ends at 100, the dial stands at 100 and 100 is written
    // back here.
    expWord(pane.pedal, module, WordMin, index) = ushort(pane.dial[Min]->value());
    expWord(pane.pedal, module, WordMax, index) = ushort(pane.dial[Max]->value());
}

void Exp::valueTyped(Pane &pane, Bound bound) {
    // Leaving a field that the user did not edit reports nothing.
    if (!pane.field[bound]->isModified())
        return;
    CustomCircleSlider *dial = pane.dial[bound];
    // Nothing is stored here: the dial's valueChanged signal leads to dialMoved, which stores and
    // reports the new position.
    dial->setValue(fieldFormat(pane).valueFromText(pane.field[bound]->text()));
    // The dial clamps a value beyond its range; the field shows what the dial holds.
    pane.field[bound]->setText(fieldFormat(pane).textFromValue(dial->value()));
}

bool Exp::checkExpFlag(int pedal, int module, int index) const {
    return storedAssignment(pedal, module, index).mark != 0;
}

void Exp::changeExpFlag(int pedal, int module, int index, bool on) {
    qDebug() << "change flag" << pedal << module << index << (on ? "true" : "false");
    if (!isValidSlot(pedal, module, index))
        return;
    Assignment a;
    {
        // The inner block ends the lock before the signal is emitted, so the connected slots do
        // not run under it. The words are read back within the same lock, so the report matches
        // what was just written.
        QMutexLocker lock(&g_globalDataLock);
        expWord(pedal, module, WordMark, index) = on ? 1 : 0;
        a = storedAssignment(pedal, module, index);
    }
    emit expValueChanged(pedal - 1, module + 1, index, a.max, a.min, a.mark);
}

// Writes one bound and reports all three words, with the other bound and the mark as they are
// stored. An invalid slot is neither written nor reported.
void Exp::setExpValue(int pedal, int module, int index, Bound bound, int value) {
    if (!isValidSlot(pedal, module, index))
        return;
    Assignment a;
    {
        QMutexLocker lock(&g_globalDataLock);
        expWord(pedal, module, bound == Min ? WordMin : WordMax, index) = ushort(value);
        a = storedAssignment(pedal, module, index);
    }
    emit expValueChanged(pedal - 1, module + 1, index, a.max, a.min, a.mark);
}

// Reports the stored words without changing them. Position and chainID use the numbering of the
// signal and are converted back for the lookup: position 1 with chainID 10 is pedal 2, module 9,
// the DELAY row.
void Exp::sendExpValue(int position, int chainID, int index) {
    if (position < 0 || position > 1)
        return;
    const int pedal = position + 1;
    const int module = chainID - 1;
    if (!isValidSlot(pedal, module, index))
        return;
    const Assignment a = storedAssignment(pedal, module, index);
    emit expValueChanged(position, chainID, index, a.max, a.min, a.mark);
}

// Puts both panes on the given module and rebuilds their rows without reports. The closing refresh
// concerns EXP 1 only; EXP 2 stays on the first row that moduleChilderLayoutInit selected.
void Exp::flushList(int modIndex) {
    for (Pane &pane : m_panes) {
        Refresh::setCurrentRow(pane.modules, modIndex);
        moduleChilderLayoutInit(pane, pane.modules->currentRow());
    }
    // The first shown parameter: CAB's TUBE has no row.
    refreshExpValue(0, modIndex + 1, modIndex == MODULE_CAB ? 1 : 0);
}

void Exp::clearData(int modIndex) {
    if (!isValidModule(modIndex))
        return;
    qDebug() << "MOD:" << modIndex << "change type and clear exp data";
    QMutexLocker lock(&g_globalDataLock);
    const ModuleBlock block = moduleBlock(GlobalData.CurPreset, modIndex);
    // One fill covers both pedals, which relies on the six arrays lying one after the other from
    // Exp1Max on, each paramCount() words long. With 8 parameters, 48 words are cleared. The
    // page's controls are not touched and no signal is sent.
    ushort *first = &block.Exp(ModuleBlock::Exp1Max, 0);
    std::fill(first, first + 6 * block.paramCount(), ushort(0));
}

void Exp::refreshExpValue(int pedal, int chainID, int paramIndex) {
    qDebug() << "refresh" << pedal << chainID << paramIndex;
    // Here pedal counts from 0, while pane.pedal counts from 1; the storage lookups below
    // therefore use pane.pedal.
    Pane &pane = m_panes[pedal != 0 ? 1 : 0];
    const int module = chainID - 1;
    // Only a parameter the pane shows, of the module it shows: any other report would put one
    // parameter's range on another's dials.
    if (!isValidSlot(pane.pedal, module, paramIndex) || pane.modules->currentRow() != module)
        return;
    // A hidden parameter has no row, so its refresh ends here and the pane keeps its selection.
    const int row = rowOfIndex(pane, paramIndex);
    if (row < 0)
        return;

    Refresh::setCurrentRow(pane.params, row);
    restyleColor(pane);
    on_listWidget_itemClicked(pane, rowWidget(pane, row));
    getRange(pane, module, row);
    // This comes last because the row's switch may still show the state from when it was built,
    // and the highlight step painted the dials from that. Reading the mark from the image again
    // corrects both.
    setFlagStatus(pane, storedAssignment(pane.pedal, module, paramIndex).mark != 0, row);
}

void Exp::keyPressEvent(QKeyEvent *event) {
    // Accepting each key that reaches the page keeps it from being passed on to the parent widget.
    event->accept();
}

// The selected row's numbers as its fields show them: the unit stays in its own label and is never
// taken off a typed text. Only the OFF rows read "OFF" at step 0; the HI CUT ones truncate.
ParaValueFormat Exp::fieldFormat(const Pane &pane) {
    const Range &r = pane.range;
    const QString offName = pane.offFlag ? rowName(pane.params->currentItem(), pane.params) : QString();
    return ParaValueFormat::numeric(r.start, r.end, r.step, r.decimals, QString(), offName);
}

// Gives the catalogue index of the selected row, not its row number, or -1 when nothing is
// selected.
int Exp::currentIndex(const Pane &pane) {
    const QListWidgetItem *item = pane.params->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

// The reverse of the index kept in each item. If parameter 0 is hidden, index 1 is found in row 0;
// an index without a row gives -1.
int Exp::rowOfIndex(const Pane &pane, int index) {
    for (int row = 0; row < pane.params->count(); ++row)
        if (pane.params->item(row)->data(Qt::UserRole).toInt() == index)
            return row;
    return -1;
}

// A row outside the list gives null, so asking for row 0 of an empty list is allowed.
QWidget *Exp::rowWidget(const Pane &pane, int row) {
    QListWidgetItem *item = pane.params->item(row);
    return item ? pane.params->itemWidget(item) : nullptr;
}

QString Exp::rowName(QListWidgetItem *item, const QListWidget *list) {
    const QLabel *label = item ? rowLabel(list->itemWidget(item)) : nullptr;
    return label ? label->text() : QString();
}
