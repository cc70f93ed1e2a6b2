#!/usr/bin/env bash
# in-network-namespace.sh HOSTNAME... -- COMMAND [ARGUMENTS...]
#
# Runs COMMAND in a private mount and network namespace: only loopback exists, and /etc/hosts
# maps each HOSTNAME to 127.0.0.1, so the bundles' real server names reach the test's servers and
# no traffic leaves the machine. Where namespaces are not allowed, COMMAND runs as it is with
# PORIX_NAMESPACE_UNAVAILABLE set, and its tests skip; under CI=true that is a failure.
set -euo pipefail

hosts=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    hosts+=("$1")
    shift
done
[ $# -gt 0 ] && shift
[ $# -gt 0 ] || { echo "usage: $0 HOSTNAME... -- COMMAND..." >&2; exit 2; }

if [ "${PORIX_IN_NAMESPACE:-}" = 1 ]; then
    # Nothing leaves the namespace, not even through a proxy.
    unset http_proxy HTTP_PROXY https_proxy HTTPS_PROXY all_proxy ALL_PROXY
    ip link set lo up
    table=$(mktemp)
    trap 'rm -f "$table"' EXIT
    printf '127.0.0.1 localhost\n::1 localhost\n' > "$table"
    for host in "${hosts[@]}"; do
        printf '127.0.0.1 %s\n' "$host" >> "$table"
    done
    mount --bind "$table" /etc/hosts
    "$@"
    exit $?
fi

for prefix in "unshare --mount --net" "unshare --user --map-root-user --mount --net"; do
    if $prefix true 2>/dev/null && command -v ip >/dev/null; then
        exec $prefix env PORIX_IN_NAMESPACE=1 "$0" "${hosts[@]}" -- "$@"
    fi
done

if [ "${CI:-}" = true ]; then
    echo "$0: cannot make a network namespace (unshare refused or ip missing); CI needs it" >&2
    exit 1
fi
export PORIX_NAMESPACE_UNAVAILABLE="unshare is not allowed here"
exec "$@"
