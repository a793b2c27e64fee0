#!/usr/bin/env python3
"""Level and loop checks for the generated sounds.

Usage: measure.py [--png DIR] FILE.ogg ...

Prints one table row per file: duration, peak and RMS level (dBFS) of the
decoded audio, the number of samples at or above -1 dBFS, the first and
last sample, and the loop seam: where the jump from the last sample back
to the first ranks among all sample-to-sample steps inside the file, as a
percentile (for a loop, anything short of ~99.9 is as smooth as the rest).
With --png, also writes a spectrogram per file into DIR.
"""

import array
import math
import os
import subprocess
import sys


def decode(path):
    raw = subprocess.run(['sox', '-R', '-D', '-V1', path, '-t', 'f32', '-c', '1', '-'],
                         check=True, stdout=subprocess.PIPE).stdout
    a = array.array('f')
    a.frombytes(raw)
    if sys.byteorder != 'little':
        a.byteswap()
    rate = int(subprocess.run(['soxi', '-r', path], check=True,
                              stdout=subprocess.PIPE).stdout.decode().strip())
    return a, rate


def db(v):
    return 20 * math.log10(v) if v > 0 else -999.0


def main(argv):
    png = None
    if len(argv) > 2 and argv[1] == '--png':
        png = argv[2]
        argv = argv[2:]
        os.makedirs(png, exist_ok=True)
    files = argv[1:]
    print('| file | dur s | rate | peak dBFS | RMS dBFS | >= -1 dBFS | first | last | seam pct |')
    print('|---|---|---|---|---|---|---|---|---|')
    for f in files:
        x, sr = decode(f)
        n = len(x)
        pk = max(abs(v) for v in x)
        rms = math.sqrt(sum(v * v for v in x) / n)
        hot = sum(1 for v in x if abs(v) >= 10 ** (-1 / 20))
        steps = sorted(abs(x[i + 1] - x[i]) for i in range(n - 1))
        jump = abs(x[0] - x[-1])
        below = sum(1 for v in steps if v < jump)
        seam = 100.0 * below / len(steps)
        print('| %s | %.2f | %d | %.1f | %.1f | %d | %+.4f | %+.4f | %.1f |' % (
            os.path.basename(f), n / sr, sr, db(pk), db(rms), hot, x[0], x[-1], seam))
        if png:
            out = os.path.join(png, os.path.splitext(os.path.basename(f))[0] + '.png')
            subprocess.run(['sox', f, '-n', 'spectrogram', '-x', '900', '-y', '257',
                            '-t', os.path.basename(f), '-o', out], check=True)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
