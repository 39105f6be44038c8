#!/bin/sh
# Result-file converter benchmark: isdcsv and csvisd on generated ISDF files of 10^6 steps
# with 20 and with 200 columns of varied values (times, waves, integers, tiny and huge
# numbers, negatives), each against a plain C loop doing the same conversion (fread,
# snprintf "%g", fwrite; mmap, strtod, fwrite). It checks that both give the same bytes
# (the ISDF timestamp aside) and prints each one's elapsed time and peak memory and the
# ratio of the converter's time to the loop's.
# Usage: bench/isd.sh [BUILD_DIR] [STEPS]   (defaults: build, 1000000)
set -eu
. "$(dirname "$0")/common.sh"
bench_init "${1:-build}/bin" isdcsv csvisd
steps=${2:-1000000}

cat > "$work/gen.c" <<'C'
/* gen PATH COLUMNS STEPS: an ISDF file with columns time, c1, ... and varied values. */
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
static void u32(FILE* f, uint32_t n) { fwrite(&n, 4, 1, f); }
int main(int argc, char** argv) {
  FILE* f = fopen(argv[1], "wb");
  uint32_t n = (uint32_t)atoi(argv[2]);
  long steps = atol(argv[3]);
  char name[32];
  uint32_t descs = 0, units = 0;
  for (uint32_t j = 0; j < n; ++j) {
    descs += 4 + (uint32_t)(j ? snprintf(name, sizeof name, "c%u", j) : 4);
    units += 4 + (j ? 2 : 1);
  }
  fwrite("ISDF\1\1\0\0" "2026-01-01T00:00:00Z", 1, 28, f);
  u32(f, n); u32(f, 0); u32(f, descs); u32(f, units);
  for (uint32_t j = 0; j < n; ++j) {
    if (j == 0) strcpy(name, "time"); else snprintf(name, sizeof name, "c%u", j);
    u32(f, (uint32_t)strlen(name)); fwrite(name, 1, strlen(name), f);
  }
  for (uint32_t j = 0; j < n; ++j) {
    const char* unit = j ? "mV" : "s";
    u32(f, (uint32_t)strlen(unit)); fwrite(unit, 1, strlen(unit), f);
  }
  double* row = malloc(n * sizeof(double));
  for (long i = 0; i < steps; ++i) {
    row[0] = i * 0.001;
    for (uint32_t j = 1; j < n; ++j) {
      switch (j % 6) {
        case 0: row[j] = sin(i * 0.001 * j) * 80 - 40; break;
        case 1: row[j] = (double)((i * j) % 100000); break;
        case 2: row[j] = 1e-9 * exp(-(double)(i % 977) / (j + 1)); break;
        case 3: row[j] = -3.0e15 * (1 + (double)(i % 13) / 7); break;
        case 4: row[j] = (i + j) % 50 == 0 ? 0.0 : 1.0 / (1 + i % 1001 + j); break;
        default: row[j] = 42.5; break;
      }
    }
    fwrite(row, sizeof(double), n, f);
  }
  return fclose(f) != 0;
}
C

