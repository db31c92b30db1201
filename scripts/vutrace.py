#!/usr/bin/env python3
"""Reads the virtual unit's trace (VU_TRACE): one frame a line, "<ms> host>unit|unit>host ok|bad|raw
[long] <hex bytes>".

    vutrace.py wait  TRACE SECONDS   waits until the editor's start-up read is complete; prints the trace
                                     time (ms) of its last packet; exit 1 on time-out
    vutrace.py check TRACE           checks the editor's side of the exchange: every frame it wrote is
                                     well formed and one the editor sends, the start-up requests came
                                     first and in order (after the updater's mode query, when the
                                     updater started the editor), and the unit delivered the whole
                                     start-up read

Imported by the end-to-end driver (tests/e2e/e2e.py) for frames(), startup_state(), problems() and Unit.
"""
import sys
import time

SYSTEM_REQUEST = bytes.fromhex("AA550300000000112D")
ALL_PRESETS_REQUEST = bytes.fromhex("AA550100E035E1")
# Commands the editor writes to the unit.
HOST_COMMANDS = {0x00, 0x82, 0x83, 0x87, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA6, 0xA7, 0xA8, 0xAA, 0xAB, 0xAC,
                 0xBB, 0xE0, 0xE1, 0xE2, 0xE4} | set(range(0x90, 0x9B))


def crc16_gsm(data):
    crc = 0
    for b in data:
        crc ^= b << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x1021) if crc & 0x8000 else (crc << 1)
        crc &= 0xFFFF
    return crc ^ 0xFFFF


def frames(path):
    out = []
    try:
        with open(path) as f:
            for line in f:
                # The unit writes a line in several pieces: an unfinished last line is read next time.
                if not line.endswith("\n"):
                    break
                parts = line.split()
                if len(parts) < 3:
                    continue
                at = 3 + (len(parts) > 3 and parts[3] == "long")
                out.append((float(parts[0]), parts[1], parts[2], bytes.fromhex("".join(parts[at:]))))
    except FileNotFoundError:
        pass
    return out


def startup_state(trace):
    """(stored packets seen, current-preset packets seen, ms of the last of them)."""
    stored, current, last = set(), set(), None
    for ms, direction, status, b in trace:
        if direction != "unit>host" or status != "ok" or len(b) < 9:
            continue
        if b[4] in (0xA5, 0xA7):
            stored.add((b[6] << 8 | b[7], b[8]))
            last = ms
        elif b[4] == 0x86:
            current.add(b[8])
            last = ms
    return stored, current, last


CHAIN = 2464  # the chain order in a raw preset image: module + 1 for each position
CTRL = 2431  # the CTRL groups in a raw preset image: group g's status at CTRL + 4g
PARAMETERS = (4, 4, 5, 6, 5, 3, 3, 9, 5, 6, 4)  # values per module


def preset_fields(image):
    """The bytes of a raw preset image that the editor's preset record holds (name, each module's
    state, type, values and EXP arrays, CTRL groups, pedal-1 mode, chain, volume, tempo); the
    rest of the image is the unit's own and travels only with the slot it belongs to."""
    ranges = [(0, 16)]
    for m, n in enumerate(PARAMETERS):
        base = 16 + 216 * m
        ranges += [(base + 4, base + 6), (base + 56, base + 56 + 2 * n)]
        ranges += [(base + 82 + 22 * a, base + 82 + 22 * a + 2 * n) for a in range(6)]
    for g in range(3):
        ranges += [(CTRL + 4 * g, CTRL + 2 + 4 * g), (CTRL + 3 + 4 * g, CTRL + 4 + 4 * g)]
    ranges += [(2444, 2445), (2454, 2455), (CHAIN, CHAIN + 22), (2486, 2487), (2488, 2490)]
    return b"".join(bytes(image[a:b]) for a, b in ranges)


