#!/usr/bin/env bash
# Builds Kiv and starts it on its embedded default: a PostgreSQL cluster in .data/ of the project.
# The first run creates the cluster, the database "kiv", its structure, reference data and the
# first user. Without a screen the program runs on a virtual one shared over VNC on 127.0.0.1.
#   scripts/run.sh                       build, start the cluster and the program
#   scripts/run.sh stop                  stop the program, its virtual screen and the cluster
#   scripts/run.sh senha-administrador   set a new administrator password ("Ajuste", "SQL")
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
data="$here/.data"
cluster="$data/pg"
sock="$data/run"
pids="$data/sessao.pids"
pgbin=$(pg_config --bindir 2>/dev/null || true)
as_pg=()
[ "$(id -u)" -eq 0 ] && as_pg=(runuser -u postgres --) # the server refuses to run as root

stop_session() {
  # Only the processes this script started, by the ids it wrote down.
  if [ -f "$pids" ]; then
    while read -r pid; do
      kill "$pid" 2>/dev/null || true
    done < "$pids"
    rm -f "$pids"
  fi
}

if [ "${1:-}" = "stop" ]; then
  stop_session
  if [ -n "$pgbin" ] && [ -f "$cluster/PG_VERSION" ]; then
    "${as_pg[@]}" "$pgbin/pg_ctl" -D "$cluster" -m fast -w stop >/dev/null 2>&1 || true
  fi
  echo "Kiv e o banco de dados parados."
  exit 0
fi

bash "$here/scripts/install.sh"
pgbin=$(pg_config --bindir)

build="${KIV_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
echo "Compilando (detalhes em $build/compilacao.log)..."
if ! ninja -C "$build" Kiv kiv-estrutura kiv-primeiro-usuario > "$build/compilacao.log" 2>&1; then
  tail -40 "$build/compilacao.log" >&2
  exit 1
fi

bin="$build/bin"
mkdir -p "$data" "$sock"
chmod 700 "$data"
[ "$(id -u)" -eq 0 ] && chown postgres:postgres "$data" "$sock"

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
# Every statement goes to the log; the terminal gets the summary line.
if ! "$bin/kiv-estrutura" --conninfo "$conninfo" --schema "$bin/schema" > "$data/estrutura.log" 2>&1; then
  cat "$data/estrutura.log" >&2
  exit 1
fi
echo "Estrutura do banco: $(grep -m1 'comando(s) aplicado(s)' "$data/estrutura.log" | sed 's/^-- //') (detalhes em .data/estrutura.log)"
if [ "${1:-}" = "senha-administrador" ]; then
  "$bin/kiv-primeiro-usuario" --conninfo "$conninfo" --senha-administrador
  unset PGPASSWORD
  exit 0
fi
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
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; then
  ./Kiv
  exit 0
fi

# No screen: a virtual one with a small window manager, shown over VNC on 127.0.0.1 only. The
# session runs in the background; the program's end (Esc on the main window) ends it too.
stop_session
disp=:$(( 90 + RANDOM % 9 ))
vncport=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
log="$data/sessao.log"
: > "$log"
Xvfb "$disp" -screen 0 1366x768x24 -nolisten tcp >>"$log" 2>&1 &
echo $! >> "$pids"
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${disp#:}" ] && break
  sleep 0.1
done
DISPLAY=$disp openbox >>"$log" 2>&1 &
echo $! >> "$pids"
x11vnc -display "$disp" -localhost -rfbport "$vncport" -forever -shared -nopw -quiet >>"$log" 2>&1 &
echo $! >> "$pids"
(
  DISPLAY=$disp ./Kiv >>"$log" 2>&1 &
  echo $! >> "$pids"
  wait $! || true
  bash "$here/scripts/run.sh" stop >/dev/null 2>&1 || true
) </dev/null >>"$log" 2>&1 &
echo "Para sair: Esc na janela principal. Para parar tudo: bash scripts/run.sh stop"
echo "Kiv está numa tela virtual: abra um visualizador VNC em 127.0.0.1:$vncport"
