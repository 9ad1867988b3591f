#!/usr/bin/env bash
# One spectrogram picture per effect of the load list, for review.
#   spectrograms.sh SOUNDDIR REVIEWDIR
set -euo pipefail
sounds=$1 review=$2
mkdir -p "$review"
while read -r name; do
  sox -R -V1 "$sounds/$name.ogg" -n spectrogram -x 500 -y 257 -t "$name" -o "$review/$name.png"
done < "$sounds/load.txt"
# All effects one after the other, 0.3 s apart, in the order of the load list: one picture to
# compare them at a glance.
args=()
while read -r name; do
  args+=("$sounds/$name.ogg" "|sox -n -r 44100 -c 1 -p trim 0 0.3")
done < "$sounds/load.txt"
sox -R -V1 "${args[@]}" -n spectrogram -X 80 -y 257 -t "all effects in load-list order" -o "$review/all-effects.png"
