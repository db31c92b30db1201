#pragma once

class QString;
class QWidget;

// What the backup and the IR/NR windows use of the main window: its dialogs' parent, its messages
// over the dark overlay, and the stop of its workers when a restore leaves the unit half written.
class TransferHost {
public:
    virtual QWidget *dialogParent() = 0;
    virtual int showMessage(const QString &title, const QString &text, int buttons) = 0;
    virtual void shadow_use(int mode) = 0;
    virtual void stopWorkers() = 0;

protected:
    ~TransferHost() = default;
};
