#pragma once
// A temporary folder in memory where the system has one: targets whose code under test reads a file
// by its path write every input there, without a disk's cost.
#include <QDir>
#include <QTemporaryDir>

inline QString scratchTemplate() {
    return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/fuzz-XXXXXX") : QString();
}

class ScratchDir : public QTemporaryDir {
public:
    ScratchDir() : QTemporaryDir(scratchTemplate()) {}
};
