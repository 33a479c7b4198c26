# Sourced by the tests of the source-tree checks (scripts/check_*.sh): a scratch folder removed on
# exit, the check run on the real tree, and the verdict on one scratch tree at a time.
# Needs: checker (the script), source_dir. Sets: scratch, failed.
scratch="$(mktemp -d "${TMPDIR:-/tmp}/busdrive-check-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
failed=0

if ! out=$(bash "$checker" "$source_dir"); then
    echo "the source tree fails $(basename "$checker"):"; echo "$out"; failed=1
fi

# Runs the check on $scratch/tree, which must refuse FILE at LINE or pass, as EXPECT says
# (refuse|allow); WHAT describes the case.
judge() {
    local file=$1 line=$2 expect=$3 what=$4 out status
    out=$(bash "$checker" "$scratch/tree"); status=$?
    if [ "$expect" = refuse ] && { [ $status -eq 0 ] || ! grep -q "^$file:$line: " <<<"$out"; }; then
        echo "not refused: $file: $what ($out)"; failed=1
    elif [ "$expect" = allow ] && [ $status -ne 0 ]; then
        echo "refused wrongly: $file: $what ($out)"; failed=1
    fi
}
