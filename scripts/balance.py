#!/usr/bin/env python3
"""The balance run: every level played by the autoplayer at every skill on a few seeds, each game
from its own fresh save in its own temporary folder, as parallel processes. Writes one row per
level, skill and seed to docs/balance.csv, then draws docs/balance.png and docs/balance.md from it.
Called by scripts/balance.sh (which builds the game and finds the plotting library); see --help.

A game that is not won within --max-seconds of game time, or that the player finds stuck, counts
as not won; its game seconds are those it ran.
"""
import argparse
import csv
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor, as_completed
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
GAME = ROOT / "build" / "release" / "app" / "game" / "silkgrove"
SKILLS = ("perfect", "good", "casual")
LEVELS = 20
FIELDS = ["level", "skill", "seed", "won", "game_seconds", "restarts", "flies_caught", "webs_laid",
          "webs_broken", "ended"]
FPS = 60
WALL_LIMIT = 300  # real seconds: a game far slower than usual is ended

# The casual player's target: about 20 s at level 1, about 3 minutes at level 20, each level at
# most RISE times the one before, a lighter level after each peak, at most one restart (medians).
TARGET_FIRST, TARGET_LAST, RISE, PEAKS, MAX_RESTARTS = 20.0, 180.0, 1.7, (5, 10, 15), 1
# Level 2 is the tutorial's one swipe, as long as the hand's script: outside the rise, so the level
# after it is held against the level before it.
SCRIPTED = (2,)

RECORD = re.compile(r"^level (\d+)\s+(won|lost|open)\s+([\d.]+) s\s+flies (\d+)\s+webs (\d+)\s+restarts (\d+)$")
RAN = re.compile(r"^silkgrove: ran \d+ frames \(([\d.eE+-]+) s of game time\)")


def level_range(text):
    m = re.fullmatch(r"(\d+)(?:-(\d+))?", text.strip())
    if not m:
        raise argparse.ArgumentTypeError(f"must be a level or a range A-B (e.g. 1-20), not {text!r}")
    a, b = int(m.group(1)), int(m.group(2) or m.group(1))
    if not 1 <= a <= b <= LEVELS:
        raise argparse.ArgumentTypeError(f"must lie within 1-{LEVELS} with A <= B, not {text!r}")
    return list(range(a, b + 1))


def skill_list(text):
    skills = [s.strip() for s in text.split(",") if s.strip()]
    bad = [s for s in skills if s not in SKILLS]
    if not skills or bad:
        raise argparse.ArgumentTypeError(
            f"must be a comma-separated list of {', '.join(SKILLS)}, not {text!r}")
    return list(dict.fromkeys(skills))


def positive(limit):
    def parse(text):
        try:
            v = int(text)
        except ValueError:
            raise argparse.ArgumentTypeError(f"must be a whole number, not {text!r}") from None
        if not 1 <= v <= limit:
            raise argparse.ArgumentTypeError(f"must be from 1 to {limit}, not {v}")
        return v
    return parse


def parse_run(text, exit_code):
    """The row's figures from one game's output (one level played until won)."""
    records = [RECORD.match(l) for l in text.splitlines()]
    records = [m for m in records if m]
    ran = next((float(m.group(1)) for m in map(RAN.match, text.splitlines()) if m), 0.0)
    broken = sum(1 for l in text.splitlines() if l.startswith("Web broken:"))
    restarts = sum(1 for l in text.splitlines() if re.match(r"^level \d+ restart", l))
    won = bool(records) and records[-1].group(2) == "won"
    ended_seconds = sum(float(m.group(3)) for m in records if m.group(2) != "open")
    seconds = ended_seconds if won else max(ran, ended_seconds)
    if won:
        ended = "won"
    elif "soft lock at" in text:
        ended = "stuck"
    elif exit_code not in (0, None):
        ended = f"exit {exit_code}"
    else:
        ended = "out of time"
    return dict(won=int(won), game_seconds=round(seconds, 2), restarts=restarts,
                flies_caught=sum(int(m.group(4)) for m in records),
                webs_laid=sum(int(m.group(5)) for m in records), webs_broken=broken, ended=ended)


