#!/usr/bin/env bash
# The demo folder follows the ports of each start: a second start on other
# ports points every demo service at them, and an address set by hand stays.
# Usage: prepare_demo_test.sh <source dir> <build dir>
set -euo pipefail
source_dir=$1
build_dir=$(cd "$2" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
prepare() {
  (cd "$source_dir" && BUILD_DIR="$build_dir" DEMO_HOME="$home" DEMO_PORT=$1 DEMO_SCANNER_PORT=$2 \
    DEMO_APP_PORT=$3 DEMO_UPDATE_PORT=$4 ./scripts/prepare_demo.sh >/dev/null)
}
value() { sed -n "s/^$1=//p" "$home/instalacja.ini"; }
expect() {
  if [ "$(value "$1")" != "$2" ]; then
    echo "FAIL: $1 is '$(value "$1")', expected '$2'"
    exit 1
  fi
}
prepare 8765 8766 8767 8768
expect scanner_service_host 127.0.0.1:8766
expect app_server_host 127.0.0.1:8767
expect update_site_host 127.0.0.1:8768
expect default_portal_address http://127.0.0.1:8765/compensa/logowanie.html
[ "$(stat -c %a "$home/instalacja.ini")" = 600 ] || { echo "FAIL: instalacja.ini is not 600"; exit 1; }

prepare 9765 9766 9767 9768
expect scanner_service_host 127.0.0.1:9766
expect app_server_host 127.0.0.1:9767
expect update_site_host 127.0.0.1:9768
expect default_portal_address http://127.0.0.1:9765/compensa/logowanie.html

# An address the IT person set by hand is not the demo's to move.
sed -i 's/^update_site_host=.*/update_site_host=aktualizacje.example:8080/' "$home/instalacja.ini"
prepare 7765 7766 7767 7768
expect update_site_host aktualizacje.example:8080
expect app_server_host 127.0.0.1:7767
echo "demo folder follows its ports"
