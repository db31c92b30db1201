/*
 * Static helpers that load fonts and style sheets, create named widgets, refresh property-driven
 * styling and empty layouts. The object names and dynamic properties set here are what the
 * selectors of the sheet applied by loadQss can match. The only state kept between calls is the
 * table of font families already looked up.
 */
#include "commonhelper.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QWidget>

void CommonHelper::loadQss(const QStringList &paths) {
    QString sheet;
    for (const QString &path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QByteArray content = file.readAll();
        const int nul = content.indexOf('\0');
        // Text after a zero byte is dropped, so a padded sheet cannot push stray characters into
        // the joined one.
        if (nul >= 0)
            content.truncate(nul);
        sheet += QString::fromUtf8(content);
        sheet += QLatin1Char('\n');
    }
    if (!sheet.isEmpty())
        qApp->setStyleSheet(sheet);
}

QString CommonHelper::resourceFontFamily(const QString &path) {
    static QHash<QString, QString> families;
    auto it = families.constFind(path);
    // A font that fails to load is stored under the fallback family too, so a failure is not
    // retried on later calls.
    if (it == families.constEnd()) {
        QFile file(path);
        const int id =
            file.open(QIODevice::ReadOnly) ? QFontDatabase::addApplicationFontFromData(file.readAll()) : -1;
        const QStringList found = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        it = families.insert(path, found.isEmpty() ? QString::fromUtf8("宋体") : found.first());
    }
    return *it;
}

QPushButton *CommonHelper::namedButton(const QString &name, QWidget *parent) {
    auto *b = new QPushButton(parent);
    b->setObjectName(name);
    return b;
}

QLabel *CommonHelper::namedLabel(const QString &name, const QString &text, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

void CommonHelper::openLocalDir(const QString &path) {
    // mkdir creates only the last folder of the path, so its parent has to exist already.
    if (!QDir(path).exists())
        QDir().mkdir(path);
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void CommonHelper::setWidgetProperty(QWidget *widget, const QString &name, const QVariant &value) {
    if (!widget || name.isEmpty())
        return;
    const QByteArray key = name.toUtf8();
    if (widget->property(key.constData()) == value)
        return;
    widget->setProperty(key.constData(), value);
    // A style evaluates property selectors when it polishes a widget, so changing the property
    // alone would leave the old look in place.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

void CommonHelper::cleanLayout(QLayout *layout, bool deleteWidgets) {
    if (!layout)
        return;
    // Items without a widget (spacers, nested layouts) are taken out and deleted too,
    // so the loop always makes progress.
    while (QLayoutItem *item = layout->takeAt(0)) {
        // Deleting a layout item does not delete its widget, so the widget is detached here and
        // otherwise left to the caller.
        if (QWidget *widget = item->widget()) {
            widget->setParent(nullptr);
            if (deleteWidgets)
                widget->deleteLater();
        }
        delete item;
    }
}

void CommonHelper::setStyleSheet(QWidget *widget, const QString &sheet) {
    if (widget && widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}
