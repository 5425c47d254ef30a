#!/usr/bin/env bash
# Builds Kiv and starts it on its embedded default: a PostgreSQL cluster in .data/ of the project.
# The first run creates the cluster, the database "kiv", its structure, reference data, the
# first user and the company; the program logs in as the database role "kiv", which owns nothing and changes no
# structure: the database and every object of its structure belong to "kiv_dono", which logs in nowhere and only the
# set-up's superuser steps act as. Without a
# screen the program runs on a virtual one shared over VNC on 127.0.0.1,
# behind a fresh X cookie and a random VNC password (printed once). Run as root, the virtual screen,
# its clients and the program run as the system account "kiv" (created here, no login shell).
#   scripts/run.sh                       build, start the cluster and the program
#   scripts/run.sh conf                  the same for the configuration tool Kiv_Conf, on the main
#                                        program's virtual screen when that one is running
#   scripts/run.sh servidor              the same for the server agent KIV_Servidor ("Fazer Backup" writes the
#                                        database's dump into .data/backup), on the main program's virtual screen
#                                        when that one is running
#   scripts/run.sh restaura ARQUIVO [BANCO]  restore a dump of "Fazer Backup" into the new database BANCO (default
#                                        kiv_restaurado), point conf.ini at it and start the program on it
#   scripts/run.sh stop                  stop the program, its virtual screen and the cluster
#   scripts/run.sh senha-administrador   set a new administrator password ("Ajuste", "SQL")
#   scripts/run.sh senha-especial        set the outgoing invoices' special password
#   scripts/run.sh senha-usuario [NOME]  set a new login password for user NOME (default ADMIN)
#   scripts/run.sh raizes-icp ARQUIVO    install the ICP-Brasil chains (the ITI's .zip, or a folder of
#                                        .crt/.cer files) that a supplier's invoice signer must chain to
#   scripts/run.sh servicos-teste [...]  run the authorities' test services on 127.0.0.1 (NF-e, NFS-e) until
#                                        Ctrl+C; a program started meanwhile sends to them (options: --help)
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
  rm -rf "$data/tela" # the cookie and the VNC password of the last session
  if [ -n "$pgbin" ] && [ -f "$cluster/PG_VERSION" ]; then
    "${as_pg[@]}" "$pgbin/pg_ctl" -D "$cluster" -m fast -w stop >/dev/null 2>&1 || true
  fi
  echo "Kiv e o banco de dados parados."
  exit 0
fi

bash "$here/scripts/install.sh"
pgbin=$(pg_config --bindir)
prog=Kiv
[ "${1:-}" = "conf" ] && prog=Kiv_Conf
[ "${1:-}" = "servidor" ] && prog=KIV_Servidor
if [ "${1:-}" = "restaura" ]; then
  if [ -z "${2:-}" ] || [ ! -f "$2" ]; then
    echo "uso: scripts/run.sh restaura <arquivo .dump do backup> [banco novo]" >&2
    exit 2
  fi
  dump=$(realpath "$2")
  novo=${3:-kiv_restaurado}
  if [ -s "$pids" ]; then
    echo "Pare antes o Kiv e a tela virtual: bash scripts/run.sh stop" >&2
    exit 1
  fi
  if ! [[ "$novo" =~ ^[a-z_][a-z0-9_]*$ ]]; then
    echo "Nome de banco inválido: $novo (letras minúsculas, dígitos e _)." >&2
    exit 2
  fi
fi

build="${KIV_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ "${1:-}" = "raizes-icp" ]; then
  if [ -z "${2:-}" ]; then
    echo "uso: scripts/run.sh raizes-icp <arquivo.zip ou pasta>" >&2
    exit 2
  fi
  origem=$(realpath "$2")
  if ! ninja -C "$build" kiv-raizes-icp > "$build/compilacao.log" 2>&1; then
    tail -40 "$build/compilacao.log" >&2
    exit 1
  fi
  # The program folder stays the build's; its account only reads the certificates.
  umask 022
  exec "$build/bin/kiv-raizes-icp" "$origem" --pasta "$build/bin"
