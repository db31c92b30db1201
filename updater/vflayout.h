#pragma once
// Byte layout of the firmware container (".vf"): a 128-byte sum tag, then branch tags of
// 512 bytes each followed by their data. Numbers are little-endian and unaligned.

#include <cstdint>

namespace vf {

constexpr char Magic[] = "Vorel_TAG";
constexpr int MagicSize = 9;

// Sum tag, at file offset 0.
constexpr int SumTagSize = 128;
constexpr int SumMagic = 0;
constexpr int SumName = 9;
constexpr int SumNameSize = 32;
constexpr int SumEraseCmd = 41;
constexpr int SumEraseReply = 42;
constexpr int SumEraseWait = 43;
constexpr int SumBranchCount = 47;
constexpr int SumEraseParam = 48;
static_assert(SumName == SumMagic + MagicSize, "name follows the magic");
static_assert(SumEraseCmd == SumName + SumNameSize, "erase command follows the name");
static_assert(SumEraseParam + 4 + 76 == SumTagSize, "sum tag is 128 bytes");

// Branch tag.
constexpr int BraTagSize = 512;
constexpr int BraDataPos = 9;  // file offset of the data + 1 (branches 2 and up)
constexpr int BraNextTag = 13; // file offset of the next branch tag
constexpr int BraDataLength = 17;
constexpr int BraBlockCmd = 21;
constexpr int BraBlockReply = 22;
constexpr int BraReplyTimeout = 23;
constexpr int BraStartAddress = 27;
static_assert(BraStartAddress + 4 + 481 == BraTagSize, "branch tag is 512 bytes");

constexpr int FirstTagOffset = SumTagSize;                        // 128
constexpr int FirstDataOffset = SumTagSize + BraTagSize;          // 640
constexpr int SecondTagPointer = FirstTagOffset + BraNextTag;     // 141
constexpr int FirstLengthOffset = FirstTagOffset + BraDataLength; // 145
static_assert(SecondTagPointer == 141 && FirstLengthOffset == 145, "fixed offsets of tag 1");

constexpr int BlockSize = 512;

// Bounds a container must keep before anything is sent to the unit.
constexpr int MaxBranches = 127;
constexpr uint32_t MinWaitMs = 1;
constexpr uint32_t MaxWaitMs = 60000;

} // namespace vf
