#!/usr/bin/env bash
# Installs with apt-get whatever Debian packages the build, the tests and the
# program need and this machine lacks. Prints nothing when all are there.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-private-dev qt6-wayland libgl-dev libxcb1-dev libx11-dev
  libjpeg62-turbo-dev
  libpng-dev libwebp-dev libtiff-dev libgif-dev libheif-dev libexif-dev liblcms2-dev libjxl-dev
  libglib2.0-dev libglib2.0-bin gsettings-desktop-schemas
  fonts-ipafont-gothic fonts-ipafont-mincho xdg-utils
  qt6-translations-l10n qt6-l10n-tools qt6-tools-dev
)
if [ "${1:-}" = "--tests" ]; then
  # the tests' libraries (GoogleTest; Qt's JavaScript engine; zlib for
  # hand-made PNG files) and the JPEG oracles djpeg and cjpeg
  packages+=(libgtest-dev qt6-declarative-dev zlib1g-dev libjpeg-turbo-progs)
  packages+=(xvfb xauth xdotool xclip imagemagick x11-utils x11-xserver-utils clang libclang-rt-14-dev)
  # the format tools the readers' test files are made and checked with
  packages+=(webp libtiff-tools libheif-examples util-linux)
  # the resampling benchmark's reference
  packages+=(libvips-tools)
  # the colour profiles the tests' files carry
  packages+=(icc-profiles-free ghostscript libavif-bin)
  # JPEG XL's encoder and reference decoder
  packages+=(libjxl-tools)
  # the package and its checks; the accessibility bus the tests read Qt's texts from
  packages+=(dpkg-dev lintian desktop-file-utils appstream man-db groff-base librsvg2-bin)
  packages+=(dbus at-spi2-core gir1.2-atspi-2.0 python3-gi)
  # the desktops' own parts for the wallpaper tests, and a Wayland session
  packages+=(dbus-daemon xfconf libxfconf-0-3 pcmanfm-qt hsetroot xwallpaper feh sway swaybg grim wtype wl-clipboard)
  # two real monitors for the desktops' own programs (a VNC X server), XFCE's
  # desktop, and GNOME's real settings backend with its service
  packages+=(tigervnc-standalone-server xfdesktop4 dconf-gsettings-backend dconf-service)
  # the faults the tests make: mount, prlimit, chattr; the random user's hostile files
  packages+=(util-linux e2fsprogs python3)
  # the photographs the codec tests and benchmarks read (README.md, Test data)
  packages+=(plasma-workspace-wallpapers mate-backgrounds lomiri-wallpapers-20.04)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
$sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
