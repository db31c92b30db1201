// The editor's pictures and style sheets agree: every picture a sheet or the code asks for is in
// the compiled resources, and every sheet parses. A missing picture draws nothing and says
// nothing, so this is the only place that notices.
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QWidget>
#include <QtTest>
#include <algorithm>

namespace {
// Base names under ":/qss/qss/". A new sheet gets its picture and parse checks only once it is
// listed here, since the source scan reads just .cpp and .h files.
const QStringList sheetNames{"mainwindow.qss", "title.qss",       "presetList.qss",   "chain.qss",
                             "paraTop.qss",    "paraSetting.qss", "loading.qss",      "ctrldlg.qss",
                             "exp.qss",        "menu.qss",        "mymessagebox.qss", "navigationBar.qss"};

// The lists' scroll arrows name pictures that were never shipped; the arrows draw nothing.
const QStringList declaredAbsent{":/images/a/1.png", ":/images/a/2.png", ":/images/a/3.png",
                                 ":/images/a/4.png"};

// Reads resources and files on disk alike. A file that cannot be opened gives an empty string, so
// a missing sheet adds no picture rows and is reported by sheetParses instead.
QString readText(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Returns the path inside each url(...), without spaces or quotes around it, in order and with
// repeats. What follows the bracket, such as the "0 20" of a border-image, is not part of the
// match.
QStringList urlsIn(const QString &text) {
    static const QRegularExpression url("url\\(\\s*[\"']?([^\"')\\s]+)[\"']?\\s*\\)");
    QStringList found;
    for (auto it = url.globalMatch(text); it.hasNext();)
        found << it.next().captured(1);
    return found;
}

// Picture paths written out in the code: inline sheets and pictures loaded by path.
QStringList picturePathsIn(const QString &text) {
    // One or more slashes may follow the colon, as both spellings occur. The match must end in
    // .png or .jpg, so a bare folder prefix is passed over, and it stops at a backslash because
    // quotes inside C++ strings are written with one before them.
    static const QRegularExpression path(":/+resource/img/[^\"')\\s\\\\]+\\.(?:png|jpg)");
    QStringList found = urlsIn(text);
    // A sheet template's url(%1) is filled from a path the code names elsewhere, which the scan finds.
    found.erase(
        std::remove_if(found.begin(), found.end(), [](const QString &u) { return u.startsWith('%'); }),
        found.end());
    // This pass also meets the paths already found inside url(...), which is why duplicates are
    // removed before returning.
    for (auto it = path.globalMatch(text); it.hasNext();)
        found << it.next().captured(0);
    found.removeDuplicates();
    return found;
}

// Paths put together from a key at run time cannot be found by scanning the code, so they are
// spelled out here: 11 keys with 4 pictures each give 44 paths. The key "dyn" gives
// ":/resource/img/chain/ON/dyn_on_pressed.png" first.
QStringList chainPictures() {
    QStringList paths;
    for (const char *key :
         {"dyn", "wah", "ds", "amp", "cab", "fxloop", "ns", "eq", "mod", "delay", "reverb"}) {
        const QString k = QString::fromLatin1(key);
        paths << ":/resource/img/chain/ON/" + k + "_on_pressed.png"
              << ":/resource/img/chain/OFF/" + k + "_off_pressed.png"
              << ":/resource/img/chain/ON/" + k + "_on.png"
              << ":/resource/img/chain/OFF/" + k + "_off.png";
    }
    return paths;
}

// Every picture the behaviour of the editor names by path, whether a sheet, the code or a
// run-time style names it.
QStringList namedPictures() {
    // Paths are kept exactly as they are asked for, double slashes included, so the lookup is
    // tested with the same spelling.
    QStringList paths{
        ":/resource/img/mainBg.png",
        ":/resource/img/title/btn_min_normal.png",
        ":/resource/img/title/btn_min_hover.png",
        ":/resource/img/title/btn_close_normal.png",
        ":/resource/img/title/btn_close_hover.png",
        ":/resource/img/preset_select_bg.png",
        ":/resource/img/preset_device_bg.png",
        ":/resource/img/list/preset_select_hover.png",
        ":/resource/img/list/computer_select_hover.png",
        ":/resource/img/list/preset_select.png",
        ":/resource/img/list/device_select.png",
        ":/resource/img/presetList/folder.png",
        ":/resource/img/presetList/folder_hover.png",
        ":/resource/img/presetList/folder_press.png",
        ":/resource/img/presetList/fresh.png",
        ":/resource/img/presetList/fresh_hover.png",
        ":/resource/img/presetList/fresh_press.png",
        ":/resource/img/presetPara/topLayout/save.png",
        ":/resource/img/presetPara/topLayout/save_hover.png",
        ":/resource/img/presetPara/topLayout/save_pressed.png",
        ":/resource/img/presetPara/topLayout/pedal_select_bg.png",
        ":/resource/img/presetPara/topLayout/pedal_select_btn.png",
        ":/resource/img/presetPara/topLayout/pedal2_select_btn.png",
        ":/resource/img/file_nor.png",
        ":/resource/img/file_hover.png",
        ":/resource/img/file_pressed.png",
        ":/resource/img/delete_nor.png",
        ":/resource/img/delete_hover.png",
        ":/resource/img/delete_pressed.png",
        ":/resource/img/chain_bg.png",
        ":/resource/img/presetPara/paraSetting/background.png",
        ":/resource/img/presetPara/paraSetting/needle.png",
        ":/resource/img/presetPara/paraSetting/backgroundShade.png",
        ":/resource/img/presetPara/paraSetting/btn_parameter_bg.png",
        ":/resource/img/presetPara/paraSetting/OFF.png",
        ":/resource/img/presetPara/paraSetting/ON.png",
        ":/resource/img/preset_pulldown_nor.png",
        ":/resource/img/preset_pulldown_hover.png",
        ":/resource/img/preset_pulldown_pressed.png",
        ":/resource/img/ctrl/ctrl_btn_off.png",
        ":/resource/img/ctrl/ctrl_1btn.png",
        ":/resource/img/ctrl/ctrl_pulldown_nor.png",
        ":/resource/img/ctrl/ctrl_pulldown_hover.png",
        ":/resource/img/ctrl/ctrl_pulldown_pressed.png",
        ":/resource/img/ctrl/ctrl_pulldown_bg2.png",
        ":/resource/img/ctrl/ctrl_pulldown_select.png",
        ":/resource/img/exp/exp_exp_icon.png",
        "://resource/img/exp/exp1_bg.png",
        ":/resource/img/exp/exp_btn_nor.png",
        ":/resource/img/exp/exp_ramge_bg.png",
        ":/resource/img/exp/exp1_pulldown_bg.png",
        ":/resource/img/exp/exp1_canshu_bg.png",
        "://resource/img/exp/exp_btn3.png",
        "://resource/img/exp/exp_range_btn_bg.png",
        ":/resource/img/dlg/38.png",
        ":/resource/img/dlg/39.png",
        ":/resource/img/dlg/40.png",
        ":/resource/img/dlg/41.png",
        ":/resource/img/myMessageBox/warningbg.png",
    };
    // The home page's normal picture has two underscores, "home__nor.png", while its other two are
    // "home_hover.png" and "home_pressed.png". The remaining pages follow one pattern, such as
    // "ctrl_nor.png" and "ctrl_hover.png".
    for (const char *page : {"home_", "ctrl", "exp", "menu"}) {
        const QString p = QString::fromLatin1(page);
        paths << ":/resource/img/naviBar/" + p + "_nor.png";
        const QString base = p == "home_" ? QStringLiteral("home") : p;
        paths << ":/resource/img/naviBar/" + base + "_hover.png"
              << ":/resource/img/naviBar/" + base + "_pressed.png";
    }
    return paths + chainPictures();
}

// The row name holds both the asker and the path, so a failure tells which sheet or source file
// needs the picture, and one picture wanted in two places gets a row for each.
void addPictureRow(const QString &where, const QString &path) {
    QTest::addRow("%s: %s", qPrintable(where), qPrintable(path)) << path;
}

// Kept at file level because a Qt message handler is a plain function and cannot capture a test's
// locals.
QStringList warnings;
// Debug and info messages are dropped, so only warnings and critical messages count against a
// sheet. While this handler is installed, nothing is printed.
void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type == QtWarningMsg || type == QtCriticalMsg)
        warnings << message;
}
} // namespace

