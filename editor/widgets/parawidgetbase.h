#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

// One parameter control as the pages see it: a step index 0..n that the user turns.
class ParaWidgetBase : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual int value() = 0;
    virtual void setValue(int value) = 0;
    virtual void setParaInfo(const QString &name, const QStringList &texts) = 0;
    virtual int getMinValue() = 0;
    virtual int getMaxValue() = 0;

signals:
    void valueChanged(int value);

public slots:
    virtual void setColor(const QString &backgroundColor, const QString &valueColor) = 0;
};
