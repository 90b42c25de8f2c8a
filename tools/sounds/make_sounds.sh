#!/usr/bin/env bash
# Makes the game's fourteen sounds as data/<name>.wav: short Russian phrases
# spoken by espeak-ng, little jingles and a click synthesised by sox.
# Needs: espeak-ng, sox (tools/deps.sh data).
# Usage: tools/sounds/make_sounds.sh [OUTDIR]   (default: data/)
#
# Every file is 22050 Hz, 16-bit mono, trimmed of silence and normalised to the
# same peak. The sounds that block the game while they play are kept short:
# click_1 <= 80 ms, net <= 700 ms, zahodi and Oshibkoy <= 1.5 s, Povezlo,
# Bublgum and kto-tam <= 2.5 s (tests/DataMedia_test.cpp checks them).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/data}
mkdir -p "$out"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# -R: the same input makes the same file, so regenerating changes nothing.
export SOX_OPTS="-V2 -R"
RATE=22050
FORMAT=(-r $RATE -b 16 -c 1)
VOICE=ru+m3
PEAK=-1.5

# speak NAME SPEED PITCH TEXT: raw speech, silence trimmed at both ends.
speak() {
  local name=$1 speed=$2 pitch=$3 text=$4
  espeak-ng -v "$VOICE" -s "$speed" -p "$pitch" -a 160 -w "$work/$name.raw.wav" "$text"
  sox "$work/$name.raw.wav" "${FORMAT[@]}" "$work/$name.trim.wav" \
    gain -4 highpass 90 \
    silence 1 0.005 0.3% reverse silence 1 0.005 0.3% reverse
  sox "$work/$name.trim.wav" "$work/$name.wav" fade t 0.005 -0 0.03 gain -n -1
}

# finish NAME [EXTRA.wav ...]: joins the parts, adds a touch of room and
# normalises, then writes OUT/NAME.wav.
finish() {
  local name=$1
  shift
  local parts=("$@")
  [ ${#parts[@]} -eq 0 ] && parts=("$work/$name.wav")
  if [ ${#parts[@]} -gt 1 ]; then
    sox "${parts[@]}" "${FORMAT[@]}" "$work/$name.joined.wav"
  else
    cp "${parts[0]}" "$work/$name.joined.wav"
  fi
  sox "$work/$name.joined.wav" "${FORMAT[@]}" "$out/$name.wav" \
    gain -6 reverb 12 50 40 gain -n $PEAK pad 0 0.02
}

# tone FILE SECONDS FREQ...: a bell-like chord for the jingles.
tone() {
  local file=$1 len=$2
  shift 2
  local synth=()
  for f in "$@"; do synth+=(sine "$f"); done
  sox -n "${FORMAT[@]}" "$file" synth "$len" "${synth[@]}" channels 1 \
    fade q 0.008 "$len" "$(awk -v l="$len" 'BEGIN { print l * 0.7 }')" gain -n -9
}

# A crisp click: a few milliseconds of filtered noise over a fast-decaying tick.
sox -n "${FORMAT[@]}" "$work/click_noise.wav" synth 0.012 whitenoise \
  gain -6 highpass 2500 fade q 0.0005 0.012 0.0105
sox -n "${FORMAT[@]}" "$work/click_tick.wav" synth 0.04 sine 1900 \
  fade q 0.0005 0.04 0.037
sox -m "$work/click_noise.wav" "$work/click_tick.wav" "${FORMAT[@]}" "$work/click_1.wav"
# A click comes with every letter: keep it as loud as the speech, not louder.
sox "$work/click_1.wav" "${FORMAT[@]}" "$out/click_1.wav" gain -n -9

# Spoken moments. The texts are written for the voice, not for the eye: espeak
# reads a lone "ж" as the letter's name, says the "т" of "прелестно", stresses
# "захо́дите" and gives "по" and "с" their own stress, so a few words are spelt
# as they sound or given as phonemes in [[...]]. Check a line with
# `espeak-ng -v ru -q --ipa "TEXT"` before changing it.
speak Prelestn 170 55 "Прелесно!"
finish Prelestn

speak net 190 40 "Нет!"
finish net

speak Opiat 165 60 "Опять в точку!"
finish Opiat

speak Slovo 160 50 "Слово всё ближе!"
finish Slovo

speak Zhevat 165 45 "Не жуй, думай!"
finish Zhevat

speak Meste 165 50 "Нука, вместе посмотрим."
finish Meste

speak Chto 160 50 "Штож, проверим!"
finish Chto

speak Bog 160 50 "Сбогом! Начали!"
finish Bog

speak kto-tam 165 50 "Кто там? Назовитесь!"
finish kto-tam

speak zahodi 175 55 "[[zVxVd;'it;i]] ещё!"  # «Заходи́те ещё!»
finish zahodi

speak Oshibkoy 180 45 "[[pVVS'ypk;i]]? Ну, пока!"  # «По ошибке? Ну, пока!»
finish Oshibkoy

# Win: a rising major arpeggio, then the voice.
tone "$work/w1.wav" 0.14 523.25 1046.5
tone "$work/w2.wav" 0.14 659.25 1318.5
tone "$work/w3.wav" 0.14 783.99 1568.0
tone "$work/w4.wav" 0.40 1046.5 1318.5 1568.0
speak Povezlo 165 60 "Повезло! Угадали!"
finish Povezlo "$work/w1.wav" "$work/w2.wav" "$work/w3.wav" "$work/w4.wav" "$work/Povezlo.wav"

# Loss: a slow falling figure like a deflating bubble, then the voice.
tone "$work/l1.wav" 0.22 392.0 196.0
tone "$work/l2.wav" 0.22 369.99 185.0
tone "$work/l3.wav" 0.22 349.23 174.6
tone "$work/l4.wav" 0.50 329.63 164.8
speak Bublgum 150 35 "Увы, проиграли."
finish Bublgum "$work/l1.wav" "$work/l2.wav" "$work/l3.wav" "$work/l4.wav" "$work/Bublgum.wav"

for f in "$out"/{click_1,Prelestn,net,Opiat,Slovo,Zhevat,Meste,Chto,Povezlo,Bublgum,kto-tam,Bog,zahodi,Oshibkoy}.wav; do
  printf '%-10s %6.3f s\n' "$(basename "$f" .wav)" "$(soxi -D "$f")"
done
