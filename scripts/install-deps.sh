#!/bin/sh
# Installs the Debian packages that building, running and testing yarrowen need; only what is missing.
set -e
PACKAGES="cmake g++ make pkg-config
 qt6-base-dev qt6-declarative-dev qt6-speech-dev qt6-speech-flite-plugin libgl-dev
 qt6-speech-speechd-plugin speech-dispatcher speech-dispatcher-espeak-ng libspeechd-dev
 libsqlite3-dev libharfbuzz-dev libfontconfig-dev libxkbcommon-dev libxkbcommon-x11-dev libx11-dev libxcb1-dev libxcb-sync-dev libxcb-xtest0-dev libxcb-xfixes0-dev libasound2-dev libgtest-dev
 tzdata
 fonts-dejavu-core fonts-dejavu-extra
 poppler-utils xvfb xauth xdotool imagemagick openbox fluxbox xfwm4 metacity dbus-bin dbus-daemon weston qt6-wayland valgrind pulseaudio pulseaudio-utils
 clang libclang-rt-dev"
# The fonts a desktop has beside those (colour emoji, CJK), for one run of test_drawing: unpacked into
# a folder of their own, not installed, so that every other test keeps the minimal set above.
DESKTOP_FONTS_PACKAGES="fonts-noto-color-emoji fonts-noto-cjk"
DESKTOP_FONTS=/usr/local/share/yarrowen/desktop-fonts
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
updated=""
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  $SUDO apt-get update -qq
  updated=1
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi
if [ ! -d "$DESKTOP_FONTS" ]; then
  echo "Unpacking into $DESKTOP_FONTS: $DESKTOP_FONTS_PACKAGES"
  [ -n "$updated" ] || $SUDO apt-get update -qq
  work=$(mktemp -d)
  chmod 755 "$work"
  (cd "$work" && apt-get download $DESKTOP_FONTS_PACKAGES)
  for deb in "$work"/*.deb; do dpkg-deb -x "$deb" "$work/unpacked"; done
  $SUDO mkdir -p "$DESKTOP_FONTS.new"
  $SUDO cp -r "$work/unpacked/usr/share/fonts/." "$DESKTOP_FONTS.new/"
  $SUDO mv "$DESKTOP_FONTS.new" "$DESKTOP_FONTS"
  rm -rf "$work"
fi
