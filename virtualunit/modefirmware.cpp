/*
 * Answers the mode query in the form in which it arrived. onFrame and onLongFrame ignore
 * everything but the exact query, then sendModeReply packs the current strings and sends a normal
 * frame or one padded bulk read. configure changes those strings, so later replies carry the new
 * values.
 */
#include "modefirmware.h"

namespace vu {

namespace {

// Text that fills the field gets no closing NUL; "B1.0.0" in 7 bytes gets one.
void putField(Bytes &out, const std::string &text, size_t width) {
    for (size_t i = 0; i < width; ++i)
        out.push_back(i < text.size() ? uint8_t(text[i]) : 0);
}

} // namespace

Bytes ModeFirmware::modePayload() const {
    Bytes p;
    p.reserve(PayloadSize);
    putField(p, modelName, NameSize);
    putField(p, version1, VersionSize);
    putField(p, version2, VersionSize);
    putField(p, version3, VersionSize);
    putField(p, mode, ModeSize);
    return p;
}

bool ModeFirmware::isModeQuery(const Bytes &frame) {
    // Five header bytes, one payload byte and two CRC bytes make 8.
    return frame.size() == 8 && frame[2] == 2 && frame[3] == 0 && frame[4] == QueryCommand;
}

bool ModeFirmware::isLongModeQuery(const Bytes &frame) {
    return frame.size() == 9 && frame[2] == 1 && frame[3] == 0 && frame[4] == 0 && frame[5] == 0 &&
           frame[6] == QueryCommand;
}

void ModeFirmware::sendModeReply(Unit &unit, bool longForm) {
    if (!longForm) {
        unit.sendFrame(ReplyCommand, modePayload());
        return;
    }
    Bytes read = makeLongFrame(ReplyCommand, modePayload());
    // The frame takes 7 + 55 + 2 = 64 bytes; zeros fill the rest of the 512.
    read.resize(BulkReadSize, 0);
    unit.sendRawReport(read);
}

void ModeFirmware::onFrame(Unit &unit, const Bytes &frame) {
    if (isModeQuery(frame))
        sendModeReply(unit, false);
}

void ModeFirmware::onLongFrame(Unit &unit, const Bytes &frame) {
    if (isLongModeQuery(frame))
        sendModeReply(unit, true);
}

bool ModeFirmware::configure(const std::string &key, const std::string &value) {
    if (key == "name")
        modelName = value;
    else if (key == "version1")
        version1 = value;
    else if (key == "version2")
        version2 = value;
    else if (key == "version3")
        version3 = value;
    else if (key == "mode")
        mode = value;
    else
        return false;
    return true;
}

void registerModeRole() {
    registerRole("mode", [] { return std::make_shared<ModeFirmware>(); });
}

} // namespace vu
