#!/bin/sh
# The same seed plays the same first session twice: every step, everything it did and booked, line for
# line (the frame times measured in real time aside).
# usage: same_seed.sh SOAKBOT SCRATCH
set -e
bot=$1
scratch=$2
rm -rf "$scratch"
for run in a b; do
  "$bot" --days 0.3 --seed 11 --steps 40 --work "$scratch/$run" --keep > "$scratch-$run.out"
  grep -v '^longest frame ' "$scratch/$run/session-0.log" > "$scratch/$run/played"
done
if ! diff "$scratch/a/played" "$scratch/b/played"; then
  echo "the same seed played differently"
  exit 1
fi
grep -c '^step' "$scratch/a/played"
rm -rf "$scratch" "$scratch-a.out" "$scratch-b.out"
