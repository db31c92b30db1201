#include "fulldisk.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <unistd.h>

namespace {

using WriteFn = ssize_t (*)(int, const void *, size_t);

std::atomic<bool> g_armed{false};
std::atomic<long long> g_left{0};
std::mutex g_folderLock;
std::string g_folder; // with a trailing '/'

WriteFn realWrite() {
    static const WriteFn fn = reinterpret_cast<WriteFn>(dlsym(RTLD_NEXT, "write"));
    return fn;
}

bool underFolder(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return false;
    path[n] = '\0';
    std::lock_guard<std::mutex> lock(g_folderLock);
    return std::strncmp(path, g_folder.c_str(), g_folder.size()) == 0;
}

// The variables of a preloaded run.
struct FromEnvironment {
    FromEnvironment() {
        const char *folder = std::getenv("FULLDISK_DIR");
        const char *bytes = std::getenv("FULLDISK_BYTES");
        if (folder && *folder)
            fullDiskArm(folder, bytes ? std::atoll(bytes) : 0);
    }
} fromEnvironment;

} // namespace

extern "C" {

void fullDiskArm(const char *folder, long long bytesLeft) {
    {
        std::lock_guard<std::mutex> lock(g_folderLock);
        g_folder = folder;
        if (g_folder.empty() || g_folder.back() != '/')
            g_folder += '/';
    }
    g_left = bytesLeft;
    g_armed = true;
}

void fullDiskDisarm() {
    g_armed = false;
}

ssize_t write(int fd, const void *buf, size_t count) {
    if (!g_armed || count == 0 || !underFolder(fd))
        return realWrite()(fd, buf, count);
    long long left = g_left.load();
    size_t take;
    do {
        if (left <= 0) {
            errno = ENOSPC;
            return -1;
        }
        take = size_t(left) < count ? size_t(left) : count;
    } while (!g_left.compare_exchange_weak(left, left - (long long)take));
    return realWrite()(fd, buf, take);
}
}