// The table for picturesResolve is gathered at run time from the sheets, the editor's sources and
// the fixed list, so a path newly written in a listed sheet or in the code is checked without
// editing this test.
class tst_Resources : public QObject {
    Q_OBJECT
private slots:
    void picturesResolve_data() {
        QTest::addColumn<QString>("path");
        // The sheets are read from the compiled resources, so the text scanned is the text the
        // program would load.
        for (const QString &sheet : sheetNames) {
            const QString text = readText(":/qss/qss/" + sheet);
            for (const QString &url : urlsIn(text))
                if (!declaredAbsent.contains(url))
                    addPictureRow(sheet, url);
        }
        // The sources are read from disk when the test runs, so the folder given by the build must
        // still be there. If it is not, the iterator yields nothing and the code's pictures get no
        // rows.
        QDirIterator sources(QStringLiteral(EDITOR_SOURCE_DIR), {"*.cpp", "*.h"}, QDir::Files,
                             QDirIterator::Subdirectories);
        while (sources.hasNext()) {
            const QString file = sources.next();
            // The extra 1 drops the slash after the folder: with "/src/editor", 11 characters
            // long, "/src/editor/ui/a.cpp" becomes "ui/a.cpp".
            const QString where = file.mid(QStringLiteral(EDITOR_SOURCE_DIR).size() + 1);
            for (const QString &path : picturePathsIn(readText(file)))
                if (!declaredAbsent.contains(path))
                    addPictureRow(where, path);
        }
        for (const QString &path : namedPictures())
            addPictureRow("named", path);
    }

