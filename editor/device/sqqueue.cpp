#include "sqqueue.h"

SqQueue cmdQueue;

static int nextIndex(int i) {
    return (i + 1) % SqQueue::Capacity;
}

bool Queue::InitQueue(SqQueue *q) {
    q->front.store(0, std::memory_order_relaxed);
    q->rear.store(0, std::memory_order_release);
    return true;
}

bool Queue::EnQueue(SqQueue *q, uchar code) {
    const int rear = q->rear.load(std::memory_order_relaxed);
    if (nextIndex(rear) == q->front.load(std::memory_order_acquire))
        return false;
    q->data[rear] = code;
    // Publish the code together with the new rear.
    q->rear.store(nextIndex(rear), std::memory_order_release);
    Wake(q);
    return true;
}

void Queue::Wake(SqQueue *q) {
    // Taking the mutex orders this wake after a waiter's check of the ring: it cannot fall between them.
    { std::lock_guard<std::mutex> lock(q->wakeMutex); }
    q->wake.notify_all();
}

bool Queue::isEmpty(const SqQueue &q) {
    return q.front.load(std::memory_order_relaxed) == q.rear.load(std::memory_order_acquire);
}

bool Queue::GetHead(const SqQueue &q, uchar *out) {
    const int front = q.front.load(std::memory_order_relaxed);
    if (front == q.rear.load(std::memory_order_acquire))
        return false;
    *out = q.data[front];
    return true;
}

bool Queue::DeQueue(SqQueue *q, uchar *out) {
    const int front = q->front.load(std::memory_order_relaxed);
    if (front == q->rear.load(std::memory_order_acquire))
        return false;
    *out = q->data[front];
    // Only now may the producer reuse the slot.
    q->front.store(nextIndex(front), std::memory_order_release);
    return true;
}
