#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets, one folder per target, from scratch: well-formed frames,
sample files, backup-image patches and firmware containers, so that each fuzzer starts inside the
formats instead of at their first check.

    make_corpus.py <output folder>
"""
import json
import os
import struct
import sys


def crc16_gsm(data):
    table = []
    for i in range(256):
        crc = i << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x1021) if crc & 0x8000 else (crc << 1)
        table.append(crc & 0xFFFF)
    crc = 0
    for b in data:
        crc = ((crc << 8) ^ table[((crc >> 8) ^ b) & 0xFF]) & 0xFFFF
    return crc ^ 0xFFFF


assert crc16_gsm(b"123456789") == 0xCE3C


def frame(cmd, payload=b""):
    body = struct.pack("<H", len(payload) + 1) + bytes([cmd]) + payload
    crc = crc16_gsm(body)
    return b"\xAA\x55" + body + bytes([crc >> 8, crc & 0xFF])


def preset_packet(n, k, fill):
    data = bytearray([fill]) * 512
    if k == 0:
        data[0:16] = b"Clean Lead\0\0\0\0\0\0"
    return bytes([1]) + struct.pack(">H", n) + bytes([k]) + bytes(data)


def version_payload(text):
    p = bytearray(55)
    p[39:39 + len(text)] = text
    return bytes(p)


# (command, payload) of every report the unit sends.
REPORTS = [
    (0x01, version_payload(b"B1.0.0")),
    (0x82, bytes([7, 2, 0])),
    (0x82, bytes([3, 1, 0])),
    (0x85, b"".join(b"IR%-13d" % s for s in range(30))),
    (0xE3, b"".join(b"NR%-13d" % s for s in range(10))),
    (0xA0, bytes(range(1, 12)) + bytes(11)),
    (0xA1, bytes(range(15)) + b"".join(struct.pack(">H", 100 + i) for i in range(8)) + b"\0"),
    (0xA2, bytes([80])),
    (0xA3, bytes([0, 3, 1]) + struct.pack(">HHH", 100, 0, 1)),
    (0xA4, b"".join(bytes([1, g]) + struct.pack(">H", 100 + 10 * g) + bytes([g]) for g in range(3))),
    (0xA6, bytes([5, 2])),
    (0xA8, bytes([5]) + b"Saved\0\0\0\0\0\0\0\0\0\0\0"),
    (0xAA, bytes([5, 1, 0]) + bytes(512) + bytes(3)),
    (0xAA, bytes([2, 1, 0xFF])),
    (0xAB, bytes([5, 1, 0])),
    (0xBB, bytes([1, 1])),
    (0xE1, bytes([3])),
    (0xE2, bytes([1])),
]
MODULE_WORDS = [4, 4, 5, 6, 5, 3, 3, 9, 5, 6, 4]
for m, n in enumerate(MODULE_WORDS):
    REPORTS.append((0x90 + m, struct.pack(">HH", 1, 2) + b"".join(struct.pack(">H", 10 * i) for i in range(n))))
for cmd in (0xA5, 0x86, 0xA7):
    for k in range(8):
        REPORTS.append((cmd, preset_packet(3, k, 0x11 + k)))


def structured(reports):
    return b"".join(bytes([c]) + struct.pack("<H", len(p)) + p for c, p in reports)


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def frames_corpus(out):
    d = os.path.join(out, "fuzz_deviceframe")
    for i, (c, p) in enumerate(REPORTS):
        write(d, "frame_%02x_%d" % (c, i), frame(c, p))
    write(d, "start_up", b"".join(frame(c, p) for c, p in REPORTS[:12]))
    write(d, "noise_then_frame", b"\x00\xAA\x12\xAA\x55\xFF" + frame(0xA2, b"\x40"))


def reports_corpus(out):
    d = os.path.join(out, "fuzz_reports")
    for i, (c, p) in enumerate(REPORTS):
        write(d, "framed_%02x_%d" % (c, i), bytes([1, 62]) + structured([(c, p)]))
        write(d, "raw_%02x_%d" % (c, i), bytes([0, 62]) + frame(c, p))
    write(d, "framed_start_up", bytes([1, 62]) + structured(REPORTS))
    write(d, "framed_split_7", bytes([1, 6]) + structured(REPORTS[:6]))
    ir_slot = [(0xAA, bytes([2, 4, p]) + bytes([p]) * 512) for p in range(1, 7)]
    ir_slot.append((0xAA, bytes([2, 4, 7, 0]) + b"My Cab IR\0\0\0\0\0\0" + bytes(497)))
    write(d, "backup_ir_slot", bytes([3, 62]) + structured(ir_slot))
    write(d, "backup_global", bytes([3, 62]) + structured(
        [(0xAA, bytes([5, 1, p]) + bytes([0x40 + p]) * 512 + bytes(3)) for p in range(8)]))
    write(d, "backup_other_types", bytes([3, 30]) + structured(
        [(0xAA, bytes([2, 9, 0xFF])), (0xAA, bytes([3, 1, 1]) + bytes(range(15))),
         (0xAA, bytes([1, 1, 1]) + bytes(40)), (0xAB, bytes([5, 1, 0]))]))
    write(d, "mismatch_then_module", bytes([1, 62]) + structured(
        [(0x01, version_payload(b"V9.9.9")), (0x90, REPORTS[-25][1]), (0xA0, bytes(22))]))


class Storm:
    """fuzz_windowreports: reports written in the byte string the report storm reads
    (tests/mainwindow/helpers/reportstorm.h), kind byte first, at most eight reports an input."""
    MODULE_TYPES = [3, 6, 20, 58, 61, 2, 2, 4, 13, 9, 7]
    HOME, MENU, EXP, CTRL = 0, 2, 3, 4  # picks of the storm's page table

    def __init__(self):
        self.b = bytearray()

    def word(self, v):
        if v < 64:
            self.b.append((v % 32) << 3 | v // 32)
        else:
            self.b += bytes([7]) + struct.pack(">H", v)
        return self

    def page(self, pick, sub=0):
        self.b += bytes([0, pick, sub])
        return self

    def module(self, m, state, typ, values):
        self.b += bytes([2, m, state, typ])
        for i in range(MODULE_WORDS[m]):
            self.word(values[i % len(values)])
        return self

    def chain(self, swaps=bytes(10), any_bytes=None):
        self.b += bytes([5, 0 if any_bytes is None else 1]) + swaps + (any_bytes or b"")
        return self

    def system(self, flags, words):
        self.b += bytes([6]) + flags
        for w in words:
            self.word(w)
        return self

    def exp(self, pedal, module, param, words):
        self.b += bytes([7, pedal, module, param])
        for w in words:
            self.word(w)
        return self

    def ctrl(self, groups):
        self.b.append(8)
        for mode, module, tempo, amp in groups:
            self.b += bytes([mode, module, min(tempo, 255), max(0, tempo - 255) * 2, amp])
        return self

    def select(self, n, module):
        self.b += bytes([9, n, module])
        return self

    def pedals(self, pedal, on):
        self.b += bytes([10, pedal, on])
        return self

    def names(self, ir, seed):
        self.b += bytes([11, ir, seed])
        return self

    def volume(self, v):
        self.b += bytes([12, v])
        return self

    def save(self, slot, name):
        self.b += bytes([13, slot]) + bytes((c - 32) % 95 for c in name.ljust(16))
        return self

    def version(self):
        self.b.append(14)
        return self

    def stored(self, n, fill, short_by=1, rerequest=False):
        self.b += bytes([15, 0 if rerequest else 1, n, fill, short_by])
        return self

    def current(self, n, fill):
        self.b += bytes([16, n, fill, 1])
        return self

    def ack(self, value, ir):
        self.b += bytes([17, value, ir])
        return self

    def other(self, cmd, payload):
        self.b += bytes([18, cmd, len(payload)]) + payload
        return self


def windowreports_corpus(out):
    d = os.path.join(out, "fuzz_windowreports")
    S = Storm
    for m, types in enumerate(S.MODULE_TYPES):
        # Every type of the module (0 reads as 1, the last beyond it), its values small and then beyond.
        write(d, "module_%d_types" % m, b"".join(
            S().module(m, t % 3, t, [t, 1, 40]).b for t in range(min(types + 2, 8))))
        write(d, "module_%d_beyond" % m, S().module(m, 1, types + 1, [0xFFFF]).module(m, 2, types, [0, 500, 63])
              .module(m, 0, 1, [31, 32, 9999]).b)
    write(d, "module_types_all", b"".join(
        S().module(3, 1, t, [t]).b for t in range(1, 9)))
    write(d, "module_types_high", b"".join(
        S().module(4, 1, t, [t, 0xFFFF]).b for t in range(54, 62)))
    for sub in range(0, 14, 3):
        write(d, "pages_%d" % sub, S().page(S.HOME, sub).page(S.MENU, sub).page(S.EXP, sub).page(S.CTRL, sub)
              .page(250 + sub % 6, sub).b)
    write(d, "ctrl_page", S().page(S.CTRL).ctrl([(1, 3, 120, 1), (2, 13, 300, 3), (3, 0, 40, 0)]).page(S.CTRL, 2)
          .ctrl([(0, 0, 0, 0)] * 3).b)
    write(d, "exp_page", S().page(S.EXP).exp(0, 3, 1, [100, 0, 1]).exp(1, 12, 11, [0xFFFF, 500, 2])
          .exp(2, 0, 0, [0, 0, 0]).page(S.EXP, 1).pedals(2, 1).b)
    write(d, "menu_page", S().page(S.MENU).system(bytes(15), [100 + i for i in range(8)]).page(S.MENU, 5)
          .system(bytes([1, 2] * 7 + [200]), [0xFFFF, 0, 63, 31, 1000, 7, 8, 9]).b)
    write(d, "system", S().system(bytes(range(15)), [i * 10 for i in range(8)]).b)
    write(d, "presets_selected", S().select(0, 0).select(5, 3).select(255, 12).select(127, 7).volume(80)
          .volume(255).b)
    write(d, "stored_presets", S().stored(0, 1).stored(5, 0x22).stored(255, 0x7F).stored(5, 0x23, rerequest=True).b)
    write(d, "current_preset", S().current(3, 0x11).stored(3, 0x11).select(3, 2).current(200, 0xFF).b)
    write(d, "chains", S().chain().chain(bytes(range(10))).chain(bytes(range(10, 0, -1)))
          .chain(bytes(10), bytes(range(11))).chain(bytes(10), bytes([13] * 11)).b)
    write(d, "names_and_saves", S().names(1, 0).names(0, 9).save(5, b"Clean Lead").save(255, b"~~~~").b)
    write(d, "acks_and_others", S().ack(1, 1).ack(0, 0).version().other(0xAC, b"").other(0x55, bytes(8))
          .other(0x90, b"\x01").b)
    write(d, "mixed", S().version().page(S.CTRL).module(2, 1, 5, [10, 20]).select(9, 4).stored(9, 0x31)
          .chain(bytes(range(10))).system(bytes(15), [1] * 8).page(S.EXP).b)


def reply_corpus(out):
    d = os.path.join(out, "fuzz_replyscanner")
    def reads(erase_reply, chunks):
        return bytes([erase_reply]) + b"".join(struct.pack("<H", len(c)) + c for c in chunks)
    query = frame(0x01, b"\x01")
    erase = frame(0x42, b"\x01")
    block = frame(0x44, b"\x01\x00\x01")
    pad = lambda f: b"\x00" + f + bytes(63 - len(f))
    write(d, "query_answer", reads(0x42, [pad(query)]))
    write(d, "erase_answer", reads(0x42, [pad(erase)]))
    write(d, "block_answers", reads(0x42, [pad(block), pad(block)]))
    write(d, "split_header", reads(0x42, [b"\x00" + block[:1], b"\x00" + block[1:]]))
    write(d, "bulk_read", reads(0x42, [b"\x00" + (query + erase + block) * 20]))


def version_reply(mode, name=b"TIRSA", version=b"V1.0.0", bulk=False):
    """The unit's answer to the mode query, in the HID (64 bytes) or bulk layout (one byte later)."""
    r = bytearray(65 if bulk else 64)
    at = 1 if bulk else 0
    r[at:at + 6] = frame(0x00, b"\x00")[:6]
    r[at + 6:at + 6 + len(name)] = name
    for k, v in enumerate((b"B1.0.0", version, b"H1.0")):
        r[at + 38 + 7 * k:at + 38 + 7 * k + len(v)] = v
    r[at + 59:at + 60] = mode
    return bytes(r)


