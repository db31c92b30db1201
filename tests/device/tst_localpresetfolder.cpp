/*
 * Checks the functions that list the .tn files of a folder, copy a file to a given path and derive
 * a target path from the name of a source. Each case builds a small tree in its own temporary
 * folder, so no state passes from one to the next. The data rows give folder entries or paths, and
 * the test functions compare the results with what is then on disk. Where a copy must leave its
 * target alone, the inode number shows that the file itself stayed and not just its contents.
 */
#include "localpresetfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Comparing the sizes turns a short write into a failure.
bool writeText(const QString &path, const QByteArray &text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// Identity of the file at path, to tell a file kept in place from one replaced by a copy.
ino_t inode(const QString &path) {
    struct stat st {};
    // 0 stands for a path that cannot be examined. stat() follows links, so a path through a
    // linked folder gives the number of the file itself.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// A file that cannot be opened reads the same as an empty one, which lets copy() expect an empty
// array where no target file exists.
QByteArray readText(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds entries in dir: "name" a file, "name/" a folder, "name->target" a symbolic link.
bool populate(const QDir &dir, const QStringList &entries) {
    for (const QString &e : entries) {
        // The arrow has to be tested first, since "i.tn->d/" also ends in a slash but is a link.
        // In "g.tn->f.tn" it is at 4, which gives the name "g.tn" and the target "f.tn". The
        // target need not exist. A plain file gets its own name as contents.
        const int arrow = e.indexOf("->");
        bool ok;
        if (arrow >= 0)
            ok = QFile::link(e.mid(arrow + 2), dir.filePath(e.left(arrow)));
        else if (e.endsWith('/'))
            ok = dir.mkdir(e.chopped(1));
        else
            ok = writeText(dir.filePath(e), e.toUtf8());
        if (!ok)
            return false;
    }
    return true;
}

// The leading zeros make name order the same as number order, so the first 100 of p000.tn to
// p100.tn are just what a call with 100 returns.
QStringList numberedFiles(int count) {
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("p%1.tn").arg(i, 3, 10, QLatin1Char('0'));
    return names;
}

} // namespace

class tst_LocalPresetFolder : public QObject {
    Q_OBJECT

private slots:
    void listing_data();
    void listing();
    void listingCreatesFolder();
    void copy_data();
    void copy();
    void target_data();
    void target();
};

void tst_LocalPresetFolder::listing_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("listed");

    QTest::newRow("empty") << QStringList() << QStringList();
    // Plain character order would put "C.tn" before "b.tn".
    QTest::newRow("name order ignores case")
        << QStringList{"b.tn", "A.tn", "c.TXT", "C.tn"} << QStringList{"A.tn", "b.tn", "C.tn"};
    QTest::newRow("extension in capitals") << QStringList{"y.tn", "X.TN"} << QStringList{"X.TN", "y.tn"};
    QTest::newRow("only the .tn extension")
        << QStringList{"a.tnx", "a_tn", "tn", "a.tn.bak", "a.tn"} << QStringList{"a.tn"};
    QTest::newRow("folders are not files") << QStringList{"d.tn/", "e.tn"} << QStringList{"e.tn"};
    // Links to a file, to nothing and to a folder are left out alike, although the first could be
    // opened like a preset.
    QTest::newRow("symbolic links are not files")
        << QStringList{"f.tn", "g.tn->f.tn", "h.tn->missing.tn", "i.tn->d/", "d/"} << QStringList{"f.tn"};
    QTest::newRow("101 files show the first 100") << numberedFiles(101) << numberedFiles(100);
}

void tst_LocalPresetFolder::listing() {
    QFETCH(QStringList, entries);
    QFETCH(QStringList, listed);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QDir dir(tmp.path());
    QVERIFY(populate(dir, entries));

    const QVector<LocalPresetFile> files = listLocalPresetFiles(tmp.path());
    QStringList names;
    for (const LocalPresetFile &f : files) {
        names << f.name;
        QCOMPARE(f.path, tmp.path() + "/" + f.name);
    }
    QCOMPARE(names, listed);
}

void tst_LocalPresetFolder::listingCreatesFolder() {
    QTemporaryDir tmp;
    const QString folder = tmp.filePath("file");
    // The folder does not exist yet; listing it creates it and returns an empty list.
    QVERIFY(listLocalPresetFiles(folder).isEmpty());
    QVERIFY(QFileInfo(folder).isDir());
}

void tst_LocalPresetFolder::copy_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("cover");
    QTest::addColumn<bool>("copied");
    QTest::addColumn<QByteArray>("targetAfter"); // empty: no such file

    // In the folder: src/a.tn ("source"), file/a.tn ("kept"), link -> file, file/d.tn/ a folder.
    QTest::newRow("new name") << "src/a.tn"
                              << "file/new.tn" << true << true << QByteArray("source");
    QTest::newRow("existing, covered") << "src/a.tn"
                                       << "file/a.tn" << true << true << QByteArray("source");
    QTest::newRow("existing, not covered") << "src/a.tn"
                                           << "file/a.tn" << false << false << QByteArray("kept");
    QTest::newRow("backslashes in the target") << "src/a.tn"
                                               << "file\\new.tn" << true << true << QByteArray("source");
    // Covering is allowed here, but the old target must not be given up before the source has
    // proved readable.
    QTest::newRow("missing source") << "src/none.tn"
                                    << "file/a.tn" << true << false << QByteArray("kept");
    // Copying a file onto itself counts as success. Removing the target first would destroy the
    // source. In the next two rows the paths differ as text but lead to the same file, so
    // comparing strings is not enough.
    QTest::newRow("same path") << "file/a.tn"
                               << "file/a.tn" << true << true << QByteArray("kept");
    QTest::newRow("same file through a symlinked folder")
        << "link/a.tn"
        << "file/a.tn" << true << true << QByteArray("kept");
    QTest::newRow("same file, dotted path") << "file/./a.tn"
                                            << "file/a.tn" << true << true << QByteArray("kept");
    QTest::newRow("folder in the way") << "src/a.tn"
                                       << "file/d.tn" << true << false << QByteArray();
    // The copy fails rather than creating the folder.
    QTest::newRow("missing target folder") << "src/a.tn"
                                           << "none/a.tn" << true << false << QByteArray();
}

