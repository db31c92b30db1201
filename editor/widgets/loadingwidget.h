#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class Loading;

// The dark panel over the whole main window during long transfers: the spinner beside
// "<title> <percent>% ...". While shown it holds the keyboard as it covers the mouse, so the window
// under it takes no edits.
class LoadingWidget : public QWidget {
    Q_OBJECT
public:
    explicit LoadingWidget(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setProgressRange(const int &minimum, const int &maximum);
    int getProgressValue() const { return m_value; }
    QString text() const;
    Loading *spinner() const { return m_loading; }

public slots:
    void setProgressValue(const int &v);
    void addProgressValue();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void updateText();

    int m_minimum = 0;
    int m_maximum = 100;
    int m_value = 0;
    QString m_title;
    QLabel *m_titleLabel = nullptr;
    Loading *m_loading = nullptr;
    // Where the keyboard was before the panel took it; it goes back there.
    QPointer<QWidget> m_focusBefore;
};
