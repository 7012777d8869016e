#!/usr/bin/env bash
# A PostgreSQL server for the Windows build's shared-journal tests under Wine, which cannot
# start one themselves: a private cluster in <folder>, listening on 127.0.0.1 only, with TLS
# from a test CA made here, a database and a press user with a password. The folder gets:
#   port             the TCP port the server listens on
#   ca.crt           the CA that signed the server's certificate (made for "localhost")
#   other-ca.crt     a CA that signed nothing of this server's
#   password         the press user's password
# A test stops and starts the server by putting a file into the folder:
#   stop-<id> -> stopped-<id>      start-<id> -> started-<id>
# Serves until the folder's `quit` file appears or the folder goes; then stops the server.
#   test-server.sh <folder>
set -euo pipefail

folder=$1
bin=$(pg_config --bindir 2>/dev/null || ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
data=$folder/data
mkdir -p "$folder"

# PostgreSQL refuses to run as root: there its programs run as the postgres user.
as_server() {
  if [[ $(id -u) == 0 ]]; then runuser -u postgres -- "$@"; else "$@"; fi
}

make_ca() { # <name> <subject>
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
    -subj "/CN=$2" -keyout "$folder/$1.key" -out "$folder/$1.crt" 2>/dev/null
}
make_ca ca "dravo test CA"
make_ca other-ca "dravo other CA"
openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj /CN=localhost \
  -keyout "$folder/server.key" -out "$folder/server.csr" 2>/dev/null
openssl x509 -req -in "$folder/server.csr" -CA "$folder/ca.crt" -CAkey "$folder/ca.key" -CAcreateserial \
  -days 2 -extfile <(printf 'subjectAltName=DNS:localhost\n') -out "$folder/server.crt" 2>/dev/null
chmod 600 "$folder/server.key"

port=$((40000 + RANDOM % 20000))
while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done
password=$(head -c 18 /dev/urandom | base64 | tr '+/' '-_')

[[ $(id -u) == 0 ]] && chown postgres "$folder" "$folder/server.key" "$folder/server.crt"
as_server "$bin/initdb" -D "$data" -U postgres -E UTF8 --locale=C --no-sync --auth-local=trust \
  --auth-host=reject >"$folder/initdb.log" 2>&1
cat >>"$data/postgresql.conf" <<CONF
listen_addresses = '127.0.0.1'
port = $port
unix_socket_directories = '$folder'
ssl = on
ssl_cert_file = '$folder/server.crt'
ssl_key_file = '$folder/server.key'
fsync = off
max_connections = 20
shared_buffers = 16MB
CONF
cat >"$data/pg_hba.conf" <<HBA
local all postgres trust
hostssl dravo_journal dravo_press 127.0.0.1/32 scram-sha-256
HBA
start() { as_server "$bin/pg_ctl" -D "$data" -l "$folder/server.log" -w start >/dev/null; }
stop() { as_server "$bin/pg_ctl" -D "$data" -m fast -w stop >/dev/null; }
start
trap 'stop 2>/dev/null || true' EXIT
"$bin/psql" -h "$folder" -p "$port" -U postgres -d postgres -q -v ON_ERROR_STOP=1 \
  -c "CREATE ROLE dravo_press LOGIN PASSWORD '$password'" \
  -c "CREATE DATABASE dravo_journal OWNER dravo_press" >/dev/null
printf '%s\n' "$password" >"$folder/password"
printf '%s\n' "$port" >"$folder/.port" && mv "$folder/.port" "$folder/port"

answer() { : >"$folder/.$1"; mv "$folder/.$1" "$folder/$1"; }
while [[ -d $folder && ! -e $folder/quit ]]; do
  for request in "$folder"/stop-* "$folder"/start-*; do
    [[ -e $request ]] || continue
    name=${request##*/}
    rm -f "$request"
    if [[ $name == stop-* ]]; then stop; answer "stopped-${name#stop-}"; else start; answer "started-${name#start-}"; fi
  done
  sleep 0.02
done
