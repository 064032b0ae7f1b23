#!/bin/sh
# Synthesises data/qvs/startup.aiff: two brass pick-up notes over a soft drum
# roll, then a held C major chord with a timpani stroke. About 1.8 s; the game
# waits for it at start-up, so it must stay under 2 s.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../../data/qvs/startup.aiff}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

RATE=44100
# -R: fixed seeds for the noise and dither, so every run gives the same file.
sx() { sox -R -V2 "$@"; }

# One brass-like voice: two slightly detuned saws, rounded by a low-pass, with
# a quick swell and an even fade. Args: file start length freq gain
brass() {
  sx -n -r $RATE -c 1 -b 32 "$tmp/a.wav" synth "$3" sawtooth "$4"
  sx -n -r $RATE -c 1 -b 32 "$tmp/b.wav" synth "$3" sawtooth "$(awk "BEGIN { print $4 * 1.0025 }")"
  sx -m "$tmp/a.wav" "$tmp/b.wav" "$tmp/ab.wav"
  sx "$tmp/ab.wav" "$1" lowpass -2 1900 lowpass -2 3200 \
    fade t 0.035 "$3" "$(awk "BEGIN { print $3 * 0.45 }")" gain "$5" pad "$2"
  rm -f "$tmp/a.wav" "$tmp/b.wav" "$tmp/ab.wav"
}

# Pick-ups: G4, G4.
brass "$tmp/p1.wav" 0.00 0.15 392.00 -6
brass "$tmp/p2.wav" 0.17 0.15 392.00 -6

# The chord: C3 C4 E4 G4 C5, long enough to ring, then a gentle release.
chord=0.34
brass "$tmp/c1.wav" $chord 1.30 130.81 -8
brass "$tmp/c2.wav" $chord 1.30 261.63 -7
brass "$tmp/c3.wav" $chord 1.30 329.63 -9
brass "$tmp/c4.wav" $chord 1.30 392.00 -9
brass "$tmp/c5.wav" $chord 1.30 523.25 -11

# Drum roll under the pick-ups: low brown noise pulsed at 18 Hz, swelling.
sx -n -r $RATE -c 1 -b 32 "$tmp/roll.wav" synth 0.36 brownnoise \
  lowpass 160 tremolo 18 80 fade q 0.3 0.36 0.04 gain -3

# Timpani stroke on the chord: a sine falling in pitch, ringing out, plus a
# short muffled thud of noise for the mallet.
sx -n -r $RATE -c 1 -b 32 "$tmp/boom.wav" synth 1.2 sine 110:62 \
  fade p 0.004 1.2 1.1 gain -4 pad $chord
sx -n -r $RATE -c 1 -b 32 "$tmp/thud.wav" synth 0.12 brownnoise \
  lowpass 300 fade p 0.002 0.12 0.11 gain -2 pad $chord

# Each voice at a quarter so the sum has headroom; the level is set at the end.
v=0.25
sx -m -v $v "$tmp/p1.wav" -v $v "$tmp/p2.wav" \
  -v $v "$tmp/c1.wav" -v $v "$tmp/c2.wav" -v $v "$tmp/c3.wav" -v $v "$tmp/c4.wav" -v $v "$tmp/c5.wav" \
  -v $v "$tmp/roll.wav" -v $v "$tmp/boom.wav" -v $v "$tmp/thud.wav" "$tmp/mix.wav"

# A small hall (with room for its tail), DC and rumble removed, then cut to
# 1.85 s with a fade so the tail ends cleanly; peak normalised to -4 dBFS,
# well clear of clipping.
sx "$tmp/mix.wav" "$tmp/hall.wav" gain -6 pad 0 0.4 reverb 35 50 60 highpass 30
sx "$tmp/hall.wav" "$tmp/cut.wav" trim 0 1.85 fade t 0 1.85 0.25
sx "$tmp/cut.wav" -r $RATE -c 1 -b 16 "$out" norm -4

soxi "$out"
