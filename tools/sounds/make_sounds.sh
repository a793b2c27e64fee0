#!/usr/bin/env bash
# Regenerates every sound effect in content/sounds/ from scratch.
#
# Needs: sox + libsox-fmt-all (OGG Vorbis), espeak-ng, python3 (standard
# library only). See tools/packages-tools.txt.
#
#   tools/sounds/make_sounds.sh            # all sounds
#   tools/sounds/make_sounds.sh bell heartbeat   # just these
#
# Steps: synth.py renders raw float WAVs, this script adds room and filter
# effects with sox, sets the level and encodes mono OGG Vorbis (quality 3).
# All randomness is seeded (python seeds, sox -R), so runs are repeatable.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
OUT="$ROOT/content/sounds"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

for tool in sox soxi espeak-ng python3; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (see tools/packages-tools.txt)" >&2; exit 1; }
done

# -R: repeatable random numbers; -D: no dither; -V1: errors only.
SOX=(sox -R -D -V1)
QUALITY=3
F32=(-e floating-point -b 32)

# Room sounds used below (reverberance HF-damping room-scale stereo pre-delay wet-gain).
SMALL_ROOM="reverb 25 60 25 100 0 -10"
ROOM="reverb 35 50 40 100 0 -8"
HALL="reverb 50 40 60 100 5 -5"

mkdir -p "$OUT"

