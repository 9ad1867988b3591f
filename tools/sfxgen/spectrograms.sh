#!/usr/bin/env bash
# One spectrogram picture per effect of the load list, for review.
#   spectrograms.sh SOUNDDIR REVIEWDIR
set -euo pipefail
sounds=$1 review=$2
mkdir -p "$review"
while read -r name; do
  sox -V1 "$sounds/$name.ogg" -n spectrogram -x 500 -y 257 -t "$name" -o "$review/$name.png"
done < "$sounds/load.txt"
