#!/usr/bin/env bash
# Builds Kiv and starts it on its embedded default: a PostgreSQL cluster in .data/ of the project.
# The first run creates the cluster, the database "kiv", its structure and the first user.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install.sh"

build="${KIV_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$build" Kiv kiv-estrutura kiv-primeiro-usuario

bin="$build/bin"
data="$here/.data"
cluster="$data/pg"
sock="$data/run"
mkdir -p "$data" "$sock"
chmod 700 "$data"

pgbin=$(pg_config --bindir)
as_pg=()
if [ "$(id -u)" -eq 0 ]; then
  # The server refuses to run as root: the cluster belongs to the postgres account.
  as_pg=(runuser -u postgres --)
  chown postgres:postgres "$data" "$sock"
fi

if [ ! -f "$data/port" ]; then
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])' > "$data/port"
fi
port=$(cat "$data/port")

if [ ! -f "$cluster/PG_VERSION" ]; then
  umask 077
  head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' > "$data/pgpass"
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$data/pgpass"
  "${as_pg[@]}" "$pgbin/initdb" -D "$cluster" -U postgres --auth=scram-sha-256 \
      --pwfile="$data/pgpass" -E UTF8 --locale=C.UTF-8 >/dev/null
  umask 022
fi

if ! "${as_pg[@]}" "$pgbin/pg_ctl" -D "$cluster" status >/dev/null 2>&1; then
  "${as_pg[@]}" "$pgbin/pg_ctl" -D "$cluster" -l "$data/server.log" -w \
      -o "-k $sock -p $port -c listen_addresses=127.0.0.1" start >/dev/null
fi

pass=$(cat "$data/pgpass")
export PGPASSWORD="$pass"
if ! psql -h "$sock" -p "$port" -U postgres -d postgres -tAc "select 1 from pg_database where datname='kiv'" | grep -q 1; then
  psql -h "$sock" -p "$port" -U postgres -d postgres -qc "create database kiv encoding 'UTF8' template template0"
fi
conninfo="host=$sock port=$port user=postgres dbname=kiv"
"$bin/kiv-estrutura" --conninfo "$conninfo" --schema "$bin/schema"
"$bin/kiv-primeiro-usuario" --conninfo "$conninfo"
unset PGPASSWORD

conf="$bin/conf.ini"
if [ ! -f "$conf" ]; then
  umask 077
  mkdir -p "$data/documentos"
  printf '[BANCO]\r\nSERVIDOR=127.0.0.1:%s\r\nUSUARIO=postgres\r\nSENHA=%s\r\nBANCO=kiv\r\n[GERAL]\r\nVERSAO=1\r\nCAMINHO_DFE=%s/\r\n' \
      "$port" "$pass" "$data/documentos" > "$conf"
  umask 022
fi

cd "$bin"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  # No screen: a virtual one, shown over VNC on 127.0.0.1 only.
  disp=:$(( 90 + RANDOM % 9 ))
  Xvfb "$disp" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
  sleep 1
  vncport=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  x11vnc -display "$disp" -localhost -rfbport "$vncport" -forever -shared -nopw -quiet >/dev/null 2>&1 &
  echo "Kiv is on a virtual screen: open a VNC viewer on 127.0.0.1:$vncport"
  DISPLAY=$disp ./Kiv
else
  ./Kiv
fi
