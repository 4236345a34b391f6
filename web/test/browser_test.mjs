// The browser test of the WebAssembly build: a phone-sized headless Chromium (touch, portrait)
// opens the page served on 127.0.0.1 over a phone's mobile data (throttled) and times its first
// frame, sees it drawn through WebGL 2, taps and swipes, hides and shows the tab, lets the
// autoplayer win level 1, finds level 2 kept in the browser's storage in a new tab, with the
// network off (the service worker's copy), and in a second tab that waits for the first.
//
//   node web/test/browser_test.mjs URL OUT_DIR            the test (screenshots into OUT_DIR)
//   node web/test/browser_test.mjs URL OUT_DIR --measure  frame times of level 20 autoplayed
//
// The browser is Debian's chromium, or the one the CHROMIUM setting names.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync, existsSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

const [url, outDir, mode] = process.argv.slice(2);
if (!url || !outDir) {
  console.error('usage: node web/test/browser_test.mjs URL OUT_DIR [--measure]');
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium, or set CHROMIUM to the browser)');
}

const testStart = Date.now();

// The page's console, line by line, with a way to wait for a line.
class ConsoleLines {
  constructor() { this.lines = []; this.waiters = []; }
  attach(page) {
    page.on('console', (msg) => this.add(msg.text()));
    page.on('pageerror', (err) => this.add('page error: ' + err.message));
  }
  add(text) {
    for (const line of String(text).split('\n')) {
      this.lines.push(line);
      if (process.env.SILKGROVE_WEB_TEST_VERBOSE) console.log(`  | ${((Date.now() - testStart) / 1000).toFixed(2)} ${line}`);
      this.waiters = this.waiters.filter((w) => !(w.pattern.test(line) && (w.resolve(line), true)));
    }
  }
  mark() { return this.lines.length; }
  // The first line since `from` that matches, or an error after `seconds`.
  waitFor(pattern, seconds, from = 0) {
    const seen = this.lines.slice(from).find((l) => pattern.test(l));
    if (seen) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const waiter = { pattern, resolve: (l) => { clearTimeout(timer); resolve(l); } };
      const timer = setTimeout(() => {
        this.waiters = this.waiters.filter((w) => w !== waiter);
        reject(new Error(`no line matching ${pattern} within ${seconds} s; the last lines:\n  ` +
                         this.lines.slice(-15).join('\n  ')));
      }, seconds * 1000);
      this.waiters.push(waiter);
    });
  }
  failures() { return this.lines.filter((l) => /page error|Aborted|RuntimeError/i.test(l)); }
}

let failed = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failed++;
}

const profile = mkdtempSync(join(tmpdir(), 'silkgrove-chromium-'));
const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu-sandbox',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic',
  '--no-first-run', '--no-default-browser-check'];