cat > "$work/c_isdcsv.c" <<'C'
/* c_isdcsv IN OUT: ISDF to CSV with fread, snprintf("%g") and fwrite. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
int main(int argc, char** argv) {
  FILE* in = fopen(argv[1], "rb");
  FILE* out = fopen(argv[2], "wb");
  unsigned char h[44];
  if (!in || !out || fread(h, 1, 44, in) != 44) return 1;
  uint32_t n, nc, nd, nu;
  memcpy(&n, h + 28, 4); memcpy(&nc, h + 32, 4); memcpy(&nd, h + 36, 4); memcpy(&nu, h + 40, 4);
  fseek(in, nc, SEEK_CUR);
  char* d = malloc(nd + 1); char* u = malloc(nu + 1);
  if (fread(d, 1, nd, in) != nd || fread(u, 1, nu, in) != nu) return 1;
  char* pd = d; char* pu = u;
  for (uint32_t j = 0; j < n; ++j) {
    uint32_t ld, lu = 0;
    memcpy(&ld, pd, 4);
    if (j) fputc(',', out);
    fwrite(pd + 4, 1, ld, out); pd += 4 + ld;
    if (nu) { memcpy(&lu, pu, 4); }
    if (lu) { fputs(" (", out); fwrite(pu + 4, 1, lu, out); fputc(')', out); }
    if (nu) pu += 4 + lu;
  }
  fputs("\r\n", out);
  double* step = malloc(n * sizeof(double));
  char text[32];
  while (fread(step, sizeof(double), n, in) == n) {
    for (uint32_t j = 0; j < n; ++j) {
      if (j) fputc(',', out);
      int len = snprintf(text, sizeof text, "%g", step[j]);
      fwrite(text, 1, (size_t)len, out);
    }
    fputs("\r\n", out);
  }
  return fclose(out) != 0;
}
C

cat > "$work/c_csvisd.c" <<'C'
/* c_csvisd IN OUT: CSV to ISDF with mmap, strtod and fwrite. */
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
static void u32(FILE* f, uint32_t n) { fwrite(&n, 4, 1, f); }
int main(int argc, char** argv) {
  int fd = open(argv[1], O_RDONLY);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) return 1;
  const char* p = mmap(NULL, st.st_size, PROT_READ, MAP_PRIVATE, fd, 0);
  const char* end = p + st.st_size;
  const char* cr = memchr(p, '\r', st.st_size);
  uint32_t n = 1, descs = 0;
  for (const char* q = p; q < cr; ++q) n += *q == ',';
  descs = 4 * n + (uint32_t)(cr - p) - (n - 1);
  FILE* out = fopen(argv[2], "wb");
  char stamp[21];
  time_t now = time(NULL);
  strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", gmtime(&now));
  fwrite("ISDF\1\1\0\0", 1, 8, out); fwrite(stamp, 1, 20, out);
  u32(out, n); u32(out, 0); u32(out, descs); u32(out, 0);
  const char* b = p;
  for (const char* q = p; q <= cr; ++q) {
    if (q == cr || *q == ',') { u32(out, (uint32_t)(q - b)); fwrite(b, 1, q - b, out); b = q + 1; }
  }
  for (const char* line = cr + 2; line < end;) {
    char* e = (char*)line;
    for (uint32_t j = 0; j < n; ++j) {
      double v = strtod(e, &e);
      fwrite(&v, sizeof v, 1, out);
      ++e;
    }
    line = memchr(line, '\n', end - line) + 1;
  }
  return fclose(out) != 0;
}
C

for c in gen c_isdcsv c_csvisd; do
  cc -O2 -o "$work/$c" "$work/$c.c" -lm
done

# compare NAME OURS LOOP: prints both times and the ratio.
compare() {
  ours=$(cat "$work/ours.time")
  loop=$(cat "$work/loop.time")
  ratio=$(echo "$ours $loop" | awk '{ if ($5 > 0) printf "%.2f", $1 / $5; else print "-" }')
  printf '%-26s %-24s C loop %-24s ratio %s\n' "$1" "$ours" "$loop" "$ratio"
}

for columns in 20 200; do
  "$work/gen" "$work/in.isd" "$columns" "$steps"
  label="$steps steps x $columns"

  timed "$bin/isdcsv" -o "$work/ours.csv" "$work/in.isd"
  last_time > "$work/ours.time"
  timed "$work/c_isdcsv" "$work/in.isd" "$work/loop.csv"
  last_time > "$work/loop.time"
  cmp "$work/ours.csv" "$work/loop.csv" || { echo "isdcsv: the CSV texts differ" >&2; exit 1; }
  compare "isdcsv $label" 
  rm -f "$work/loop.csv" "$work/in.isd"

  timed "$bin/csvisd" "$work/ours.csv" "$work/ours.isd"
  last_time > "$work/ours.time"
  timed "$work/c_csvisd" "$work/ours.csv" "$work/loop.isd"
  last_time > "$work/loop.time"
  # The timestamps (bytes 9 to 28) differ by the time of writing.
  if ! cmp -s -i 28 "$work/ours.isd" "$work/loop.isd" ||
     [ "$(head -c 8 "$work/ours.isd" | od -An -tx1)" != "$(head -c 8 "$work/loop.isd" | od -An -tx1)" ]; then
    echo "csvisd: the ISDF files differ" >&2
    exit 1
  fi
  compare "csvisd $label"
  rm -f "$work/ours.csv" "$work/ours.isd" "$work/loop.isd"
done
