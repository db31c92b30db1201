#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class QWidget;

// A context menu of a preset list at the mouse cursor, in the lists' look; returns when it closes.
void runPresetMenu(QWidget *list, const QList<QPair<QString, std::function<void()>>> &entries);