    // Exists and decodes: an empty or broken PNG draws nothing just like a missing one.
    void picturesResolve() {
        QFETCH(QString, path);
        // Existence is checked first because a missing file would also give a null image, and the
        // two failures need different remedies.
        QVERIFY2(QFile::exists(path), "not among the compiled resources");
        QVERIFY2(!QImage(path).isNull(), "does not decode");
    }

    // The exceptions are skipped when rows are gathered, so nothing else would check them. Once
    // one of these pictures is shipped this fails, and the path has to leave the list to be tested
    // like the others.
    void declaredAbsentStayAbsent() {
        for (const QString &path : declaredAbsent)
            QVERIFY2(!QFile::exists(path), qPrintable(path));
    }

    void sheetParses_data() {
        QTest::addColumn<QString>("sheet");
        for (const QString &sheet : sheetNames)
            QTest::newRow(qPrintable(sheet)) << sheet;
    }

    // Qt drops a sheet it cannot parse with one warning at the first polish, and every rule of
    // that sheet with it.
    void sheetParses() {
        QFETCH(QString, sheet);
        const QString text = readText(":/qss/qss/" + sheet);
        // An empty sheet raises no warning and would pass the check below, so it is ruled out
        // first.
        QVERIFY2(!text.trimmed().isEmpty(), "missing or empty");
        // The list is shared by all rows; without this, one bad sheet would fail every sheet after
        // it.
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
        qApp->setStyleSheet(text);
        QWidget probe;
        // Polishing makes Qt parse and apply the application's sheet now, with no need to show the
        // widget.
        probe.ensurePolished();
        qApp->setStyleSheet(QString());
        // The old handler goes back before the check, because a failing QVERIFY2 returns at once
        // and would leave the collector installed for the rest of the run.
        qInstallMessageHandler(previous);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // Each form a picture path takes in a sheet or in the code is found; a prefix is not.
    void scannerFindsEveryForm_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("sheet url") << "a{border-image: url(:/resource/img/a.png) 0 20;}"
                                   << QStringList{":/resource/img/a.png"};
        QTest::newRow("quoted url, double slash")
            << "b{qproperty-x: url(\"://resource/img/b/c.png\");}" << QStringList{"://resource/img/b/c.png"};
        QTest::newRow("picture loaded by path")
            << "QPixmap(\":/resource/img/dlg/38.png\");" << QStringList{":/resource/img/dlg/38.png"};
        // The folder prefix names no picture by itself; the full paths built from it are covered
        // by chainPictures.
        QTest::newRow("prefix built at run time is no path")
            << "QString(\":/resource/img/chain/ON/\") + key" << QStringList{};
    }

    // Whole lists are compared, so an extra find fails as well as a missed one. The url rows match
    // both patterns and are expected once, which also tests the removal of duplicates.
    void scannerFindsEveryForm() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(picturePathsIn(text), expected);
    }
};

QTEST_MAIN(tst_Resources)
#include "tst_resources.moc"
