#!/usr/bin/env bash
# The Ansible collection stampa.receipt with Debian's ansible, on this machine
# only (-i localhost, -c local), against three virtual printers on loopback:
# ansible-doc and the offline part of ansible-test sanity; then a playbook that
# downloads two logos to NV (changed), again (unchanged, no NV write on any
# printer), in check mode after a picture changed (changed, nothing written
# to the printers or the working folder), for real (one defined each); the
# facts; and a printer that is down failing the task by name.
# Usage: ansible_test.sh STAMPA_CLI STAMPA_VPRINTER SOURCE_DIR
set -euo pipefail
cli=$1 vprinter=$2 source=$3
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
export ANSIBLE_COLLECTIONS_PATH="$source/ansible" ANSIBLE_NOCOLOR=1 ANSIBLE_LOCAL_TEMP="$work/tmp"
export ANSIBLE_HOME="$work/ansible-home" ANSIBLE_PYTHON_INTERPRETER=/usr/bin/python3
fail() { echo "ansible: FAILED: $*"; exit 1; }

for module in logos printer_facts; do
    ansible-doc "stampa.receipt.$module" | grep -q EXAMPLES || fail "ansible-doc stampa.receipt.$module"
done
# The sanity tests that need nothing from the network (the rest fetch pip).
cp -r "$source/ansible" "$work/collection"
(cd "$work/collection/ansible_collections/stampa/receipt" && git init -q . &&
    ansible-test sanity --python 3.11 \
        --test action-plugin-docs --test compile --test empty-init \
        --test future-import-boilerplate --test line-endings --test metaclass-boilerplate \
        --test no-assert --test no-basestring --test no-dict-iteritems --test no-get-exception \
        --test no-illegal-filenames --test no-main-display --test no-smart-quotes \
        --test no-unicode-literals --test replace-urlopen --test shebang --test symlinks \
        --test use-argspec-type-path --test use-compat-six) >"$work/sanity.log" 2>&1 ||
    { cat "$work/sanity.log"; fail "ansible-test sanity"; }

# Three printers, each a process of its own with its own NV memory.
links=()
for n in 1 2 3; do
    "$vprinter" --tcp 127.0.0.1:0 --state "$work/p$n.state" --out "$work/p$n" >"$work/p$n.out" 2>/dev/null &
    pids+=($!)
    for _ in $(seq 100); do grep -q '^ready' "$work/p$n.out" && break; sleep 0.05; done
    links+=("tcp:$(sed -n 's/^tcp: //p' "$work/p$n.out")")
done
python3 - "$work" <<'PY'
import struct, sys
def bmp(path, w, h, dark):
    row = (w + 31) // 32 * 4
    data = b''.join(bytes(int(''.join('0' if dark(x, y) else '1' for x in range(b * 8, b * 8 + 8)), 2)
                          for b in range(row)) for y in range(h - 1, -1, -1))
    head = b'BM' + struct.pack('<IHHI', 62 + len(data), 0, 0, 62)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 1, 0, len(data), 2835, 2835, 2, 0)
    open(path, 'wb').write(head + info + b'\0\0\0\0\xff\xff\xff\0' + data)
bmp(sys.argv[1] + '/a.bmp', 32, 16, lambda x, y: x == y)
bmp(sys.argv[1] + '/b.bmp', 24, 8, lambda x, y: x < 12)
bmp(sys.argv[1] + '/b2.bmp', 24, 8, lambda x, y: x >= 12)
PY
json_links=$(printf '"%s",' "${links[@]}")
play() {  # play PLAYBOOK EXTRA-VARS [ansible-playbook options]
    local book=$1 vars=$2
    shift 2
    ansible-playbook -i localhost, -c local "$source/tests/ansible/$book" \
        -e "{\"links\": [${json_links%,}], \"work\": \"$work\", \"cli\": \"$cli\" $vars}" "$@" \
        >>"$work/play.log" 2>&1 || { tail -40 "$work/play.log"; fail "$book $vars $*"; }
}
writes() { cat "$work"/p?/commands.log 2>/dev/null | grep -c 'NV write' || true; }
records() { find "$work/folder" -type f ! -name '*.lock' -exec md5sum {} + 2>/dev/null | sort; }

play logos.yml ', "expect": "changed", "defined": 2'
before=$(writes)
play logos.yml ', "expect": "unchanged"'
[ "$(writes)" = "$before" ] || fail "the second run wrote NV"
cp "$work/b2.bmp" "$work/b.bmp"
kept=$(records)
play logos.yml ', "expect": "changed"' --check --diff
[ "$(writes)" = "$before" ] || fail "check mode wrote NV"
[ "$(records)" = "$kept" ] || fail "check mode wrote in the working folder"
grep -q '^+02 b.bmp (defined anew)' "$work/play.log" || fail "check mode's diff names the logo defined anew"
play logos.yml ', "expect": "changed", "defined": 1'
play facts.yml ''
autos() { cat "$work"/p?/commands.log 2>/dev/null | grep -cE 'AUTO (top|bottom) ' || true; }
set_before=$(autos)
play auto_key.yml ''
[ "$(autos)" = "$set_before" ] || fail "a key reading like an option set or cancelled a logo"
kill "${pids[1]}"
wait "${pids[1]}" 2>/dev/null || true
play logos.yml ", \"expect\": \"failed\", \"down\": \"${links[1]}\""
echo "ansible: the collection, idempotent, check mode, facts and a printer down"
