#!/usr/bin/env bash
# Mounts tamsel_test_fs and checks what it promises: FAT times, refused permission bits, names
# without regard to case, refused names and sizes, free space, counts, the delay, and plain
# pass-through without --fat. Needs root (or FUSE rights); skips where FUSE is refused.
# Usage: check_layer.sh BUILD_FOLDER
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/layer_mount.sh"
layer="${1:?usage: check_layer.sh BUILD_FOLDER}/bin/tamsel_test_fs"
export TZ=UTC

[ -x "$layer" ] || { echo "SKIPPED: FUSE layer: $layer is not built (libfuse3-dev missing)"; exit 0; }
[ -e /dev/fuse ] || { echo "SKIPPED: FUSE layer: no /dev/fuse"; exit 0; }

work=$(mktemp -d /tmp/tamsel-layer.XXXXXX)
back=$work/back
mnt=$work/mnt
counts=$work/counts.json
cleanup() {
  stop_layer "$mnt"
  rm -rf "$work"
}
trap cleanup EXIT

passed=0
failed=0
check() {  # NAME EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then
    passed=$((passed + 1))
    echo "ok    $1"
  else
    failed=$((failed + 1))
    echo "FAIL  $1: expected [$2], got [$3]"
  fi
}
call() { python3 "$here/fs_call.py" "$@"; }
count_of() { jq ".$1" "$counts"; }

# mount_layer SWITCHES...: a fresh, empty backing folder each time.
mount_layer() {
  stop_layer "$mnt"
  rm -rf "$back"
  mkdir -p "$back" "$mnt"
  if ! start_layer "$layer" "$back" "$mnt" "$work/layer.log" "$@"; then
    echo "SKIPPED: FUSE layer: cannot mount: $(head -c 300 "$work/layer.log")"
    exit 0
  fi
}

# 2026-01-01 10:00:01.5 UTC and neighbours, as seconds since 1970.
odd_fraction=1767261601.5
odd_whole=1767261603
even_whole=1767261604

echo "== tamsel_test_fs --fat"
mount_layer --fat --free-bytes 123456789 --counters "$counts"
for t in $odd_fraction $odd_whole $even_whole; do touch -d "@$t" "$mnt/t$t"; done
check "10:00:01.5 reads as 10:00:02" 1767261602.000000000 "$(call mtime "$mnt/t$odd_fraction")"
check "10:00:01.5 is stored as 10:00:02" 1767261602.000000000 "$(call mtime "$back/t$odd_fraction")"
check "10:00:03 goes up to 10:00:04" 1767261604.000000000 "$(call mtime "$mnt/t$odd_whole")"
check "10:00:04 stays" 1767261604.000000000 "$(call mtime "$mnt/t$even_whole")"
echo written > "$mnt/written"
written=$(call mtime "$mnt/written")
check "a time set by writing reads as an even whole second" "0.000000000" \
  "$(( ${written%.*} % 2 )).${written#*.}"

check "chmod is refused with EPERM" EPERM "$(call chmod "$mnt/written" 600)"
check "chown is refused with EPERM" EPERM "$(call chown "$mnt/written" 1 1)"
check "symlink is refused with EPERM" EPERM "$(call symlink written "$mnt/link")"
check "a hard link is refused with EPERM" EPERM "$(call link "$mnt/written" "$mnt/hard")"

mkdir "$mnt/case" && echo old > "$mnt/case/abc.txt"
check "ABC.TXT finds abc.txt" old "$(cat "$mnt/case/ABC.TXT")"
echo new > "$mnt/case/ABC.txt"
check "writing ABC.txt replaces abc.txt" "abc.txt new" "$(call list "$mnt/case") $(cat "$mnt/case/abc.txt")"
check "an exclusive create of ABC.TXT finds abc.txt" EEXIST "$(call create_excl "$mnt/case/ABC.TXT")"
mkdir "$mnt/case/sub"
check "mkdir SUB finds sub" EEXIST "$(call mkdir "$mnt/case/SUB")"
echo other > "$mnt/case/other"
call rename "$mnt/case/other" "$mnt/case/ABC.TXT" > /dev/null
check "a rename onto ABC.TXT replaces abc.txt" "abc.txt sub other" "$(call list "$mnt/case") $(cat "$mnt/case/abc.txt")"
call rename "$mnt/case/abc.txt" "$mnt/case/Abc.Txt" > /dev/null
check "a rename to Abc.Txt changes the spelling" "Abc.Txt sub" "$(call list "$mnt/case")"
check "RENAME_NOREPLACE onto a case variant finds it" EEXIST \
  "$(touch "$mnt/case/x"; call rename_noreplace "$mnt/case/x" "$mnt/case/ABC.TXT")"

