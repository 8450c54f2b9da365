#!/usr/bin/env bash
# Installs every Debian package that building, testing and fuzzing need.
# Safe to run again: it only calls apt-get when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git ccache
  clang lld libclang-rt-14-dev llvm clang-format
  qtbase5-dev qtbase5-dev-tools libqt5svg5-dev
  libprotobuf-dev protobuf-compiler
  libssl-dev zlib1g-dev libturbojpeg0-dev libjpeg-dev libpng-dev libcups2-dev
  libtiff-dev libemf2svg-dev libuemf-dev libwmf-dev
  libyuv-dev libavformat-dev libavutil-dev libswscale-dev libfontconfig-dev
  nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgxps-dev zip libdcmtk-dev dcmtk
  iproute2 socat
  libavcodec-dev libx264-dev libvpx-dev
  libv4l-dev libudev-dev libxcb-shm0-dev libxcb-xfixes0-dev libxcb1-dev xvfb
  libxcb-keysyms1-dev libxcb-xtest0-dev libxcb-damage0-dev openbox
  xcompmgr x11-xserver-utils xserver-xorg-core xserver-xorg-video-dummy
  libopus-dev libspeex-dev libspeexdsp-dev libwebrtc-audio-processing-dev
  libpulse-dev pulseaudio libswresample-dev
  ffmpeg libvlc-dev vlc-plugin-base
  libsoundtouch-dev pulseaudio-utils
  python3 python3-cryptography breeze-icon-theme
  qttools5-dev-tools qttranslations5-l10n fonts-noto-cjk fonts-noto-color-emoji
  dbus-daemon libqt5x11extras5-dev openbox
  libpoppler-cpp-dev qpdf
  fonts-liberation2
  libxlsxwriter-dev python3-openpyxl
  libreoffice-writer-nogui libreoffice-calc-nogui libreoffice-impress-nogui
  python3-uno
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
