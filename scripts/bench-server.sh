#!/usr/bin/env bash
# The game server's benchmark over loopback (numbers, not a test):
#   - what checking one replay costs (read and play one greedy game again);
#   - verified submissions (each with its game's replay, which the server
#     plays again) per second with p50/p99 at 1, 16 and 64 connections, per
#     store: SQLite (one process), Redis (one process, then four on one port
#     with SO_REUSEPORT); and Redis with four processes on bare signed scores
#     (--require-replay off) beside it, to show the replay's share;
#   - one submit + rank with 10^3, 10^5 and 10^6 players on the board, per store;
#   - the ceilings: wrk on the server's own GET /ping and on a static file of
#     nginx (nginx-light) on the same machine.
# QD_BENCH_BUILD names an existing build folder to use (default: a Release
# build in build/bench-server), or a folder with just the two programs, which
# are then used as they are (to compare a saved build with the current one);
# QD_BENCH_SECONDS the length of each run; QD_BENCH_CPUS a CPU list
# (taskset -c) that the servers, Redis and the load generator all run on, so
# runs on a busy machine compare; QD_BENCH_ONLY=redis4 runs only the verified
# rows of four processes on Redis (with the cost of one replay).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/deps.sh"
qd_install "${QD_PACKAGES[@]}" redis-server wrk nginx-light sqlite3
jobs="$(qd_jobs)"
seconds="${QD_BENCH_SECONDS:-4}"
build="${QD_BENCH_BUILD:-$root/build/bench-server}"
if [ -z "${QD_BENCH_BUILD:-}" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQD_BUILD_TESTS=OFF -DQD_BUILD_BENCH=OFF >/dev/null
fi
if [ -f "$build/build.ninja" ] || [ -z "${QD_BENCH_BUILD:-}" ]; then
  cmake --build "$build" --target quadrop-server quadrop-loadgen -j "$jobs" >/dev/null
fi
pin=()
if [ -n "${QD_BENCH_CPUS:-}" ]; then pin=(taskset -c "$QD_BENCH_CPUS"); fi
server="$build/quadrop-server"
loadgen="$build/quadrop-loadgen"
only="${QD_BENCH_ONLY:-}"

work="$(mktemp -d)"
pids=()
stop_all() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  pids=()
}
trap 'stop_all; rm -rf "$work"' EXIT

free_port() {
  local p
  while :; do
    p=$((20000 + RANDOM % 40000))
    ss -ltnH "sport = :$p" | grep -q . || { echo "$p"; return; }
  done
}
wait_port() {
  local i
  for i in $(seq 200); do
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
    sleep 0.05
  done
  echo "nothing listens on $1" >&2
  return 1
}

mkdir -p "$work/data"
echo "<settings><setting key=\"crypto.aesKey\" value=\"$("$server" --make-key)\" secret=\"true\"/></settings>" \
  >"$work/data/settings.xml"

# Each start picks a free port and tries again on another when nothing came to listen.
start_redis() {
  local attempt pid
  for attempt in 1 2 3 4 5; do
    redis_port="$(free_port)"
    "${pin[@]}" redis-server --port "$redis_port" --bind 127.0.0.1 --save "" --appendonly no --dir "$work" \
      --loglevel warning >>"$work/redis.log" 2>&1 &
    pid=$!
    if wait_port "$redis_port"; then
      pids+=("$pid")
      return 0
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  tail -n 20 "$work/redis.log" >&2
  return 1
}
# start_servers STORE COUNT: COUNT processes on one port (with $server_flags).
server_flags=""
server_pids=()
start_servers() {
  local attempt i pid
  for attempt in 1 2 3 4 5; do
    port="$(free_port)"
    "${pin[@]}" "$server" --port "$port" --data "$work/data" --store "$1" --threads 4 --reuse-port \
      --max-per-address 10000 --registrations 100000000 $server_flags >/dev/null 2>&1 &
    pid=$!
    if wait_port "$port"; then
      pids+=("$pid")
      server_pids=("$pid")
      for i in $(seq 2 "$2"); do
        "${pin[@]}" "$server" --port "$port" --data "$work/data" --store "$1" --threads 4 --reuse-port \
          --max-per-address 10000 --registrations 100000000 $server_flags >/dev/null 2>&1 &
        pids+=($!)
        server_pids+=($!)
      done
      sleep 0.2
      return 0
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  echo "quadrop-server did not come up (store $1)" >&2
  return 1
}
# The CPU time (clock ticks, user + system) the server processes have used so far.
server_ticks() {
  local p total=0
  for p in "${server_pids[@]}"; do
    total=$((total + $(awk '{print $14 + $15}' "/proc/$p/stat" 2>/dev/null || echo 0)))
  done
  echo "$total"
}
# One row: rate, p50, p99, and the servers' CPU per submission over the run
# (warm-up included, taken at the measured rate).
load() {  # load CONNECTIONS [loadgen options]
  local c="$1" before out
  shift
  before="$(server_ticks)"
  if out="$("${pin[@]}" "$loadgen" --port "$port" --data "$work/data" --connections "$c" --seconds "$seconds" \
    --warmup 1 "$@" 2>/dev/null)"; then
    echo "$out" | awk -v what="$label" -v ticks="$(($(server_ticks) - before))" -v hz="$(getconf CLK_TCK)" \
      -v s="$seconds" '{printf "| %s | %s | %s | %s | %s | %.0f |\n", what, $2, $8, $10, $12,
        ($8 > 0 ? ticks / hz * 1e6 / ($8 * (s + 1)) : 0)}'
  else
    echo "| $label | $c | failed | | | |"
  fi
}

