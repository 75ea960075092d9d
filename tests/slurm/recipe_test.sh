#!/usr/bin/env bash
# README's Slurm recipe, played on a one-node Slurm cluster of this machine.
#
#   tests/slurm/recipe_test.sh build/release/gemspire
#
# Starts munged with a key made for the test, slurmctld and slurmd bound to
# 127.0.0.1 on free ports, with their configuration, state and logs in a
# temporary folder (as the user running it: root in CI, or any user). Then it
# takes the recipe from README.md as it stands, on a small sweep (levels 1-30,
# 3 seeds, three skills, an array of 4 tasks, the merge a job that waits for
# them), and checks that the merged report is byte for byte the report of one
# `--jobs 4` run. A second array, with one of its tasks cancelled before it
# runs, must leave a merge that refuses to write a report. The daemons are
# stopped and the folder removed however the test ends. When the cluster cannot
# be started, it says why (with the daemons' logs) and fails.
set -euo pipefail

say() { echo "slurm test: $*" >&2; }
exe=$(realpath "${1:?usage: tests/slurm/recipe_test.sh GEMSPIRE}")
repo=$(cd "$(dirname "$0")/../.." && pwd)
for tool in munged mungekey slurmctld slurmd sbatch scontrol scancel squeue sinfo; do
  command -v "$tool" >/dev/null || { say "$tool is missing (./scripts/deps installs slurm-wlm and munge)"; exit 1; }
done

root=$(mktemp -d)
# munged wants every folder above its socket searchable by all.
chmod 755 "$root"
mkdir -p "$root/munge" "$root/state" "$root/spool" "$root/log" "$root/work"
export SLURM_CONF="$root/slurm.conf"
socket="$root/munge/munge.socket"

stop_daemons() {
  # Jobs first, then the daemons this test started, by the ids they wrote.
  if [ -s "$root/slurmctld.pid" ]; then
    timeout 20 scancel --user="$(id -un)" 2>/dev/null || true
    timeout 20 scontrol shutdown 2>/dev/null || true
  fi
  for pidfile in "$root/slurmd.pid" "$root/slurmctld.pid" "$root/munge/munged.pid"; do
    # A daemon that is shutting down removes its file at any moment.
    pid=$(cat "$pidfile" 2>/dev/null) || continue
    [ -n "$pid" ] || continue
    [ "$pidfile" = "$root/munge/munged.pid" ] && munged --stop --socket="$socket" >/dev/null 2>&1
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null
  done
  return 0
}
show_logs() {
  for log in "$root"/log/*.log "$root"/munge/munged.log "$root"/work/sweep*/slurm-*.out; do
    [ -f "$log" ] || continue
    echo "--- $log" >&2
    tail -n 20 "$log" >&2
  done
}
fail() {
  say "$*"
  show_logs
  exit 1
}
trap 'stop_daemons; rm -rf "$root"' EXIT

# --- The cluster ---------------------------------------------------------------
mungekey --create --keyfile="$root/munge/munge.key" >/dev/null 2>&1 ||
  dd if=/dev/urandom of="$root/munge/munge.key" bs=1024 count=1 status=none
chmod 600 "$root/munge/munge.key"
munged --key-file="$root/munge/munge.key" --socket="$socket" --pid-file="$root/munge/munged.pid" \
  --log-file="$root/munge/munged.log" --seed-file="$root/munge/munged.seed" ||
  fail "munged did not start"
munge --socket="$socket" -n | unmunge --socket="$socket" >/dev/null || fail "munge cannot encode and decode"

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
host=$(hostname -s)
user=$(id -un)
# Eight CPUs on the node, whatever the machine has (config_overrides), so that
# two tasks of four run at once on any machine.
cat >"$SLURM_CONF" <<EOF
ClusterName=gemspire
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$socket
SlurmUser=$user
SlurmdUser=$user
StateSaveLocation=$root/state
SlurmdSpoolDir=$root/spool
SlurmctldPidFile=$root/slurmctld.pid
SlurmdPidFile=$root/slurmd.pid
SlurmctldLogFile=$root/log/slurmctld.log
SlurmdLogFile=$root/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SchedulerType=sched/builtin
SchedulerParameters=sched_interval=2
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
MpiDefault=none
JobCompType=jobcomp/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SlurmdParameters=config_overrides
NodeName=$host NodeAddr=127.0.0.1 CPUs=8 State=UNKNOWN
PartitionName=test Nodes=$host Default=YES MaxTime=INFINITE State=UP
EOF
slurmctld -c -i || fail "slurmctld did not start"
slurmd -c || fail "slurmd did not start"
for _ in $(seq 600); do
  [ "$(sinfo -h -o %T 2>/dev/null)" = idle ] && break
  sleep 0.1