def play(game, level, skill, seed, max_seconds):
    with tempfile.TemporaryDirectory(prefix="sg-balance-") as data:
        cmd = [str(game), "--headless", "--autoplay", "--skill", skill, "--level", str(level),
               "--levels", "1", "--seed", str(seed), "--data-dir", data,
               "--frames", str(int(max_seconds * FPS))]
        try:
            p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                               errors="replace", timeout=WALL_LIMIT, cwd=ROOT)
            out, code = p.stdout, p.returncode
        except subprocess.TimeoutExpired as e:
            out = e.stdout.decode(errors="replace") if isinstance(e.stdout, bytes) else (e.stdout or "")
            code = "timeout"
    row = dict(level=level, skill=skill, seed=seed)
    row.update(parse_run(out, code if code != "timeout" else None))
    if code == "timeout":
        row["ended"] = "killed (wall time)"
    return row


def run_all(args):
    if not GAME.is_file():
        sys.exit(f"balance: no game at {GAME}; scripts/balance.sh builds it")
    jobs = [(lv, sk, sd) for lv in args.levels for sk in args.skills for sd in range(1, args.seeds + 1)]
    # The long games first, so that the last ones to finish are short.
    order = {s: i for i, s in enumerate(("casual", "good", "perfect"))}
    jobs.sort(key=lambda j: (order[j[1]], -j[0], j[2]))
    rows, start, tty = [], time.monotonic(), sys.stderr.isatty()
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(play, GAME, lv, sk, sd, args.max_seconds) for lv, sk, sd in jobs]
        for done, f in enumerate(as_completed(futures), start=1):
            r = f.result()
            rows.append(r)
            line = (f"[{done:3d}/{len(jobs)}] {time.monotonic() - start:5.1f} s  level {r['level']:2d} "
                    f"{r['skill']:<7} seed {r['seed']}: {r['ended']} {r['game_seconds']:.1f} s")
            if tty:
                print("\r" + line.ljust(78), end="" if done < len(jobs) else "\n", file=sys.stderr, flush=True)
            elif r["ended"] != "won" or done % max(1, len(jobs) // 10) == 0 or done == len(jobs):
                print(line, file=sys.stderr, flush=True)
    rows.sort(key=lambda r: (r["level"], SKILLS.index(r["skill"]), r["seed"]))
    wall = time.monotonic() - start
    return rows, wall


def write_csv(rows, path):
    path.parent.mkdir(parents=True, exist_ok=True)
    tmp = path.with_suffix(".csv.tmp")
    with open(tmp, "w", newline="") as f:
        w = csv.DictWriter(f, fieldnames=FIELDS, lineterminator="\n")
        w.writeheader()
        w.writerows(rows)
    os.replace(tmp, path)


def read_csv(path):
    try:
        with open(path, newline="") as f:
            rows = list(csv.DictReader(f))
    except OSError as e:
        sys.exit(f"balance: cannot read {path}: {e.strerror}")
    out = []
    for i, r in enumerate(rows, start=2):
        try:
            out.append(dict(level=int(r["level"]), skill=r["skill"], seed=int(r["seed"]), won=int(r["won"]),
                            game_seconds=float(r["game_seconds"]), restarts=int(r["restarts"]),
                            flies_caught=int(r["flies_caught"]), webs_laid=int(r["webs_laid"]),
                            webs_broken=int(r["webs_broken"]), ended=r.get("ended") or ""))
        except (KeyError, TypeError, ValueError):
            sys.exit(f"balance: {path}, line {i}: not a row of {','.join(FIELDS)}")
        if out[-1]["skill"] not in SKILLS:
            sys.exit(f"balance: {path}, line {i}: unknown skill {out[-1]['skill']!r}")
    if not out:
        sys.exit(f"balance: {path} holds no rows")
    return out


def summarise(rows):
    """{skill: {level: dict(median, low, high, restarts, max_restarts, won, runs)}}"""
    out = {}
    for skill in SKILLS:
        per = {}
        for lv in sorted({r["level"] for r in rows if r["skill"] == skill}):
            rs = [r for r in rows if r["skill"] == skill and r["level"] == lv]
            secs = [r["game_seconds"] for r in rs]
            rst = [r["restarts"] for r in rs]
            per[lv] = dict(median=statistics.median(secs), low=min(secs), high=max(secs),
                           restarts=statistics.median(rst), max_restarts=max(rst),
                           won=sum(r["won"] for r in rs), runs=len(rs),
                           restarted=[r["seed"] for r in rs if r["restarts"] > 0])
        if per:
            out[skill] = per
    return out


def target(level):
    """The casual player's target median, rising evenly (by ratio) from the first level to the last."""
    return TARGET_FIRST * (TARGET_LAST / TARGET_FIRST) ** ((level - 1) / (LEVELS - 1))


def curve_checks(summary):
    """Per level, what the casual and the good player's figures break of the target ([] = meets it)."""
    casual, good = summary.get("casual", {}), summary.get("good", {})
    out = {}
    for lv in sorted(set(casual) | set(good)):
        faults = []
        c = casual.get(lv)
        if c:
            if c["won"] < c["runs"]:
                faults.append(f"casual won {c['won']} of {c['runs']}")
            if c["restarts"] > MAX_RESTARTS:
                faults.append(f"casual median restarts {c['restarts']:g}")
            before = lv - 1
            while before in SCRIPTED:
                before -= 1
            prev = casual.get(before) if lv not in SCRIPTED else None
            if prev and c["median"] > RISE * prev["median"]:
                faults.append(f"{c['median'] / prev['median']:.1f}x level {before}")
            nxt = casual.get(lv + 1)
            if lv in PEAKS and nxt and nxt["median"] >= c["median"]:
                faults.append(f"level {lv + 1} not lighter")
            if lv in PEAKS and prev and prev["median"] > c["median"]:
                faults.append(f"a peak lighter than level {before}")
            if lv in (1, LEVELS) and not 0.67 * target(lv) <= c["median"] <= 1.5 * target(lv):
                faults.append(f"casual {c['median']:.0f} s, not about {target(lv):.0f} s")
        g = good.get(lv)
        if g and g["won"] < g["runs"]:
            faults.append(f"good won {g['won']} of {g['runs']}")
        if g and g["max_restarts"] > 0:
            faults.append(f"good restarted on seed(s) {', '.join(map(str, g['restarted']))}")
        out[lv] = faults
    return out


def write_table(summary, rows, path):
    checks = curve_checks(summary)
    seeds = max(r["seed"] for r in rows)
    skills = [s for s in SKILLS if s in summary]
    levels = sorted({r["level"] for r in rows})
    lines = ["# Balance", "",
             f"Written by `scripts/balance.sh` from `docs/balance.csv` ({len(rows)} games: levels "
             f"{levels[0]}-{levels[-1]}, seeds 1-{seeds}, each from a fresh save).",
             "Per skill: games won, the median game seconds to win (lowest-highest), the median "
             "restarts (most).",
             "The casual target is about 20 s at level 1 rising to about 180 s at level 20, each level "
             f"at most {RISE}x the one before, a lighter level after levels "
             f"{', '.join(map(str, PEAKS))}, at most {MAX_RESTARTS} restart in the median; the good "
             "player wins every game without a restart.", ""]
    head = "| level | " + " | ".join(skills) + " | casual target | meets the curve |"
    lines += [head, "|" + "---|" * (len(skills) + 3)]
    for lv in levels:
        cells = []
        for s in skills:
            d = summary[s].get(lv)
            cells.append("–" if not d else
                         f"{d['won']}/{d['runs']}: {d['median']:.1f} s ({d['low']:.0f}–{d['high']:.0f}), "
                         f"{d['restarts']:g} ({d['max_restarts']})")
        faults = checks.get(lv, [])
        lines.append(f"| {lv} | " + " | ".join(cells) + f" | {target(lv):.0f} s | "
                     + ("no: " + "; ".join(faults) if faults else
                        "outside the rise (the tutorial's one swipe)" if lv in SCRIPTED else "yes") + " |")
    path.write_text("\n".join(lines) + "\n")
    return checks


def draw(summary, rows, path):
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        sys.exit("balance: the picture needs matplotlib (Debian's python3-matplotlib; "
                 "scripts/balance.sh installs it)")
    colours = {"perfect": "#2a7ab9", "good": "#3a9a4a", "casual": "#d2691e"}
    levels = sorted({r["level"] for r in rows})
    skills = [s for s in SKILLS if s in summary]
    fig, (top, bottom) = plt.subplots(2, 1, figsize=(10, 7.5), sharex=True,
                                      gridspec_kw=dict(height_ratios=[3, 1.2]))
    width = 0.8 / max(1, len(skills))
    for i, s in enumerate(skills):
        per = summary[s]
        lv = [l for l in levels if l in per]
        off = (i - (len(skills) - 1) / 2) * width * 0.6
        med = [per[l]["median"] for l in lv]
        top.fill_between(lv, [per[l]["low"] for l in lv], [per[l]["high"] for l in lv],
                         color=colours[s], alpha=0.15, linewidth=0)
        top.plot(lv, med, "-o", color=colours[s], label=f"{s} (median, band: lowest–highest)",
                 markersize=4)
        for r in rows:
            if r["skill"] == s:
                top.plot(r["level"] + off, r["game_seconds"], "." if r["won"] else "x",
                         color=colours[s], alpha=0.45 if r["won"] else 1.0, markersize=4 if r["won"] else 7)
        bottom.bar([l + (i - (len(skills) - 1) / 2) * width for l in lv],
                   [statistics.mean(r["restarts"] for r in rows if r["skill"] == s and r["level"] == l)
                    for l in lv], width=width, color=colours[s], label=s)
    tl = [l for l in levels]
    top.plot(tl, [target(l) for l in tl], "--", color="#777777", label="casual target (even rise)")
    top.set_yscale("log")
    top.set_yticks([5, 10, 20, 40, 80, 160, 320])
    top.get_yaxis().set_major_formatter(matplotlib.ticker.ScalarFormatter())
    top.set_ylabel("game seconds to win")
    top.set_title("Time to win each level from a fresh save, by skill (x: not won)")
    top.grid(True, which="major", alpha=0.3)
    top.legend(fontsize=8, loc="upper left")
    bottom.set_ylabel("restarts per game")
    bottom.set_xlabel("level")
    bottom.set_xticks(levels)
    bottom.grid(True, axis="y", alpha=0.3)
    bottom.legend(fontsize=8, loc="upper left")
    fig.tight_layout()
    fig.savefig(path, dpi=100, metadata={"Software": None})
    plt.close(fig)


def main(argv):
    p = argparse.ArgumentParser(prog="scripts/balance.sh", description=__doc__.split("\n\n")[0])
    p.add_argument("--seeds", type=positive(1000), default=5, help="seeds 1..N per level and skill (default 5)")
    p.add_argument("--skills", type=skill_list, default=list(SKILLS), help="comma-separated (default perfect,good,casual)")
    p.add_argument("--levels", type=level_range, default=list(range(1, LEVELS + 1)), help="A-B (default 1-20)")
    p.add_argument("--jobs", type=positive(256), default=os.cpu_count() or 1, help="games at once (default: all cores)")
    p.add_argument("--max-seconds", type=positive(100000), default=900,
                   help="game seconds a game may take before it counts as not won (default 900)")
    p.add_argument("--out", type=Path, default=ROOT / "docs", help="folder of balance.csv/png/md (default docs/)")
    p.add_argument("--redraw", action="store_true", help="draw the picture and table from the folder's balance.csv, play nothing")
    p.add_argument("--check-switches", action="store_true", help=argparse.SUPPRESS)
    args = p.parse_args(argv)
    if args.check_switches:
        return 0
    csv_path = args.out / "balance.csv"
    wall = None
    if args.redraw:
        rows = read_csv(csv_path)
    else:
        rows, wall = run_all(args)
        write_csv(rows, csv_path)
        print(f"balance: {len(rows)} games in {wall:.1f} s with {args.jobs} at once; wrote {csv_path}")
    summary = summarise(rows)
    draw(summary, rows, args.out / "balance.png")
    checks = write_table(summary, rows, args.out / "balance.md")
    for lv, faults in checks.items():
        if faults:
            print(f"balance: level {lv} misses the curve: {'; '.join(faults)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
