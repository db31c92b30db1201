#pragma once

#include <QObject>
#include <QPoint>
#include <QStringList>
#include <QVector>

class ChainRowLayout;
class CustomButton;
class QEvent;
class QSignalMapper;
class QWidget;

// The effect chain row of the home page: the eleven module buttons in the order of the preset's
// chain, clicked to select or switch a module and dragged to reorder the chain. It writes the edit
// buffer; what goes to the unit the window sends when the view asks for it.
class ChainView : public QObject {
    Q_OBJECT
public:
    explicit ChainView(QObject *parent = nullptr);

    // Builds the buttons and returns the chainWidget around their row.
    QWidget *chainInit();
    // The button of module m (0..10), null for any other m.
    CustomButton *button(int m) const;
    int buttonCount() const { return int(m_chainButtons.size()); }

    // Redraws the chain buttons in the edit buffer's order.
    void updateChainSequence();
    void updateChainStatus();
    // Selects button m alone and opens its page; any other m deselects all.
    void refreshChain(int m);
    // Writes the chain order list into the edit buffer's chain bytes.
    void storeChainOrder();
    // The selected module of the image (GlobalData.CurModule), written under the image lock.
    static void setCurModule(int m);

signals:
    // Module m's parameter page is to be opened.
    void moduleOpened(int m);
    // A click on the selected AMP: its page is built again with type t.
    void typePageRebuilt(int m, int t);
    // Module m's block of the edit buffer changed: its module data is to be queued for the unit.
    void moduleDataChanged(int m);
    // The edit buffer holds a new chain: it is to be written to the unit at once.
    void chainChanged();

public slots:
    // id is the module number.
    void chainButtonClick(int id);
    // The dragged button is the sender.
    void chainButtonDrag();
    void chainButtonRelease();

protected:
    // Paints the chain line in place of the row's own painting.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Tests reach the view's internals through the window's probe.
    friend class MainWindowProbe;

    void updateChainSequence(QVector<CustomButton *> &order);
    void sendChainData();
    void startChainAnimation(QObject *button, const QPoint &from, const QPoint &to);
    QPoint getChainButtonPos();
    void chainDrawLine(QWidget *row);
    bool chainOutputsDiffer() const;
    // True while a chain button is dragged.
    bool chainDragging() const;
    static QStringList getChainOnPixmap();
    static QStringList getChainOffPixmap();
    static QStringList getChainOnPixmapUn();
    static QStringList getChainOffPixmapUn();

    QVector<CustomButton *> m_chainButtons; // by module, never reordered
    QVector<CustomButton *> m_chainOrder;   // by slot, slot 0 first
    QSignalMapper *m_chainMapper = nullptr;
    QWidget *m_chainRow = nullptr;
    ChainRowLayout *m_chainLayout = nullptr;
};
