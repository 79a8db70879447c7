#!/bin/sh
# Makes flipsound.mp3, the reader's page-turn sound: a short burst of filtered
# noise shaped like a sheet of paper swept over another. Needs sox with MP3
# support (Debian: sox libsox-fmt-mp3); only run it to change the sound.
set -eu
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# -R: a fixed noise seed, so the output is the same run after run.
# Paper rustle: pink noise, band-limited, with a fast rise and a longer fall.
sox -R -n -r 44100 -c 1 "$tmp/rustle.wav" synth 0.42 pinknoise \
    highpass 900 lowpass 7000 \
    fade q 0.05 0.42 0.28 gain -6
# The swoosh: brown noise bent downward in pitch, for the air the page moves.
sox -R -n -r 44100 -c 1 "$tmp/swoosh.wav" synth 0.42 brownnoise \
    bandpass 1800 1.2q bend 0.05,-900,0.3 \
    fade h 0.12 0.42 0.22 gain -3
sox -R -m "$tmp/rustle.wav" "$tmp/swoosh.wav" "$tmp/mix.wav" norm -3
sox -R "$tmp/mix.wav" -C 64 flipsound.mp3 rate 22050
ls -l flipsound.mp3
