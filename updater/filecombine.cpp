#include "filecombine.h"
#include "vflayout.h"

#include <QtEndian>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
int32_t s32(const uint8_t *p) {
    return qFromLittleEndian<qint32>(p);
}
uint32_t u32(const uint8_t *p) {
    return qFromLittleEndian<quint32>(p);
}
constexpr qint64 MaxData = 0x3FFFFFFF; // one QByteArray
bool waitInBounds(int64_t ms) {
    return ms >= vf::MinWaitMs && ms <= vf::MaxWaitMs;
}
} // namespace

void FileCombine::close() {
    file.close();
    memory.close();
    source = nullptr;
    sourceSize = 0;
    tagOffsets.clear();
    std::memset(sumTag, 0, sizeof sumTag);
}

qint64 FileCombine::Read(const QByteArray &pathUtf8) {
    close();
    // Only a regular file: opening a FIFO would block until someone writes to it, and a device
    // or a folder is no container. The open does not block, and the check is on what was opened.
    const int fd = ::open(pathUtf8.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0 ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return 0;
    }
    return start(file);
}

qint64 FileCombine::ReadBytes(const QByteArray &bytes) {
    close();
    memory.setData(bytes);
    if (!memory.open(QIODevice::ReadOnly))
        return 0;
    return start(memory);
}

qint64 FileCombine::start(QIODevice &opened) {
    if (opened.read(reinterpret_cast<char *>(sumTag), vf::SumTagSize) != vf::SumTagSize ||
        std::memcmp(sumTag + vf::SumMagic, vf::Magic, vf::MagicSize) != 0) {
        opened.close();
        close();
        return 0;
    }
    source = &opened;
    sourceSize = opened.size();
    return sourceSize;
}

int FileCombine::GetSumTag(uint8_t *out) const {
    if (!source)
        return 0;
    std::memcpy(out, sumTag, vf::SumTagSize);
    return vf::SumTagSize;
}

int FileCombine::branchCount() const {
    return static_cast<int8_t>(sumTag[vf::SumBranchCount]);
}

qint64 FileCombine::size() const {
    return source ? sourceSize : 0;
}

bool FileCombine::readAt(qint64 offset, void *out, qint64 n) {
    if (!source || offset < 0 || n < 0 || offset > sourceSize || n > sourceSize - offset)
        return false;
    return source->seek(offset) && source->read(static_cast<char *>(out), n) == n;
}

// Each tag names the next; the chain is followed once, as far as it has been asked for.
bool FileCombine::tagOffset(int k, qint64 &offset) {
    if (!source || k < 1 || k > branchCount())
        return false;
    if (tagOffsets.isEmpty())
        tagOffsets.append(vf::FirstTagOffset);
    while (tagOffsets.size() < k) {
        uint8_t word[4];
        if (!readAt(tagOffsets.last() + vf::BraNextTag, word, 4))
            return false;
        tagOffsets.append(u32(word));
    }
    offset = tagOffsets[k - 1];
    return true;
}

int FileCombine::GetBraTag(int k, uint8_t *out) {
    qint64 offset = 0;
    if (!tagOffset(k, offset) || !readAt(offset, out, vf::BraTagSize))
        return 0;
    return vf::BraTagSize;
}

bool FileCombine::dataRange(int k, const uint8_t *tag, qint64 &pos, qint64 &length) {
    pos = k == 1 ? vf::FirstDataOffset : qint64(u32(tag + vf::BraDataPos)) - 1;
    length = s32(tag + vf::BraDataLength);
    return pos >= 0 && length > 0 && length <= MaxData && pos <= sourceSize && length <= sourceSize - pos;
}

qint64 FileCombine::GetBraTagData(int k, QByteArray &out) {
    uint8_t tag[vf::BraTagSize];
    qint64 pos = 0, length = 0;
    // The length is checked against the file before it sizes anything.
    if (!GetBraTag(k, tag) || !dataRange(k, tag, pos, length))
        return 0;
    out.resize(int(length));
    if (!readAt(pos, out.data(), length)) {
        out.clear();
        return 0;
    }
    return length;
}

bool FileCombine::Verify() {
    if (!source)
        return false;
    const int count = branchCount();
    if (count < 1 || count > vf::MaxBranches)
        return false;
    if (!waitInBounds(u32(sumTag + vf::SumEraseWait)))
        return false;
    if (sourceSize - vf::SumTagSize - qint64(vf::BraTagSize) * count <= 0)
        return false;
    for (int k = 1; k <= count; ++k) {
        uint8_t tag[vf::BraTagSize];
        qint64 pos = 0, length = 0;
        if (!GetBraTag(k, tag) || !dataRange(k, tag, pos, length))
            return false;
        if (length % vf::BlockSize != 0 || !waitInBounds(s32(tag + vf::BraReplyTimeout)))
            return false;
    }
    return true;
}
