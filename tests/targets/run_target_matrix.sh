#!/usr/bin/env bash
# Backs up with tamsel-backup-cli onto the kinds of target users back up to: a FAT-like file
# system (tamsel_test_fs --fat), an exFAT image and an NTFS image, each through its FUSE driver,
# and a NAS-like one (tamsel_test_fs answering each request after 0.5 ms, so every run works on
# 16 files at once, the killed one too).
# On each: a first run, an unchanged rerun, an edit, a deletion, another rerun, and a run killed
# while it copies a large file followed by a rerun. Source times have odd seconds and fractions.
# First, the FAT-like layer reporting little free space: a copy that cannot fit ends the run.
# Prints one line per target and step; a target that can't be mounted here is SKIPPED.
# Usage: run_target_matrix.sh BUILD_FOLDER (as root: it mounts images and uses loop devices)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../fuse_layer/layer_mount.sh"
build=$(cd "${1:?usage: run_target_matrix.sh BUILD_FOLDER}" && pwd)
cli=$build/bin/tamsel-backup-cli
layer=$build/bin/tamsel_test_fs
export TZ=UTC
[ -x "$cli" ] || { echo "run_target_matrix: $cli is not built" >&2; exit 2; }

work=$(mktemp -d /tmp/tamsel-matrix.XXXXXX)
loops=()
unmount_all() {
  [ -z "${LAYER_PID:-}" ] || stop_layer "$layer_mnt"
  local mnt
  for mnt in $(findmnt -rn -o TARGET | grep "^$work/" | sort -r); do
    umount "$mnt" 2>/dev/null || umount -l "$mnt"
  done
  local loop
  for loop in "${loops[@]}"; do losetup -d "$loop" 2>/dev/null; done
  loops=()
}
cleanup() {
  unmount_all
  rm -rf "$work"
}
trap cleanup EXIT

# --- targets: each mounts an empty file system at $1/mnt, or sets skip_reason and fails ---

skip_reason=""
need_fuse() {
  [ -e /dev/fuse ] && return 0
  skip_reason="no /dev/fuse"
  return 1
}
need_commands() {
  local command
  for command in "$@"; do
    command -v "$command" > /dev/null && continue
    skip_reason="$command is not installed"
    return 1
  done
}

# mount_layer ROOT SWITCHES...: tamsel_test_fs over ROOT/backing at ROOT/mnt.
mount_layer() {
  need_fuse || return 1
  [ -x "$layer" ] || { skip_reason="$layer is not built (libfuse3-dev missing)"; return 1; }
  mkdir -p "$1/backing"
  layer_mnt=$1/mnt
  start_layer "$layer" "$1/backing" "$1/mnt" "$1/layer.log" "${@:2}" && return 0
  skip_reason="tamsel_test_fs did not mount: $(head -c 300 "$1/layer.log")"
  return 1
}
mount_fat_like() { mount_layer "$1" --fat "${@:2}"; }
mount_nas_like() { mount_layer "$1" --delay-us 500; }

# As root the exFAT FUSE driver asks for a block device, so its image goes through a loop device.
mount_exfat() {
  need_fuse && need_commands mkfs.exfat mount.exfat-fuse losetup || return 1
  truncate -s 1G "$1/exfat.img"
  if ! mkfs.exfat "$1/exfat.img" > "$1/mkfs.log" 2>&1; then
    skip_reason="mkfs.exfat failed: $(tail -1 "$1/mkfs.log")"
    return 1
  fi
  local loop
  loop=$(losetup -f --show "$1/exfat.img" 2>&1) || { skip_reason="no loop device: $loop"; return 1; }
  loops+=("$loop")
  mount.exfat-fuse "$loop" "$1/mnt" > "$1/mount.log" 2>&1 && return 0
  skip_reason="mount.exfat-fuse failed: $(tail -1 "$1/mount.log")"
  return 1
}

mount_ntfs() {
  need_fuse && need_commands mkntfs ntfs-3g || return 1
  truncate -s 1G "$1/ntfs.img"
  if ! mkntfs -F -Q "$1/ntfs.img" > "$1/mkfs.log" 2>&1; then
    skip_reason="mkntfs failed: $(tail -1 "$1/mkfs.log")"
    return 1
  fi
  ntfs-3g "$1/ntfs.img" "$1/mnt" > "$1/mount.log" 2>&1 && return 0
  skip_reason="ntfs-3g failed: $(tail -1 "$1/mount.log")"
  return 1
}

