#!/usr/bin/env bash
# Makes a private certificate authority and a server certificate for
# 127.0.0.1 signed by it, for the demo application server and the tests:
#   scripts/make_certificates.sh <folder> [days]
# Writes <folder>/ca.pem (the authority to trust), <folder>/server.pem and
# <folder>/server.key. Files that are still valid for a day are kept, so the
# installation file can keep pointing at the same authority.
set -euo pipefail
dir=${1:?usage: make_certificates.sh <folder> [days]}
days=${2:-825}
mkdir -p "$dir"
cd "$dir"

if [ -f ca.pem ] && [ -f server.pem ] && [ -f server.key ] &&
   openssl x509 -in ca.pem -noout -checkend 86400 >/dev/null 2>&1 &&
   openssl x509 -in server.pem -noout -checkend 86400 >/dev/null 2>&1 &&
   openssl verify -CAfile ca.pem server.pem >/dev/null 2>&1; then
  exit 0
fi

umask 077
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
  -keyout ca.key -out ca.pem -days "$days" -subj "/CN=Velmaro local authority" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
  -keyout server.key -out server.csr -subj "/CN=127.0.0.1" 2>/dev/null
cat > server.ext <<'EXT'
basicConstraints=CA:FALSE
keyUsage=critical,digitalSignature,keyEncipherment
extendedKeyUsage=serverAuth
subjectAltName=IP:127.0.0.1,DNS:localhost
EXT
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial \
  -out server.pem -days "$days" -extfile server.ext 2>/dev/null
rm -f server.csr server.ext ca.srl
chmod 644 ca.pem server.pem
