#!/usr/bin/env bash
# Golden cases for the engine component: the library's exported symbols,
# tarrow-regsvr, the C and Python hosts run as separate processes through the
# activation library (each script under com/ with its expected stdout .out
# and stderr .err), the Python module, and an installation under a temporary
# prefix. Everything registers into a temporary $TARROW_REGISTRY.
set -u
bin=$(cd "$1" && pwd)
build=$(cd "$bin/.." && pwd)
lib=$build/lib
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TARROW_REGISTRY=$work/registry
python=/usr/bin/python3
sanitized=${VX_SANITIZE:-OFF}
pass=0; fail=0
check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" == "$3" ]; then pass=$((pass + 1)); else
    fail=$((fail + 1)); echo "FAIL: $1"; diff <(echo "$2") <(echo "$3") | head -20; fi
}
same_file() {  # same_file NAME EXPECTED-FILE ACTUAL-FILE
  if cmp -s "$2" "$3"; then pass=$((pass + 1)); else
    fail=$((fail + 1)); echo "FAIL: $1"; diff <(cat -A "$2") <(cat -A "$3") | head -20; fi
}

# Exactly the four entry points; nothing of the C++ library linked in shows.
check "libtarrow.so exports" "$(printf '%s\n' DllCanUnloadNow DllGetClassObject DllRegisterServer DllUnregisterServer)" \
  "$(nm -D --defined-only "$lib/libtarrow.so" | awk '{print $3}' | sort)"
check "libtarrow-activate.so exports" \
  "$(printf '%s\n' TarrowCLSIDFromProgID TarrowCreateInstance TarrowFreeUnusedLibraries TarrowGetClassObject TarrowMessageBox TarrowSetMessageHandler)" \
  "$(nm -D --defined-only "$lib/libtarrow-activate.so" | awk '{print $3}' | sort)"
check "no unique symbols (they would keep the library loaded)" "0" \
  "$(readelf --dyn-syms -W "$lib/libtarrow.so" | grep -c UNIQUE)"
if [ "$sanitized" != ON ]; then
  check "the C++ library is linked in" "" "$(readelf -d "$lib/libtarrow.so" "$lib/libtarrow-activate.so" | grep -E 'libstdc\+\+|libgcc_s')"
fi

# tarrow-regsvr
run() { "$@" >"$work/out" 2>"$work/err"; echo "$?:$(cat "$work/out" "$work/err")"; }
cd "$work"
check "host before registration" "1:host-c: cannot create Tarrow.Object.1 (0x80040154)" "$(run "$bin/host-c")"
check "regsvr" "0:DllRegisterServer in $lib/libtarrow.so succeeded" "$(run "$bin/tarrow-regsvr" "$lib/libtarrow.so")"
check "InprocServer32" "$lib/libtarrow.so" \
  "$(cat "$TARROW_REGISTRY/HKEY_CLASSES_ROOT/CLSID/{9D63E5D3-0466-4837-874B-ED5DB6A27394}/InprocServer32/@")"
check "regsvr -u" "0:DllUnregisterServer in $lib/libtarrow.so succeeded" "$(run "$bin/tarrow-regsvr" -u "$lib/libtarrow.so")"
check "regsvr -u again" "0:DllUnregisterServer in $lib/libtarrow.so succeeded; some of its registry keys were not there" \
  "$(run "$bin/tarrow-regsvr" -u "$lib/libtarrow.so")"
check "regsvr without entry point" \
  "4:tarrow-regsvr: $lib/libtarrow-activate.so was loaded, but it has no DllRegisterServer entry point" \
  "$(run "$bin/tarrow-regsvr" "$lib/libtarrow-activate.so")"
out=$(run "$bin/tarrow-regsvr" "$work/none.so")
check "regsvr missing library" "3:tarrow-regsvr: cannot load $work/none.so" "${out%%.so:*}.so"
check "regsvr usage" "1:usage: tarrow-regsvr [-u] [-s] LIBRARY" "$(run "$bin/tarrow-regsvr" -x | head -1)"
check "regsvr -s" "0:" "$(run "$bin/tarrow-regsvr" -s "$lib/libtarrow.so")"