def version_corpus(out):
    d = os.path.join(out, "fuzz_versionreply")
    def reads(*replies):
        return b"".join(struct.pack("<H", len(r)) + r for r in replies)
    for kind in range(7):
        for mode in (b"A", b"B", b"C"):
            write(d, "kind%d_%s" % (kind, mode.decode()), bytes([kind, 5]) + b"TIRSA" + reads(version_reply(mode)))
    write(d, "named_unit", bytes([3, 13]) + b"ZENVO KAP PRO" + reads(version_reply(b"B", name=b"ZENVO KAP PRO")))
    write(d, "silent_then_answer", bytes([3, 0]) + reads(b"", b"", version_reply(b"A")))
    write(d, "silent", bytes([3, 0]) + reads(b"", b"", b"", b"", b""))
    write(d, "read_fails", bytes([3, 0]) + b"\xff\xff")
    write(d, "short_reply", bytes([3, 5]) + b"TIRSA" + reads(version_reply(b"A")[:40]))
    write(d, "bulk_layout", bytes([3, 5]) + b"TIRSA" + reads(version_reply(b"B", bulk=True)[:64]))


def update_input(branches, answers=b"", other_unit=False, erase=(0x42, 0x43), wait=1):
    """fuzz_updatesequence: flags, erase command and reply, wait, parameter, then per branch its block
    count, block command and reply, reply wait and start address; then one answer choice per reply."""
    flags = (1 if other_unit else 0) | ((len(branches) - 1) << 1)
    out = bytes([flags, erase[0], erase[1], wait - 1]) + struct.pack("<I", 0x08004000)
    for blocks, start in branches:
        out += bytes([blocks - 1, 0x44, 0x45, 0]) + struct.pack("<I", start)
    return out + answers


