#!/usr/bin/env python3
"""What players did, per level, from the game's analytics files (one analytics.jsonl per player):
starts, wins, losses, the time a level took (median and lowest-highest) and the share of players
who reached it. Prints the figures, writes them as a Markdown table and draws them as a picture,
the same panels as the balance run's, so the two can be held side by side.

The time of a level is the one an end event carries (a "seconds" field), else the time between a
start and the end that follows it for the same level, from the events' timestamps. Lines that are
not JSON objects or not the game's events are counted and skipped with a warning.

Exit codes: 0 done (an empty input too, which is said), 2 a missing or unreadable file.
"""
import argparse
import datetime
import json
import statistics
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
EVENTS = ("game_started", "game_finished")


def parse_time(text):
    """Seconds since 1970 for "2026-12-24T13:50:00.123Z", or None."""
    if not isinstance(text, str):
        return None
    try:
        return datetime.datetime.fromisoformat(text.replace("Z", "+00:00")).timestamp()
    except ValueError:
        return None


def event_of(line):
    """The event of one line as a dict, or None when it is not one of the game's events."""
    try:
        e = json.loads(line)
    except ValueError:
        return None
    if not isinstance(e, dict) or e.get("event") not in EVENTS:
        return None
    try:
        e["level"] = int(e.get("level"))
    except (TypeError, ValueError):
        return None
    if e["event"] == "game_finished" and not isinstance(e.get("completed"), bool):
        return None
    return e


def read_player(path, warn):
    """The events of one player's file, in order, and how many lines were skipped."""
    events, skipped = [], 0
    with open(path, encoding="utf-8", errors="replace") as f:
        for n, line in enumerate(f, 1):
            if not line.strip():
                continue
            e = event_of(line)
            if e is None:
                skipped += 1
                warn(f"analytics-report: {path}:{n}: skipped, not one of the game's events")
                continue
            events.append(e)
    return events, skipped


def summarise(players):
    """Per level: starts, wins, losses, times (seconds) and players who reached it."""
    per = {}

    def level(l):
        return per.setdefault(l, dict(starts=0, wins=0, losses=0, times=[], reached=set()))

    for p, events in enumerate(players):
        open_start = {}
        for e in events:
            s = level(e["level"])
            if e["event"] == "game_started":
                s["starts"] += 1
                s["reached"].add(p)
                open_start[e["level"]] = parse_time(e.get("time"))
                continue
            s["wins" if e["completed"] else "losses"] += 1
            s["reached"].add(p)
            secs = e.get("seconds")
            if not isinstance(secs, (int, float)) or isinstance(secs, bool):
                start, end = open_start.get(e["level"]), parse_time(e.get("time"))
                secs = end - start if start is not None and end is not None and end >= start else None
            open_start.pop(e["level"], None)
            if secs is not None:
                s["times"].append(float(secs))
    return per


def figures(per, players):
    rows = []
    for l in sorted(per):
        s = per[l]
        t = s["times"]
        rows.append(dict(level=l, starts=s["starts"], wins=s["wins"], losses=s["losses"],
                         median=statistics.median(t) if t else None,
                         low=min(t) if t else None, high=max(t) if t else None,
                         reached=len(s["reached"]), share=len(s["reached"]) / players if players else 0))
    return rows


def fmt(v):
    return "–" if v is None else f"{v:.1f}"


def write_table(rows, players, skipped, path):
    lines = ["# What players did, per level", "",
             f"{players} player(s); {skipped} line(s) skipped. Time: seconds from a level's start "
             "to its end (median, lowest–highest).", "",
             "| level | starts | wins | losses | median s | lowest s | highest s | players reaching | share |",
             "| ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |"]
    for r in rows:
        lines.append(f"| {r['level']} | {r['starts']} | {r['wins']} | {r['losses']} | {fmt(r['median'])} | "
                     f"{fmt(r['low'])} | {fmt(r['high'])} | {r['reached']} | {r['share']:.0%} |")
    path.write_text("\n".join(lines) + "\n")


def draw(rows, players, path):
    """Draws the picture; False when matplotlib cannot be imported."""
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        return False
    levels = [r["level"] for r in rows]
    fig, (top, mid, bottom) = plt.subplots(3, 1, figsize=(10, 9), sharex=True,
                                           gridspec_kw=dict(height_ratios=[2.5, 1.5, 1.2]))
    timed = [r for r in rows if r["median"] is not None]
    if timed:
        lv = [r["level"] for r in timed]
        top.fill_between(lv, [r["low"] for r in timed], [r["high"] for r in timed],
                         color="#d2691e", alpha=0.15, linewidth=0)
        top.plot(lv, [r["median"] for r in timed], "-o", color="#d2691e", markersize=4,
                 label="players (median, band: lowest–highest)")
        top.legend(fontsize=8, loc="upper left")
    top.set_ylabel("seconds per level")
    top.set_title(f"What {players} player(s) did, per level")
    top.grid(True, alpha=0.3)
    w = 0.27
    for i, (key, colour) in enumerate((("starts", "#2a7ab9"), ("wins", "#3a9a4a"), ("losses", "#c0392b"))):
        mid.bar([l + (i - 1) * w for l in levels], [r[key] for r in rows], width=w, color=colour, label=key)
    mid.set_ylabel("games")
    mid.grid(True, axis="y", alpha=0.3)
    mid.legend(fontsize=8, loc="upper right")
    bottom.bar(levels, [100 * r["share"] for r in rows], width=0.6, color="#777777")
    bottom.set_ylim(0, 105)
    bottom.set_ylabel("% players reaching")
    bottom.set_xlabel("level")
    bottom.set_xticks(levels or [1])
    bottom.grid(True, axis="y", alpha=0.3)
    fig.tight_layout()
    fig.savefig(path, dpi=100, metadata={"Software": None})
    plt.close(fig)
    return True


def main(argv):
    p = argparse.ArgumentParser(prog="scripts/analytics-report.py", description=__doc__.split("\n\n")[0])
    p.add_argument("files", nargs="+", type=Path, metavar="FILE", help="analytics.jsonl, one per player")
    p.add_argument("--out", type=Path, default=ROOT / "docs", help="folder of analytics.png/md (default docs/)")
    args = p.parse_args(argv)
    players, skipped = [], 0
    for f in args.files:
        if not f.is_file():
            print(f"analytics-report: {f}: no such file", file=sys.stderr)
            return 2
        try:
            events, n = read_player(f, lambda m: print(m, file=sys.stderr))
        except OSError as e:
            print(f"analytics-report: {f}: cannot be read: {e.strerror}", file=sys.stderr)
            return 2
        skipped += n
        if events:
            players.append(events)
    if skipped:
        print(f"analytics-report: {skipped} line(s) skipped", file=sys.stderr)
    if not players:
        print("analytics-report: the input holds no events; nothing to report")
        return 0
    rows = figures(summarise(players), len(players))
    print(f"players: {len(players)}")
    for r in rows:
        print(f"level {r['level']}: started {r['starts']} won {r['wins']} lost {r['losses']} "
              f"median {fmt(r['median'])} s reached {r['reached']} ({r['share']:.0%})")
    args.out.mkdir(parents=True, exist_ok=True)
    write_table(rows, len(players), skipped, args.out / "analytics.md")
    print(f"table: {args.out / 'analytics.md'}")
    if draw(rows, len(players), args.out / "analytics.png"):
        print(f"picture: {args.out / 'analytics.png'}")
    else:
        print("analytics-report: no picture: matplotlib cannot be imported "
              "(Debian's python3-matplotlib); the table is written")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
