#include "uploadackclaim.h"

std::atomic<bool> UploadAckClaim::s_busy{false};

UploadAckClaim::UploadAckClaim() {
    bool idle = false;
    m_held = s_busy.compare_exchange_strong(idle, true);
}

UploadAckClaim::~UploadAckClaim() {
    if (m_held)
        s_busy.store(false);
}