done
[ "$(sinfo -h -o %T 2>/dev/null)" = idle ] || fail "the node did not come up (sinfo: $(sinfo -h -o '%T %E' 2>&1))"

# --- README's recipe -----------------------------------------------------------
# The fenced block that holds the array's sbatch line.
recipe=$(awk '/^```/ { if (inside) { if (block ~ /sbatch --parsable --array/) { printf "%s", block; exit } inside = 0 }
                       else { inside = 1; block = "" }; next }
              inside { block = block $0 "\n" }' "$repo/README.md")
[ -n "$recipe" ] || fail "README.md holds no Slurm recipe (a block with 'sbatch --parsable --array')"
small() {  # the recipe for folder $1 on levels 1-$2 from $3 seeds, its array submitted held when $4 is "held"
  local r=${recipe//build\/release\/gemspire/$exe}
  r=${r//--balance 1-10000 --seeds 100/--balance 1-$2 --seeds $3}
  r=${r//--array=1-64/--array=1-4}
  [ "${4:-}" = held ] && r=${r//sbatch --parsable --array/sbatch --hold --parsable --array}
  printf '%s' "${r//sweep/$1}"
}
for change in 'build/release/gemspire' '--balance 1-10000 --seeds 100' '--array=1-64' 'sweep/all'; do
  [[ $recipe == *"$change"* ]] || fail "README's recipe no longer holds '$change', which this test changes"
done
# Waits for job $1 to end; its state and exit code. COMPLETING is a job whose
# processes are being cleaned up: its final state comes after it.
wait_job() {
  local info=""
  ending() { [[ $1 =~ JobState=(PENDING|RUNNING|CONFIGURING|COMPLETING) ]]; }
  for _ in $(seq 1200); do
    info=$(scontrol show job "$1" -o 2>/dev/null || true)
    ending "$info" || break
    sleep 0.25
  done
  state=$(grep -o 'JobState=[A-Z_]*' <<<"$info" | cut -d= -f2)
  code=$(grep -o ' ExitCode=[0-9:]*' <<<"$info" | cut -d= -f2)
  [ -n "$state" ] || fail "job $1 is not known to the cluster"
  ending "$info" && fail "job $1 did not end in 5 minutes (still $state)"
  return 0
}

# The recipe runs where README's commands do, in a checkout: its assets/ here.
cd "$root/work"
cp -r "$repo/assets" assets
eval "$(small sweep 30 3)" >submitted.txt || fail "the recipe could not be submitted"
[ -x sweep/gemspire ] && [ -d sweep/assets/tuning ] || fail "the recipe did not copy the executable and its assets"
merge=$(grep -o '[0-9]*' submitted.txt | tail -n 1)
[ -n "$merge" ] || fail "the merge job was not submitted: $(cat submitted.txt)"
# The same sweep in one run, while the cluster plays it.
"$exe" --headless --balance 1-30 --seeds 3 --skill expert,casual,novice --jobs 4 --no-plot \
  --report reference 2>reference.txt || fail "the one run failed: $(tail -n 3 reference.txt)"
wait_job "$merge"
[ "$state" = COMPLETED ] && [ "$code" = 0:0 ] || fail "the merge ended $state ($code)"
for file in runs.csv balance.csv balance.json; do
  cmp -s sweep/all/$file reference/$file || fail "sweep/all/$file is not the one run's $file"
done
say "the merged report of 4 tasks is the one run's, byte for byte"

# A second array, one of its tasks cancelled before it runs.
eval "$(small sweep2 4 1 held)" >submitted2.txt || fail "the second recipe could not be submitted"
merge2=$(grep -o '[0-9]*' submitted2.txt | tail -n 1)
scancel "${array%%;*}_2" || fail "task 2 of the second array could not be cancelled"
scontrol release "${array%%;*}" || fail "the second array could not be released"
wait_job "$merge2"
out2=$(cat sweep2/slurm-merge-*.out 2>/dev/null || true)
[ "$state" = FAILED ] && [ "$code" = 2:0 ] || fail "the second merge ended $state ($code), not refused: $out2"
[[ $out2 == *"gemspire: --merge: "* ]] || fail "the second merge did not say why it refused: $out2"
[ ! -e sweep2/all/balance.json ] || fail "the second merge wrote a report from three slices of four"
say "with a task cancelled the merge refuses: ${out2%%$'\n'*}"
