#pragma once

#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <mutex>

// Ring of pending command ids: empty when front == rear, full when (rear + 1) % 256 == front.
// Single producer (GUI thread) and single consumer (send thread): rear is written only by the producer,
// front only by the consumer.
struct SqQueue {
    static constexpr int Capacity = 256;

    uchar data[Capacity] = {};
    std::atomic<int> front{0};
    std::atomic<int> rear{0};

    // Only for the consumer's sleep while the ring is empty; the ring itself stays lock-free.
    std::mutex wakeMutex;
    std::condition_variable wake;
};

// Operations on an SqQueue; no state of its own.
class Queue {
public:
    static bool InitQueue(SqQueue *q);
    static bool EnQueue(SqQueue *q, uchar code);
    static bool GetHead(const SqQueue &q, uchar *out);
    static bool DeQueue(SqQueue *q, uchar *out);

    // Consumer: returns once a code is pending or stop() holds; stop is checked under the wake mutex,
    // so a Wake() after stop became true is never missed.
    template <typename Stop> static void WaitForCode(SqQueue *q, Stop stop) {
        std::unique_lock<std::mutex> lock(q->wakeMutex);
        q->wake.wait(lock, [&] { return stop() || !isEmpty(*q); });
    }
    // Wakes a consumer waiting in WaitForCode; EnQueue calls it for every code it stores.
    static void Wake(SqQueue *q);

private:
    static bool isEmpty(const SqQueue &q);
};

extern SqQueue cmdQueue;