fi
if [ "${1:-}" = "servicos-teste" ]; then
  if ! ninja -C "$build" kiv-servicos-teste > "$build/compilacao.log" 2>&1; then
    tail -40 "$build/compilacao.log" >&2
    exit 1
  fi
  # Their files are read by the program's account: the folder is open to read, the rest of .data/ is not.
  umask 022
  mkdir -p "$data/servicos-teste"
  chmod 711 "$data"
  chmod 755 "$data/servicos-teste"
  exec "$build/app/tests/kiv-servicos-teste" "$data/servicos-teste" --pasta-programa "$build/bin" "${@:2}"
fi
echo "Compilando (detalhes em $build/compilacao.log)..."
if ! ninja -C "$build" "$prog" kiv-estrutura kiv-primeiro-usuario kiv-primeira-empresa > "$build/compilacao.log" 2>&1; then
  tail -40 "$build/compilacao.log" >&2
  exit 1
fi

bin="$build/bin"
mkdir -p "$data" "$sock"
chmod 700 "$data"
if [ "$(id -u)" -eq 0 ]; then
  chown postgres:postgres "$data" "$sock"
  # The account of the program must reach its own folders in .data/ by name, not list it.
  chmod 711 "$data"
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
  # The kept port may have been taken by another program since the last run: take a free one and
  # tell conf.ini, or the server would not start.
  if ! python3 -c 'import socket,sys; s=socket.socket(); s.bind(("127.0.0.1",int(sys.argv[1])))' "$port" 2>/dev/null; then
    novo=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
    echo "A porta $port está ocupada; o banco passa para a porta $novo."
    echo "$novo" > "$data/port"
    [ -f "$bin/conf.ini" ] && sed -i "s/^SERVIDOR=127\.0\.0\.1:$port\r\?\$/SERVIDOR=127.0.0.1:$novo\r/" "$bin/conf.ini"
    port=$novo
  fi
  "${as_pg[@]}" "$pgbin/pg_ctl" -D "$cluster" -l "$data/server.log" -w \
      -o "-k $sock -p $port -c listen_addresses=127.0.0.1" start >/dev/null
fi

# The program logs in as the role "kiv": the rights on rows its work needs and nothing more (no structure, no
# ownership, no superuser, no role or database creation, no server files or programs); the database, schema public
# and every table, sequence, function, trigger and view belong to "kiv_dono", which logs in nowhere. The superuser
# prepares them and applies the structure as kiv_dono.
if [ ! -f "$data/kivpass" ]; then
  umask 077
  head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' > "$data/kivpass"
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$data/kivpass"
  umask 022
fi
conf="$bin/conf.ini"
mkdir -p "$data/documentos"
# The database of conf.ini's [BANCO] section (a restored one, once "restaura" pointed it there); "kiv" at first.
banco_conf() {
  [ -f "$conf" ] || return 0
  awk -F= '{ sub(/\r$/, "") } /^\[/ { secao = $0 } secao == "[BANCO]" && $1 == "BANCO" { print $2; exit }' "$conf"
}
banco=$(banco_conf)
banco=${banco:-kiv}
if ! [[ "$banco" =~ ^[a-z_][a-z0-9_]*$ ]]; then
  echo "O conf.ini nomeia o banco \"$banco\": este script só trata nomes de letras minúsculas, dígitos e _." >&2
  exit 1
fi
if [ ! -f "$conf" ]; then
  umask 077
  printf '[BANCO]\r\nSERVIDOR=127.0.0.1:%s\r\nBANCO=kiv\r\n[GERAL]\r\nVERSAO=1\r\nCAMINHO_DFE=%s/\r\n' \
      "$port" "$data/documentos" > "$conf"
  umask 022
