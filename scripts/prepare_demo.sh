#!/usr/bin/env bash
# Lays out a demo program folder (demo-home/): the program, its installation
# file, the supplied insurer catalogue built from demo/catalogue, and the demo
# portals' address. Stores created by earlier runs are kept.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
HOME_DIR=${DEMO_HOME:-demo-home}
PORT=${DEMO_PORT:-8765}
SCANNER_PORT=${DEMO_SCANNER_PORT:-8766}
APP_PORT=${DEMO_APP_PORT:-8767}
UPDATE_PORT=${DEMO_UPDATE_PORT:-8768}
mkdir -p "$HOME_DIR"
cp -f "$BUILD_DIR/velmaro" "$HOME_DIR/velmaro"

if [ ! -f "$HOME_DIR/instalacja.ini" ]; then
  # Demo administrator: login "Admin", password "admin".
  sed -e 's/^logins_store_key=.*/logins_store_key=demo-logins-key/' \
      -e 's/^admin_password_hash=.*/admin_password_hash=8228ea924a3f1264a522095d20cba06dd04bd66bbef6a7072a317da7ca23c48d/' \
      -e 's/^customer_number=.*/customer_number=DEMO000001/' \
      -e 's/^agency_line1=.*/agency_line1=Agencja Ubezpieczeniowa Demo/' \
      -e 's/^agency_line2=.*/agency_line2=ul. Przykładowa 1/' \
      -e 's/^agency_line3=.*/agency_line3=00-001 Warszawa/' \
      -e "s|^default_portal_address=.*|default_portal_address=http://127.0.0.1:$PORT/compensa/logowanie.html|" \
      demo/instalacja.ini.template > "$HOME_DIR/instalacja.ini"
fi
# The demo's outside services on this start's ports. A value left empty or
# pointing at this machine is the demo's own and follows the ports; an address
# elsewhere was set by hand and is kept.
demo_address() {
  local key=$1 value=$2
  sed -i -E "s#^$key=(https?://)?(127\.0\.0\.1|localhost)?(:[0-9]+)?(/.*)?\$#$key=$value#" "$HOME_DIR/instalacja.ini"
}
# The demo scanner service (started by ./run) and its codec masks.
demo_address scanner_service_host "127.0.0.1:$SCANNER_PORT"
sed -i -e 's/^scan_request_mask=$/scan_request_mask=0xC0/' \
       -e 's/^scan_reply_mask=$/scan_reply_mask=0xD1/' "$HOME_DIR/instalacja.ini"
# The demo application server (invoices, started by ./run) speaks HTTPS with
# a certificate of an authority made here, which the program is told to
# trust.
./scripts/make_certificates.sh "$HOME_DIR/certs"
ca_file="$(cd "$HOME_DIR/certs" && pwd)/ca.pem"
demo_address app_server_host "127.0.0.1:$APP_PORT"
sed -i -e "s|^app_server_ca_file=$|app_server_ca_file=$ca_file|" "$HOME_DIR/instalacja.ini"
# Its update pages (plain HTTP) offer no newer version.
demo_address update_site_host "127.0.0.1:$UPDATE_PORT"
demo_address default_portal_address "http://127.0.0.1:$PORT/compensa/logowanie.html"
chmod 600 "$HOME_DIR/instalacja.ini"

if [ -x "$BUILD_DIR/velmaro_build_catalogue" ]; then
  "$BUILD_DIR/velmaro_build_catalogue" demo/catalogue "$HOME_DIR/serwery.db" "http://127.0.0.1:$PORT"
fi

# The demo phone the scan button polls for, with the scanner terms accepted.
if [ -x "$BUILD_DIR/velmaro_set_demo_options" ]; then
  "$BUILD_DIR/velmaro_set_demo_options" "$HOME_DIR" aztec_skaner_reg=1 aztec1_=DEMOSKAN01
fi