want() {   # true if the sound was asked for (or no names were given)
    [ ${#SELECT[@]} -eq 0 ] && return 0
    local s
    for s in "${SELECT[@]}"; do [ "$s" = "$1" ] && return 0; done
    return 1
}

# fx NAME PEAK_DB FADE_OUT_S EFFECT...  : one-shot sound. The fades go in a
# separate pass (sox misjudges the length after pad + reverb); the 2 ms fade
# in keeps the first sample at zero.
fx() {
    local name=$1 pk=$2 fo=$3; shift 3
    want "$name" || return 0
    "${SOX[@]}" "$WORK/$name.wav" "${F32[@]}" "$WORK/$name.fx.wav" "$@"
    "${SOX[@]}" "$WORK/$name.fx.wav" -C "$QUALITY" "$OUT/$name.ogg" fade 0.002 -0 "$fo" gain -n "$pk"
    echo "  $name.ogg"
}

# loopfx NAME PEAK_DB EFFECT... : seamless loop. The effects run over three
# copies of the loop and only the middle copy is kept, so reverb and filter
# tails from the end carry over into the start.
loopfx() {
    local name=$1 pk=$2; shift 2
    want "$name" || return 0
    local n
    n=$(soxi -s "$WORK/$name.wav")
    "${SOX[@]}" "$WORK/$name.wav" "${F32[@]}" "$WORK/$name.x3.wav" repeat 2
    "${SOX[@]}" "$WORK/$name.x3.wav" "${F32[@]}" "$WORK/$name.fx.wav" "$@" trim "${n}s" "${n}s"
    "${SOX[@]}" "$WORK/$name.fx.wav" -C "$QUALITY" "$OUT/$name.ogg" gain -n "$pk"
    echo "  $name.ogg (loop, $n samples)"
}

SELECT=("$@")
PY_NAMES=()
for n in "$@"; do [ "$n" != crying_doll ] && PY_NAMES+=("$n"); done

echo "synthesizing raw sounds..."
if [ $# -eq 0 ] || [ ${#PY_NAMES[@]} -gt 0 ]; then
    python3 "$HERE/synth.py" "$WORK" "${PY_NAMES[@]}"
fi

# The crying doll: a small speech synthesizer voice, pitched up, sobbing
# (tremolo), through a tiny toy speaker, with the voice box running down
# on the last "mama".
if want crying_doll; then
    espeak-ng -v en+f4 -p 90 -s 110 -w "$WORK/doll_a.wav" -m \
        '<speak><prosody pitch="+60%">uh, huh, <prosody pitch="+30%" rate="50%">hoooooh</prosody></prosody></speak>'
    espeak-ng -v en+f4 -p 80 -s 80 -w "$WORK/doll_b.wav" "mama"
    TRIM=(silence 1 0.02 -50d reverse silence 1 0.02 -50d reverse)
    "${SOX[@]}" "$WORK/doll_a.wav" "${F32[@]}" "$WORK/doll_a2.wav" pitch 600 tremolo 6.5 45 "${TRIM[@]}"
    "${SOX[@]}" "$WORK/doll_b.wav" "${F32[@]}" "$WORK/doll_b2.wav" pitch 500 speed 0.8 tremolo 5 30 "${TRIM[@]}" rate 22050
    "${SOX[@]}" "$WORK/doll_a2.wav" "${F32[@]}" "$WORK/doll_a3.wav" fade 0.005 -0 0.05 pad 0 0.3
    "${SOX[@]}" "$WORK/doll_b2.wav" "${F32[@]}" "$WORK/doll_b3.wav" fade 0.005 -0 0.15
    "${SOX[@]}" "$WORK/doll_a3.wav" "$WORK/doll_b3.wav" "${F32[@]}" "$WORK/crying_doll.wav"
fi
fx crying_doll -3 0.3 sinc 350-4500 overdrive 4 pad 0 0.6 $ROOM

echo "effects and encoding..."
for i in 1 2 3 4; do
    fx "footstep_$i" -3 0.05 highpass 40 pad 0 0.2 $SMALL_ROOM
done
fx door_open  -3 0.1 highpass 60 lowpass 7000 pad 0 0.4 $ROOM
fx door_close -3 0.1 highpass 40 pad 0 0.4 $ROOM
fx door_slam  -3 0.2 highpass 35 pad 0 0.6 $HALL
fx switch_on  -3 0.01 highpass 200 pad 0 0.1 reverb 20 50 20 100 0 -10
fx switch_off -3 0.01 highpass 200 pad 0 0.1 reverb 20 50 20 100 0 -10
fx door_knock -3 0.1 highpass 50 pad 0 0.3 $ROOM
for i in 1 2 3; do
    fx "scream_$i" -3 0.3 highpass 150 lowpass 9000 pad 0 0.5 reverb 40 50 60 100 10 -6
done
fx paper_pickup  -3 0.01 highpass 300 pad 0 0.1 reverb 15 50 20 100 0 -10
fx paper_discard -3 0.01 highpass 200 pad 0 0.1 reverb 15 50 20 100 0 -10
fx bell -3 1.5 highpass 60 pad 0 0.5 reverb 60 30 80 100 20 -8
for i in 1 2 3; do
    fx "water_drop_$i" -3 0.3 highpass 200 pad 0 1.0 reverb 75 30 90 100 25 -2
done
fx fuse_blast -3 0.1 overdrive 6 highpass 60 pad 0 0.3 $SMALL_ROOM
fx baby_laugh -3 0.3 highpass 150 pad 0 0.6 reverb 45 50 60 100 5 -7
fx wood_break -3 0.1 overdrive 3 highpass 50 pad 0 0.4 $ROOM
fx impact_1 -3 0.1 highpass 30 pad 0 0.3 $ROOM
fx impact_2 -3 0.1 highpass 40 pad 0 0.3 $ROOM
fx item_pickup -3 0.05 highpass 150 pad 0 0.1 reverb 20 50 30 100 0 -10
fx jumpscare_sting -3 0.5 highpass 30 pad 0 0.5 reverb 70 40 90 100 0 -5
fx lock_rattle -3 0.05 highpass 150 pad 0 0.2 reverb 20 50 25 100 0 -10
fx key_unlock  -3 0.05 highpass 150 pad 0 0.2 reverb 20 50 25 100 0 -10
fx lullaby_chime -3 0.5 highpass 200 pad 0 0.5 reverb 50 40 60 100 10 -6
fx mira_singing -6 0.3 highpass 120 lowpass 7000 pad 0 0.6 $ROOM
fx candle_blow -3 0.05 highpass 120 pad 0 0.2 $SMALL_ROOM
fx ghost_cry -6 0.4 highpass 150 pad 0 0.8 $HALL
fx cellar_drone -6 0.5 highpass 28 pad 0 0.5 reverb 40 60 70 100 0 -8
fx horror_bed -9 2.0 highpass 30 pad 0 1.0 reverb 60 50 100 100 0 -4
fx piano_note -3 0.3 highpass 60 pad 0 0.5 $ROOM
fx lunge_shriek -3 0.5 highpass 40 pad 0 0.4 reverb 50 40 60 100 0 -6

loopfx fan_hum -12 lowpass 4000
loopfx heartbeat -3 overdrive 8 lowpass 700 highpass 25
loopfx anklet_bells -3 highpass 1500 reverb 20 30 20 100 0 -10
loopfx tv_static -9 lowpass 11000
loopfx radio_music -6 sinc 300-3200 overdrive 5
loopfx ambience_creepy -12 highpass 25 reverb 60 50 100 100 0 -4
loopfx lullaby_warped -9 highpass 60 reverb 55 40 70 100 0 -5

echo "done: $OUT"