else
  # A conf.ini left from an earlier data folder points at that cluster's port: the embedded
  # default follows this one (a server elsewhere is left as the shop set it).
  sed -i "s/^SERVIDOR=127\.0\.0\.1:[0-9]*\r\?\$/SERVIDOR=127.0.0.1:$port\r/" "$conf"
fi
export PGPASSWORD=$(cat "$data/pgpass")
if [ "${1:-}" = "restaura" ]; then
  if psql -h "$sock" -p "$port" -U postgres -d postgres -tAc "select 1 from pg_database where datname='$novo'" | grep -q 1; then
    echo "O banco $novo já existe: dê outro nome (scripts/run.sh restaura ARQUIVO BANCO)." >&2
    exit 1
  fi
  psql -h "$sock" -p "$port" -U postgres -d postgres -qc "create database $novo encoding 'UTF8' template template0"
  # As the superuser: the dump keeps each object's owner (kiv_dono) and the rights of the roles, which this cluster
  # has; one transaction, so a dump that does not restore whole leaves an empty database, said below.
  if ! "$pgbin/pg_restore" -h "$sock" -p "$port" -U postgres -d "$novo" --exit-on-error --single-transaction \
      --no-password "$dump" > "$data/restauracao.log" 2>&1; then
    cat "$data/restauracao.log" >&2
    psql -h "$sock" -p "$port" -U postgres -d postgres -qc "drop database $novo"
    echo "O backup não foi restaurado; nada mudou (conf.ini segue no banco $banco)." >&2
    exit 1
  fi
  # The program opens the restored database from now on; the set-up's steps below run on it.
  awk -v novo="$novo" 'BEGIN { ORS = "" } { cr = sub(/\r$/, "") } /^\[/ { secao = $0 }
      secao == "[BANCO]" && $0 ~ /^BANCO=/ { $0 = "BANCO=" novo } { print $0 (cr ? "\r" : "") "\n" }' "$conf" > "$conf.novo"
  cat "$conf.novo" > "$conf"
  rm -f "$conf.novo"
  echo "Backup restaurado no banco $novo (detalhes em .data/restauracao.log); o conf.ini aponta para ele."
  banco=$novo
fi
if ! psql -h "$sock" -p "$port" -U postgres -d postgres -tAc "select 1 from pg_database where datname='$banco'" | grep -q 1; then
  psql -h "$sock" -p "$port" -U postgres -d postgres -qc "create database $banco encoding 'UTF8' template template0"
fi
# Creates or corrects the roles (an older install's objects, which kiv owned then, pass to the owner role kiv_dono,
# which logs in nowhere) and writes their logins, protected, to conf.ini. The superuser steps pin search_path in their
# connection, whatever the database sets.
superconninfo="host=$sock port=$port user=postgres dbname=$banco"
KIV_SENHA_PAPEL=$(cat "$data/kivpass") "$bin/kiv-primeiro-usuario" --conninfo "$superconninfo" --papel-programa kiv
conninfo="host=$sock port=$port user=kiv dbname=$banco"
# The structure as its owner, on the superuser's session. Every statement goes to the log; the terminal gets the
# summary line.
if ! "$bin/kiv-estrutura" --conninfo "$superconninfo" --schema "$bin/schema" --papel kiv_dono > "$data/estrutura.log" 2>&1; then
  cat "$data/estrutura.log" >&2
  exit 1
fi
echo "Estrutura do banco: $(grep -m1 'comando(s) aplicado(s)' "$data/estrutura.log" | sed 's/^-- //') (detalhes em .data/estrutura.log)"
# The tables of users, rights and releases get their guard, the release functions are made, and kiv its rights on
# the rows of what the structure made.
"$bin/kiv-primeiro-usuario" --conninfo "$superconninfo" --direitos kiv
if [ "${1:-}" = "senha-usuario" ]; then
  # As the superuser, the step above's connection: a lost login is no way into the program.
  "$bin/kiv-primeiro-usuario" --conninfo "$superconninfo" --senha-usuario ${2:+"$2"}
  unset PGPASSWORD
  exit 0
