#!/usr/bin/env python3
"""Runs one benchmark executable once, briefly, and checks that every row ran
to its end; the figures are printed but not judged.

usage: run_briefly.py BENCHMARK SECONDS

Lists the rows (--benchmark_list_tests), then runs them all with the least
time benchmark allows each and TARVELIN_BENCH_BRIEF set (see bench/Brief.h).
Fails if the run does not end within SECONDS, ends with a signal or a
non-zero status, reports a row with an error, or leaves out a listed row.
"""

import json
import os
import signal
import subprocess
import sys
import tempfile


def run(command, seconds, **options):
    """Runs command in a process group of its own, so that on the deadline
    whatever it started goes too (a start-up probe waiting for an answer).
    Returns the ended process and what it wrote to a pipe, or None when the
    deadline passed."""
    process = subprocess.Popen(command, start_new_session=True, **options)
    try:
        output, _ = process.communicate(timeout=seconds)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.communicate()
        return None
    return process, output


def ended(process, what):
    if process.returncode < 0:
        return f"{what} ended with signal {signal.Signals(-process.returncode).name}"
    if process.returncode != 0:
        return f"{what} ended with exit code {process.returncode}"
    return None


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    benchmark, seconds = argv[1], float(argv[2])
    name = os.path.basename(benchmark)
    env = dict(os.environ, TARVELIN_BENCH_BRIEF="1", QT_QPA_PLATFORM="offscreen")

    listing = run([benchmark, "--benchmark_list_tests"], seconds, env=env,
                  stdout=subprocess.PIPE, text=True)
    if listing is None:
        print(f"FAIL: {name} did not list its rows within {seconds:g} s")
        return 1
    listing, output = listing
    listed = output.split()
    problem = ended(listing, f"{name} --benchmark_list_tests")
    if problem or not listed:
        print(f"FAIL: {problem or name + ' lists no row'}")
        return 1

    with tempfile.TemporaryDirectory(prefix="tarvelin-bench-") as folder:
        report = os.path.join(folder, "report.json")
        # 1.7's --benchmark_min_time is a number of seconds, without a unit.
        brief = run([benchmark, "--benchmark_min_time=0.01", f"--benchmark_out={report}",
                     "--benchmark_out_format=json"], seconds, env=env)
        if brief is None:
            print(f"FAIL: {name} did not finish its rows within {seconds:g} s")
            return 1
        problem = ended(brief[0], name)
        if problem:
            print(f"FAIL: {problem}")
            return 1
        try:
            with open(report) as out:
                rows = json.load(out)["benchmarks"]
        except (OSError, ValueError, KeyError) as error:
            print(f"FAIL: {name} left no report to read: {error}")
            return 1

    failures = [f"{row['name']}: {row.get('error_message', 'error')}" for row in rows
                if row.get("error_occurred")]
    ran = {row.get("run_name", row["name"]) for row in rows}
    failures += [f"{row}: listed but not run" for row in listed if row not in ran]
    if failures:
        print(f"FAIL: {name}:\n  " + "\n  ".join(failures))
        return 1
    print(f"PASS: all {len(listed)} rows of {name} ran")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
