// The firmware container reader on arbitrary containers (in memory), with the check the update makes
// before the unit hears anything: a container that passes it must deliver every branch tag and whole blocks
// of data, and no reading of any branch may fault, checked or not.
#include "filecombine.h"
#include "vflayout.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FileCombine file;
    const qint64 size0 =
        file.ReadBytes(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)));
    if (size0 == 0)
        return 0;
    if (size0 != qint64(size))
        std::abort();
    uint8_t sum[vf::SumTagSize];
    if (file.GetSumTag(sum) != vf::SumTagSize)
        std::abort();

    const bool verified = file.Verify();
    const int count = file.branchCount();
    uint8_t tag[vf::BraTagSize];
    // Unchecked reads too: the reader itself must stay inside the file for any chain.
    for (int k = -1; k <= qMin(count, 127) + 1; ++k) {
        const bool gotTag = file.GetBraTag(k, tag) == vf::BraTagSize;
        QByteArray bytes;
        const qint64 n = file.GetBraTagData(k, bytes);
        if (n != bytes.size() && n != 0)
            std::abort();
        if (verified && k >= 1 && k <= count && (!gotTag || n <= 0 || n % vf::BlockSize != 0))
            std::abort();
    }
    return 0;
}