fi
if [ "${1:-}" = "senha-administrador" ]; then
  # The program's login only reads the administrator's hash: the superuser writes it.
  "$bin/kiv-primeiro-usuario" --conninfo "$superconninfo" --senha-administrador
  unset PGPASSWORD
  exit 0
fi
if [ "${1:-}" = "senha-especial" ]; then
  # Written by the owner's function, which the superuser calls here; the program's login reads no hash of it.
  "$bin/kiv-primeiro-usuario" --conninfo "$superconninfo" --senha-especial
  unset PGPASSWORD
  exit 0
fi
# The program codes, the site key, the first user and the first administrator password, as the superuser: the
# program's login writes no administrator password, not even the first.
"$bin/kiv-primeiro-usuario" --conninfo "$superconninfo"
export PGPASSWORD=$(cat "$data/kivpass")
# The first run asks the company (name, CNPJ, state, regime; or KIV_EMPRESA_RAZAO, KIV_EMPRESA_CNPJ,
# KIV_EMPRESA_UF, KIV_EMPRESA_REGIME) and makes its branch, the customer "CONSUMIDOR", the default title
# type, the cash payment method and the carrier with the shop's CNPJ; later runs add only what is missing.
"$bin/kiv-primeira-empresa" --conninfo "$conninfo" --pasta "$bin"
unset PGPASSWORD
if [ "$prog" = "KIV_Servidor" ]; then
  # The agent's backup goes to .data/backup, made by the cluster's own pg_dump (the server's version); a [BACKUP]
  # section the shop already has is left as it is.
  mkdir -p "$data/backup"
  chmod 700 "$data/backup"
  if ! grep -q '^\[BACKUP\]' "$conf"; then
    printf '[BACKUP]\r\nCAMINHO=%s\r\nCAMINHO_PG_DUMP=%s\r\n' "$data/backup" "$pgbin/pg_dump" >> "$conf"
  fi
fi
chmod 600 "$conf"

as_kiv=()
if [ "$(id -u)" -eq 0 ]; then
  if ! id kiv >/dev/null 2>&1; then
    useradd --system --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin kiv
  fi
  as_kiv=(setpriv --reuid=kiv --regid=kiv --init-groups --)
  # The shop's Python scripts run only in a bubblewrap sandbox; the right an earlier set-up gave kiv to start
  # them as another account, without a network of their own, goes.
  rm -f /etc/sudoers.d/kiv-scripts
  chown kiv:kiv "$conf"
  chmod 600 "$conf"
  # The keys that open the protected values of conf.ini and of the registers, and the certificates' list (made
  # empty when there is none yet, so that "Configurações Locais" can register the shop's first certificate).
  [ -f "$bin/certificados.ini" ] || install -m 600 -o kiv -g kiv /dev/null "$bin/certificados.ini"
  for key in kiv-secret.key kiv-site.key certificados.ini; do
    if [ -f "$bin/$key" ]; then chown kiv:kiv "$bin/$key"; fi
  done
  mkdir -p "$data/documentos"
  chown -R kiv:kiv "$data/documentos"
  [ -d "$data/backup" ] && chown kiv:kiv "$data/backup"
  # The folders the program writes beside itself (bank remittance files, the optional logs); the
  # program folder itself stays the build's, not the account's.
  for pasta in remessa logs; do
    mkdir -p "$bin/$pasta"
    chown kiv:kiv "$bin/$pasta"
    chmod 700 "$bin/$pasta"
  done
fi

cd "$bin"
# While the test services run ("servicos-teste"), the program also trusts their authority.
confia=()
if [ -s "$data/servicos-teste/autoridades.pem" ]; then
  confia=(SSL_CERT_FILE="$data/servicos-teste/autoridades.pem")
  echo "Serviços de teste no ar: o Kiv envia a eles (endereços em $bin, autoridade em $data/servicos-teste)."
fi
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; then
  env "${confia[@]}" "./$prog"
  exit 0
fi

