// Style-sheet loading, property re-polish and emptying a layout.
#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "commonhelper.h"

class tst_CommonHelper : public QObject {
    Q_OBJECT
private slots:
    void loadQss_data() {
        QTest::addColumn<QStringList>("files"); // "" stands for a path that cannot be read
        QTest::addColumn<QString>("expected");
        // A newline is added after each sheet that was read, even after the last one.
        QTest::newRow("one readable") << QStringList{"QLabel{color:red;}"} << "QLabel{color:red;}\n";
        QTest::newRow("unreadable then readable") << QStringList{"", "QWidget{}"} << "QWidget{}\n";
        QTest::newRow("two joined") << QStringList{"A{}", "B{}"} << "A{}\nB{}\n";
        QTest::newRow("only unreadable keeps the sheet") << QStringList{"", ""} << "Previous{}";
    }

    void loadQss() {
        QFETCH(QStringList, files);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QStringList paths;
        for (int i = 0; i < files.size(); ++i) {
            const QString path = dir.filePath(QString("s%1.qss").arg(i));
            // For an empty entry no file is written, but its path is still passed on, which makes
            // it unreadable.
            if (!files[i].isEmpty()) {
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(files[i].toUtf8());
            }
            paths << path;
        }
        // A known sheet to start from, so that the row with nothing readable can show it was left
        // alone.
        qApp->setStyleSheet("Previous{}");
        CommonHelper::loadQss(paths);
        QCOMPARE(qApp->styleSheet(), expected);
        // The sheet belongs to the application, so it is cleared for the tests that follow.
        qApp->setStyleSheet(QString());
    }

    void loadQssStopsAtNul() {
        QTemporaryDir dir;
        QFile f(dir.filePath("nul.qss"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The explicit length, 3 + 1 + 7 = 11, keeps the bytes after the NUL; without it the
        // QByteArray would end there.
        f.write(QByteArray("A{}\0garbage", 11));
        // Closing flushes the text; the file object is still in scope when the sheet is loaded.
        f.close();
        CommonHelper::loadQss({f.fileName()});
        QCOMPARE(qApp->styleSheet(), QString("A{}\n"));
        qApp->setStyleSheet(QString());
    }

    void setWidgetPropertyAppliesSelector() {
        QPushButton button;
        button.setObjectName("chainButton");
        button.setStyleSheet("QPushButton#chainButton[isSelected=true]{color:#63E38C;}"
                             "QPushButton#chainButton[isSelected=false]{color:#808080;}");
        CommonHelper::setWidgetProperty(&button, "isSelected", false);
        button.ensurePolished();
        QCOMPARE(button.palette().color(QPalette::ButtonText), QColor("#808080"));
        CommonHelper::setWidgetProperty(&button, "isSelected", true);
        QCOMPARE(button.property("isSelected").toBool(), true);
        // No ensurePolished() this time: a changed property does not restyle a widget by itself,
        // so the helper must have polished it again.
        QCOMPARE(button.palette().color(QPalette::ButtonText), QColor("#63E38C"));

        CommonHelper::setWidgetProperty(nullptr, "isSelected", true); // nothing happens
        CommonHelper::setWidgetProperty(&button, QString(), false);
        // Neither the null widget nor the null name may have changed anything, so the value from
        // before still stands.
        QCOMPARE(button.property("isSelected").toBool(), true);
    }

    void cleanLayout_data() {
        QTest::addColumn<bool>("deleteWidgets");
        QTest::newRow("keep widgets") << false;
        QTest::newRow("delete widgets") << true;
    }

    void cleanLayout() {
        QFETCH(bool, deleteWidgets);
        QWidget row;
        auto *layout = new QHBoxLayout(&row);
        QList<QPointer<QPushButton>> buttons;
        for (int i = 0; i < 11; ++i) {
            auto *b = new QPushButton(&row);
            layout->addWidget(b);
            buttons << b;
        }
        layout->addStretch(); // an item without a widget must not stall the loop
        CommonHelper::cleanLayout(layout, deleteWidgets);
        QCOMPARE(layout->count(), 0);
        // Widgets released with deleteLater() go away when this event is handled. No event loop
        // runs here, so it is sent by hand; after that the QPointers are null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const auto &b : buttons) {
            if (deleteWidgets) {
                QVERIFY(b.isNull());
            } else {
                QVERIFY(!b.isNull());
                // Kept widgets must lose their parent, or the row would still delete them.
                QVERIFY(!b->parent());
            }
        }
        // Without a parent the kept buttons belong to the test, which deletes them itself.
        if (!deleteWidgets)
            qDeleteAll(buttons);
    }
};

// QPushButton and qApp's style sheet need a full QApplication, hence not the guiless variant.
QTEST_MAIN(tst_CommonHelper)
#include "tst_commonhelper.moc"
