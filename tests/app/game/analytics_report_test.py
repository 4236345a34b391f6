#!/usr/bin/env python3
"""The analytics report on a file the game wrote: an autoplayed run of two levels, reported into a
temporary folder. Checks what the report prints, that its table (and, where matplotlib can be
imported, its picture) is written, and how it treats stray lines, an empty file and a missing one.

    analytics_report_test.py GAME REPORT
"""
import subprocess
import sys
import tempfile
from pathlib import Path


def run(*cmd):
    return subprocess.run([str(c) for c in cmd], capture_output=True, text=True, timeout=240)


def main(game, report):
    failures = []

    def check(ok, what, out=None):
        if not ok:
            failures.append(what + ("" if out is None else f"\n--- stdout:\n{out.stdout}--- stderr:\n{out.stderr}"))

    with tempfile.TemporaryDirectory() as tmp:
        tmp = Path(tmp)
        played = run(game, "--headless", "--autoplay", "--levels", "2", "--seed", "1", "--data-dir", tmp / "data")
        jsonl = tmp / "data" / "analytics.jsonl"
        if played.returncode != 0 or not jsonl.is_file():
            print(f"FAIL: the autoplayed run wrote no analytics file (exit {played.returncode})\n{played.stderr}")
            return 1

        # One player's file as the game wrote it.
        out = run(sys.executable, report, jsonl, "--out", tmp / "report")
        check(out.returncode == 0, f"report exited {out.returncode}", out)
        check("players: 1\n" in out.stdout, "one player not reported", out)
        for level in (1, 2):
            check(f"level {level}: started 1 won 1 lost 0 " in out.stdout,
                  f"level {level} not reported started and won once", out)
        check("level 3:" not in out.stdout, "a level never started is reported", out)
        check((tmp / "report" / "analytics.md").is_file(), "no table written", out)
        try:
            import matplotlib  # noqa: F401
            check((tmp / "report" / "analytics.png").is_file(), "no picture written", out)
        except ImportError:
            print("SKIP: the picture: matplotlib cannot be imported by this python; the table is checked")
            check("no picture: matplotlib" in out.stdout, "the missing picture is not said", out)

        # A second player whose file has stray lines: they are counted, named and skipped.
        stray = tmp / "stray.jsonl"
        stray.write_text(jsonl.read_text() + "not json\n" + '{"event":"opened_shop"}\n')
        out = run(sys.executable, report, jsonl, stray, "--out", tmp / "two")
        check(out.returncode == 0, "stray lines stop the report", out)
        check("players: 2\n" in out.stdout and "level 1: started 2 won 2 lost 0 " in out.stdout,
              "two players' events not added up", out)
        check(f"{stray}:5:" in out.stderr and f"{stray}:6:" in out.stderr and "2 line(s) skipped" in out.stderr,
              "stray lines not named by file and line", out)

        # A player who lost level 3 after 40 s and won it after 30 s, the second end carrying its own
        # time (25 s) over the timestamps; the other player never reached level 3.
        third = tmp / "third.jsonl"
        third.write_text(
            '{"event":"game_started","level":"3","time":"2026-12-24T13:50:00.000Z"}\n'
            '{"event":"game_finished","completed":false,"score":10,"level":"3","time":"2026-12-24T13:50:40.000Z"}\n'
            '{"event":"game_started","level":"3","time":"2026-12-24T13:51:00.000Z"}\n'
            '{"event":"game_finished","completed":true,"score":10,"level":"3","seconds":25,'
            '"time":"2026-12-24T13:51:30.000Z"}\n')
        out = run(sys.executable, report, jsonl, third, "--out", tmp / "third")
        check("level 3: started 2 won 1 lost 1 median 32.5 s reached 1 (50%)" in out.stdout,
              "losses, times or the share of players reaching a level miscounted", out)
        check("| 3 | 2 | 1 | 1 | 32.5 | 25.0 | 40.0 | 1 | 50% |" in (tmp / "third" / "analytics.md").read_text(),
              "the table's row of level 3 is not the printed figures", out)

        # An empty file is said; a missing one is an error.
        empty = tmp / "empty.jsonl"
        empty.write_text("")
        out = run(sys.executable, report, empty, "--out", tmp / "empty")
        check(out.returncode == 0 and "holds no events" in out.stdout, "an empty input not said", out)
        out = run(sys.executable, report, tmp / "none.jsonl", "--out", tmp / "none")
        check(out.returncode == 2 and "none.jsonl: no such file" in out.stderr, "a missing file not an error", out)

    for f in failures:
        print("FAIL:", f)
    print("analytics report: all checks passed" if not failures else f"{len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
