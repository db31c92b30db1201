#include "loadingwidget.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

#include "loading.h"

LoadingWidget::LoadingWidget(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground);
    setObjectName("loadingWidget");
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFocusPolicy(Qt::StrongFocus);
    setStyleSheet(
        "QWidget#loadingWidget{background-color:rgba(0,0,0,0.6);                                        "
        "border-radius:23px;}");

    m_loading = new Loading(this);
    m_loading->setFixedSize(70, 70);
    m_loading->setInterval(140);

    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName("loadingTitle");

    auto *layout = new QHBoxLayout(this);
    layout->addStretch();
    layout->addWidget(m_loading, 0, Qt::AlignVCenter);
    layout->addWidget(m_titleLabel, 0, Qt::AlignVCenter);
    layout->addStretch();
    layout->setSpacing(20);
}

void LoadingWidget::setTitle(const QString &title) {
    m_title = title;
}

void LoadingWidget::setProgressRange(const int &minimum, const int &maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
}

void LoadingWidget::setProgressValue(const int &v) {
    m_value = v;
    updateText();
}

void LoadingWidget::addProgressValue() {
    ++m_value;
    updateText();
}

QString LoadingWidget::text() const {
    return m_titleLabel->text();
}

void LoadingWidget::updateText() {
    const int span = m_maximum - m_minimum;
    // An empty range has nothing to measure against: it reads as done once anything arrived.
    const long long percent =
        span != 0 ? static_cast<long long>(m_value) * 100 / span : (m_value > 0 ? 100 : 0);
    m_titleLabel->setText(QString("%1 %2% ...").arg(m_title).arg(percent));
}

void LoadingWidget::showEvent(QShowEvent *event) {
    if (QWidget *p = parentWidget())
        setGeometry(0, 0, p->width(), p->height());
    m_loading->start();
    if (window()->focusWidget() != this)
        m_focusBefore = window()->focusWidget();
    setFocus(Qt::OtherFocusReason);
    QWidget::showEvent(event);
}

void LoadingWidget::hideEvent(QHideEvent *event) {
    m_loading->stop();
    if (m_focusBefore && hasFocus())
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    QWidget::hideEvent(event);
}

void LoadingWidget::keyPressEvent(QKeyEvent *event) {
    event->accept();
}

bool LoadingWidget::focusNextPrevChild(bool next) {
    Q_UNUSED(next);
    // Tab would lead the keyboard to a field under the panel.
    return true;
}
