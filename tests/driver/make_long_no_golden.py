#!/usr/bin/env python3
# Writes the expected transcripts of runs with a long no into golden/, each line computed apart from
# the program: after pass i the root digits are math.isqrt(no * 100**i). Run once when a case is
# added; the transcripts are kept, so the tests need no Python (the Windows tests run under wine).
#
# usage: python3 tests/driver/make_long_no_golden.py
import math
import os

# The Big5 bytes of the dialogue's fixed texts.
PROMPT_NO = bytes.fromhex("BDD0BFE9A44AA440BEE3BCC6") + b",no = "
PROMPT_LENGTH = (bytes.fromhex("BDD0BFE9A44AA470BCC6A6ECBCC6AAF8ABD7") + b"(" +
                 bytes.fromhex("A8D2A670") + b"length=12),length = ")
LIMIT_HEADING = b"===" + bytes.fromhex("B7A5ADAD") + b"==="
RESULT_HEADING = (b"sqrt(" + bytes.fromhex("BEE3BCC6") + b"," +
                  bytes.fromhex("A470BCC6C249A6ECBCC6") + b") " + bytes.fromhex("A1DD"))
SEPARATOR = b"=" * 31

# (no, length): integer parts of 5 to 12 digits, perfect squares among them, limit cases.
CASES = [
    (2147483648, 12),  # the first no past the 32-bit range
    (4294967296, 6),  # 65536^2: every decimal digit 0
    (31415926536, 12),  # 11 digits; pass 5 is a limit case
    (99999999999999999999, 12),  # 20 digits; a limit case in every pass
    (152415787526596567801, 8),  # 21 digits, 12345678901^2
    (16962264406456673292521903408027314321626501591541, 25),  # 50 digits; limit in pass 1
    (12345678901234567890123, 30),  # 23 digits
]


def transcript(no, length):
    lines = [b"input = %d" % no]
    integer_part = str(math.isqrt(no))
    lines.append(b"temp = " + integer_part.encode())
    result = integer_part + "."
    for i in range(1, length):
        root = math.isqrt(no * 100**i)
        digits = str(root).rjust(len(integer_part) + i, "0")
        result += digits[-1]
        lines.append(b"temp3 = " + digits.encode())
        if digits[-1] == "9":
            lines.append(LIMIT_HEADING)
            lines.append(b"x = %d" % (root * root))
        lines.append(RESULT_HEADING + b" sqrt(%d, %d) = " % (no, i) + result.encode())
        lines.append(SEPARATOR)
        lines.append(b"")
    return PROMPT_NO + PROMPT_LENGTH + b"".join(line + b"\n" for line in lines)


def main():
    golden = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden")
    for no, length in CASES:
        name = "no%ddigits_length%d.txt" % (len(str(no)), length)
        with open(os.path.join(golden, name), "wb") as out:
            out.write(transcript(no, length))


if __name__ == "__main__":
    main()
