/*
 * Creates the instance on the first getInstance() call; once its pointer is published, later calls
 * return it without taking the mutex.
 */
#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <atomic>
#include <memory>

// One lazily created instance per class, shared by every thread of the process.
template <typename T> class Singleton {
public:
    static T *getInstance() {
        T *p = m_ptr.load(std::memory_order_acquire);
        if (p)
            return p;
        QMutexLocker lock(&m_mutex);
        // Checked again under the mutex, as another thread may have created it since the load
        // above.
        if (!m_instance) {
            m_instance.reset(new T());
            m_ptr.store(m_instance.get(), std::memory_order_release);
        }
        return m_instance.get();
    }

private:
    static std::unique_ptr<T> m_instance;
    static std::atomic<T *> m_ptr;
    static QMutex m_mutex;
};

template <typename T> std::unique_ptr<T> Singleton<T>::m_instance;
template <typename T> std::atomic<T *> Singleton<T>::m_ptr{nullptr};
template <typename T> QMutex Singleton<T>::m_mutex;
