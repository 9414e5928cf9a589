#!/usr/bin/env bash
# Start and stop of the real executable on temporary copies of its tree:
# folder creation, the main table's error box, a folder that cannot be made,
# and the main window's placement kept in forms.ini over several runs.
# The executable's test hook logs every box and the shown window, answers the
# boxes and closes the main window right after it was shown.
set -euo pipefail
app=${KADROTCH_APP:?KADROTCH_APP must name the kadrotch executable}
source_dir=${KADROTCH_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# A tree holding the executable and, when asked, the shipped help and main table.
make_tree() {
  local tree=$1
  mkdir -p "$tree/DATA/PATTERNS/KADROTCH"
  cp "$app" "$tree/kadrotch"
}

# Runs the program in a tree; the log goes to $tree/log, the exit code to $tree/code.
run() {
  local tree=$1
  shift
  rm -f "$tree/log"
  set +e
  env "$@" KADROTCH_TEST_SCRIPT="$tree/log" timeout 60 "$tree/kadrotch" >"$tree/out" 2>&1
  echo $? >"$tree/code"
  set -e
  touch "$tree/log"
}

expect_log() {  # tree, exact line
  grep -qxF -- "$2" "$1/log" || fail "$(basename "$1"): no line '$2' in: $(cat "$1/log")"
}

boxes() { grep -c '^box ' "$1/log" || true; }

# 1. First start with the templates folder and the main table only: every other
#    folder is made, no message at all.
t=$work/first
make_tree "$t"
cp "$source_dir/data/tree/DATA/DEFWQ.KDR" "$t/DATA/"
run "$t"
[ "$(boxes "$t")" = 0 ] || fail "first start showed boxes: $(cat "$t/log")"
grep -q '^shown ' "$t/log" || fail "first start: the main window was not shown"
[ "$(cat "$t/code")" = 0 ] || fail "first start: exit code $(cat "$t/code")"
for d in INIT DATA/TABLES DATA/PATTERNS/USERDOCS DATA/BOSSES DATA/WORKERS DATA/REPORTS; do
  [ -d "$t/$d" ] || fail "first start did not create $d"
done
[ ! -e "$t/HELP" ] || fail "HELP must never be created"
grep -q '^Width=630' "$t/INIT/forms.ini" || fail "forms.ini after the first run: $(cat "$t/INIT/forms.ini")"

# 2. Nothing but the templates folder: the missing main table gives exactly one
#    error box, before the main window, and the run goes on with the fallback.
t=$work/notable
make_tree "$t"
run "$t"
[ "$(boxes "$t")" = 1 ] || fail "missing main table: $(boxes "$t") boxes: $(cat "$t/log")"
expect_log "$t" "box error 8 Нет доступа к файлу: $t/DATA/DEFWQ.KDR"
[ "$(grep -n '^box ' "$t/log" | cut -d: -f1)" -lt "$(grep -n '^shown ' "$t/log" | cut -d: -f1)" ] ||
  fail "the error box came after the main window: $(cat "$t/log")"
[ "$(cat "$t/code")" = 0 ] || fail "missing main table: exit code $(cat "$t/code")"

# 3. A file named TABLES in the data folder: its message, the other folders are
#    still made, and the program ends without showing the main window.
t=$work/tables
make_tree "$t"
cp "$source_dir/data/tree/DATA/DEFWQ.KDR" "$t/DATA/"
echo "not a folder" >"$t/DATA/TABLES"
run "$t"
expect_log "$t" "box error 0 Невозможно создать каталог: $t/DATA/TABLES"
[ "$(boxes "$t")" = 1 ] || fail "TABLES file: $(boxes "$t") boxes: $(cat "$t/log")"
! grep -q '^shown ' "$t/log" || fail "TABLES file: the main window was shown"
[ "$(cat "$t/code")" != 0 ] || fail "TABLES file: the program did not end with a failure code"
[ -d "$t/DATA/REPORTS" ] || fail "TABLES file: the folders after it were not tried"

# 4. forms.ini keeps the placement over runs; closed maximised comes back maximised.
t=$work/placement
make_tree "$t"
cp "$source_dir/data/tree/DATA/DEFWQ.KDR" "$t/DATA/"
mkdir -p "$t/INIT"
printf '[MainForm]\r\nLeft=33\r\nTop=44\r\nWidth=500\r\nHeight=300\r\nWindowState=0\r\n' >"$t/INIT/forms.ini"
run "$t"
expect_log "$t" "shown $(grep -o '^shown [0-9]*' "$t/log" | cut -d' ' -f2) ms 33 44 500 300 normal"
run "$t" KADROTCH_TEST_MAXIMIZE=1
grep -q '^shown [0-9]* ms 33 44 500 300 normal$' "$t/log" || fail "second run: $(cat "$t/log")"
grep -q '^WindowState=2' "$t/INIT/forms.ini" || fail "maximised state not kept: $(cat "$t/INIT/forms.ini")"
grep -q '^Left=33' "$t/INIT/forms.ini" || fail "normal bounds lost: $(cat "$t/INIT/forms.ini")"
run "$t"
grep -q '^shown [0-9]* ms .* maximized$' "$t/log" || fail "not maximised again: $(cat "$t/log")"

# 5. Garbage in forms.ini never stops the program: the defaults apply.
t=$work/garbage
make_tree "$t"
cp "$source_dir/data/tree/DATA/DEFWQ.KDR" "$t/DATA/"
mkdir -p "$t/INIT"
printf '\x00\xff[MainForm\r\nLeft=x\r\n[MainForm]\r\nWidth=0x\r\nHeight=-1\r\nWindowState=9\r\n' >"$t/INIT/forms.ini"
run "$t"
grep -q '^shown [0-9]* ms 0 0 630 460 normal$' "$t/log" || fail "garbage forms.ini: $(cat "$t/log")"
[ "$(boxes "$t")" = 0 ] || fail "garbage forms.ini showed boxes: $(cat "$t/log")"

# 6. forms.ini is written at most once per close, with child windows open too,
#    and not at all when no placement changed: the renames onto it are counted.
t=$work/writes
make_tree "$t"
cp "$source_dir/data/tree/DATA/DEFWQ.KDR" "$t/DATA/"
mkdir -p "$t/INIT"
printf '[MainForm]\r\nLeft=33\r\nTop=44\r\nWidth=500\r\nHeight=300\r\nWindowState=0\r\n' >"$t/INIT/forms.ini"
if ! command -v strace >/dev/null; then
  fail "no strace to count the writes of forms.ini"
else
  # The program runs under strace, which logs every rename to $t/trace.
  app_in_tree=$t/kadrotch
  mv "$app_in_tree" "$t/kadrotch.bin"
  printf '#!/bin/sh\nexec strace -f -qq -e trace=rename,renameat,renameat2 -o "%s" "%s" "$@"\n' \
    "$t/trace" "$t/kadrotch.bin" >"$app_in_tree"
  chmod 755 "$app_in_tree"
  count() { rm -f "$t/trace"; run "$t" "$@"; grep -c 'forms\.ini"' "$t/trace" || true; }
  n=$(count)
  [ "$n" = 0 ] || fail "an unchanged placement wrote forms.ini $n times: $(cat "$t/trace")"
  n=$(count KADROTCH_TEST_MAXIMIZE=1)
  [ "$n" = 1 ] || fail "a changed placement wrote forms.ini $n times: $(cat "$t/trace")"
  grep -q '^WindowState=2' "$t/INIT/forms.ini" || fail "the change was not written: $(cat "$t/INIT/forms.ini")"
  # The table window and a merit sheet open at the close: every placement in
  # one write, and none on the next run that leaves them where they were.
  n=$(count KADROTCH_TEST_OPEN_WINDOWS=1)
  [ "$n" = 1 ] || fail "a close with three windows wrote forms.ini $n times: $(cat "$t/trace")"
  for section in MainForm PersonalsTableForm MeritSheetForm; do
    grep -q "^\[$section\]" "$t/INIT/forms.ini" ||
      fail "no placement of $section: $(cat "$t/INIT/forms.ini")"
  done
  n=$(count KADROTCH_TEST_OPEN_WINDOWS=1)
  [ "$n" = 0 ] || fail "unchanged windows wrote forms.ini $n times: $(cat "$t/trace")"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "shell start: all cases passed"
