#!/bin/sh
# Makes chirp.mp3: two rising notes with a little vibrato. The build uses the file as it is and needs no ffmpeg.
# Silence follows the notes, since the engine leaves the last 416 bytes of a sound undecoded.
set -eu
cd "$(dirname "$0")"

# note START LENGTH FIRST_HZ HZ_PER_SECOND
note() {
    t="(t-$1)"
    echo "between(t,$1,$1+$2)*pow(sin(PI*$t/$2),2)*sin(2*PI*$t*($3+$4*$t/2)+1.5*sin(2*PI*38*$t))"
}

ffmpeg -v error -y -f lavfi -i "aevalsrc='0.35*($(note 0 0.11 1500 8000)+$(note 0.13 0.17 1800 7000))':s=44100:d=0.42" \
    -c:a libmp3lame -b:a 64k -id3v2_version 0 -write_xing 0 -fflags +bitexact chirp.mp3