tela="$data/tela"
# The configuration tool and the server agent join the virtual screen of a running session: its cookie, its display.
if [ "$prog" != "Kiv" ] && [ -s "$pids" ] && [ -s "$tela/display" ] && kill -0 "$(head -n1 "$pids")" 2>/dev/null; then
  disp=$(cat "$tela/display")
  log="$data/sessao.log"
  (
    "${as_kiv[@]}" env HOME="$tela" XDG_RUNTIME_DIR="$tela/run" XAUTHORITY="$tela/Xauthority" DISPLAY="$disp" \
        "./$prog" >>"$log" 2>&1 &
    echo $! >> "$pids"
    wait $! || true
  ) </dev/null >>"$log" 2>&1 &
  echo "$prog aberto na tela virtual do Kiv: a mesma conexão VNC em 127.0.0.1:$(cat "$tela/vncporta" 2>/dev/null)"
  exit 0
fi

# No screen: a virtual one with a small window manager, shown over VNC on 127.0.0.1 only. Only
# clients holding the cookie reach the screen; the VNC viewer needs the password. The session runs
# in the background; the program's end (Esc on the main window) ends it too.
stop_session
rm -rf "$tela"
umask 077
mkdir -p "$tela/run"
xauthfile="$tela/Xauthority"
vncpass="$tela/vncsenha"
for _ in $(seq 20); do
  disp=:$(( 90 + RANDOM % 200 ))
  [ ! -e "/tmp/.X${disp#:}-lock" ] && [ ! -e "/tmp/.X11-unix/X${disp#:}" ] && break
done
# The cookie and the password go through stdin, never on a command line.
echo "add $disp . $(mcookie)" | xauth -q -f "$xauthfile" source - >/dev/null 2>&1
vncpw=$(head -c 32 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 8) # VNC reads 8 characters
printf '%s\n%s\ny\n' "$vncpw" "$vncpw" | x11vnc -storepasswd "$vncpass" >/dev/null 2>&1
[ -s "$xauthfile" ] && [ -s "$vncpass" ] || { echo "Falha ao preparar a tela virtual." >&2; exit 1; }
if [ "$(id -u)" -eq 0 ]; then
  mkdir -p /tmp/.X11-unix
  chmod 1777 /tmp/.X11-unix
  chown -R kiv:kiv "$tela"
fi
umask 022
vncport=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
# where a later "run.sh conf" finds this screen
echo "$disp" > "$tela/display"
echo "$vncport" > "$tela/vncporta"
log="$data/sessao.log"
: > "$log"
kivenv=(env HOME="$tela" XDG_RUNTIME_DIR="$tela/run" XAUTHORITY="$xauthfile" DISPLAY="$disp" "${confia[@]}")
"${as_kiv[@]}" "${kivenv[@]}" Xvfb "$disp" -auth "$xauthfile" -screen 0 1366x768x24 -nolisten tcp >>"$log" 2>&1 &
echo $! >> "$pids"
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${disp#:}" ] && break
  sleep 0.1
done
"${as_kiv[@]}" "${kivenv[@]}" openbox >>"$log" 2>&1 &
echo $! >> "$pids"
"${as_kiv[@]}" "${kivenv[@]}" x11vnc -display "$disp" -auth "$xauthfile" -localhost -rfbport "$vncport" \
    -rfbauth "$vncpass" -forever -shared -quiet >>"$log" 2>&1 &
echo $! >> "$pids"
(
  "${as_kiv[@]}" "${kivenv[@]}" "./$prog" >>"$log" 2>&1 &
  echo $! >> "$pids"
  wait $! || true
  bash "$here/scripts/run.sh" stop >/dev/null 2>&1 || true
) </dev/null >>"$log" 2>&1 &
echo "Para sair: Esc na janela principal. Para parar tudo: bash scripts/run.sh stop"
echo "$prog está numa tela virtual: abra um visualizador VNC em 127.0.0.1:$vncport (senha: $vncpw)"
