#!/usr/bin/env bash
# Lays out a demo program folder (demo-home/): the program, its installation
# file, the supplied insurer catalogue built from demo/catalogue, and the demo
# portals' address. Stores created by earlier runs are kept.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
HOME_DIR=${DEMO_HOME:-demo-home}
PORT=${DEMO_PORT:-8765}
APP_PORT=${DEMO_APP_PORT:-8766}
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
chmod 600 "$HOME_DIR/instalacja.ini"

# The demo application server (invoices) speaks HTTPS with a certificate of
# an authority made here; the program trusts that authority through the
# installation file. A value set by hand to another server is kept.
./scripts/make_certificates.sh "$HOME_DIR/certs"
set_demo_value() {
  local key=$1 value=$2 file="$HOME_DIR/instalacja.ini" current
  current=$(sed -n "s/^$key=//p" "$file" | head -n 1)
  if [ -n "$current" ] && [ "${current#127.0.0.1:}" = "$current" ] && [ "${current%/certs/ca.pem}" = "$current" ]; then
    return
  fi
  if grep -q "^$key=" "$file"; then
    sed -i "s|^$key=.*|$key=$value|" "$file"
  else
    printf '%s=%s\n' "$key" "$value" >> "$file"
  fi
}
set_demo_value app_server_host "127.0.0.1:$APP_PORT"
set_demo_value app_server_ca_file "$(cd "$HOME_DIR/certs" && pwd)/ca.pem"

if [ -x "$BUILD_DIR/velmaro_build_catalogue" ]; then
  "$BUILD_DIR/velmaro_build_catalogue" demo/catalogue "$HOME_DIR/serwery.db" "http://127.0.0.1:$PORT"
fi
