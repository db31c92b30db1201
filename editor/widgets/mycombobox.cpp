#include "mycombobox.h"

#include "cglobaldatafunpro.h"

#include <QFrame>

namespace {

bool homePageRequested() {
    return m_cGlobalDataFunPro.RequestedPage.load() == 0;
}

} // namespace

MyComboBox::MyComboBox(QWidget *parent) : QComboBox(parent) {
    if (homePageRequested())
        setEditable(false);
}

void MyComboBox::showPopup() {
    const QPoint corner = mapToGlobal(QPoint(0, 0));
    QComboBox::showPopup();
    auto *frame = findChild<QFrame *>();
    if (homePageRequested())
        setEditable(false);
    if (frame)
        frame->move(frame->x() + 7, corner.y() + height() - 5);
}
