# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the packaging tests after they set `tools`: skips the test (exit 77) when one of
# the tools is missing, and gives `fail`, which counts a failure and goes on.

for tool in "${tools[@]}"; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (tools/setup.sh installs it)"
        # Where every case must run (CI sets this), a missing tool is a failure.
        if [ -n "${ZURARIO_SKIPS_FAIL:-}" ] && [ "${ZURARIO_SKIPS_FAIL}" != 0 ]; then
            exit 1
        fi
        exit 77
    fi
done

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
