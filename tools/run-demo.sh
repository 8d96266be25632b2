#!/bin/sh
# run-demo.sh QUILLBOX: starts the program in the demo folder with drive A: on its images,
# unless A: is already mapped (QUILLBOX_DRIVE_A=/dev/sdb make run uses a real drive).
set -eu
export QUILLBOX_DRIVE_A="${QUILLBOX_DRIVE_A:-$PWD/floppies}"
exec "$1"
