#include "menu.h"

Menu::Menu(QWidget *parent) : QWidget(parent) {
    setObjectName("Menu");
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
}

void Menu::refreshSystemSetting() {}
