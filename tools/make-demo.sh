#!/bin/sh
# make-demo.sh DIR: a ready demo for `make run`: an empty SAMPLE.QBW of 50 slots and drive A:
# as a folder of five sample floppy images (a changer): nested folders, archives of every kind
# Quillbox reads, old dates, hidden and read-only files, a diskette without a label and an
# empty one. Made once; an existing demo is kept. Needs only mtools, dosfstools, zip, arc and
# lha (jlha-utils).
set -eu
dir=$1
[ -f "$dir/SAMPLE.QBW" ] && exit 0
mkdir -p "$dir/floppies"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export MTOOLS_SKIP_CHECK=1

# Little-endian numbers as raw bytes, for the archives built by hand.
byte() { printf "\\$(printf '%03o' $(($1 & 255)))"; }
le16() { byte "$1"; byte $(($1 >> 8)); }
le32() { le16 $(($1 & 65535)); le16 $((($1 >> 16) & 65535)); }
# A NUL-padded name field of $2 bytes.
field() { printf '%s' "$1"; i=${#1}; while [ "$i" -lt "$2" ]; do printf '\000'; i=$((i + 1)); done; }
stamp() { printf '\157\034\257\155'; }  # a DOS time and date word (1994)

# PAK (the ARC layout): one stored member per file, then the end marker.
pak_member() {  # NAME DATA
  printf '\032\002'; field "$1" 13; le32 ${#2}; stamp; le16 0; le32 ${#2}; printf '%s' "$2"
}
# ZOO 1.x: a 34-byte header, 51-byte entries chained by their offsets, a closing entry.
zoo_entry() {  # NAME NEXT DATA_OFFSET SIZE
  printf '\334\247\304\375\001\000'; le32 "$2"; le32 "$3"; stamp; le16 0; le32 "$4"; le32 "$4"
  printf '\001\000\000\000'; le32 0; le16 0; field "$1" 13
}
zoo_archive() {  # NAME1 DATA1 NAME2 DATA2
  printf 'ZOO 2.10 Archive.\032\000\000\334\247\304\375'; le32 34; le32 $((4294967296 - 34))
  printf '\001\000'
  at=34
  next=$((at + 51 + ${#2})); zoo_entry "$1" $next $((at + 51)) ${#2}; printf '%s' "$2"
  at=$next
  next=$((at + 51 + ${#4})); zoo_entry "$3" $next $((at + 51)) ${#4}; printf '%s' "$4"
  zoo_entry "" 0 0 0
}

# A new database: slot count 50, both dead counters 0, then 50 never-used slots.
{
  printf '\062\000\000\000\000\000\000\000\000\000'
  i=0
  while [ $i -lt 50 ]; do
    printf '???????????          \000\000\000\000\000\000\000\000\377\377\377\377'
    i=$((i + 1))
  done
} >"$work/SAMPLE.QBW"

mkimage() {  # mkimage NAME LABEL SIZE_K (no label when LABEL is empty)
  img="$dir/floppies/$1.img"
  rm -f "$img"  # left by a run that stopped half-way: the demo is made again whole
  if [ -n "$2" ]; then mkfs.fat -C -n "$2" "$img" "$3" >/dev/null
  else mkfs.fat -C "$img" "$3" >/dev/null; fi
}
dated() {  # dated 'YYYY-MM-DD HH:MM:SS' FILE...
  d=$1; shift; touch -d "$d" "$@"
}

# 1: games, three folders deep, with a ZIP.
src="$work/games"
mkdir -p "$src/GAMES/SAVE/OLD"
printf 'Read me first.\r\n' >"$src/README.TXT"
printf 'chess\r\n' >"$src/GAMES/CHESS.EXE"
printf 'checkers\r\n' >"$src/GAMES/CHECKERS.EXE"
printf 'saved game\r\n' >"$src/GAMES/SAVE/SLOT1.SAV"
printf 'older game\r\n' >"$src/GAMES/SAVE/OLD/SLOT0.SAV"
dated '1994-03-15 10:20:30' "$src/README.TXT" "$src/GAMES/CHESS.EXE" "$src/GAMES/CHECKERS.EXE"
dated '1991-07-02 08:00:00' "$src/GAMES/SAVE/SLOT1.SAV" "$src/GAMES/SAVE/OLD/SLOT0.SAV"
(cd "$src/GAMES" && zip -q -X "$src/GAMES.ZIP" CHESS.EXE CHECKERS.EXE)
dated '1994-03-16 09:00:00' "$src/GAMES.ZIP"
mkimage 01-games GAMES 1440
mcopy -s -m -i "$dir/floppies/01-games.img" "$src/GAMES" "$src/README.TXT" "$src/GAMES.ZIP" ::

# 2: letters, a hidden file (not catalogued), an LZH and a ZIP.
src="$work/letters"
mkdir -p "$src/DOCS/MEMOS"
printf 'letter\r\n' >"$src/DOCS/LETTER.DOC"
printf 'private\r\n' >"$src/DOCS/DIARY.TXT"
printf 'memo one\r\n' >"$src/DOCS/MEMOS/MEMO1.TXT"
printf 'memo two\r\n' >"$src/DOCS/MEMOS/MEMO2.TXT"
dated '1991-07-02 08:00:00' "$src/DOCS/LETTER.DOC" "$src/DOCS/DIARY.TXT"
dated '1992-11-30 17:45:10' "$src/DOCS/MEMOS/MEMO1.TXT" "$src/DOCS/MEMOS/MEMO2.TXT"
(cd "$src/DOCS" && zip -q -X "$src/DOCS/LETTERS.ZIP" LETTER.DOC DIARY.TXT)
(cd "$src/DOCS/MEMOS" && lha aq "$src/DOCS/MEMOS.LZH" MEMO1.TXT MEMO2.TXT >/dev/null)
dated '1993-01-04 12:00:00' "$src/DOCS/LETTERS.ZIP" "$src/DOCS/MEMOS.LZH"
mkimage 02-letters LETTERS 720
mcopy -s -m -i "$dir/floppies/02-letters.img" "$src/DOCS" ::
mattrib -i "$dir/floppies/02-letters.img" +h ::/DOCS/DIARY.TXT

# 3: utilities: ARC, PAK and ZOO archives, a read-only and a system file (not catalogued).
src="$work/utils"
mkdir -p "$src/UTILS"
printf 'sort tool\r\n' >"$src/UTILS/SORT.COM"
printf 'find tool\r\n' >"$src/UTILS/FIND.COM"
(cd "$src/UTILS" && arc a "$src/UTILS/TOOLS.ARC" SORT.COM FIND.COM >/dev/null)
{ pak_member OLDSORT.COM 'old sort'; pak_member OLDFIND.COM 'old find'; printf '\032\000'; } \
  >"$src/UTILS/OLDTOOLS.PAK"
zoo_archive ZOOREAD.ME 'zoo notes' PACKED.DOC 'packed doc' >"$src/UTILS/EXTRAS.ZOO"
printf 'settings\r\n' >"$src/CONFIG.SYS"
printf 'do not change\r\n' >"$src/FIXED.DAT"
dated '1990-05-20 14:30:00' "$src/UTILS"/* "$src/CONFIG.SYS" "$src/FIXED.DAT"
mkimage 03-utils UTILS 1200
mcopy -s -m -i "$dir/floppies/03-utils.img" "$src/UTILS" "$src/CONFIG.SYS" "$src/FIXED.DAT" ::
mattrib -i "$dir/floppies/03-utils.img" +s ::/CONFIG.SYS
mattrib -i "$dir/floppies/03-utils.img" +r ::/FIXED.DAT

# 4: a diskette without a volume label: Quillbox asks for one before cataloguing it.
src="$work/nolabel"
mkdir -p "$src"
printf 'photo\r\n' >"$src/PHOTO1.PCX"
printf 'photo\r\n' >"$src/PHOTO2.PCX"
dated '1995-08-08 08:08:08' "$src/PHOTO1.PCX" "$src/PHOTO2.PCX"
mkimage 04-nolabel "" 360
mcopy -m -i "$dir/floppies/04-nolabel.img" "$src/PHOTO1.PCX" "$src/PHOTO2.PCX" ::

# 5: an empty diskette.
mkimage 05-blank BLANK 360

# Settings as the configuration dialog saves them, with archive names read (ZIP On) so that
# the demo's archives show their members. Line 2 colours the window's labels too: yellow on
# grey, as they are designed.
printf '"SAMPLE.QBW","A:",53,1,-1,0\r\n14,8\r\n15,2\r\n11,4\r\n11,4\r\n0,7\r\n15,1\r\n' \
  >"$dir/quillbxd.cfg"

mv "$work/SAMPLE.QBW" "$dir/SAMPLE.QBW"
