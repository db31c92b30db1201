// Makes Qt's own locking visible to ThreadSanitizer. Debian's Qt is not instrumented: QMutex and
// QRecursiveMutex park on futexes, and QThread::wait may return without touching anything the tool sees,
// so every access guarded by the image lock or ordered by a thread's end would be reported as a race.
// Linked into the test executables of a TSAN=ON build only, these definitions take the place of Qt's
// exported ones for our code's calls, forward to Qt's and tell the tool what the call synchronised.
#include <QMutex>
#include <QThread>
#include <QVariant>
#include <QWaitCondition>

#include <dlfcn.h>

extern "C" {
void __tsan_acquire(void *addr);
void __tsan_release(void *addr);
}

namespace {

template <typename Fn> Fn real(const char *name) {
    void *p = dlsym(RTLD_NEXT, name);
    if (!p)
        p = dlvsym(RTLD_NEXT, name, "Qt_5");
    return reinterpret_cast<Fn>(p);
}

} // namespace

void QMutex::lock() QT_MUTEX_LOCK_NOEXCEPT {
    static auto fn = real<void (*)(QMutex *)>("_ZN6QMutex4lockEv");
    fn(this);
    __tsan_acquire(this);
}

bool QMutex::tryLock(int timeout) QT_MUTEX_LOCK_NOEXCEPT {
    static auto fn = real<bool (*)(QMutex *, int)>("_ZN6QMutex7tryLockEi");
    const bool locked = fn(this, timeout);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

void QMutex::unlock() noexcept {
    static auto fn = real<void (*)(QMutex *)>("_ZN6QMutex6unlockEv");
    __tsan_release(this);
    fn(this);
}

// The slow paths of QBasicMutex's inline lock and unlock (the fast paths are atomics the tool sees).
void QBasicMutex::lockInternal() QT_MUTEX_LOCK_NOEXCEPT {
    static auto fn = real<void (*)(QBasicMutex *)>("_ZN11QBasicMutex12lockInternalEv");
    fn(this);
    __tsan_acquire(this);
}

bool QBasicMutex::lockInternal(int timeout) QT_MUTEX_LOCK_NOEXCEPT {
    static auto fn = real<bool (*)(QBasicMutex *, int)>("_ZN11QBasicMutex12lockInternalEi");
    const bool locked = fn(this, timeout);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

void QBasicMutex::unlockInternal() noexcept {
    static auto fn = real<void (*)(QBasicMutex *)>("_ZN11QBasicMutex14unlockInternalEv");
    __tsan_release(this);
    fn(this);
}

// A wait gives the mutex up and takes it back inside Qt; a wake orders the waker before the woken.
bool QWaitCondition::wait(QMutex *mutex, QDeadlineTimer deadline) {
    static auto fn = real<bool (*)(QWaitCondition *, QMutex *, QDeadlineTimer)>(
        "_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer");
    __tsan_release(mutex);
    const bool woken = fn(this, mutex, deadline);
    __tsan_acquire(mutex);
    __tsan_acquire(this);
    return woken;
}

bool QWaitCondition::wait(QMutex *mutex, unsigned long time) {
    static auto fn =
        real<bool (*)(QWaitCondition *, QMutex *, unsigned long)>("_ZN14QWaitCondition4waitEP6QMutexm");
    __tsan_release(mutex);
    const bool woken = fn(this, mutex, time);
    __tsan_acquire(mutex);
    __tsan_acquire(this);
    return woken;
}

void QWaitCondition::wakeOne() {
    static auto fn = real<void (*)(QWaitCondition *)>("_ZN14QWaitCondition7wakeOneEv");
    __tsan_release(this);
    fn(this);
}

void QWaitCondition::wakeAll() {
    static auto fn = real<void (*)(QWaitCondition *)>("_ZN14QWaitCondition7wakeAllEv");
    __tsan_release(this);
    fn(this);
}

void QThread::start(Priority priority) {
    static auto fn = real<void (*)(QThread *, Priority)>("_ZN7QThread5startENS_8PriorityE");
    static const char *tag = "tsan-thread-end";
    if (!property(tag).toBool()) {
        setProperty(tag, true);
        connect(
            this, &QThread::finished, this, [this] { __tsan_release(this); }, Qt::DirectConnection);
    }
    fn(this, priority);
}

bool QThread::wait(QDeadlineTimer deadline) {
    static auto fn = real<bool (*)(QThread *, QDeadlineTimer)>("_ZN7QThread4waitE14QDeadlineTimer");
    const bool ended = fn(this, deadline);
    if (ended)
        __tsan_acquire(this);
    return ended;
}

bool QThread::wait(unsigned long time) {
    static auto fn = real<bool (*)(QThread *, unsigned long)>("_ZN7QThread4waitEm");
    const bool ended = fn(this, time);
    if (ended)
        __tsan_acquire(this);
    return ended;
}