for name in 'a\b' 'a:b' 'a*b' 'a?b' 'a"b' 'a<b' 'a>b' 'a|b' $'a\tb' 'dot.' 'space '; do
  check "the name [$name] is refused" "EINVAL EINVAL EINVAL" \
    "$(call create "$mnt/$name") $(call mkdir "$mnt/$name") $(call rename "$mnt/written" "$mnt/$name")"
done

touch "$mnt/big"
check "a size of 4 GiB is refused" EFBIG "$(call truncate "$mnt/big" 4294967296)"
check "a size of 4 GiB less one is taken" OK "$(call truncate "$mnt/big" 4294967295)"
check "a write at 4 GiB less one is refused" EFBIG "$(call pwrite "$mnt/big" 4294967295)"
rm "$mnt/big"

block=$(stat -f -c %S "$mnt")
check "free space is what --free-bytes says" $((123456789 / block * block)) $(($(stat -f -c %a "$mnt") * block))

layer_signal USR2 "$counts"
check "SIGUSR2 sets every count to zero" 0 "$(jq '[.[]] | add' "$counts")"
mkdir "$mnt/counted"
layer_signal USR1 "$counts"
check "one mkdir is counted once" 1 "$(count_of mkdir)"
first=$(cat "$counts")
layer_signal USR1 "$counts"
check "reading the counts changes none" "$first" "$(cat "$counts")"
stop_layer "$mnt"
check "the counts are written at unmount" "1 true" "$(count_of mkdir) $(jq '.getattr > 0' "$counts")"

for name in ENOSYS ENOTSUP; do
  mount_layer --fat --chmod-errno=$name
  touch "$mnt/f"
  check "--chmod-errno=$name refuses chmod with $name" $name "$(call chmod "$mnt/f" 600)"
done

echo "== tamsel_test_fs (plain)"
mount_layer --delay-us 100000
touch -d "@$odd_fraction" "$mnt/t"
check "10:00:01.5 stays" 1767261601.500000000 "$(call mtime "$mnt/t")"
check "chmod is passed on" "OK 0o600" "$(call chmod "$mnt/t" 600) $(call mode "$back/t")"
echo lower > "$mnt/abc" && echo upper > "$mnt/ABC"
check "names differing in case are two files" "ABC abc t upper lower" \
  "$(call list "$mnt") $(cat "$mnt/ABC" "$mnt/abc" | tr '\n' ' ' | sed 's/ $//')"
check "a name with ? is taken" OK "$(call create "$mnt/a?b")"
mkdir -p "$mnt/full/x"
check "the backing folder's errno comes back" ENOTEMPTY "$(call rmdir "$mnt/full")"
check "RENAME_NOREPLACE onto a file is refused" EEXIST "$(call rename_noreplace "$mnt/abc" "$mnt/ABC")"
check "RENAME_NOREPLACE onto a new name renames" "OK lower" \
  "$(call rename_noreplace "$mnt/abc" "$mnt/new") $(cat "$mnt/new")"
ln -s new "$mnt/link" && ln "$mnt/new" "$mnt/hard"
check "symlinks and hard links are passed on" "new 2" "$(readlink "$mnt/link") $(stat -c %h "$mnt/new")"
start=$(date +%s%N)
stat "$mnt/new" > /dev/null
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
check "--delay-us 100000 makes a stat take at least 100 ms" true \
  "$([ $elapsed_ms -ge 100 ] && echo true || echo "false ($elapsed_ms ms)")"

if [ $failed -gt 0 ]; then
  echo "tamsel_test_fs checks: $failed of $((passed + failed)) FAILED"
  exit 1
fi
echo "tamsel_test_fs checks: all $passed passed"
