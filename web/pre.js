// Runs in the page before the game's module starts (linked with --pre-js).
//
// - The command line comes from the page's address, from a fixed list of switches whose values
//   are checked here (anything else in the address is ignored): ?autoplay=1&level=3&seed=7...
// - The save folder /save lives in the browser's persistent storage (IndexedDB): it is read back
//   before main() runs, and written back after every durable step of a save
//   (Module.silkgrovePersist, called by the game). Module.silkgroveStorage tells a test or a
//   person how far that got.
// - One tab plays: the page holds a lock named "silkgrove-play" while the game runs. A second tab
//   of the game says so and waits; it reads the storage and starts once the first tab is gone, so
//   it never writes an older copy of the progress over the first tab's.
// - The sound stops while the page is out of sight (the game itself waits then; see the window's
//   hidden state), and goes on when it is shown again.
// - The screen's safe-area insets (a notch, rounded corners) in device pixels, for the game's
//   canvases: Module.silkgroveInsets = [left, top, right, bottom].
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  var params = new URLSearchParams(typeof location !== 'undefined' ? location.search : '');
  var args = ['--data-dir', '/save'];
  var flags = { autoplay: '--autoplay', mute: '--mute', 'report-frame-times': '--report-frame-times',
    timings: '--timings' };
  var numbers = { level: '--level', levels: '--levels', seed: '--seed', frames: '--frames' };
  Object.keys(flags).forEach(function (key) {
    if (params.get(key) === '1') args.push(flags[key]);
  });
  Object.keys(numbers).forEach(function (key) {
    var v = params.get(key);
    if (v !== null && /^[0-9]{1,20}$/.test(v)) args.push(numbers[key], v);
  });
  var scene = params.get('scene');
  if (scene !== null && /^[A-Za-z0-9_-]{1,64}$/.test(scene)) args.push('--scene', scene);
  Module.arguments = args;

  // requests: write-backs the game asked for; written: how many of them the storage holds (all
  // those asked for before the last write-back that succeeded began).
  var st = Module.silkgroveStorage = { loaded: false, requests: 0, written: 0, syncs: 0, failures: 0, lastError: '' };
  var busy = false, again = false;
  function writeBack() {
    if (busy) { again = true; return; }
    busy = true;
    var covers = st.requests;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) {
        // (a save that began while this write-back ran can move files under it: try again)
        st.failures++;
        st.lastError = String(err);
        if (st.failures % 5 === 0) console.warn('silkgrove: the save has not reached the browser storage yet: ' + err);
        setTimeout(writeBack, 250);
      } else {
        st.syncs++;
        st.written = Math.max(st.written, covers);
      }
      if (again) { again = false; writeBack(); }
    });
  }
  Module.silkgrovePersist = function () { st.requests++; writeBack(); };
  Module.preRun = Module.preRun || [];
  function readStorage() {
    FS.syncfs(true, function (err) {
      if (err) console.warn('silkgrove: the browser storage could not be read: ' + err);
      st.loaded = true;
      removeRunDependency('silkgrove-save');
    });
  }
  var tab = Module.silkgroveTab = { playing: false, waited: false };
  Module.preRun.push(function () {
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
    addRunDependency('silkgrove-save');
    if (typeof navigator === 'undefined' || !navigator.locks) { tab.playing = true; readStorage(); return; }
    // The lock is held for as long as the page lives (the promise never settles).
    var hold = function () { tab.playing = true; readStorage(); return new Promise(function () {}); };
    navigator.locks.request('silkgrove-play', { ifAvailable: true }, function (lock) {
      if (lock) return hold();
      tab.waited = true;
      console.log('silkgrove: the game is open in another tab; this one waits until that tab is closed');
      if (Module.silkgroveNotice)
        Module.silkgroveNotice('silkgrove is already open in another tab. It goes on there; this tab starts when that one is closed.');
      navigator.locks.request('silkgrove-play', function () {
        console.log('silkgrove: the other tab is closed; this one starts');
        if (Module.silkgroveNotice) Module.silkgroveNotice('');
        return hold();
      });
    });
  });

  if (typeof window !== 'undefined' && typeof document !== 'undefined') {
    // Out of sight: the sound stops (the audio context is suspended), and resumes when shown.
    var suspendedByUs = false;
    document.addEventListener('visibilitychange', function () {
      var ctx = Module.SDL2 && Module.SDL2.audioContext;
      if (!ctx) return;
      if (document.hidden) {
        if (ctx.state === 'running') { suspendedByUs = true; ctx.suspend(); }
      } else if (suspendedByUs) {
        suspendedByUs = false;
        ctx.resume();
      }
    });
    // The player's first touch (or click, or key): the page may ask for vibration from then on
    // (the browser refuses it before, and a script's own events do not count).
    Module.silkgroveTouched = false;
    var touched = function (e) { if (e.isTrusted) Module.silkgroveTouched = true; };
    ['pointerdown', 'touchstart', 'mousedown', 'keydown'].forEach(function (kind) {
      window.addEventListener(kind, touched, { capture: true, passive: true });
    });
    // The safe-area insets, read from CSS env() through a probe element, in device pixels.
    var measureInsets = function () {
      var probe = document.getElementById('silkgrove-insets');
      if (!probe) {
        probe = document.createElement('div');
        probe.id = 'silkgrove-insets';
        probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
          'padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)';
        document.body.appendChild(probe);
      }
      var cs = getComputedStyle(probe), r = window.devicePixelRatio || 1;
      Module.silkgroveInsets = ['paddingLeft', 'paddingTop', 'paddingRight', 'paddingBottom'].map(function (k) {
        return (parseFloat(cs[k]) || 0) * r;
      });
    };
    Module.silkgroveMeasureInsets = measureInsets;
    var onReady = function () {
      measureInsets();
      window.addEventListener('resize', measureInsets);
      window.addEventListener('orientationchange', measureInsets);
    };
    if (document.body) onReady(); else document.addEventListener('DOMContentLoaded', onReady);
  }
  // Leaving the page while a save is being written back: one more try.
  if (typeof window !== 'undefined')
    window.addEventListener('pagehide', function () { if (st.written < st.requests) writeBack(); });
})();
