#pragma once

#include <atomic>

// The unit acknowledges IR packets (uploads, deletes and a restore's IR phase) and NR packets by their
// number alone, into the one byte cGlobalDataFunPro::UploadAck. Two such transfers at once would take
// each other's acknowledgements, so each holds this claim while it runs; a second one is refused.
class UploadAckClaim {
public:
    UploadAckClaim();
    ~UploadAckClaim();
    UploadAckClaim(const UploadAckClaim &) = delete;
    UploadAckClaim &operator=(const UploadAckClaim &) = delete;

    explicit operator bool() const { return m_held; }

    // Waits until the unit acknowledges this packet number, polling every pollMs and processing the
    // calling thread's events (user input excluded, so no click starts a second transfer); false when
    // timeoutMs pass without it.
    static bool waitForAck(unsigned char packet, int pollMs, int timeoutMs);

private:
    static std::atomic<bool> s_busy;
    bool m_held = false;
};
