#!/bin/sh
# make-demo.sh DIR: a ready demo for `make run`: an empty SAMPLE.QBW of 50 slots and drive A:
# as a folder of sample floppy images (a changer). Made once; an existing demo is kept.
set -eu
dir=$1
[ -f "$dir/SAMPLE.QBW" ] && exit 0
mkdir -p "$dir/floppies"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A new database: slot count 50, both dead counters 0, then 50 never-used slots.
{
  printf '\062\000\000\000\000\000\000\000\000\000'
  i=0
  while [ $i -lt 50 ]; do
    printf '???????????          \000\000\000\000\000\000\000\000\377\377\377\377'
    i=$((i + 1))
  done
} >"$work/SAMPLE.QBW"

export MTOOLS_SKIP_CHECK=1
mkimage() {  # mkimage NAME LABEL SIZE_K
  img="$dir/floppies/$1.img"
  if [ -n "$2" ]; then mkfs.fat -C -n "$2" "$img" "$3" >/dev/null
  else mkfs.fat -C "$img" "$3" >/dev/null; fi
}
mkdir -p "$work/src/GAMES/SAVE" "$work/src/DOCS"
printf 'Read me first.\r\n' >"$work/src/README.TXT"
printf 'saved game\r\n' >"$work/src/GAMES/SAVE/SLOT1.SAV"
printf 'chess\r\n' >"$work/src/GAMES/CHESS.EXE"
printf 'letter\r\n' >"$work/src/DOCS/LETTER.DOC"
touch -d '1994-03-15 10:20:30' "$work/src/README.TXT" "$work/src/GAMES/CHESS.EXE"
touch -d '1991-07-02 08:00:00' "$work/src/DOCS/LETTER.DOC" "$work/src/GAMES/SAVE/SLOT1.SAV"
(cd "$work/src" && zip -q -X "$work/src/DOCS/LETTERS.ZIP" README.TXT DOCS/LETTER.DOC)

mkimage 01-games GAMES 1440
mcopy -s -m -i "$dir/floppies/01-games.img" "$work/src/GAMES" "$work/src/README.TXT" ::
mkimage 02-docs LETTERS 720
mcopy -s -m -i "$dir/floppies/02-docs.img" "$work/src/DOCS" ::
mattrib -i "$dir/floppies/02-docs.img" +h ::/DOCS/LETTER.DOC
mkimage 03-blank BLANK 360

mv "$work/SAMPLE.QBW" "$dir/SAMPLE.QBW"