class Unit:
    """The unit's presets as the trace shows them: the stored images the unit sent (0xA5 at start-up,
    0xA7 on request) and its edit state (0x86), then what the host wrote over them, applied as the
    unit applies it: 0xA0 sets the edit state's chain, 0xA4 its CTRL groups, 0xA6 n makes n current
    and reloads the edit state from it, 0xA8 slot + name names the edit state and stores it under
    the slot, 0x83 stores one 512-byte packet. Module edits are not replayed."""

    def __init__(self, trace):
        self.stored = [bytearray(4096) for _ in range(256)]
        self.current = None
        self.edit = bytearray(4096)
        for _, direction, status, b in trace:
            if status != "ok" or len(b) < 7:
                continue
            p = b[5:-2]
            if direction == "unit>host" and b[4] in (0xA5, 0xA7, 0x86) and len(p) >= 4 + 512:
                n, k = p[1] << 8 | p[2], p[3]
                if n < 256 and k < 8:
                    (self.edit if b[4] == 0x86 else self.stored[n])[512 * k:512 * k + 512] = p[4:4 + 512]
                    if b[4] == 0x86:
                        self.current = n
            elif direction == "host>unit":
                self.apply(b[4], p)

    def apply(self, command, p):
        if command == 0xA0 and len(p) >= 11:
            self.edit[CHAIN:CHAIN + 11] = p[:11]
        elif command == 0xA4 and len(p) >= 15:
            for g in range(3):
                self.edit[CTRL + 4 * g:CTRL + 4 * g + 2] = p[5 * g:5 * g + 2]
                self.edit[CTRL + 4 * g + 3] = p[5 * g + 4]
        elif command == 0xA6 and len(p) >= 2:
            self.current = p[0]
            self.edit = bytearray(self.stored[p[0]])
        elif command == 0xA8 and len(p) >= 17:
            self.edit[0:16] = p[1:17]
            self.stored[p[0]] = bytearray(self.edit)
        elif command == 0x83 and len(p) >= 4 + 512:
            n, k = p[1] << 8 | p[2], p[3]
            if n < 256 and k < 8:
                self.stored[n][512 * k:512 * k + 512] = p[4:4 + 512]
                if k == 7 and n == self.current:
                    self.edit = bytearray(self.stored[n])

    def chain(self):
        return list(self.edit[CHAIN:CHAIN + 11])

    def name(self, n):
        return bytes(self.stored[n][:16]).split(b"\0")[0].decode("latin-1")


def complete(stored, current):
    return len(stored) == 256 * 8 and len(current) == 8


def wait(path, seconds):
    deadline = time.monotonic() + seconds
    while True:
        stored, current, last = startup_state(frames(path))
        if complete(stored, current):
            print("%.0f" % last)
            return 0
        if time.monotonic() >= deadline:
            break
        time.sleep(0.2)
    print("start-up read incomplete: %d of 2048 stored packets, %d of 8 current-preset packets"
          % (len(stored), len(current)), file=sys.stderr)
    return 1


def is_mode_query(b):
    """The updater's mode query (command 0x00, one payload byte) or the unit's answer to it."""
    return len(b) >= 7 and (b[4] == 0x00 and b[2] | b[3] << 8 == 2 or b[4] == 0x01)


def problems(trace, startup=True):
    """What is wrong with the editor's side of the exchange. The updater's mode query and its answer,
    which come before the editor starts, are the launcher's and left out. With startup, the
    start-up requests must come first and the unit must have delivered the whole read."""
    while trace and trace[0][2] == "ok" and is_mode_query(trace[0][3]):
        trace = trace[1:]
    found = []
    host = [(ms, status, b) for ms, d, status, b in trace if d == "host>unit"]
    for ms, status, b in host:
        where = "%.3f ms: %s" % (ms, b[:12].hex(" "))
        if status != "ok":
            found.append("%s: logged as %s" % (where, status))
            continue
        if len(b) < 7 or b[0] != 0xAA or b[1] != 0x55:
            found.append("%s: no frame header" % where)
            continue
        length = b[2] | b[3] << 8
        if length + 6 != len(b):
            found.append("%s: length field %d for %d bytes" % (where, length, len(b)))
            continue
        if crc16_gsm(b[2:length + 4]) != (b[-2] << 8 | b[-1]):
            found.append("%s: CRC mismatch" % where)
        if b[4] not in HOST_COMMANDS:
            found.append("%s: command 0x%02X is not one the editor sends" % (where, b[4]))
    if startup:
        if [b for _, _, b in host[:2]] != [SYSTEM_REQUEST, ALL_PRESETS_REQUEST]:
            found.append("the first frames were not the system-data request and then the all-presets request")
        stored, current, _ = startup_state(trace)
        if not complete(stored, current):
            found.append("start-up read incomplete: %d of 2048 stored packets, %d of 8 current-preset packets"
                         % (len(stored), len(current)))
    return found


def check(path):
    trace = frames(path)
    found = problems(trace)
    for p in found:
        print(p, file=sys.stderr)
    host = sum(1 for _, d, _, _ in trace if d == "host>unit")
    print("%d frames from the programs, %d from the unit, %s"
          % (host, len(trace) - host, "all well formed" if not found else "%d problems" % len(found)))
    return 1 if found else 0


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "wait":
        return wait(sys.argv[2], float(sys.argv[3]))
    if len(sys.argv) == 3 and sys.argv[1] == "check":
        return check(sys.argv[2])
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main())
