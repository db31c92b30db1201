/*
 * Turns a list of label and function pairs into a styled popup menu and runs the function of the
 * entry the user picks.
 */
#include "presetmenu.h"

#include <QCursor>
#include <QMenu>

namespace {

const char *const PresetMenuSheet =
    "QMenu{background-color: rgba(39,40,44,1);color:rgba(172,172,172,1);border: 0px solid black;}"
    "QMenu::item {background-color: transparent;padding:4px 32px;margin:0px 0px;border: 0px solid "
    "transparent;}"
    "QMenu::item:disabled {color: #666666;}"
    "QMenu::item:selected {background-color: #404347;color:rgb(255,255,255);}"
    "QMenu::item:checked {color:rgb(57,183,165);}";

} // namespace

void runPresetMenu(QWidget *list, const QList<QPair<QString, std::function<void()>>> &entries) {
    QMenu menu(list);
    menu.setStyleSheet(PresetMenuSheet);
    for (const auto &entry : entries)
        menu.addAction(entry.first, list, entry.second);
    // Runs its own event loop: a picked entry's function has finished before this returns, and a
    // dismissed menu calls none.
    menu.exec(QCursor::pos());
}
