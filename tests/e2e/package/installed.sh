#!/usr/bin/env bash
# The installed package as a new user meets it: installs the .deb with
# apt-get (without the recommended word processor, which is large; the test
# reads documents back with the one the tests install), creates a user for
# the test, and runs the installed program as that
# user offscreen with the executable's test hook. First start: the per-user
# folders and the copies of the main table and templates, no box, forms.ini
# in the user's settings folder, nothing written under the installation. Then
# a table saved and read back, a person file opened from the command line and
# a document compiled from the user's own templates, read back by the word
# processor, the installed compiler run on the user's assessments with no
# path options, its document read back, and a batch of PDFs made by the
# installed tool. The menu entry and the file types are checked with the desktop's
# tools. The package and the user go again at the end.
#
# usage: installed.sh PACKAGE.deb   (as root, on a machine that may be changed)
set -euo pipefail
deb=$(realpath "${1:?usage: installed.sh PACKAGE.deb}")
[ "$(id -u)" -eq 0 ] || { echo "installed.sh: needs root (apt-get, useradd)" >&2; exit 1; }

user=kadrotch-e2e-$$
work=$(mktemp -d)
chmod 755 "$work"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
cleanup() {
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq kadrotch >/dev/null 2>&1 || true
  userdel -r "$user" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "-- install $(basename "$deb")"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "no shared library dependencies: $(dpkg-deb -f "$deb" Depends)"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" \
  >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; echo "installing the package failed" >&2; exit 1; }
app=/usr/bin/kadrotch
share=/usr/share/kadrotch
[ -x "$app" ] || fail "no $app"
[ -f "$share/HELP/kadrotch.hlp" ] || fail "no help file in $share"

# Everything the package installed, with sizes and times, to compare later.
listing() {
  dpkg -L kadrotch | while read -r f; do [ -e "$f" ] && stat -c '%n %s %Y %a' "$f"; done
  find "$share" -printf '%p\n'
}
listing >"$work/before"

useradd -m -s /bin/bash "$user"
home=$(getent passwd "$user" | cut -d: -f6)
data=$home/.local/share/kadrotch/DATA
config=$home/.config/kadrotch

# Runs the installed program as the user, in a clean environment; the hook's
# log goes to $work/log, the exit code to $work/code.
run() {
  rm -f "$work/log"
  touch "$work/log"
  chown "$user" "$work/log"
  set +e
  runuser -u "$user" -- env -i HOME="$home" USER="$user" PATH=/usr/bin:/bin LANG=C.UTF-8 \
    QT_QPA_PLATFORM=offscreen KADROTCH_TEST_SCRIPT="$work/log" "$@" >"$work/out" 2>&1
  echo $? >"$work/code"
  set -e
}
expect_log() {  # exact line
  grep -qxF -- "$1" "$work/log" || fail "no line '$1' in: $(cat "$work/log")"
}
clean_run() {  # what
  [ "$(cat "$work/code")" = 0 ] || fail "$1: exit code $(cat "$work/code"): $(cat "$work/out")"
  ! grep -q '^box \|^ini-error ' "$work/log" || fail "$1: boxes or write errors: $(cat "$work/log")"
  grep -q '^shown ' "$work/log" || fail "$1: the main window was not shown: $(cat "$work/log")"
}

echo "-- command line"
run "$app" --version
grep -q "^kadrotch version [0-9]" "$work/out" || fail "--version: $(cat "$work/out")"
run env LANG=ru_RU.UTF-8 "$app" --help
grep -q "Использование: kadrotch" "$work/out" || fail "--help in Russian: $(cat "$work/out")"
run "$app" --no-such-option
[ "$(cat "$work/code")" = 2 ] || fail "unknown option: exit code $(cat "$work/code")"
grep -q "unknown option: --no-such-option" "$work/out" || fail "unknown option: $(cat "$work/out")"

echo "-- first start"
run "$app"
clean_run "first start"
for d in "$data" "$data/TABLES" "$data/WORKERS" "$data/BOSSES" "$data/REPORTS" \
  "$data/PATTERNS/KADROTCH" "$data/PATTERNS/USERDOCS" "$config"; do
  [ -d "$d" ] || fail "first start did not create $d"
done
cmp -s "$share/DATA/DEFWQ.KDR" "$data/DEFWQ.KDR" || fail "the main table was not copied"
for t in "$share"/DATA/PATTERNS/KADROTCH/*.rtf; do
  cmp -s "$t" "$data/PATTERNS/KADROTCH/$(basename "$t")" || fail "template $(basename "$t") was not copied"
done
grep -q '^Width=630' "$config/forms.ini" || fail "forms.ini: $(cat "$config/forms.ini" 2>&1)"
[ -z "$(find "$home" ! -user "$user")" ] || fail "files not the user's: $(find "$home" ! -user "$user")"
expect_log "table $data/DEFWQ.KDR 4 groups 12 qualities"

echo "-- a table saved and read back"
run env KADROTCH_TEST_SAVE_TABLE="$data/TABLES/наша.tbl" "$app"
clean_run "saving a table"
expect_log "save-table ok"
cmp -s "$data/DEFWQ.KDR" "$data/TABLES/наша.tbl" || fail "the saved table differs from the main table"
run "$app" "$data/TABLES/наша.tbl"
clean_run "opening the saved table"
expect_log "table $data/TABLES/наша.tbl 4 groups 12 qualities"

echo "-- a person file opened, a document compiled from the user's template"
# The user's own review template carries a mark the shipped one has not.
template=$data/PATTERNS/KADROTCH/o_full.rtf
sed -i '$ s/}[[:space:]]*$/\\par USER TEMPLATE MARK}/' "$template"
grep -q 'USER TEMPLATE MARK' "$template" || fail "could not mark the user's template"
printf '%s\r\n' 'Кадромер: файл сведений о сотрудниках. Создан приложением "KADROTCH.EXE"' 1 1 \
  Кузнецова Ольга Викторовна Кузнецову Ольгу Викторовну 04 3071 'Кузнецову О.В.' \
  'ведущий бухгалтер' Бухгалтерия 'ведущего бухгалтера' '=== КОНЕЦ ФАЙЛА ===' |
  iconv -f UTF-8 -t CP1251 >"$data/WORKERS/kuznetsova.man"
# The editor keeps a copy of the document it is given, in a folder of the user's.
copies=$work/copies
mkdir "$copies"
chown "$user" "$copies"
cat >"$work/editor.sh" <<EDITOR
#!/bin/sh
cp "\$1" "$copies/document.rtf.part" && mv "$copies/document.rtf.part" "$copies/document.rtf"
EDITOR
chmod 755 "$work/editor.sh"
printf '[EditorPath]\r\nPath=%s\r\n' "$work/editor.sh" >"$config/editor.ini"
chown -R "$user" "$home"
run env KADROTCH_TEST_COMPILE=o_full "$app" "$data/WORKERS/kuznetsova.man"
clean_run "compiling"
expect_log "modal InputNameForm"
expect_log "compile o_full ok"
for _ in $(seq 1 100); do [ -f "$copies/document.rtf" ] && break; sleep 0.1; done
if [ ! -f "$copies/document.rtf" ]; then
  fail "the editor got no document"
elif ! command -v soffice >/dev/null; then
  fail "no word processor (soffice) to read the document back"
else
  mkdir "$work/text"
  timeout 240 soffice -env:UserInstallation=file://"$work/profile" --headless \
    --convert-to txt:Text --outdir "$work/text" "$copies/document.rtf" >/dev/null 2>&1 || true
  text=$work/text/document.txt
  if [ ! -f "$text" ]; then
    fail "the word processor could not read the document"
  else
    grep -q "ОТЗЫВ" "$text" || fail "no heading in the document: $(head -c 300 "$text")"
    grep -q "на Кузнецову Ольгу Викторовну," "$text" || fail "no employee in: $(head -c 300 "$text")"
    grep -q "USER TEMPLATE MARK" "$text" || fail "not compiled from the user's template"
  fi
fi

echo "-- the installed compiler on the user's assessments, no path options"
# One graded quality of the main table; the tool takes its texts from the
# user's main table and its template from the user's templates folder.
mkdir -p "$data/ASSESSMENTS"
{
  printf '%s\r\n' 'Кадромер: файл оценки сотрудника. Создан приложением "KADROTCH.EXE"' \
    '-> 1. Сотрудник:' Морозов Андрей Павлович Морозова Андрея Павловича 'Морозов А.П.' \
    'Морозов А.П.' 1001 07 'Планово-экономический отдел' 'начальник сектора' \
    'начальника сектора' 1 0 '-> 2. Руководитель:'
  printf '%s\r\n' '' '' '' '' '' '' '' '' '' '' '' '' '' 0 0
  printf '%s\r\n' '-> 3. Период, дата и вид отзыва:' 01 01 2024 31 12 2024 15 01 2025 1 '' 1 1 \
    '-> 4. Группа должностей и таблица:' 1 '' '' '-> 5. Оцененные качества:' 1 \
    'Организованность' 1 2 м1 м2 м3 м4 ж1 ж2 ж3 ж4 '=== КОНЕЦ ФАЙЛА ==='
} | iconv -f UTF-8 -t CP1251 >"$data/ASSESSMENTS/morozov.ocn"
mkdir "$work/compiled"
chown -R "$user" "$home" "$work/compiled"
run /usr/bin/kadrotch-compile -o "$work/compiled" "$data/ASSESSMENTS"
[ "$(cat "$work/code")" = 0 ] || fail "kadrotch-compile: exit code $(cat "$work/code"): $(cat "$work/out")"
compiled=$(find "$work/compiled" -name '*.rtf' | head -n 1)
if [ -z "$compiled" ]; then
  fail "kadrotch-compile wrote no document: $(cat "$work/out")"
elif command -v soffice >/dev/null; then
  mkdir -p "$work/text2"
  timeout 240 soffice -env:UserInstallation=file://"$work/profile" --headless \
    --convert-to txt:Text --outdir "$work/text2" "$compiled" >/dev/null 2>&1 || true
  text=$(find "$work/text2" -name '*.txt' | head -n 1)
  if [ -z "$text" ]; then
    fail "the word processor could not read the compiled document"
  else
    grep -q "на Морозова Андрея Павловича," "$text" || fail "no employee in: $(head -c 300 "$text")"
    grep -q "USER TEMPLATE MARK" "$text" || fail "the tool did not use the user's template"
  fi
fi
# A missing main table is named missing, not inaccessible.
mv "$data/DEFWQ.KDR" "$data/DEFWQ.KDR.away"
run /usr/bin/kadrotch-compile -o "$work/compiled" "$data/ASSESSMENTS"
grep -q "Файл не найден: $data/DEFWQ.KDR" "$work/out" || fail "missing table: $(cat "$work/out")"
mv "$data/DEFWQ.KDR.away" "$data/DEFWQ.KDR"

echo "-- the installed season tool on the user's data folder, no path options"
run /usr/bin/kadrotch-season --help
grep -q "Использование: kadrotch-season" "$work/out" || fail "kadrotch-season --help: $(cat "$work/out")"
grep -q "Usage: kadrotch-season" "$work/out" || fail "kadrotch-season --help: $(cat "$work/out")"
run /usr/bin/kadrotch-season export
[ "$(cat "$work/code")" = 2 ] || fail "kadrotch-season bad usage: exit code $(cat "$work/code")"
# A payroll system's list: UTF-8 with a byte order mark, a title, one bad row.
printf '\357\273\277%s\r\n' 'Штатная расстановка' '' \
  'Таб. номер;ФИО;Подразделение;Должность;Дата рождения' \
  '1001;Морозов Андрей Павлович;Планово-экономический отдел;начальник сектора;12.03.1980' \
  '1002;;Склад;кладовщик;' >"$home/staff.csv"
chown "$user" "$home/staff.csv"
run /usr/bin/kadrotch-season import "$home/staff.csv" "$data/spring.att"
[ "$(cat "$work/code")" = 1 ] || fail "kadrotch-season import: exit code $(cat "$work/code"): $(cat "$work/out")"
grep -q "строка 5: пустое ФИО" "$work/out" || fail "the bad row was not named: $(cat "$work/out")"
grep -q "Добавлено: 1," "$work/out" || fail "kadrotch-season import: $(cat "$work/out")"
iconv -f CP1251 -t UTF-8 "$data/spring.att" | grep -q "^AccSurname=Морозова" ||
  fail "the season was not written: $(cat "$work/out")"
run /usr/bin/kadrotch-season calendar "$data/spring.att" -o "$home/spring.ics"
[ "$(cat "$work/code")" = 0 ] || fail "kadrotch-season calendar: $(cat "$work/out")"
grep -q "^BEGIN:VCALENDAR" "$home/spring.ics" || fail "no calendar written"
run /usr/bin/kadrotch-season due
[ "$(cat "$work/code")" = 0 ] || fail "kadrotch-season due: exit code $(cat "$work/code"): $(cat "$work/out")"
# The user's data folder is the one read: a damaged season there is named.
printf 'x' >"$data/broken.att"
chown "$user" "$data/broken.att"
run /usr/bin/kadrotch-season due
[ "$(cat "$work/code")" = 1 ] || fail "kadrotch-season due, a damaged season: exit code $(cat "$work/code")"
grep -q "$data/broken.att" "$work/out" || fail "the damaged season was not named: $(cat "$work/out")"
rm -f "$data/broken.att" "$data/spring.att" "$home/spring.ics" "$home/staff.csv"

echo "-- a batch's PDFs by the installed tool"
[ -x /usr/libexec/kadrotch/kadrotch-pdf-client ] || fail "the PDF client is not installed"
if command -v soffice >/dev/null; then
  pdfs=$work/pdfs
  mkdir -p "$pdfs/in" "$pdfs/tmp"
  seed=$(dirname "$(realpath "$0")")/../../../fuzz/seeds/ReadAssessment_fuzz/smirnova.ocn
  cp "$seed" "$pdfs/in/a.ocn"
  # A second person: the same document twice would be written once.
  iconv -f CP1251 -t UTF-8 "$seed" | sed 's/Смирнова О\.В\./Смирнова О.А./' |
    iconv -f UTF-8 -t CP1251 >"$pdfs/in/b.ocn"
  cmp -s "$seed" "$pdfs/in/b.ocn" && fail "the second assessment is the same as the first"
  chown -R "$user" "$pdfs"
  run env TMPDIR="$pdfs/tmp" /usr/bin/kadrotch-compile --pdf --table "$data/DEFWQ.KDR" \
    --templates "$data/PATTERNS/KADROTCH" -o "$pdfs/out" "$pdfs/in"
  [ "$(cat "$work/code")" = 0 ] || fail "--pdf: exit code $(cat "$work/code"): $(cat "$work/out")"
  made=0
  for pdf in "$pdfs"/out/*.pdf; do
    [ -f "$pdf" ] && [ "$(head -c 5 "$pdf")" = "%PDF-" ] && made=$((made + 1))
  done
  [ "$made" = 2 ] || fail "--pdf made $made PDFs of 2: $(ls "$pdfs/out")"
  [ -z "$(ls -A "$pdfs/tmp")" ] || fail "--pdf left behind: $(ls -A "$pdfs/tmp")"
  # A killed converter takes a moment to be torn down; one that is still
  # there after that was left running.
  for _ in $(seq 1 100); do
    pgrep -u "$user" soffice.bin >/dev/null || break
    sleep 0.1
  done
  ! pgrep -u "$user" soffice.bin >/dev/null ||
    fail "--pdf left the converter running: $(ps -o pid,stat,etime,args -u "$user" | grep soffice)"
fi

echo "-- menu entry and file types"
desktop-file-validate /usr/share/applications/kadrotch.desktop || fail "the menu entry is not valid"
[ -f /usr/share/icons/hicolor/scalable/apps/kadrotch.svg ] || fail "no icon"
cp "$data/TABLES/наша.tbl" "$work/table-without-extension"
for f in "$data/DEFWQ.KDR" "$data/TABLES/наша.tbl" "$work/table-without-extension"; do
  type=$(XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$f" 2>/dev/null || true)
  [ "$type" = application/x-kadrotch-table ] || fail "type of $(basename "$f"): '$type'"
done
type=$(XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$data/WORKERS/kuznetsova.man" 2>/dev/null || true)
[ "$type" = application/x-kadrotch-person ] || fail "type of a person file: '$type'"
printf 'Кадромер: файл аттестации. Создан приложением "KADROTCH.EXE"\r\n' | iconv -f utf-8 -t cp1251 >"$work/season-without-extension"
cp "$work/season-without-extension" "$work/отдел.att"
for f in "$work/season-without-extension" "$work/отдел.att"; do
  type=$(XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$f" 2>/dev/null || true)
  [ "$type" = application/x-kadrotch-season ] || fail "type of $(basename "$f"): '$type'"
done
grep -q '^application/x-kadrotch-table=.*kadrotch.desktop' /usr/share/applications/mimeinfo.cache ||
  fail "the program is not the handler of its tables"

echo "-- nothing written under the installation"
listing >"$work/after"
diff "$work/before" "$work/after" >"$work/diff" || fail "the installation changed: $(cat "$work/diff")"

echo "-- remove"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq kadrotch >/dev/null 2>&1 || fail "removing failed"
[ ! -e "$app" ] && [ ! -e "$share" ] || fail "files left after removal"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "installed package: all checks passed"
