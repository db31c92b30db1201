#pragma once

#include "parawidgetbase.h"

#include <QColor>
#include <QPixmap>

class CustomCircleSlider;
class CustomLineEdit;
class QLabel;

// The parameter control: a name, a knob and a value field under it that shows and takes the value.
class CircleSliderWithSpinBox : public ParaWidgetBase {
    Q_OBJECT
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor)
    Q_PROPERTY(QPixmap shade READ shade WRITE setShade)

public:
    // A list parameter, one label per step.
    CircleSliderWithSpinBox(const QString &backgroundColor, const QString &valueColor, const QString &name,
                            const QStringList &texts, QWidget *parent = nullptr);
    // A numeric parameter; the end of the range comes before its start.
    CircleSliderWithSpinBox(const QString &backgroundColor, const QString &valueColor, const QString &name,
                            const float &end, const float &start, const float &step, const int &decimals,
                            const QString &unit, QWidget *parent = nullptr);

    QColor lineColor() const { return m_lineColor; }
    void setLineColor(const QColor &color) { m_lineColor = color; }
    QPixmap shade() const { return m_shade; }
    void setShade(const QPixmap &shade) { m_shade = shade; }

    int value() override;
    void setValue(int value) override;
    void setParaInfo(const QString &name, const QStringList &texts) override;
    void setParaInfo(const QString &name, const float &end, const float &start, const float &step,
                     const int &decimals, const QString &unit);
    int getMinValue() override;
    int getMaxValue() override;
    void setColor(const QString &backgroundColor, const QString &valueColor) override;

    void setSubWidgetHideState(bool hideName, bool hideValueField);
    void setIsSystemInputLevel(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildLayout();
    void applyTypedValue();

    QColor m_lineColor{Qt::black};
    QPixmap m_shade;
    QLabel *m_name;
    CustomCircleSlider *m_knob;
    CustomLineEdit *m_field;
};
