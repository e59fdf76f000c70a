#!/usr/bin/env bash
# copy_vs_cp.sh - times pickrecs copying every scan of a large scan file
# against cp copying the same file, with the page cache warm.
#
#   bench/pickrecs/copy_vs_cp.sh [BIN_DIR] [MEGABYTES] [RUNS]
#
# BIN_DIR holds the built programs (default build/bin), MEGABYTES the size of
# the scan file (default 200), RUNS the runs of each copy (default 5); the
# fastest run of each counts. Exits 1 when pickrecs takes more than 1.5 times
# as long as cp.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-$here/../../build/bin}
mb=${2:-200}
runs=${3:-5}
[ -x "$bin/pickrecs" ] || { echo "no pickrecs in $bin" >&2; exit 2; }
bin=$(cd "$bin" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/copybench-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# The scan file: two-byte interferogram scans of 400 data records each, the
# header record written from the file layout (words 1-128 one byte each,
# words 129-224 little-endian 32-bit integers).
python3 - "$mb" <<'PY'
import struct, sys
REC, NREC = 512, 400
words = [0] * 225
for k in range(1, 65):
    words[k] = 32
words[65], words[66], words[94] = 2, 0, 1          # QQSYSV, QQDTYP, QQBORD
words[131], words[132] = NREC, NREC * 256           # QQFLEN, QQDSIZ
target = int(sys.argv[1]) * 1024 * 1024
scans = max(1, target // (REC * (NREC + 1)))
data = struct.pack('<%dh' % (NREC * 256), *[(i * 37) % 32768 - 16384 for i in range(NREC * 256)])
with open('in.scn', 'wb') as f:
    for s in range(scans):
        words[134] = s + 1                          # QQSRCF
        hdr = bytes(w & 0xFF for w in words[1:129]) + struct.pack('<96i', *words[129:225])
        f.write(hdr)
        f.write(data)
PY
size=$(stat -c %s in.scn)
cat in.scn > /dev/null   # warm the page cache

# Fastest of RUNS runs of a command, in nanoseconds; the copy is removed
# before each run (outside the timing) so every run writes a new file.
fastest() {
  local best=0 t0 t1
  for _ in $(seq "$runs"); do
    rm -f out.scn
    sync
    t0=$(date +%s%N)
    "$@" > /dev/null
    t1=$(date +%s%N)
    if [ "$best" -eq 0 ] || [ $((t1 - t0)) -lt "$best" ]; then best=$((t1 - t0)); fi
  done
  echo "$best"
}

pick() { printf '%s\n' in.scn out.scn , | "$bin/pickrecs"; }
t_cp=$(fastest cp in.scn out.scn)
t_pick=$(fastest pick)
[ "$(stat -c %s out.scn)" = "$size" ] || { echo "pickrecs copied $(stat -c %s out.scn) of $size bytes" >&2; exit 2; }

awk -v size="$size" -v cp="$t_cp" -v pick="$t_pick" 'BEGIN {
  ratio = pick / cp
  printf "scan file      %d bytes\n", size
  printf "cp             %.3f s\n", cp / 1e9
  printf "pickrecs       %.3f s\n", pick / 1e9
  printf "ratio          %.2f (limit 1.50)\n", ratio
  exit (ratio <= 1.5 ? 0 : 1)
}'
