#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian 12 machine (run as root), and the
# further packages named as arguments. Packages already present are left alone; apt-get runs
# only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  # Qt 6 (Core, Gui, Widgets, Sql, PrintSupport, moc/uic) and the SQLite driver of QtSql;
  # qt6-base-dev brings the OpenGL development files its CMake package looks for.
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite
  # The SVG picture and icon plugins: the toolbar and window pictures are SVG files.
  libqt6svg6
  # Qt's own texts in German (message-box buttons, file and colour dialogs, key names).
  qt6-translations-l10n
  # The SQLite header: the work table adds its rows through the handle of the QtSql connection.
  libsqlite3-dev
  # libmdb and libmdbsql with their headers and pkg-config files, for reading Access files.
  mdbtools-dev
  libgtest-dev
  fonts-dejavu-core fonts-liberation2
  # The German locale de_DE.UTF-8, under which the tests run a second time.
  locales
  # The CUPS client library through which the program lists the printers and prints, with its
  # header: the program asks the print server itself, with a deadline, whether it answers.
  libcups2 libcups2-dev
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
