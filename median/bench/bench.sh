#!/usr/bin/env bash
# Times median on a 2048 x 2048 photograph-like image (best of 5 runs) and prints the mean
# squared error against the input, beside netpbm's pnmcolormap 256 + pnmremap on the same image.
# Usage: median/bench/bench.sh [BUILD_DIR]   (default: build)
set -euo pipefail
build=${1:-build}
bin=$build/bin
for tool in "$bin/median" "$bin/median_bench_tool"; do
    [[ -x $tool ]] || { echo "build first: $tool is missing" >&2; exit 1; }
done
for tool in tgatoppm pnmcolormap pnmremap; do
    command -v $tool >/dev/null || { echo "netpbm is needed ($tool)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

colours=$("$bin/median_bench_tool" photo 2048 2048 "$work/photo.tga")
best=
for _ in 1 2 3 4 5; do
    start=$(date +%s%N)
    "$bin/median" "$work/photo.tga" "$work/ours.tga" 2>/dev/null
    took=$(( ($(date +%s%N) - start) / 1000 ))
    [[ -z $best || $took -lt $best ]] && best=$took
done
tgatoppm "$work/photo.tga" > "$work/photo.ppm"
tgatoppm "$work/ours.tga" > "$work/ours.ppm"
start=$(date +%s%N)
pnmcolormap 256 "$work/photo.ppm" > "$work/map.ppm" 2>/dev/null
pnmremap -mapfile="$work/map.ppm" "$work/photo.ppm" > "$work/ref.ppm" 2>/dev/null
reftime=$(( ($(date +%s%N) - start) / 1000 ))

printf 'image                 2048 x 2048, %s distinct 15-bit colours\n' "$colours"
printf 'median time           %d.%03d s (best of 5)\n' $((best / 1000000)) $(((best / 1000) % 1000))
printf 'median MSE            %s\n' "$("$bin/median_bench_tool" mse "$work/photo.ppm" "$work/ours.ppm")"
printf 'netpbm time           %d.%03d s (pnmcolormap 256 + pnmremap)\n' $((reftime / 1000000)) $(((reftime / 1000) % 1000))
printf 'netpbm MSE            %s\n' "$("$bin/median_bench_tool" mse "$work/photo.ppm" "$work/ref.ppm")"
