// Runs in the page before the game's module starts (linked with --pre-js).
//
// - The command line comes from the page's address, from a fixed list of switches whose values
//   are checked here (anything else in the address is ignored): ?autoplay=1&level=3&seed=7...
// - The save folder /save lives in the browser's persistent storage (IndexedDB): it is read back
//   before main() runs, and written back after every durable step of a save
//   (Module.silkgrovePersist, called by the game). Module.silkgroveStorage tells a test or a
//   person how far that got.
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  var params = new URLSearchParams(typeof location !== 'undefined' ? location.search : '');
  var args = ['--data-dir', '/save'];
  var flags = { autoplay: '--autoplay', mute: '--mute', 'report-frame-times': '--report-frame-times' };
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
  Module.preRun.push(function () {
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
    addRunDependency('silkgrove-save');
    FS.syncfs(true, function (err) {
      if (err) console.warn('silkgrove: the browser storage could not be read: ' + err);
      st.loaded = true;
      removeRunDependency('silkgrove-save');
    });
  });
  // Leaving the page while a save is being written back: one more try.
  if (typeof window !== 'undefined')
    window.addEventListener('pagehide', function () { if (st.written < st.requests) writeBack(); });
})();
