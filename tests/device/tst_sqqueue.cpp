/*
 * Tests a first-in, first-out queue of one-byte codes, shared by one producer and one consumer.
 * InitQueue() comes before any other use. EnQueue() and DeQueue() report a full or empty queue by
 * returning false, and GetHead() reads the next code without removing it. A consumer with nothing
 * to read can sleep in WaitForCode() until a code arrives or its stop condition holds.
 */
#include "sqqueue.h"

#include <QtTest>

#include <atomic>
#include <thread>

class tst_SqQueue : public QObject {
    Q_OBJECT

private slots:
    void fillAndDrain();
    void headDoesNotRemove();
    void wrapsAround();
    void producerAndConsumerThreads_data();
    void producerAndConsumerThreads();
    void waitEndsOnStop();
};

void tst_SqQueue::fillAndDrain() {
    SqQueue q;
    QVERIFY(Queue::InitQueue(&q));
    uchar code = 0;
    QVERIFY(!Queue::DeQueue(&q, &code));
    QVERIFY(!Queue::GetHead(q, &code));

    // 255 ids fit; the 256th is dropped.
    for (int i = 0; i < 255; ++i)
        QVERIFY(Queue::EnQueue(&q, uchar(i)));
    // The refused code must not overwrite a waiting one: the drain below still yields 0 to 254 in
    // order and then finds the queue empty.
    QVERIFY(!Queue::EnQueue(&q, 0xFF));
    for (int i = 0; i < 255; ++i) {
        QVERIFY(Queue::DeQueue(&q, &code));
        QCOMPARE(code, uchar(i));
    }
    QVERIFY(!Queue::DeQueue(&q, &code));
}

void tst_SqQueue::headDoesNotRemove() {
    SqQueue q;
    Queue::InitQueue(&q);
    QVERIFY(Queue::EnQueue(&q, 0x83));
    QVERIFY(Queue::EnQueue(&q, 0xA6));
    uchar code = 0;
    QVERIFY(Queue::GetHead(q, &code));
    QVERIFY(Queue::GetHead(q, &code));
    QCOMPARE(code, uchar(0x83));
    QVERIFY(Queue::DeQueue(&q, &code));
    QCOMPARE(code, uchar(0x83));
    QVERIFY(Queue::GetHead(q, &code));
    QCOMPARE(code, uchar(0xA6));
}

void tst_SqQueue::wrapsAround() {
    SqQueue q;
    Queue::InitQueue(&q);
    uchar code = 0;
    // Push the indices past the end of the ring several times, never more than 200 pending.
    for (int round = 0; round < 5; ++round) {
        // Five rounds of 200 move 1000 codes through a queue that holds 255. Adding the round
        // number shifts the values, so a slot left over from an earlier round does not pass for a
        // new one.
        for (int i = 0; i < 200; ++i)
            QVERIFY(Queue::EnQueue(&q, uchar(round + i)));
        for (int i = 0; i < 200; ++i) {
            QVERIFY(Queue::DeQueue(&q, &code));
            QCOMPARE(code, uchar(round + i));
        }
    }
    QVERIFY(!Queue::GetHead(q, &code));
}

void tst_SqQueue::producerAndConsumerThreads_data() {
    QTest::addColumn<bool>("sleeping"); // the consumer waits on the queue (the send thread) or spins
    QTest::newRow("spinning consumer") << false;
    QTest::newRow("sleeping consumer") << true;
}

void tst_SqQueue::producerAndConsumerThreads() {
    // One producer, one consumer: every id arrives once and in order; a sleeping consumer misses no wake-up
    // (a lost one would hang here).
    QFETCH(bool, sleeping);
    SqQueue q;
    Queue::InitQueue(&q);
    // Far more codes than fit, so the producer can meet a full queue and has to retry. The codes
    // repeat every 256, and the consumer checks them against its own count cut to a byte.
    constexpr int total = 200000;
    std::thread producer([&q] {
        for (int i = 0; i < total; ++i)
            while (!Queue::EnQueue(&q, uchar(i)))
                std::this_thread::yield();
    });
    int received = 0;
    bool inOrder = true;
    uchar code = 0;
    while (received < total) {
        uchar head = 0;
        if (!Queue::GetHead(q, &head)) {
            // The stop condition is false throughout, so only a code should end this wait. The
            // loop then looks at the head again and does not assume that one is there.
            if (sleeping)
                Queue::WaitForCode(&q, [] { return false; });
            else
                std::this_thread::yield();
            continue;
        }
        Queue::DeQueue(&q, &code);
        // The result is collected and checked after the join. A failing check inside the loop
        // would return while the producer is still joinable, and destroying such a std::thread
        // ends the program.
        inOrder = inOrder && code == head && code == uchar(received);
        ++received;
    }
    producer.join();
    QVERIFY(inOrder);
    QVERIFY(!Queue::GetHead(q, &code));
}

void tst_SqQueue::waitEndsOnStop() {
    SqQueue q;
    Queue::InitQueue(&q);
    std::atomic<bool> stop{false};
    std::thread consumer([&] { Queue::WaitForCode(&q, [&] { return stop.load(); }); });
    // The flag must be set before the wake-up. A consumer already asleep then finds it set when it
    // wakes, and one not yet asleep finds it when it first checks.
    stop.store(true);
    Queue::Wake(&q);
    consumer.join(); // hangs if the stop were missed
    uchar code = 0;
    // Wake() only ends the wait; it leaves no code in the queue.
    QVERIFY(!Queue::GetHead(q, &code));
}

QTEST_APPLESS_MAIN(tst_SqQueue)
#include "tst_sqqueue.moc"