# --- one step: run the program, compare what it says and what is on disk ---

problems=()
expect() {  # WHAT EXPECTED ACTUAL
  [ "$2" = "$3" ] || problems+=("$1: expected $2, got $3")
}

# run_cli LOG: one backup run; sets status and json (the last line it printed).
run_cli() {
  "$cli" --src "$src" --dst "$dst" --json > "$1" 2>&1
  status=$?
  json=$(tail -n 1 "$1")
}
stat_of() { jq -r ".stats.$1 // \"none\"" <<< "$json" 2>/dev/null || echo "no JSON"; }

# expect_run LOG NEW UPDATE DELETED: a finished run without errors and with these counts.
expect_run() {
  expect "exit status" 0 "$status"
  expect "ok" true "$(jq -r .ok <<< "$json" 2>/dev/null || echo "no JSON")"
  expect "errors" 0 "$(stat_of errors)"
  expect "new" "$2" "$(stat_of new)"
  expect "update" "$3" "$(stat_of update)"
  expect "deleted" "$4" "$(stat_of deleted)"
}

# The mirror holds exactly the source's files and contents, and no partial copy is left.
expect_mirror() {
  local differences
  differences=$(cd "$src/.." && diff -rq src mnt/backup/mirror 2>&1 | head -n 3 | sed 's/$/; /' | tr -d '\n')
  expect "mirror equals source" "" "$differences"
  local partials
  partials=$(cd "$dst" && find . -name '.tamsel-partial-*' | head -n 3 | tr '\n' ' ')
  expect "partial copies left" "" "$partials"
}

