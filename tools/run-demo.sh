#!/bin/sh
# run-demo.sh QUILLBOX: starts the program in the demo folder with drive A: on its images.
set -eu
export QUILLBOX_DRIVE_A="$PWD/floppies"
exec "$1"