echo "## What one replay costs (read the replay file and play the game again, one core)"
echo
"${pin[@]}" "$loadgen" --replay-cost | awk '{printf "%s us per replay of a greedy game of %s steps (%s bytes of JSON)\n", $2, $4, $6}'
echo
echo "## Verified submissions over loopback ($(nproc) cores; ${seconds} s per run)"
echo
echo "| store | connections | submissions/s | p50 ms | p99 ms | server CPU us per submission |"
echo "|---|---|---|---|---|---|"
if [ "$only" != redis4 ]; then
  label="SQLite, 1 process"
  start_servers "sqlite:$work/a.sqlite" 1
  for c in 1 16 64; do load "$c" --replay; done
  stop_all
  start_redis
  label="Redis, 1 process"
  start_servers "redis://127.0.0.1:$redis_port" 1
  for c in 1 16 64; do load "$c" --replay; done
  stop_all
fi
start_redis
label="Redis, 4 processes"
start_servers "redis://127.0.0.1:$redis_port" 4
for c in 1 16 64; do load "$c" --replay; done
stop_all
[ "$only" = redis4 ] && exit 0
start_redis
label="Redis, 4 processes, bare scores"
server_flags="--require-replay off"
start_servers "redis://127.0.0.1:$redis_port" 4
for c in 1 16 64; do load "$c"; done
stop_all

echo
echo "## One submit + rank (1 connection, bare scores) with N players on the board, the player's best in the middle"
echo
echo "| store | players | submissions/s | p50 ms | p99 ms | server CPU us per submission |"
echo "|---|---|---|---|---|---|"
for n in 1000 100000 1000000; do
  rm -f "$work"/rank.sqlite*
  start_servers "sqlite:$work/rank.sqlite" 1
  sqlite3 "$work/rank.sqlite" "PRAGMA busy_timeout=5000;
    WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < $n)
    INSERT OR IGNORE INTO board_scores(board, player, best)
      SELECT 'main', printf('seed%08d', i), abs(random()) % 10000000 FROM k;
    INSERT INTO board_counts(board, players) VALUES('main', (SELECT count(*) FROM board_scores))
      ON CONFLICT(board) DO UPDATE SET players = excluded.players;" >/dev/null
  label="SQLite | $n"
  load 1 --score 5000000 | sed 's/^| \(SQLite | [0-9]*\) | 1 |/| \1 |/'
  stop_all
done
for n in 1000 100000 1000000; do
  start_redis
  left="$n"
  while [ "$left" -gt 0 ]; do
    chunk=$((left > 100000 ? 100000 : left))
    redis-cli -p "$redis_port" EVAL "for i = 1, tonumber(ARGV[1]) do
        redis.call('ZADD', KEYS[1], math.random(0, 9999999), 'seed' .. ARGV[2] .. ':' .. i) end" \
      1 qd:board:main "$chunk" "$left" >/dev/null
    left=$((left - chunk))
  done
  start_servers "redis://127.0.0.1:$redis_port" 1
  label="Redis | $n"
  load 1 --score 5000000 | sed 's/^| \(Redis | [0-9]*\) | 1 |/| \1 |/'
  stop_all
done

echo
echo "## Ceilings: wrk (4 threads) on GET /ping of one server process and on an nginx static file"
echo
echo "| target | connections | requests/s | p50 | p99 |"
echo "|---|---|---|---|---|"
wrk_row() {  # wrk_row LABEL CONNECTIONS URL
  wrk -t "$(( $2 < 4 ? $2 : 4 ))" -c "$2" -d "${seconds}s" --latency "$3" |
    awk -v what="$1" -v c="$2" '/Requests\/sec/ {rps=$2} /^ +50%/ {p50=$2} /^ +99%/ {p99=$2}
      END {printf "| %s | %s | %.0f | %s | %s |\n", what, c, rps, p50, p99}'
}
start_servers "sqlite:$work/ping.sqlite" 1
for c in 1 16 64; do wrk_row "quadrop-server /ping" "$c" "http://127.0.0.1:$port/ping"; done
stop_all
nginx_port="$(free_port)"
mkdir -p "$work/www" && echo ok >"$work/www/index.html"
cat >"$work/nginx.conf" <<CONF
user root;
worker_processes 4;
pid $work/nginx.pid;
error_log $work/nginx.err;
daemon off;
events { worker_connections 4096; }
http { access_log off; server { listen 127.0.0.1:$nginx_port; root $work/www; } }
CONF
nginx -c "$work/nginx.conf" -p "$work" &
pids+=($!)
wait_port "$nginx_port"
for c in 1 16 64; do wrk_row "nginx static file" "$c" "http://127.0.0.1:$nginx_port/index.html"; done
stop_all
