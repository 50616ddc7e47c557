# Shared by the scripts: install missing Debian packages, with sudo when not root.

TAMSEL_BUILD_PACKAGES="g++ cmake ninja-build pkg-config libssl-dev libicu-dev nlohmann-json3-dev libgtest-dev"
# Qt's own Chinese texts for its standard dialogs ("确定", the folder picker).
TAMSEL_GUI_PACKAGES="qt6-base-dev libgl-dev qt6-translations-l10n"
# A Chinese font and colour emoji for the window and the balloons (✅, ⚠️, ⛔ in the texts).
TAMSEL_FONT_PACKAGES="fonts-wqy-microhei fonts-noto-color-emoji"
# The FUSE test layer and the backups onto FAT-like, exFAT and NTFS targets.
TAMSEL_TARGET_PACKAGES="fuse3 libfuse3-dev exfat-fuse exfatprogs ntfs-3g jq python3"

ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "正在安装缺少的软件包 / installing missing packages: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
