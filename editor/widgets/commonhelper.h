#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class QLabel;
class QLayout;
class QPushButton;
class QWidget;

// Static UI utilities shared by the window and its controls.
class CommonHelper {
public:
    CommonHelper() = delete;

    // Joins the readable sheets, each followed by a line feed, and applies them to the whole
    // application; leaves the current sheet when none can be read.
    static void loadQss(const QStringList &paths);
    // Opens the folder in the desktop's file browser, creating it first.
    static void openLocalDir(const QString &path);
    // Sets a dynamic property and re-polishes the widget so property selectors apply at once; a value
    // the widget holds already changes nothing.
    static void setWidgetProperty(QWidget *widget, const QString &name, const QVariant &value);
    // Gives the widget this sheet unless it has it already: each new sheet re-polishes the widget and
    // all its children, which a refresh that changes nothing must not pay for.
    static void setStyleSheet(QWidget *widget, const QString &sheet);
    // The family of a font in the resources, added to the font database once however often it is
    // asked for; "宋体" when the font cannot be read. Added from its bytes, so that the font engine
    // shares them instead of reading the resource a second time.
    static QString resourceFontFamily(const QString &path);
    // A button or a label with the object name its sheet rule selects.
    static QPushButton *namedButton(const QString &name, QWidget *parent);
    static QLabel *namedLabel(const QString &name, const QString &text, QWidget *parent);
    // Takes every widget out of the layout, unparented; deleteWidgets schedules them for deletion.
    static void cleanLayout(QLayout *layout, bool deleteWidgets);
};