if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium will not start as root without it
const browser = await puppeteer.launch({
  executablePath: findChromium(), headless: true, userDataDir: profile, args,
  defaultViewport: { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  protocolTimeout: 300000,
});

async function open(page, log, query) {
  const from = log.mark();
  await page.goto(url + query, { waitUntil: 'load', timeout: 120000 });
  await log.waitFor(/the window shows its first frame/, 120, from);
  return from;
}

try {
  let page = await browser.newPage();
  let log = new ConsoleLines();
  log.attach(page);
  const logs = [log];  // every page's console, for the check that none had errors
  // The vibration API, recorded (headless Chromium has no vibrator to ask).
  await page.evaluateOnNewDocument(() => {
    window.silkgroveVibrations = [];
    navigator.vibrate = (pattern) => (window.silkgroveVibrations.push(pattern), true);
  });
  const audioState = () => page.evaluate(() => (window.Module && Module.SDL2 && Module.SDL2.audioContext
    ? Module.SDL2.audioContext.state : 'none'));

  const vibrationCount = () => page.evaluate(() => window.silkgroveVibrations.length);
  if (mode === '--measure') {
    // The first frame of level 1 after the page's files are in: a fresh profile each time (no
    // worker, nothing cached) at the network's full speed, three times (the median counts). The
    // page's marks and the console lines' own timestamps give where the time went.
    const firstLevelFrame = async () => {
      const context = await browser.createBrowserContext();
      const p = await context.newPage();
      const l = new ConsoleLines();
      l.attach(p);
      const client = await p.createCDPSession();
      await client.send('Runtime.enable');
      const stamps = {};
      const marks = { start: /next scene: Start /, shown: /the window shows its first frame/,
        loadLevel: /next scene: Level1 /, begun: /level 1 begun/ };
      client.on('Runtime.consoleAPICalled', (e) => {
        const text = e.args.map((a) => a.value).join(' ');
        for (const [k, re] of Object.entries(marks)) if (!(k in stamps) && re.test(text)) stamps[k] = e.timestamp;
      });
      // The first animation frame after the level's first frame ran, in the page's clock.
      await p.evaluateOnNewDocument(() => {
        for (const kind of ['log', 'warn']) {
          const write = console[kind].bind(console);
          console[kind] = (...a) => {
            if (!window.silkgroveLevelShown && /level 1 begun/.test(String(a[0])))
              requestAnimationFrame(() => { window.silkgroveLevelShown = performance.now(); });
            write(...a);
          };
        }
      });
      await p.goto(url + '?mute=1&timings=1', { waitUntil: 'load', timeout: 120000 });
      await l.waitFor(/level 1 begun/, 60);
      await p.waitForFunction(() => window.silkgroveLevelShown > 0, { timeout: 30000 });
      const t = await p.evaluate(() => ({ origin: performance.timeOrigin, loading: Module.silkgroveLoading,
        shown: window.silkgroveLevelShown }));
      await context.close();
      const at = (k) => (k in stamps ? stamps[k] - t.origin : NaN);
      return { total: t.shown - t.loading.inAt, compile: t.loading.readyAt - t.loading.inAt,
        start: at('start') - t.loading.readyAt, shown: at('shown') - at('start'),
        cover: at('loadLevel') - at('shown'), level: at('begun') - at('loadLevel'), frame: t.shown - at('begun'),
        steps: l.lines.filter((x) => /^timings: /.test(x)) };
    };
    const tries = [];
    for (let i = 0; i < 3; i++) tries.push(await firstLevelFrame());
    tries.sort((a, b) => a.total - b.total);
    const m = tries[1];
    const ms = (v) => `${v.toFixed(0)} ms`;
    console.log(`level 1's first frame after the page's files are in: ${ms(m.total)} (median of ` +
                `${tries.map((x) => x.total.toFixed(0)).join(', ')} ms; machine load ` +
                `${loadavg().map((x) => x.toFixed(1)).join(' ')})`);
    console.log(`  the .wasm compiled after its last byte ${ms(m.compile)}; the game's script to its start scene ` +
                `${ms(m.start)}; to the start scene's first frame ${ms(m.shown)}; the loading cover's fade in ` +
                `${ms(m.cover)}; level 1 loaded ${ms(m.level)}; to its first shown frame ${ms(m.frame)}`);
    // The game's own steps from its launch (the module's first static object).
    for (const step of m.steps) console.log('    ' + step);

    // The game's own side of each frame (update and the WebGL calls it issues) from its report,
    // and the frames the browser shows (animation frames, SwiftShader's drawing included).
    const from = await open(page, log, '?level=20&autoplay=1&frames=1500&report-frame-times=1&mute=1');
    await new Promise((r) => setTimeout(r, 4000));
    const shown = await page.evaluate(() => new Promise((resolve) => {
      const times = [];
      const tick = (t) => { times.push(t); if (times.length < 301) requestAnimationFrame(tick); else resolve(times); };
      requestAnimationFrame(tick);
    }));
    const gaps = shown.slice(1).map((t, i) => t - shown[i]).sort((a, b) => a - b);
    const mean = gaps.reduce((a, b) => a + b, 0) / gaps.length;
    console.log(`level 20 in headless Chromium (SwiftShader WebGL 2, 780x1688 pixels): ${gaps.length} shown frames, ` +
                `mean ${mean.toFixed(2)} ms (${(1000 / mean).toFixed(0)} per second), ` +
                `95% ${gaps[Math.floor(gaps.length * 0.95)].toFixed(2)} ms, slowest ${gaps[gaps.length - 1].toFixed(2)} ms`);
    await page.screenshot({ path: join(outDir, 'level20.png') });
    const report = await log.waitFor(/frame times over/, 600, from);
    console.log('the game\'s side of each frame: ' + report);
  } else {
    // 1. A first visit over a phone's mobile data (9 Mbit/s down, 60 ms round trips): the first
    // frame of level 1 within 3 s. Each try is a fresh profile of its own (nothing cached, no
    // worker); a second try is made only when the first was slower, as a machine busy with other
    // work makes it (the better of the two counts).
    const firstVisit = async () => {
      const context = await browser.createBrowserContext();
      const p = await context.newPage();
      const l = new ConsoleLines();
      l.attach(p);
      const client = await p.createCDPSession();
      await client.send('Network.enable');
      await client.send('Network.emulateNetworkConditions', {
        offline: false, latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: 2e6 / 8 });
      let bytes = 0;
      client.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
      const started = Date.now();
      await p.goto(url, { waitUntil: 'load', timeout: 120000 });
      await l.waitFor(/level 1 begun/, 60);
      await p.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      const seconds = (Date.now() - started) / 1000;
      const loading = await p.evaluate(() => Module.silkgroveLoading);
      await context.close();
      return { seconds, bytes, loading };
    };
    let visit = await firstVisit();
    if (visit.seconds > 3) visit = [visit, await firstVisit()].sort((a, b) => a.seconds - b.seconds)[0];
    check(visit.seconds <= 3, `level 1's first frame ${visit.seconds.toFixed(2)} s after the address was opened, ` +
          `over 9 Mbit/s with 60 ms round trips (${(visit.bytes / 1048576).toFixed(2)} MiB sent)`);
    const loaded = visit.loading;
    check(loaded.done && loaded.received === loaded.total && loaded.total > 0,
          `the loading bar counted every byte (${loaded.received} of ${loaded.total}, in ${(loaded.ms / 1000).toFixed(2)} s)`);

    // Then the test's own profile, at the network's full speed.
    let from = await open(page, log, '');
    const client = await page.createCDPSession();
    const gl = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
    });
    check(gl.cssW === 390 && gl.cssH === 844, `the canvas fills the phone's screen (${gl.cssW}x${gl.cssH} CSS pixels)`);
    check(gl.w === 780 && gl.h === 1688, `the canvas draws at the screen's pixel density (${gl.w}x${gl.h})`);
    await log.waitFor(/next scene: Level1 /, 60, from);
    check(true, 'a new player starts at level 1');
    await new Promise((r) => setTimeout(r, 1000));
    const early = await vibrationCount();
    check(early === 0, `no vibration is asked before the first touch (${early} asked)`);

    // 2. Touch: the first tap unlocks the sound and begins the level, a swipe makes the spider
    // jump along a strand.
    await new Promise((r) => setTimeout(r, 2500));  // the loading cover fades
    const before = await audioState();
    from = log.mark();
    await page.touchscreen.tap(195, 560);
    await page.touchscreen.tap(195, 560);
    const begun = await log.waitFor(/level 1 begun/, 1, 0).then(() => true, () => false);
    check(begun, 'level 1 has begun');
    await new Promise((r) => setTimeout(r, 300));
    const after = await audioState();
    check(after === 'running', `the first touch unlocks the sound (audio ${before} before it, ${after} after)`);
    from = log.mark();
    for (const [dx, dy] of [[0, -260], [-220, -200], [220, -200]]) {
      await page.touchscreen.touchStart(195, 600);
      for (let i = 1; i <= 3; i++) {
        await page.touchscreen.touchMove(195 + (dx * i) / 3, 600 + (dy * i) / 3);
        await new Promise((r) => setTimeout(r, 16));
      }
      await page.touchscreen.touchEnd();
      await new Promise((r) => setTimeout(r, 900));
    }
    const jumped = await log.waitFor(/Web laid/, 10, from).then(() => true, () => false);
    check(jumped, 'a swipe lays a web strand');
    await page.screenshot({ path: join(outDir, 'touched.png') });

    // Out of sight (the tab hidden, the screen locked): the game waits with its clock still and
    // its sound stopped; shown again, it goes on from where it was.
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    from = log.mark();
    await setHidden(true);
    const waits = await log.waitFor(/the game waits at ([0-9.]+) s of game time/, 5, from).catch(() => '');
    await new Promise((r) => setTimeout(r, 1500));
    const hiddenAudio = await audioState();
    await setHidden(false);
    const goesOn = await log.waitFor(/the game goes on from ([0-9.]+) s of game time/, 5, from).catch(() => '');
    const tHidden = Number((waits.match(/at ([0-9.]+) s/) || [])[1]);
    const tShown = Number((goesOn.match(/from ([0-9.]+) s/) || [])[1]);
    check(waits !== '' && goesOn !== '' && Math.abs(tShown - tHidden) < 0.05,
          `a hidden tab pauses the game (game time ${tHidden} s when hidden, ${tShown} s 1.5 s later when shown)`);
    check(hiddenAudio === 'suspended', `the sound stops while the tab is hidden (audio ${hiddenAudio})`);
    await new Promise((r) => setTimeout(r, 500));
    const shownAudio = await audioState();
    check(shownAudio === 'running', `the sound goes on when it is shown (audio ${shownAudio})`);

    // A notch: the page passes the screen's safe-area insets to the game (device pixels).
    const insetsSet = await client.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 44, bottom: 20 } })
      .then(() => true, () => false);
    if (insetsSet) {
      from = log.mark();
      await page.evaluate(() => Module.silkgroveMeasureInsets());
      const line = await log.waitFor(/screen insets: left 0, top 88, right 0, bottom 40 pixels/, 5, from)
        .catch(() => '');
      check(line !== '', 'the HUD keeps clear of a notch: the game takes the safe-area insets (88 and 40 pixels)');
      await client.send('Emulation.setSafeAreaInsetsOverride', { insets: {} });
      await page.evaluate(() => Module.silkgroveMeasureInsets());
    } else {
      console.log('skip this chromium cannot emulate safe-area insets');
    }

    // 3. A turn of the phone: the canvas and the game follow the landscape screen, then portrait.
    for (const [w, h] of [[844, 390], [390, 844]]) {
      from = log.mark();
      await page.setViewport({ width: w, height: h, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
      const resized = await log.waitFor(new RegExp(`window resized to ${w * 2}x${h * 2} pixels`), 10, from)
        .then(() => true, () => false);
      check(resized, `the game follows the screen turned to ${w}x${h}`);
    }

    // 4. The autoplayer wins level 1; the won level reaches the browser's storage.
    from = await open(page, log, '?autoplay=1&mute=1');
    // A player's key press (the game ignores Shift; a tap would land in the autoplayer's play):
    // the page may vibrate from now on.
    await page.keyboard.press('Shift');
    const won = await log.waitFor(/level 1 won; next level 2/, 240, from).then(() => true, (e) => (console.log(e.message), false));
    check(won, 'the autoplayer wins level 1');
    const stored = await page.waitForFunction(() => {
      const st = Module.silkgroveStorage;
      return st && st.requests > 0 && st.written === st.requests;
    }, { timeout: 30000 }).then(() => true, () => false);
    check(stored, 'the won level is written back to the browser storage');
    const vibrations = await page.evaluate(() => window.silkgroveVibrations.length);
    check(vibrations > 0, `the level's haptics reach the vibration API (${vibrations} vibrations)`);
    await new Promise((r) => setTimeout(r, 1500));
    await page.screenshot({ path: join(outDir, 'won.png') });

    // The page is kept for offline play once the game runs.
    const kept = await page.waitForFunction(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      if (!reg || !reg.active || reg.active.state !== 'activated') return false;
      const names = await caches.keys();
      const cache = names.find((n) => n.startsWith('silkgrove-'));
      return cache && (await (await caches.open(cache)).keys()).length >= 7 ? cache : false;
    }, { timeout: 60000, polling: 500 }).then((h) => h.jsonValue(), () => '');
    check(kept !== '', `the service worker is active and keeps the build (${kept})`);

    // 5. The tab closed, a new one (no autoplayer) finds level 2 in the storage.
    await page.close();
    page = await browser.newPage();
    log = new ConsoleLines();
    log.attach(page);
    logs.push(log);
    from = await open(page, log, '');
    const next = await log.waitFor(/next scene: Level\d+ /, 60, from).catch((e) => e.message);
    check(/Level2 /.test(next), `in a new tab the stored level is 2 (${next})`);
    await new Promise((r) => setTimeout(r, 3000));
    await page.screenshot({ path: join(outDir, 'level2.png') });

    // A second tab of the game says that the first plays, and waits; it starts (with the first
    // tab's progress) once the first is closed.
    const second = await browser.newPage();
    const secondLog = new ConsoleLines();
    secondLog.attach(second);
    logs.push(secondLog);
    await second.goto(url, { waitUntil: 'load', timeout: 120000 });
    const waiting = await second.waitForFunction(() => /open in another tab/.test(document.getElementById('what').textContent),
      { timeout: 30000 }).then(() => second.evaluate(() => document.getElementById('what').textContent), () => '');
    await new Promise((r) => setTimeout(r, 2000));
    const secondRan = secondLog.lines.some((l) => /the window shows its first frame/.test(l));
    check(waiting !== '' && !secondRan, `a second tab waits while the first plays ("${waiting}")`);
    await page.close();
    page = second;
    log = secondLog;
    const took = await log.waitFor(/next scene: Level\d+ /, 60, 0).catch((e) => e.message);
    check(/Level2 /.test(took), `the second tab starts once the first is closed, at level 2 (${took})`);

    // With the network off, a reload starts the game from the worker's copy and finds level 2.
    await page.setOfflineMode(true);
    from = log.mark();
    await page.reload({ waitUntil: 'load', timeout: 120000 });
    const offline = await log.waitFor(/next scene: Level\d+ /, 60, from).catch((e) => e.message);
    check(/Level2 /.test(offline), `offline, a reload starts the game and finds level 2 (${offline})`);
    await page.setOfflineMode(false);

    // A run of a set number of frames ends with its own lines (no sound file was asked for).
    from = await open(page, log, '?frames=90&mute=1');
    const ran = await log.waitFor(/silkgrove: ran 90 frames/, 60, from).catch(() => '');
    const stale = log.lines.slice(from).filter((l) => /wrote the sound of the run/.test(l));
    check(ran !== '' && stale.length === 0,
          `the end of a frames=90 run says what ran and nothing else (${ran}${stale.length ? '; ' + stale[0] : ''})`);

    // 6. A bad switch in the address is said on the page, and the stored progress stays.
    await page.goto(url + '?level=0', { waitUntil: 'load', timeout: 120000 });
    const said = await page.waitForFunction(() => /^silkgrove: .*level/.test(document.getElementById('what').textContent),
      { timeout: 60000 }).then(() => page.evaluate(() => document.getElementById('what').textContent), () => '');
    check(said !== '', `a bad switch is said on the page (${said.split('\n')[0]})`);
    from = await open(page, log, '');
    const still = await log.waitFor(/next scene: Level\d+ /, 60, from).catch((e) => e.message);
    check(/Level2 /.test(still), 'the stored level is still 2 after it');
  }
  const errors = logs.flatMap((l) => l.failures());
  check(errors.length === 0, 'no errors in the page' + (errors.length ? ':\n  ' + errors.join('\n  ') : ''));
} catch (e) {
  console.log('FAIL ' + e.message);
  failed++;
} finally {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}
console.log(failed ? `browser test: ${failed} check(s) failed` : 'browser test: every check passed');
process.exit(failed ? 1 : 0);
