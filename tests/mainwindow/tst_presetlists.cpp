// The two preset lists against the virtual unit: the switch question, the save, the name field's
// rename, copy, paste and clear with their uploads as the unit decodes them, the context menu, and
// the drops that export presets to files and import a file into a slot.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

#include "devicecmd.h"
#include "fulldisk.h"
#include "loadingwidget.h"
#include "modalbox.h"
#include "mylistwidget.h"
#include "presetfile.h"
#include "prompt.h"
#include "unitpreset.h"
#include "windowfixture.h"

namespace {

struct SeenBox {
    QString title;
    QString text;
};

// Notes the title and text of the next modal box and answers it with button; an empty button lets
// a self-closing box close by itself.
void answerNextBox(SeenBox *seen, const QString &button) {
    whenShown([seen, button](QWidget *box) {
        seen->title = box->findChild<QLabel *>("messageBoxTitleLabel")->text();
        seen->text = box->findChild<QLabel *>("messageBoxInfoLabel")->text();
        if (!button.isEmpty())
            clickButton(box, button);
    });
}

KRPresetAppDataDef2 storedPreset(int n) {
    QMutexLocker lock(&g_globalDataLock);
    return GlobalData.Preset[n];
}

QString storedName(int n) {
    return m_cGlobalDataFunPro.GetSpecifyPresetName(ushort(n));
}

int editedSlot() {
    QMutexLocker lock(&g_globalDataLock);
    return GlobalData.CurPresetNum2;
}

bool sameRecord(const KRPresetAppDataDef2 &a, const KRPresetAppDataDef2 &b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

class tst_PresetLists : public QObject {
    Q_OBJECT
private:
    std::shared_ptr<vu::AppFirmware> m_fw;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<WindowFixture> m_fx;

    MainWindow *window() const { return m_fx->window.get(); }
    MainWindowProbe probe() const { return m_fx->probe(); }
    MyListWidget *deviceList() const { return probe().deviceList(); }

    void nameUnitPreset(int n, const std::string &name) {
        auto p = m_fw->preset(n);
        p.name = name;
        m_fw->setPreset(n, p);
    }

    // The window after the start-up read; with fillList the device list as the full download leaves
    // it, on the unit's current preset. The unit's log starts empty.
    void start(bool fillList = true) {
        m_folder = std::make_unique<QTemporaryDir>();
        MainWindowProbe::setLocalPresetFolder(m_folder->path());
        // A unit that answers nothing leaves the list as the window built it: empty.
        vu::Faults faults;
        faults.noReply = !fillList;
        m_fx = std::make_unique<WindowFixture>(m_fw, faults);
        window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        if (fillList) {
            QVERIFY(waitUntil(startupReadDone, 30000));
            // Its final refresh rewrites the name field: a test's edit must come after it.
            QVERIFY(waitUntil([this] { return probe().startupReadShown(); }, 30000));
            probe().devicePresets()->presetNameListInit();
            deviceList()->setCurrentRow(m_fw->currentPreset());
        }
        m_fx->unit->clearLog();
    }

    // Every code queued so far has left once a marker queued after them has.
    void drainQueue() {
        const size_t pages = m_fx->sent(CmdDisplayPage).size();
        Queue::EnQueue(&cmdQueue, CmdDisplayPage);
        QVERIFY(m_fx->waitSent(CmdDisplayPage, pages + 1));
    }

    // Position in the unit's log of the first frame with this command, -1 for none.
    int firstSent(uint8_t cmd) const {
        const auto frames = m_fx->unit->received();
        for (size_t i = 0; i < frames.size(); ++i)
            if (frames[i].crcOk && frames[i].command() == cmd)
                return int(i);
        return -1;
    }

private slots:
    void init() {
        m_fw = std::make_shared<vu::AppFirmware>();
        m_fw->seedVaried(3);
        m_fw->setCurrentPreset(0);
    }

    void cleanup() {
        m_fx.reset();
        MainWindowProbe::setLocalPresetFolder(QString());
        m_folder.reset();
        g_parameter_change = 0;
        Copy_count = -1;
    }

    // YES stores the edit buffer in the old slot under the field's name, NO drops it; both switch.
    void switchQuestion_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("saved");
        QTest::newRow("YES saves") << "YES" << true;
        QTest::newRow("NO discards") << "NO" << false;
    }

    void switchQuestion() {
        QFETCH(QString, answer);
        QFETCH(bool, saved);
        start();
        const int old = editedSlot();
        QCOMPARE(old, 0);
        const KRPresetAppDataDef2 before = storedPreset(old);
        {
            QMutexLocker lock(&g_globalDataLock);
            GlobalData.CurPreset.Volume = uchar(before.Volume + 1);
        }
        g_parameter_change = 1;
        probe().presetName()->setText("Edited");

        SeenBox box;
        answerNextBox(&box, answer);
        deviceList()->setCurrentRow(3);
        probe().devicePresets()->listwidget1_eclicked(deviceList()->currentItem());

        QCOMPARE(box.title, QString("Prompt"));
        QCOMPARE(box.text, QString("Current preset has been changed,do you want to save it?"));
        QCOMPARE(g_parameter_change.load(), 0);
        QCOMPARE(editedSlot(), 3);
        QVERIFY(m_fx->waitSent(CmdPresetSelect, 1));
        QCOMPARE(m_fx->sent(CmdPresetSelect).front().at(0), uchar(3));
        QCOMPARE(probe().presetName()->text(), storedName(3).trimmed());

        const auto saves = m_fx->sent(CmdPresetSave);
        if (saved) {
            QCOMPARE(saves.size(), size_t(1));
            QCOMPARE(saves[0].at(0), uchar(old));
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(saves[0].data()) + 1, 6),
                     QByteArray("Edited"));
            QCOMPARE(storedName(old), QString("Edited"));
            // Still so once the unit's echo of the save, which comes after the switch, is applied.
            QVERIFY(waitUntil([&] { return editedSlot() == 3 && m_cGlobalDataFunPro.PendingSave == -1; }));
            QCOMPARE(int(storedPreset(old).Volume), before.Volume + 1);
            QCOMPARE(m_fw->preset(old).name, std::string("Edited"));
            QCOMPARE(deviceList()->item(old)->text(), QString("01A Edited"));
        } else {
            QVERIFY(saves.empty());
            QVERIFY(sameRecord(storedPreset(old), before));
        }
    }

    void clickingTheCurrentRowAsksNothing() {
        start();
        g_parameter_change = 1;
        deviceList()->setCurrentRow(editedSlot());
        QVERIFY(probe().devicePresets()->List_switch());
        QCOMPARE(g_parameter_change.load(), 1);
        drainQueue();
        QVERIFY(m_fx->sent(CmdPresetSelect).empty());
    }

    // Clear and paste: select, save, then the eight packets, which the unit decodes into the slot.
    void clearAndPaste_data() {
        QTest::addColumn<bool>("clear");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("flagAfter");
        QTest::newRow("clear") << true << "The Preset reset succeeded" << 0;
        QTest::newRow("paste") << false << "The preset import was successful" << 1;
    }

    void clearAndPaste() {
        QFETCH(bool, clear);
        QFETCH(QString, message);
        QFETCH(int, flagAfter);
        const int source = 2, target = 7;
        start();
        const auto sourcePreset = m_fw->preset(source);
        deviceList()->setCurrentRow(source);
        probe().devicePresets()->Copy_single();
        deviceList()->setCurrentRow(target);
        g_parameter_change = 1;

        SeenBox box;
        answerNextBox(&box, "Ok");
        if (clear)
            probe().devicePresets()->Clear_single();
        else
            probe().devicePresets()->Paste_single();
        QVERIFY(waitUntil([&] { return !box.text.isEmpty(); }));
        QCOMPARE(box.text, message);
        QVERIFY(!probe().loadingWidget()->isVisible());
        QCOMPARE(Copy_count, -1);
        QCOMPARE(g_parameter_change.load(), flagAfter);

        const auto packets = m_fx->sent(CmdPresetUpload);
        QCOMPARE(packets.size(), size_t(8));
        for (size_t k = 0; k < packets.size(); ++k) {
            QCOMPARE((packets[k][1] << 8) | packets[k][2], target);
            QCOMPARE(int(packets[k][3]), int(k));
        }
        QVERIFY(firstSent(CmdPresetSelect) >= 0);
        QVERIFY(firstSent(CmdPresetSelect) < firstSent(CmdPresetSave));
        QVERIFY(firstSent(CmdPresetSave) < firstSent(CmdPresetUpload));
        QCOMPARE(m_fx->sent(CmdPresetSelect).front().at(0), uchar(target));
        QCOMPARE(m_fx->sent(CmdPresetSave).front().at(0), uchar(target));

        const auto got = m_fw->preset(target);
        if (clear) {
            QCOMPARE(got.name, std::string("Empty"));
            QCOMPARE(got.chain, (std::array<uint8_t, 11>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
            QCOMPARE(int(got.volume), 100);
            QCOMPARE(int(got.tempo), 120);
            for (const auto &m : got.modules) {
                QCOMPARE(int(m.state), 0);
                QCOMPARE(int(m.type), 1);
            }
            QCOMPARE(got.modules[9].value[0], uint16_t(480)); // DELAY's first type-1 default
            QCOMPARE(deviceList()->item(target)->text(), QString("02D Empty"));
        } else {
            QCOMPARE(differenceOf(got, sourcePreset), QString());
            QCOMPARE(storedName(target), storedName(source));
        }
    }

    void pasteWithoutCopyDoesNothing() {
        start();
        deviceList()->setCurrentRow(4);
        probe().devicePresets()->Paste_single();
        drainQueue();
        QVERIFY(m_fx->sent(CmdPresetSelect).empty());
        QVERIFY(m_fx->sent(CmdPresetSave).empty());
        QVERIFY(m_fx->sent(CmdPresetUpload).empty());
    }

    // The save button: stored and acknowledged, refused by the unit, and before the list is filled.
    void save_data() {
        QTest::addColumn<bool>("fillList");
        QTest::addColumn<bool>("refuseWrites");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("flagAfter");
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved") << true << false << "Preset saved successful !" << 0 << true;
        QTest::newRow("unit refuses writes") << true << true << "Preset save failed !" << 1 << false;
        QTest::newRow("list not filled") << false << false << "The operation failed." << 1 << false;
    }

    void save() {
        QFETCH(bool, fillList);
        QFETCH(bool, refuseWrites);
        QFETCH(QString, message);
        QFETCH(int, flagAfter);
        QFETCH(bool, saved);
        start(fillList);
        const int n = editedSlot();
        const QString before = storedName(n);
        g_parameter_change = 1;
        probe().presetName()->setText("Saved Name");
        if (refuseWrites) {
            vu::Faults faults = m_fx->unit->faults();
            faults.writeErrorAfter = int(m_fx->unit->rawWrites().size());
            m_fx->unit->setFaults(faults);
        }

        SeenBox box;
        answerNextBox(&box, fillList ? QString() : QString("Ok"));
        probe().buttonClick(5);
        QCOMPARE(box.text, message);
        QCOMPARE(g_parameter_change.load(), flagAfter);
        QCOMPARE(storedName(n), saved ? QString("Saved Name") : before);
        QCOMPARE(m_fx->sent(CmdPresetSave).size(), size_t(saved ? 1 : 0));
        if (saved)
            QCOMPARE(m_fw->preset(n).name, std::string("Saved Name"));
    }

    // A stored preset arriving into the filled list relabels its own row and leaves the other rows
    // the items they were (a list refilled per packet costs the window most of a report's time), and
    // nothing goes back to the unit.
    void storedPresetRelabelsItsRow() {
        start();
        for (int n = 0; n < deviceList()->count(); ++n)
            deviceList()->item(n)->setData(Qt::UserRole, n);
        const int slot = 5;
        QVERIFY(m_fx->deliver(
            [&] {
                for (int k = 0; k < DeviceCmdSize::PresetPacketCount; ++k) {
                    vu::Bytes payload{1, 0, uint8_t(slot), uint8_t(k)};
                    payload.resize(4 + DeviceCmdSize::PresetPacket, 0);
                    if (k == 0)
                        std::memcpy(payload.data() + 4, "Arrived", 7);
                    m_fx->unit->sendFrame(CmdPresetListPackage, payload);
                }
            },
            DeviceCmdSize::PresetPacketCount));
        QCOMPARE(deviceList()->count(), PresetCount);
        QCOMPARE(deviceList()->item(slot)->text(), QString("02B Arrived"));
        for (int n = 0; n < PresetCount; ++n)
            QCOMPARE(deviceList()->item(n)->data(Qt::UserRole).toInt(), n);
        QTest::qWait(50);
        QVERIFY(m_fx->unit->received().empty());
    }

    // Clicks in the field mark nothing; a typed edit does; Return renames, which saves the edits.
    void nameFieldRule() {
        nameUnitPreset(0, "Lead  ");
        start();
        QLineEdit *field = probe().presetName();
        QCOMPARE(field->text(), QString("Lead"));
        QTest::mouseClick(field, Qt::LeftButton);
        field->end(false);
        QCOMPARE(g_parameter_change.load(), 0);

        QTest::keyClicks(field, "X");
        QCOMPARE(field->text(), QString("LeadX"));
        QCOMPARE(g_parameter_change.load(), 1);

        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(g_parameter_change.load(), 0);
        QCOMPARE(storedName(0), QString("LeadX"));
        QCOMPARE(deviceList()->item(0)->text(), QString("01A LeadX"));
        QVERIFY(m_fx->waitSent(CmdPresetSave, 1));
        QCOMPARE(m_fw->preset(0).name, std::string("LeadX"));
    }

    void renameWithoutText() {
        start();
        const QString before = storedName(0);
        SeenBox box;
        answerNextBox(&box, "Ok");
        probe().devicePresets()->Read_data_single2(QString());
        QCOMPARE(box.text, QString("The operation failed."));
        QCOMPARE(storedName(0), before);
        QVERIFY(m_fx->sent(CmdPresetSave).empty());
    }

    // The menu names the copied slot and its Rename opens the rename box on the row, whose name goes to
    // the unit; a right-click that asked the save question opens no menu.
    void contextMenu() {
        start();
        deviceList()->setCurrentRow(35);
        probe().devicePresets()->Copy_single();

        QStringList entries;
        auto *poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [&entries, poll]() {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            poll->stop();
            // A moment later, as a user's click comes: by then the menu's own activation has arrived,
            // so it cannot take the focus from the rename box afterwards.
            QTimer::singleShot(100, menu, [&entries, menu]() {
                for (QAction *a : menu->actions())
                    entries << a->text();
                menu->actions().last()->trigger();
                menu->close();
            });
        });
        poll->start(10);
        deviceList()->setCurrentRow(36);
        deviceList()->scrollToItem(deviceList()->item(36));
        const QPoint at = deviceList()->visualItemRect(deviceList()->item(36)).center();
        probe().devicePresets()->on_listWidget_customContextMenuRequested(at);
        QVERIFY(waitUntil([&] { return !entries.isEmpty(); }));
        QCOMPARE(entries, (QStringList{"Copy", "Paste [09D]", "Clear", "Rename"}));
        QCOMPARE(editedSlot(), 36);

        prompt *renameBox = probe().renameBox();
        QVERIFY(waitUntil([&] { return renameBox->isVisible(); }));
        QCOMPARE(renameBox->y(), 36 * (at.y() / 36) + 170);
        QLineEdit *edit = renameBox->findChild<QLineEdit *>();
        QCOMPARE(edit->text(), storedName(36));
        edit->setText("Renamed");
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!renameBox->isVisible());
        QCOMPARE(storedName(36), QString("Renamed"));
        QVERIFY(m_fx->waitSent(CmdPresetSave, 1));
        QCOMPARE(m_fx->sent(CmdPresetSave).front().at(0), uchar(36));
        QCOMPARE(m_fw->preset(36).name, std::string("Renamed"));

        g_parameter_change = 1;
        SeenBox box;
        answerNextBox(&box, "NO");
        deviceList()->setCurrentRow(37);
        probe().devicePresets()->on_listWidget_customContextMenuRequested(
            deviceList()->visualItemRect(deviceList()->item(37)).center());
        QCOMPARE(box.text, QString("Current preset has been changed,do you want to save it?"));
        QTest::qWait(200); // longer than the menu's 50 ms delay
        QVERIFY(!QApplication::activePopupWidget());
        delete poll;
    }

    // Dropped device rows become files named after their labels, inside the folder whatever the
    // names hold, each holding the stored record; the unit ends on the first slot.
    void dropExport() {
        nameUnitPreset(4, "Clean");
        nameUnitPreset(5, "a/b");
        nameUnitPreset(6, "..");
        start();
        window()->Receive_number({4, 5, 6}, -1, 2);

        const QStringList expected{"02A Clean.tn", "02B a_b.tn", "02C ...tn"};
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
                 expected);
        for (int i = 0; i < 3; ++i) {
            KRPresetAppDataDef2 rec;
            QCOMPARE(readPresetFile(m_folder->filePath(expected[i]), &rec), PresetFileStatus::Ok);
            QVERIFY(sameRecord(rec, storedPreset(4 + i)));
        }
        QCOMPARE(probe().computerList()->count(), 3);
        QCOMPARE(deviceList()->currentRow(), 4);
        QCOMPARE(editedSlot(), 4);
        QVERIFY(m_fx->waitSent(CmdPresetSelect, 1));
        QCOMPARE(m_fx->sent(CmdPresetSelect).front().at(0), uchar(4));
    }

    // A file dropped on a row goes into that slot and up to the unit; a file the unit could not take,
    // and a drop beside the rows, send nothing.
    void dropImport_data() {
        QTest::addColumn<int>("tempo");
        QTest::addColumn<int>("dropRow");
        QTest::addColumn<QString>("message");
        QTest::newRow("on row 5") << 99 << 5 << "The preset import was successful";
        QTest::newRow("tempo 0, as the unit stores it") << 0 << 5 << "The preset import was successful";
        QTest::newRow("tempo out of range")
            << 300 << 5 << "The preset file holds values the unit cannot take.";
        QTest::newRow("on empty space") << 99 << -1 << "";
    }

    void dropImport() {
        QFETCH(int, tempo);
        QFETCH(int, dropRow);
        QFETCH(QString, message);
        const bool uploads = message == "The preset import was successful";
        start();
        KRPresetAppDataDef2 rec = emptyPresetRecord();
        rec.Tempo = ushort(tempo);
        std::memset(rec.Name, 0, sizeof rec.Name);
        std::memcpy(rec.Name, "Imported", 8);
        QVERIFY(writePresetFile(m_folder->filePath("Imported.tn"), rec));
        probe().computerPresets()->Update_list2();
        QCOMPARE(probe().computerList()->count(), 1);
        const KRPresetAppDataDef2 before = storedPreset(5);

        SeenBox box;
        if (!message.isEmpty())
            answerNextBox(&box, "Ok");
        window()->Receive_number({0}, dropRow, 1);
        if (uploads)
            QVERIFY(waitUntil([&] { return !box.text.isEmpty(); }));
        QCOMPARE(box.text, message);
        drainQueue();

        QVERIFY(m_fx->sent(CmdPresetSave).empty());
        QCOMPARE(m_fx->sent(CmdPresetSelect).size(), size_t(dropRow < 0 ? 0 : 1));
        if (uploads) {
            const auto packets = m_fx->sent(CmdPresetUpload);
            QCOMPARE(packets.size(), size_t(8));
            for (const auto &p : packets)
                QCOMPARE((p[1] << 8) | p[2], 5);
            QCOMPARE(m_fw->preset(5).name, std::string("Imported"));
            QCOMPARE(int(m_fw->preset(5).tempo), tempo);
            QVERIFY(sameRecord(storedPreset(5), rec));
            QCOMPARE(deviceList()->item(5)->text(), QString("02B Imported"));
        } else {
            QVERIFY(m_fx->sent(CmdPresetUpload).empty());
            QVERIFY(sameRecord(storedPreset(5), before));
        }
    }

    // Add copies the chosen file in (its own file too, kept), Delete removes the current row's file.
    void addAndDelete() {
        start(false);
        QTemporaryDir elsewhere;
        const QString source = elsewhere.filePath("Source.tn");
        QVERIFY(writePresetFile(source, emptyPresetRecord()));
        QString chosen = source;
        probe().setChooseAddFile([&chosen]() { return chosen; });

        probe().computerPresets()->Add_single();
        QCOMPARE(probe().computerList()->count(), 1);
        QCOMPARE(probe().computerList()->item(0)->text(), QString("Source.tn"));

        chosen = m_folder->filePath("Source.tn");
        probe().computerPresets()->Add_single();
        QCOMPARE(probe().computerList()->count(), 1);
        KRPresetAppDataDef2 rec;
        QCOMPARE(readPresetFile(chosen, &rec), PresetFileStatus::Ok);

        probe().computerList()->setCurrentRow(0);
        probe().computerPresets()->Delete_single();
        QCOMPARE(probe().computerList()->count(), 0);
        QVERIFY(!QFile::exists(chosen));
        QVERIFY(QFile::exists(source));
    }

    // A file that opened but holds a word beyond its parameter's steps: its own message, nothing sent.
    void importRefusesValuesBeyondTheirRange() {
        start();
        KRPresetAppDataDef2 rec = emptyPresetRecord();
        moduleBlock(rec, MODULE_DYNAMIC).Exp(ModuleBlock::Exp1Max, 0) = 65535;
        QVERIFY(writePresetFile(m_folder->filePath("Wild.tn"), rec));
        probe().computerPresets()->Update_list2();
        const KRPresetAppDataDef2 before = storedPreset(5);
        SeenBox box;
        answerNextBox(&box, "Ok");
        window()->Receive_number({0}, 5, 1);
        QCOMPARE(box.text, QString("The preset file holds values the unit cannot take."));
        drainQueue();
        QVERIFY(m_fx->sent(CmdPresetUpload).empty());
        QVERIFY(sameRecord(storedPreset(5), before));
    }

    // A disk that fills up: the export's message, the earlier export of slot 4 whole, no file for
    // slot 5 and nothing left beside them.
    void exportOnFullDisk() {
        nameUnitPreset(4, "Clean");
        start();
        const QString earlierPath = m_folder->filePath("02A Clean.tn");
        KRPresetAppDataDef2 earlier = emptyPresetRecord();
        earlier.Tempo = 77;
        QVERIFY(writePresetFile(earlierPath, earlier));
        QFile f(earlierPath);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray earlierBytes = f.readAll();
        f.close();

        SeenBox box;
        answerNextBox(&box, "Ok");
        {
            const FullDisk disk(QDir(m_folder->path()).canonicalPath().toUtf8().constData(), 0);
            window()->Receive_number({4, 5}, -1, 2);
        }
        QCOMPARE(box.text, QString("Preset Export Error."));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), earlierBytes);
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"02A Clean.tn"});
    }

    // Add takes the chosen file's last name component only: a name that climbs out of the folder
    // lands inside it, one that names no file is refused, and the program folder is never written.
    void addTarget_data() {
        QTest::addColumn<QString>("sourceName"); // the chosen file, inside a folder of its own
        QTest::addColumn<QString>("added");      // the name it gets in the folder; empty when refused
        QTest::newRow("climbs to the settings") << "..\\Config.ini"
                                                << "Config.ini";
        QTest::newRow("climbs with a preset name") << "..\\evil.tn"
                                                   << "evil.tn";
        QTest::newRow("Windows path") << "C:\\Users\\a\\Lead.tn"
                                      << "Lead.tn";
        QTest::newRow("ends in a backslash") << "x\\"
                                             << "";
        QTest::newRow("dot dot after a backslash") << "x\\.."
                                                   << "";
        QTest::newRow("dot after a backslash") << "x\\."
                                               << "";
    }

    void addTarget() {
        QFETCH(QString, sourceName);
        QFETCH(QString, added);
        QTemporaryDir program;
        const QString folder = program.filePath("file");
        QVERIFY(QDir().mkpath(folder));
        start(false);
        MainWindowProbe::setLocalPresetFolder(folder);
        const QByteArray settings = "[Device]\nAppVersion=B1.0.0\n";
        QFile ini(program.filePath("Config.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(settings);
        ini.close();
        QTemporaryDir elsewhere;
        const QString source = elsewhere.filePath(sourceName);
        QVERIFY(writePresetFile(source, emptyPresetRecord()));
        probe().setChooseAddFile([&source]() { return source; });

        SeenBox box;
        if (added.isEmpty())
            answerNextBox(&box, "Ok");
        probe().computerPresets()->Add_single();
        QCOMPARE(box.text, added.isEmpty() ? QString("The operation failed.") : QString());
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 added.isEmpty() ? QStringList() : QStringList{added});
        QCOMPARE(QDir(program.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 (QStringList{"Config.ini", "file"}));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QCOMPARE(ini.readAll(), settings);
        QCOMPARE(probe().computerList()->count(), added.endsWith(".tn") ? 1 : 0);
    }

    // Add over a file of the folder on a disk that fills up: the message, the earlier file whole.
    void addOnFullDisk() {
        start(false);
        const QString kept = m_folder->filePath("Lead.tn");
        QVERIFY(writePresetFile(kept, emptyPresetRecord()));
        QFile f(kept);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray earlier = f.readAll();
        f.close();
        QTemporaryDir elsewhere;
        KRPresetAppDataDef2 other = emptyPresetRecord();
        other.Tempo = 200;
        const QString source = elsewhere.filePath("Lead.tn");
        QVERIFY(writePresetFile(source, other));
        probe().setChooseAddFile([&source]() { return source; });

        SeenBox box;
        answerNextBox(&box, "Ok");
        {
            const FullDisk disk(QDir(m_folder->path()).canonicalPath().toUtf8().constData(), 100);
            probe().computerPresets()->Add_single();
        }
        QCOMPARE(box.text, QString("The operation failed."));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), earlier);
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"Lead.tn"});
    }

    // A name the unit holds in Latin-1 reads as it is everywhere: the field, the list, the rename box,
    // the export's file name; Save with no edit and Paste send the unit its very bytes.
    void latin1Name() {
        const std::string cafe = "Caf\xe9 Cr\xe8me";
        const QString text = QString::fromUtf8("Café Crème");
        nameUnitPreset(0, cafe);
        start();
        QCOMPARE(probe().presetName()->text(), text);
        QCOMPARE(deviceList()->item(0)->text(), "01A " + text);

        SeenBox saved;
        answerNextBox(&saved, QString());
        probe().buttonClick(5);
        QCOMPARE(saved.text, QString("Preset saved successful !"));
        QCOMPARE(m_fx->sent(CmdPresetSave).size(), size_t(1));
        const vu::Bytes save = m_fx->sent(CmdPresetSave).front();
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(save.data()) + 1, 16),
                 QByteArray(cafe.c_str()).leftJustified(16, '\0'));
        QCOMPARE(m_fw->preset(0).name, cafe);

        deviceList()->setCurrentRow(0);
        probe().devicePresets()->Copy_single();
        deviceList()->setCurrentRow(1);
        SeenBox pasted;
        answerNextBox(&pasted, "Ok");
        probe().devicePresets()->Paste_single();
        QVERIFY(waitUntil([&] { return !pasted.text.isEmpty(); }));
        QCOMPARE(m_fx->sent(CmdPresetSave).size(), size_t(2));
        const vu::Bytes paste = m_fx->sent(CmdPresetSave).back();
        QCOMPARE(int(paste.at(0)), 1);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(paste.data()) + 1, 16),
                 QByteArray(cafe.c_str()).leftJustified(16, '\0'));
        QCOMPARE(m_fw->preset(1).name, cafe);
        QCOMPARE(deviceList()->item(1)->text(), "01B " + text);

        probe().openRenameBox(deviceList()->visualItemRect(deviceList()->item(1)).center());
        QCOMPARE(probe().renameBox()->findChild<QLineEdit *>()->text(), text);
        probe().renameBox()->hide();

        window()->Receive_number({1}, -1, 2);
        QVERIFY(QFile::exists(m_folder->filePath("01B " + text + ".tn")));
    }
};

QTEST_MAIN(tst_PresetLists)
#include "tst_presetlists.moc"
