// The browser test of the WebAssembly build: a phone-sized headless Chromium (touch, portrait)
// opens the page served on 127.0.0.1, sees the first frame drawn through WebGL 2, taps and swipes,
// lets the autoplayer win level 1, reloads and finds level 2 kept in the browser's storage.
//
//   node web/test/browser_test.mjs URL OUT_DIR            the test (screenshots into OUT_DIR)
//   node web/test/browser_test.mjs URL OUT_DIR --measure  frame times of level 20 autoplayed
//
// The browser is Debian's chromium, or the one the CHROMIUM setting names.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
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
      if (process.env.SILKGROVE_WEB_TEST_VERBOSE) console.log('  | ' + line);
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

  if (mode === '--measure') {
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
    // 1. A fresh profile: the start scene sends a new player to level 1, drawn through WebGL 2.
    let from = await open(page, log, '');
    const gl = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
    });
    check(gl.cssW === 390 && gl.cssH === 844, `the canvas fills the phone's screen (${gl.cssW}x${gl.cssH} CSS pixels)`);
    check(gl.w === 780 && gl.h === 1688, `the canvas draws at the screen's pixel density (${gl.w}x${gl.h})`);
    await log.waitFor(/next scene: Level1 /, 60, from);
    check(true, 'a new player starts at level 1');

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

    // 6. A bad switch in the address is said on the page, and the stored progress stays.
    await page.goto(url + '?level=0', { waitUntil: 'load', timeout: 120000 });
    const said = await page.waitForFunction(() => /^silkgrove: .*level/.test(document.getElementById('status').textContent),
      { timeout: 60000 }).then(() => page.evaluate(() => document.getElementById('status').textContent), () => '');
    check(said !== '', `a bad switch is said on the page (${said.split('\n')[0]})`);
    from = await open(page, log, '');
    const kept = await log.waitFor(/next scene: Level\d+ /, 60, from).catch((e) => e.message);
    check(/Level2 /.test(kept), 'the stored level is still 2 after it');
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