def update_corpus(out):
    d = os.path.join(out, "fuzz_updatesequence")
    write(d, "one_block", update_input([(1, 0x10)]))
    write(d, "four_branches", update_input([(4, 0x10), (2, 0x80), (1, 0xFFFE), (3, 0x2000)]))
    write(d, "silent_erase", update_input([(2, 0x10)], bytes([2, 0, 0])))
    write(d, "block_refused", update_input([(3, 0x10)], bytes([0, 0, 4])))
    write(d, "block_other_code", update_input([(3, 0x10)], bytes([0, 3])))
    write(d, "split_and_noise", update_input([(2, 0x10), (2, 0x20)], bytes([5, 6, 5, 6, 5])))
    write(d, "raw_answer", update_input([(1, 0x10)], bytes([0, 7, 9]) + b"\x09\xAA\x55\x03\x00\x45\x01\x00\x00"))
    write(d, "same_codes", update_input([(2, 0x10)], erase=(0x44, 0x45)))
    write(d, "other_unit", update_input([(1, 0x10)], other_unit=True))


def settings_corpus(out):
    d = os.path.join(out, "fuzz_settings")
    shipped = (b"[Device]\nName=Zenvo Kap Pro\nAppVersion=B1.0.0\nPath=/opt/zenvo/Firmware/ZENVO KAP PRO.vf\n"
               b"[Color]\nparaColor=#63E38C\npresetListSelectColor=#CCCCCC\npresetListHoverColor=gray\n")
    def entry(spelling, unit_version, text):
        return bytes([spelling, len(unit_version)]) + unit_version + text
    write(d, "shipped", entry(0, b"B1.0.0", shipped))
    write(d, "lower_case_name", entry(1, b"b1.0.0", shipped))
    write(d, "upper_case_name", entry(2, b"V1.0.3", shipped.replace(b"B1.0.0", b"V1.0.1")))
    write(d, "empty", entry(0, b"", b""))
    write(d, "quoted_and_lists", entry(0, b"B1.2", b'[Device]\nName="Zenvo, Kap"\nAppVersion=B1.2, B1.3\n'
                                                  b'Path=C:\\fw\\a.vf\n[Color]\nparaColor=@Variant(\\0\\0\\0\\x7f)\n'))
    write(d, "bad_colours", entry(0, b"V2.10.0", b"[Color]\nparaColor=#12\npresetListSelectColor=notacolour\n"
                                                 b"presetListHoverColor=rgb(1,2,3)\n[Device]\nAppVersion=V2.10.9\n"))
    write(d, "latin1_and_escapes", entry(0, b"B1.0.0", b"[Device]\nName=Caf\xe9 \\x263a\nAppVersion=\n"))


