#pragma once
// A disk that fills up, for tests without root: every write() to a file under an armed folder takes
// from one budget of bytes, and once it is spent the write fails with ENOSPC (a write that crosses the
// end is cut short first, as on a real disk). Linked into a test, or put in front of a program with
// LD_PRELOAD and the variables FULLDISK_DIR and FULLDISK_BYTES.

extern "C" {
// Arms the fault for files under folder (an absolute path without symbolic links) with bytesLeft bytes.
void fullDiskArm(const char *folder, long long bytesLeft);
void fullDiskDisarm();
}

// Arms the fault for one scope.
class FullDisk {
public:
    FullDisk(const char *folder, long long bytesLeft) { fullDiskArm(folder, bytesLeft); }
    ~FullDisk() { fullDiskDisarm(); }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;
};
