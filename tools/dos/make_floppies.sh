#!/bin/sh
# Builds the two 1.44 MB floppies from the programs in DIRECTORY:
# DISK1.IMG with STARTUP.COM and MENUDOS.TBC, DISK2.IMG with STARTUP.COM
# only (the disk the recovery dialog asks the user to change).
set -eu
directory=$1
for disk in 1 2; do
  image=$directory/DISK$disk.IMG
  rm -f "$image"
  mformat -C -f 1440 -v "DISK$disk" -i "$image" ::
  mcopy -i "$image" "$directory/STARTUP.COM" ::
done
mcopy -i "$directory/DISK1.IMG" "$directory/MENUDOS.TBC" ::