# The hosts, as separate processes.
hosts=("host-c:$bin/host-c")
if [ "$sanitized" = ON ]; then
  echo "com: Python hosts skipped in the sanitizer build (python3 cannot load an ASan library)"
else
  hosts+=("host-python:$python $src/examples/host-python/host.py")
fi
export PYTHONPATH=$lib/python3/dist-packages
for host in "${hosts[@]}"; do
  name=${host%%:*}; cmd=${host#*:}
  for prg in "$here"/com/*.prg; do
    case=$(basename "$prg" .prg)
    (cd "$work" && echo "an earlier trace" >Trace.Log && timeout 60 $cmd "$prg" >"$work/$case.stdout" 2>"$work/$case.stderr")
    same_file "$name $case stdout" "$here/com/$case.out" "$work/$case.stdout"
    if [ -f "$here/com/$case.err" ]; then same_file "$name $case stderr" "$here/com/$case.err" "$work/$case.stderr"
    else same_file "$name $case stderr" /dev/null "$work/$case.stderr"; fi
    # Loading the engine empties the trace file.
    if [ -f "$work/Trace.Log" ] && ! grep -q "an earlier trace" "$work/Trace.Log"; then pass=$((pass + 1)); else
      fail=$((fail + 1)); echo "FAIL: $name $case: loading the engine did not empty Trace.Log"; fi
  done
done
check "host-c default script" $'\nHello from C\n--- preprocessed ---\nQOut( "Hello from " + "C" ) ' "$("$bin/host-c")"
if [ "$sanitized" != ON ]; then
  check "host-python default script" $'\nHello from Python\n--- preprocessed ---\nQOut( "Hello from " + "Python" ) ' \
    "$($python "$src/examples/host-python/host.py")"
  if (cd "$work" && $python "$here/com/module_test.py" >"$work/module.log" 2>&1); then pass=$((pass + 1)); else
    fail=$((fail + 1)); echo "FAIL: Python module"; tail -30 "$work/module.log"; fi
fi

# An installation under a temporary prefix, registered by its own tool and
# used by a host built with its pkg-config file.
prefix=$work/prefix
if cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  export TARROW_REGISTRY=$work/installed-registry
  check "installed files" "$(printf '%s\n' bin/tarrow-regsvr bin/vx include/tarrow/tarrow.h lib/libtarrow-activate.so \
    lib/libtarrow.so lib/pkgconfig/tarrow.pc lib/python3/dist-packages/tarrow/__init__.py)" \
    "$(cd "$prefix" && for f in bin/tarrow-regsvr bin/vx include/tarrow/tarrow.h lib/libtarrow-activate.so lib/libtarrow.so \
       lib/pkgconfig/tarrow.pc lib/python3/dist-packages/tarrow/__init__.py; do [ -e "$f" ] && echo "$f"; done)"
  check "installed regsvr" "0:DllRegisterServer in $prefix/lib/libtarrow.so succeeded" \
    "$(run "$prefix/bin/tarrow-regsvr" "$prefix/lib/libtarrow.so")"
  flags=()
  [ "$sanitized" = ON ] && flags=(-fsanitize=address,undefined)
  if cc -std=c99 -Wall -Wextra -Werror "${flags[@]}" -o "$work/installed-host" "$src/examples/host-c/host.c" \
       $(PKG_CONFIG_PATH=$prefix/lib/pkgconfig pkg-config --cflags --libs tarrow) 2>"$work/cc.log"; then
    check "installed C host" $'\nHello from C\n--- preprocessed ---\nQOut( "Hello from " + "C" ) ' "$("$work/installed-host")"
  else
    fail=$((fail + 1)); echo "FAIL: building a host with pkg-config"; cat "$work/cc.log"
  fi
  if [ "$sanitized" != ON ]; then
    check "installed Python host" $'\nHello from Python\n--- preprocessed ---\nQOut( "Hello from " + "Python" ) ' \
      "$(PYTHONPATH=$prefix/lib/python3/dist-packages $python "$src/examples/host-python/host.py")"
  fi
else
  fail=$((fail + 1)); echo "FAIL: cmake --install"; cat "$work/install.log"
fi

echo "com: $pass passed, $fail failed"
[ "$fail" -eq 0 ]
