#pragma once

#include <QtGlobal>

#include <atomic>

// Ring of pending command ids: empty when front == rear, full when (rear + 1) % 256 == front.
// Single producer (GUI thread) and single consumer (send thread): rear is written only by the producer,
// front only by the consumer.
struct SqQueue {
    static constexpr int Capacity = 256;

    uchar data[Capacity] = {};
    std::atomic<int> front{0};
    std::atomic<int> rear{0};
};

// Operations on an SqQueue; no state of its own.
class Queue {
public:
    static bool InitQueue(SqQueue *q);
    static bool EnQueue(SqQueue *q, uchar code);
    static bool GetHead(const SqQueue &q, uchar *out);
    static bool DeQueue(SqQueue *q, uchar *out);
};

extern SqQueue cmdQueue;