def import_corpus(out):
    """fuzz_presetimport: whole files as the window imports them (at least 1 KiB, as real exports are)."""
    d = os.path.join(out, "fuzz_presetimport")
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "device", "data", "cleared_slot.tn"), "rb") as f:
        exported = f.read()
    write(d, "cleared_slot.tn", exported)
    doc = json.loads(exported)
    preset = doc["Preset"]
    preset.update({"Preset102": "Caf\u00e9 Lead", "Preset101": 260, "Preset19": 2, "Preset20": 58})
    write(d, "edited.tn", json.dumps(doc, indent=4, sort_keys=True).encode())
    preset.update({"Preset76": 11, "Preset86": 1})
    write(d, "chain_repeats.tn", json.dumps(doc, indent=4, sort_keys=True).encode())
    write(d, "other_device.tn", exported.replace(b'"device": "TIRSA"', b'"device": "OTHER"'))
    write(d, "short.tn", exported[:1000])
    write(d, "cut.tn", exported[:len(exported) // 2])
    least = {"Preset%d" % (76 + 2 * j): j + 1 for j in range(11)}
    least["Preset101"] = 120
    write(d, "least_padded.tn", tn_document(least) + b" " * 1024)


def instance_corpus(out):
    """fuzz_singleinstance: the sender's choice byte, then the message."""
    d = os.path.join(out, "fuzz_singleinstance")
    write(d, "later_start", b"\x00raise_window_noop")
    write(d, "bare_socket_split", bytes([1 | (5 << 2)]) + b"raise_window_noop")
    write(d, "broken_off", bytes([3 | (9 << 2)]) + b"raise_window_noop")
    write(d, "empty", b"\x01")
    # Once a finding: a later start's empty message was delivered but reported as not sent.
    write(d, "later_start_empty", b"\x00")
    write(d, "later_start_nul_first", bytes.fromhex("000062d00018641a23"))
    write(d, "not_utf8", b"\x01\xff\xfe\xc3(\xe2\x82")
    write(d, "long", b"\x00" + "\u00e9\u263a".encode() * 1000)


def wav(rate, bits, channels, frames, tag=1, extensible_sub=None):
    width = bits // 8
    data = bytearray()
    for i in range(frames):
        for c in range(channels):
            v = ((i * 977 + c * 131) % 2001) - 1000
            if tag == 3 or extensible_sub == 3:
                data += struct.pack("<f", v / 1000.0)
            elif bits == 8:
                data += bytes([(v & 0xFF) ^ 0x80])
            else:
                data += (v << (bits - 11)).to_bytes(width, "little", signed=True)
    if extensible_sub is not None:
        fmt = struct.pack("<HHIIHHHHIH14s", 0xFFFE, channels, rate, rate * width * channels, width * channels,
                          bits, 22, bits, 0, extensible_sub, bytes(14))
    else:
        fmt = struct.pack("<HHIIHH", tag, channels, rate, rate * width * channels, width * channels, bits)
    chunks = b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + bytes(data)
    return b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks


def amp(words):
    body = b"".join(struct.pack("<I", w) for w in words)
    return body + struct.pack("<I", sum(words) & 0xFFFFFFFF) + b"2.0"


def container(tag, info, data):
    rest = b"info" + bytes(20) + struct.pack("<I", len(info)) + info + b"data" + struct.pack("<I", len(data)) + data
    return tag + b"\0" + struct.pack("<I", len(rest)) + rest


def sample_corpus(out):
    d = os.path.join(out, "fuzz_samplefiles")
    for rate in (44100, 48000, 88200, 96000):
        write(d, "mono16_%d.wav" % rate, wav(rate, 16, 1, 600))
    write(d, "mono8.wav", wav(44100, 8, 1, 300))
    write(d, "stereo24.wav", wav(48000, 24, 2, 300))
    write(d, "int32.wav", wav(44100, 32, 1, 300))
    write(d, "float32.wav", wav(96000, 32, 1, 300, tag=3))
    write(d, "extensible_float.wav", wav(88200, 32, 1, 300, extensible_sub=3))
    write(d, "extensible_int.wav", wav(44100, 32, 2, 200, extensible_sub=1))
    write(d, "curve.amp", amp([(i * 7919) & 0xFFFFFF for i in range(512)]))
    write(d, "trailer_only.amp", b"2.0")
    floats = b"".join(struct.pack("<f", ((i % 200) - 100) / 100.0) for i in range(1024))
    write(d, "ir.vorelkn", container(b"vorelkn", b"kind=ir", floats))
    write(d, "nr.vorelda", container(b"vorelda", b"", bytes(range(256)) * 40))


GX_SIZE = 2144632
# Offsets of the image fields a loaded file drives (GlobalDataDef).
GX_IR_COUNT = 2143719
GX_CUR_PRESET = 2049604


def patch(offset, data):
    return struct.pack("<I", offset)[:3] + bytes([len(data)]) + data


GX_IR_RECORDS = GX_IR_COUNT - 30 * 3087
GX_IR_NAMES = GX_IR_COUNT + 1 + 30
GX_GLOBAL_BLOCK = GX_SIZE - 320


def gx_patches():
    """Patch lists over the power-on image: (name, patch bytes)."""
    ir = patch(GX_IR_COUNT, bytes([3, 1, 12, 30]))
    ir += patch(GX_IR_NAMES, b"Cab One\0\0\0\0\0\0\0\0Cab Twelve\0\0\0\0\0Fifteen chars!!")
    ir += b"".join(patch(GX_IR_RECORDS + 3087 * r + 512 * k, bytes([0x10 * r + k]) * 200)
                   for r in range(3) for k in range(6))
    return [
        ("power_on", b""),
        ("three_ir_records", ir),
        ("too_many_records", patch(GX_IR_COUNT, bytes([31]))),
        ("bad_slot", patch(GX_IR_COUNT, bytes([2, 0, 31]))),
        ("preset_names", b"".join(patch(12 + 4112 * n, b"P%02d" % n + bytes(13)) for n in range(0, 256, 31))),
        ("edit_buffer", patch(GX_CUR_PRESET, bytes(range(255)))),
        ("global_block", patch(GX_GLOBAL_BLOCK, bytes(range(200))) + patch(GX_GLOBAL_BLOCK + 200, bytes(120))),
    ]


def gx_corpus(out):
    d = os.path.join(out, "fuzz_gxreader")
    for name, patches in gx_patches():
        write(d, name, bytes(4) + patches)
    write(d, "short_file", bytes([1]) + struct.pack("<I", GX_SIZE - 1)[:3])
    write(d, "empty_file", bytes([1, 0, 0, 0]))
    d = os.path.join(out, "fuzz_restorestream")
    for name, patches in gx_patches():
        write(d, name, bytes([255]) + patches)
    write(d, "ir_unanswered_at_10", bytes([10]) + gx_patches()[1][1])
    write(d, "ir_unanswered_at_0", bytes([0]) + gx_patches()[1][1])
    write(d, "thirty_ir_records", bytes([255]) + patch(GX_IR_COUNT, bytes([30]) + bytes(range(1, 31))))


def tn_document(preset, device="TIRSA"):
    return json.dumps({"Fileinfo": {"device": device}, "Preset": preset}, separators=(",", ":")).encode()


def tn_corpus(out):
    d = os.path.join(out, "fuzz_presetfile")
    least = {"Preset%d" % (76 + 2 * j): j + 1 for j in range(11)}
    least["Preset101"] = 120
    write(d, "least.tn", tn_document(least))
    write(d, "named.tn", tn_document(dict(least, Preset102="Caf\u00e9 \u03a9mega long name")))
    write(d, "exp_and_ctrl.tn", tn_document(dict(least, Preset19=2, Preset20=58, Preset22_6=65535, Preset106=11,
                                                 Preset108=2, Preset113=2, Preset98=300, Preset99=12.5)))
    write(d, "bad_chain.tn", tn_document(dict(least, Preset78=1)))
    write(d, "other_device.tn", tn_document(least, device="tirsa"))


def vf(branches, name=b"ZENVO KAP PRO", erase_wait=2000):
    """A container with the given list of data blobs; branch tag k+1 directly behind branch k's data."""
    head = bytearray(128)
    head[0:9] = b"Vorel_TAG"
    head[9:9 + len(name)] = name
    head[41], head[42] = 0x41, 0x42
    struct.pack_into("<IbI", head, 43, erase_wait, len(branches), 0x08004000)
    out = bytearray(head)
    for k, data in enumerate(branches):
        tag_at = len(out)
        data_at = tag_at + 512
        tag = bytearray(512)
        tag[0:9] = b"Vorel_TAG"
        struct.pack_into("<IIiBBiI", tag, 9, data_at + 1, data_at + len(data), len(data), 0x43, 0x44, 1000,
                         0x08008000 + 0x100 * k)
        out += tag + data
    return bytes(out)


def vf_corpus(out):
    d = os.path.join(out, "fuzz_filecombine")
    write(d, "one_branch.vf", vf([bytes(range(256)) * 4]))
    write(d, "two_branches.vf", vf([bytes(512), bytes([0x5A]) * 1536]))
    write(d, "no_branch.vf", vf([]))
    write(d, "short.vf", vf([bytes(512)])[:600])


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    for make in (frames_corpus, reports_corpus, reply_corpus, sample_corpus, gx_corpus, vf_corpus, tn_corpus,
                 version_corpus, update_corpus, settings_corpus, import_corpus,
                 instance_corpus, windowreports_corpus):
        make(out)


if __name__ == "__main__":
    main()