// The source never changes, and the target either holds the whole copy or what it held before.
void tst_LocalPresetFolder::copy() {
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(bool, cover);
    QFETCH(bool, copied);
    QFETCH(QByteArray, targetAfter);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QDir dir(tmp.path());
    QVERIFY(dir.mkdir("src") && dir.mkdir("file") && dir.mkdir("file/d.tn"));
    QVERIFY(writeText(dir.filePath("src/a.tn"), "source"));
    QVERIFY(writeText(dir.filePath("file/a.tn"), "kept"));
    QVERIFY(QFile::link(dir.filePath("file"), dir.filePath("link")));
    const QString sourcePath = dir.filePath(source);
    const QByteArray sourceBefore = readText(sourcePath);
    // Read before the copy, which could put a new file under the same name.
    const ino_t keptFile = inode(dir.filePath("file/a.tn"));

    QCOMPARE(copyFileToPath(sourcePath, tmp.path() + "/" + target, cover), copied);

    QCOMPARE(readText(sourcePath), sourceBefore);
    // The copy gets the target with its backslashes, while reading it back needs the slashes they
    // should have become.
    QString targetPath = dir.filePath(target);
    targetPath.replace('\\', '/');
    QCOMPARE(readText(targetPath), targetAfter);
    if (targetAfter == "kept")
        QCOMPARE(inode(targetPath), keptFile);
    // No temporary copy is left behind.
    for (const QString &name : QDir(dir.filePath("file")).entryList(QDir::Files | QDir::Hidden))
        QVERIFY2(name == "a.tn" || name == "new.tn", qPrintable(name));
}

void tst_LocalPresetFolder::target_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("name"); // the target's name in the folder; empty when refused

    QTest::newRow("plain") << "/home/a/Lead.tn"
                           << "Lead.tn";
    QTest::newRow("Windows path") << "C:\\Users\\a\\Lead.tn"
                                  << "Lead.tn";
    QTest::newRow("mixed separators") << "/home/a\\b/Lead.tn"
                                      << "Lead.tn";
    // Backslashes separate names as slashes do, so only "Config.ini" is left and it lands inside
    // the folder.
    QTest::newRow("climbs to the program folder") << "..\\Config.ini"
                                                  << "Config.ini";
    // Splitting at slashes alone would leave "..\evil.tn". Since copyFileToPath() also takes a
    // backslash in the target as a separator, the copy would then land outside the folder.
    QTest::newRow("climbs with a preset name") << "/tmp/..\\evil.tn"
                                               << "evil.tn";
    QTest::newRow("Latin-1 name") << QString::fromUtf8("/home/a/Café.tn") << QString::fromUtf8("Café.tn");
    QTest::newRow("ends in a separator") << "/home/a/"
                                         << "";
    QTest::newRow("ends in a backslash") << "C:\\a\\"
                                         << "";
    QTest::newRow("dot") << "/home/a/."
                         << "";
    QTest::newRow("dot dot") << "C:\\a\\.."
                             << "";
    // "sub" is a valid name, but a folder already has it. A name held by a link is refused in the
    // same way in the next row.
    QTest::newRow("a folder of that name") << "/x/sub"
                                           << "";
    QTest::newRow("a link of that name") << "/x/link.tn"
                                         << "";
}

// Only the last name component, and never a path that leaves the folder.
void tst_LocalPresetFolder::target() {
    QFETCH(QString, source);
    QFETCH(QString, name);
    QTemporaryDir tmp;
    const QDir folder(tmp.path());
    // Gives the last two rows something to collide with; the names in the other rows are free.
    QVERIFY(populate(folder, {"sub/", "link.tn->/etc/hostname"}));
    const QString path = localPresetPath(folder.path(), lastNameComponent(source));
    QCOMPARE(path, name.isEmpty() ? QString() : folder.filePath(name));
}

QTEST_GUILESS_MAIN(tst_LocalPresetFolder)
#include "tst_localpresetfolder.moc"
