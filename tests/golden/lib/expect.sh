# Comparisons the golden runners share; each sets ok=0 and says why when
# what a run gave is not what was expected. Source it from a runner.

# expect_same LABEL WANT-FILE GOT-FILE [LINES]: the two files equal byte
# for byte (a shown difference marks line ends and control characters).
expect_same() {
  cmp -s "$2" "$3" && return 0
  ok=0
  echo "FAIL: $1: output differs"
  diff <(cat -A "$2") <(cat -A "$3") | head -"${4:-30}"
  return 1
}

# expect_messages LABEL WANT-FILE GOT-FILE: as many messages as WANT-FILE
# has lines (none when it does not exist), message i holding line i as a
# part: the error, not the interpreter's wording around it.
expect_messages() {
  local label=$1 wantFile=$2 gotFile=$3 i
  [ -f "$wantFile" ] || wantFile=/dev/null
  local -a want got
  mapfile -t want <"$wantFile"
  mapfile -t got <"$gotFile"
  if [ ${#want[@]} -ne ${#got[@]} ]; then
    ok=0
    echo "FAIL: $label: ${#got[@]} messages, expected ${#want[@]}"
    head -20 "$gotFile"
    return 1
  fi
  for i in "${!want[@]}"; do
    if [[ "${got[$i]}" != *"${want[$i]}"* ]]; then
      ok=0
      echo "FAIL: $label: message $((i + 1)): ${got[$i]}"
      echo "      expected a part: ${want[$i]}"
    fi
  done
}

# tally: counts the case just checked as passed or failed by ok.
tally() {
  if [ "$ok" -eq 1 ]; then pass=$((pass + 1)); else fail=$((fail + 1)); fi
}
