#!/usr/bin/env bash
# Installs the Windows installer silently under wine, starts the installed program, installs
# again over the running program (which is asked to exit first), then uninstalls it and checks
# what went and what stayed. Runs in the wine prefix and on the
# display the caller set up (WINEPREFIX, DISPLAY).
#   run_installer_test.sh INSTALLER.exe
set -euo pipefail
installer=$1
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo "$(dirname "$wine")/wineserver")

failures=0
check() {  # check "what" command...
  local what=$1
  shift
  if "$@"; then echo "ok      $what"; else echo "FAILED  $what" >&2; failures=$((failures + 1)); fi
}
absent() { ! "$@"; }
# A process of this shell that has not ended (one that has ended but is not yet waited for counts as ended).
running() { local state; state=$(ps -o stat= -p "$1" 2>/dev/null) && [[ $state != Z* ]]; }

windows_folder() { "$wine" cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
unix_path() { "$wine" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
reg_has() { "$wine" reg query "$1" ${2:+/v "$2"} >/dev/null 2>&1; }

uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\TamselBackup'
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
install_dir=$(unix_path "$(windows_folder LOCALAPPDATA)\\Programs\\TamselBackup")
shortcut=$(unix_path "$(windows_folder APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\Tamsel 增量备份.lnk")
profile=$(unix_path "$(windows_folder USERPROFILE)")

"$wine" "$installer" /S
"$wineserver" -w
check "program installed per user" test -f "$install_dir/tamsel-backup.exe"
check "command-line program installed" test -f "$install_dir/tamsel-backup-cli.exe"
check "uninstaller written" test -f "$install_dir/uninstall.exe"
check "Start-menu shortcut" test -f "$shortcut"
check "programs-list entry" reg_has "$uninstall_key" DisplayName
check "programs-list uninstall command" reg_has "$uninstall_key" UninstallString

# The installed program starts and keeps running; its window is on the display.
"$wine" "$install_dir/tamsel-backup.exe" >/dev/null 2>&1 &
program=$!
window_found=false
for _ in $(seq 60); do
  if xdotool search --name "Quorrin增量文件自动备份工具" >/dev/null 2>&1; then window_found=true; break; fi
  sleep 0.5
done
check "installed program opens its window" $window_found
check "installed program keeps running" running "$program"

# An upgrade while the program runs: the program is asked to exit, then its files are replaced.
rm "$install_dir/tamsel-backup-cli.exe"
changed_before=$(stat -c %Z "$install_dir/tamsel-backup.exe")
sleep 1
upgrade_code=0
"$wine" "$installer" /S || upgrade_code=$?
check "upgrade over the running program succeeds" test "$upgrade_code" -eq 0
for _ in $(seq 40); do running "$program" || break; sleep 0.5; done
check "running program ended by the upgrade" absent running "$program"
check "program file replaced" test "$(stat -c %Z "$install_dir/tamsel-backup.exe")" -gt "$changed_before"
check "command-line program installed again" test -f "$install_dir/tamsel-backup-cli.exe"
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
"$wineserver" -w

# What the program leaves for the user: settings, a backup, the login-start value.
echo '{}' >"$profile/.tamsel_backup_config.json"
mkdir -p "$profile/备份/mirror"
echo keep >"$profile/备份/mirror/a.txt"
"$wine" reg add "$run_key" /v TamselBackupTool /d '"C:\x\tamsel-backup.exe" --autostart-launch' /f >/dev/null 2>&1

"$wine" "$install_dir/uninstall.exe" /S
"$wineserver" -w  # the uninstaller runs on from a copy of itself
check "program removed" absent test -e "$install_dir/tamsel-backup.exe"
check "install folder removed" absent test -e "$install_dir"
check "shortcut removed" absent test -e "$shortcut"
check "programs-list entry removed" absent reg_has "$uninstall_key"
check "login-start value removed" absent reg_has "$run_key" TamselBackupTool
check "settings file kept" test -f "$profile/.tamsel_backup_config.json"
check "backups kept" test -f "$profile/备份/mirror/a.txt"

if [ "$failures" -gt 0 ]; then
  echo "安装程序测试失败 / installer test: $failures check(s) failed" >&2
  exit 1
fi
echo "安装程序测试通过 / installer test passed"
