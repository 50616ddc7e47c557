# shellcheck shell=bash
# Sourced by the scripts that mount tamsel_test_fs: start and stop it, read and reset its counts.

# start_layer BINARY BACKING MOUNT_POINT LOG [SWITCHES...]
# Starts the layer in the background and waits until it serves; LAYER_PID holds its process id.
# Fails when it ends first or is not serving within five seconds; LOG holds what it said.
start_layer() {
  local binary=$1 backing=$2 mnt=$3 log=$4
  shift 4
  "$binary" "$@" "$backing" "$mnt" >"$log" 2>&1 &
  LAYER_PID=$!
  for _ in $(seq 100); do
    mountpoint -q "$mnt" && return 0
    kill -0 "$LAYER_PID" 2>/dev/null || break
    sleep 0.05
  done
  stop_layer "$mnt"
  return 1
}

# stop_layer MOUNT_POINT: unmounts and waits for the layer to end (it writes its counts then).
stop_layer() {
  local mnt=$1
  if mountpoint -q "$mnt"; then
    fusermount3 -u "$mnt" 2>/dev/null || umount -l "$mnt"
  fi
  [ -n "${LAYER_PID:-}" ] || return 0
  for _ in $(seq 100); do
    kill -0 "$LAYER_PID" 2>/dev/null || break
    sleep 0.05
  done
  kill "$LAYER_PID" 2>/dev/null || true
  wait "$LAYER_PID" 2>/dev/null || true
  LAYER_PID=""
}

# layer_signal SIGNAL COUNTERS_FILE: sends SIGUSR1 (write the counts) or SIGUSR2 (reset, then
# write) to the layer and waits until the file is written.
layer_signal() {
  local signal=$1 file=$2
  rm -f "$file"
  kill "-$signal" "$LAYER_PID"
  for _ in $(seq 100); do
    [ -e "$file" ] && return 0
    sleep 0.02
  done
  echo "tamsel_test_fs wrote no counts to $file" >&2
  return 1
}