# archived_copy KIND REL: the one copy under archive/KIND/<date>/REL, or nothing.
archived_copy() {
  local found=("$dst"/archive/"$1"/*/"$2")
  [ ${#found[@]} -eq 1 ] && [ -f "${found[0]}" ] && echo "${found[0]}"
}

target_failures=0
report() {  # TARGET STEP LOG
  if [ ${#problems[@]} -eq 0 ]; then
    echo "PASS  $1: $2"
  else
    target_failures=$((target_failures + 1))
    local problem
    echo "FAIL  $1: $2"
    for problem in "${problems[@]}"; do echo "        - $problem"; done
    grep -m 5 -E '⚠️|❌' "$3" | sed 's/^/        | /'
    echo "        | $json"
  fi
  problems=()
}

# --- the steps ---

files_at_once=""
files=(a.txt sub/b.txt sub/c.txt d.txt "sub/deep/报告 2026.txt")
times=("2026-01-01 10:00:01.5" "2026-01-01 10:00:03" "2026-01-01 10:00:04.25" "2026-01-01 10:00:06"
  "2026-01-01 10:00:07.999")

make_source() {
  local i
  for i in "${!files[@]}"; do
    mkdir -p "$(dirname "$src/${files[$i]}")"
    echo "first version of ${files[$i]}" > "$src/${files[$i]}"
    touch -d "${times[$i]}" "$src/${files[$i]}"
  done
}

step_first_run() {
  make_source
  run_cli "$1"
  expect_run "$1" ${#files[@]} 0 0
  expect_mirror
  [ -z "$files_at_once" ] || expect "files at once" 1 "$(grep -c "^同时处理的文件数：$files_at_once（" "$1")"
}

step_unchanged_rerun() {
  run_cli "$1"
  expect_run "$1" 0 0 0
  expect "skip" ${#files[@]} "$(stat_of skip)"
  expect_mirror
}

step_edit() {
  echo "second version, longer than the first" > "$src/a.txt"
  touch -d "2026-01-02 11:00:03.7" "$src/a.txt"
  run_cli "$1"
  expect_run "$1" 0 1 0
  expect_mirror
  local old
  old=$(archived_copy changed a.txt)
  expect "old copy in archive/changed/<date>/a.txt" "first version of a.txt" "$(cat "$old" 2>/dev/null)"
}

step_deletion() {
  rm "$src/sub/b.txt"
  run_cli "$1"
  expect_run "$1" 0 0 1
  expect_mirror
  local gone
  gone=$(archived_copy deleted sub/b.txt)
  expect "copy in archive/deleted/<date>/sub/b.txt" "first version of sub/b.txt" "$(cat "$gone" 2>/dev/null)"
}

step_rerun() {
  run_cli "$1"
  expect_run "$1" 0 0 0
  expect_mirror
}

# The run is killed while its partial copy of a 200 MB file is there; the next run must finish
# the copy without errors and leave no partial file behind.
step_killed_copy() {
  cp "$work/large.bin" "$src/large.bin"
  touch -d "2026-01-01 10:00:09.5" "$src/large.bin"
  "$cli" --src "$src" --dst "$dst" --json > "$1.killed" 2>&1 &
  local pid=$! seen=no
  for _ in $(seq 3000); do
    if [ -n "$(find "$dst" -name '.tamsel-partial-*.tmp' -print -quit 2> /dev/null)" ]; then
      seen=yes
      break
    fi
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.01
  done
  kill -KILL "$pid" 2> /dev/null
  wait "$pid" 2> /dev/null
  expect "killed while a partial copy was there" yes "$seen"
  run_cli "$1"
  expect_run "$1" 1 0 0
  expect_mirror
}

STEPS=(
  "first run:step_first_run"
  "unchanged rerun:step_unchanged_rerun"
  "edit of one file:step_edit"
  "deletion of one file:step_deletion"
  "rerun after the deletion:step_rerun"
  "run killed while copying, then a rerun:step_killed_copy"
)

# run_target NAME MOUNT_FUNCTION [FILES_AT_ONCE]: every step on a fresh file system; sets
# target_outcome to passed, failed or skipped.
run_target() {
  local name=$1 root=$work/$1
  files_at_once=${3:-}
  mkdir -p "$root/mnt" "$root/src"
  if ! "$2" "$root"; then
    echo "SKIPPED: $name: $skip_reason"
    unmount_all
    target_outcome=skipped
    return
  fi
  src=$root/src
  dst=$root/mnt/backup
  target_failures=0
  local step
  for step in "${STEPS[@]}"; do
    "${step#*:}" "$root/${step#*:}.log"
    report "$name" "${step%%:*}" "$root/${step#*:}.log"
  done
  unmount_all
  rm -rf "$root"
  target_outcome=$([ $target_failures -eq 0 ] && echo passed || echo failed)
}

# A disk the layer says has 20 MiB free: a 32 MiB copy can't fit, so the run ends with the plain
# space line and exit 2 before writing any of it, instead of filling the disk with a partial copy.
check_small_disk() {
  local root=$work/small-disk
  mkdir -p "$root/mnt" "$root/backing" "$root/src"
  if ! mount_fat_like "$root" --free-bytes $((20 * 1024 * 1024)); then
    echo "SKIPPED: small disk: $skip_reason"
    return 0
  fi
  head -c 32M /dev/urandom > "$root/src/big.bin"
  src=$root/src
  dst=$root/mnt/backup
  run_cli "$root/run.log"
  expect "exit status" 2 "$status"
  expect "ok" false "$(jq -r .ok <<< "$json" 2>/dev/null || echo "no JSON")"
  expect "end line" 1 "$(grep -c '^❌ 备份盘空间不足：需要 .*，可用 ' "$root/run.log")"
  expect "anything of the big file written" "" "$(cd "$dst" && find . -name 'big.bin' -o -name '.tamsel-partial-*' | head -n 1)"
  target_failures=0
  report "small disk" "a copy that can't fit ends the run" "$root/run.log"
  unmount_all
  return $target_failures
}

head -c 200M /dev/urandom > "$work/large.bin"
outcome=0
summary=()
if check_small_disk; then summary+=("small disk passed"); else summary+=("small disk FAILED"); outcome=1; fi
for target in "fat-like:mount_fat_like" "exfat:mount_exfat" "ntfs:mount_ntfs" "nas-like:mount_nas_like:16"; do
  IFS=: read -r name mount at_once <<< "$target"
  run_target "$name" "$mount" "$at_once"
  if [ "$target_outcome" != failed ]; then
    summary+=("$name $target_outcome")
  else
    summary+=("$name FAILED ($target_failures steps)")
    outcome=1
  fi
done
echo "target matrix: $(printf '%s, ' "${summary[@]}" | sed 's/, $//')"
exit $outcome
