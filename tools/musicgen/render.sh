#!/usr/bin/env bash
# Renders one song of musicgen into a loopable Ogg Vorbis track and its spectrogram pictures.
#   render.sh MUSICGEN SONG SOUNDFONT OUT.ogg WORKDIR REVIEWDIR
set -euo pipefail
musicgen=$1 song=$2 soundfont=$3 out=$4 work=$5 review=$6
mkdir -p "$work" "$review" "$(dirname "$out")"
read -r lead loop < <("$musicgen" --song "$song" --midi "$work/$song.mid")
rate=44100
leadSamples=$(awk -v s="$lead" -v r=$rate 'BEGIN { printf "%d", s * r + 0.5 }')
loopSamples=$(awk -v s="$loop" -v r=$rate 'BEGIN { printf "%d", s * r + 0.5 }')

# Float output: the soundfont is rendered without clipping and levelled afterwards. sox runs with
# -R (its dither repeatable), so every build makes the same files.
fluidsynth -ni -q -g 0.6 -r $rate -O float -T wav -F "$work/$song.raw.wav" "$soundfont" "$work/$song.mid" >/dev/null

# Overall figures of a file from sox stats: "peak rms" in dBFS.
levels() { sox -R -V1 "$@" stats 2>&1 | awk '/^Pk lev dB/ { p = $4 } /^RMS lev dB/ { r = $4 } END { print p, r }'; }

# No DC and compressed dynamics, over the whole render.
sox -R -V1 "$work/$song.raw.wav" -e floating-point "$work/$song.1.wav" highpass 15 \
  compand 0.005,0.15 6:-70,-70,-20,-12,0,-4 -6
rm -f "$work/$song.raw.wav"
# What is kept: exactly one pass of the song after the lead-in. Its start carries the tails of its
# own end, and every level stage has run through the lead-in, so the loop is seamless.
keep=(trim "${leadSamples}s" "${loopSamples}s")

# Every track gets the same loudness: a gain towards the target RMS folded into an instant soft
# limiter whose ceiling sits under the peak, then the peak set exactly. Limiting takes some RMS
# away, so the result is measured and the aim corrected; Vorbis then moves the peak a little,
# which a last gain on the encoded figure puts right.
targetRms=-17.8 targetPeak=-1.0 ceiling=-1.5
read -r _ rms < <(levels "$work/$song.1.wav" -n "${keep[@]}")
aim=$targetRms
for attempt in 1 2 3; do
  points=$(awk -v t="$aim" -v r="$rms" -v c=$ceiling 'BEGIN {
    g = t - r; if (g < 0) g = 0
    printf "-90,%.2f,%.2f,%.2f,0,%.2f", -90 + g, c - g, c, c + 0.5 }')
  sox -R -V1 "$work/$song.1.wav" -e floating-point "$work/$song.2.wav" compand 0,0.08 2:"$points" "${keep[@]}" \
    gain -n "$targetPeak"
  read -r _ got < <(levels "$work/$song.2.wav" -n)
  read -r aim done < <(awk -v a="$aim" -v r="$got" -v t=$targetRms 'BEGIN {
    d = t - r; printf "%.2f %d\n", a + d, (d < 0.3 && d > -0.3) }')
  [ "$done" = 1 ] && break
done
peakGain=0
for attempt in 1 2 3; do
  sox -R -V1 "$work/$song.2.wav" -b 16 "$work/$song.wav" gain "$peakGain"
  oggenc -Q -q4 -s 1 -o "$out" "$work/$song.wav"
  read -r peak _ < <(levels "$out" -n)
  peakGain=$(awk -v p="$peak" -v g="$peakGain" -v t=$targetPeak 'BEGIN {
    d = t - p; if (d > 0.15 || d < -0.15) printf "%.2f", g + d; else print "ok" }')
  [ "$peakGain" = ok ] && break
done
rm -f "$work/$song.2.wav"
rm -f "$work/$song.1.wav"

sox -R -V1 "$out" -n remix - spectrogram -x 1200 -y 257 -t "$song" -o "$review/$song.png"
# The melody and bass region of the first 40 seconds, large enough to read the notes.
sox -R -V1 "$out" -n remix - trim 0 40 rate 6k spectrogram -x 1600 -y 400 -t "$song 0-3 kHz, first 40 s" -o "$review/$song-notes.png"
