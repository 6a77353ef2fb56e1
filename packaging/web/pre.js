// Runs inside the game's module before main(): the data folder, the
// arguments, and what the page may call.
//
// Data folder: /data is IndexedDB (IDBFS), read in before main() starts.
// IDBFS is written only by FS.syncfs, so every change under /data (a file
// closed after writing, a rename, a removal: the end of every durable write
// and of every SQLite commit) schedules a sync at the end of the current task;
// a sync asked for while one runs follows it. A tab killed after that loses
// nothing that was saved.
Module.arguments = Module.arguments || ['--data-dir', '/data', '--assets', '/assets'];
// "?scene=Widgets" opens that scene first (the widget gallery), as --scene does.
(function () {
  var scene = typeof location !== 'undefined' && new URLSearchParams(location.search).get('scene');
  if (scene && /^[A-Za-z0-9_]+$/.test(scene)) Module.arguments.push('--scene', scene);
  // "?seed=N" seeds the random numbers, as --seed does, so a page plays the same game again.
  var seed = typeof location !== 'undefined' && new URLSearchParams(location.search).get('seed');
  if (seed && /^[0-9]{1,9}$/.test(seed)) Module.arguments.push('--seed', seed);
})();
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // Resource files with the same bytes are packed once; the copies are links.
  (Module.assetLinks || []).forEach(function (link) {
    FS.mkdirTree(link[0].substring(0, link[0].lastIndexOf('/')));
    FS.symlink(link[1], link[0]);
  });
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('quadrop-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('Quadrop: the saved data could not be read (' + err + '); starting afresh');
    removeRunDependency('quadrop-data');
  });

  var syncing = false, again = false, scheduled = false, waiting = [];
  Module.dataSyncs = 0;
  function sync() {
    scheduled = false;
    if (syncing) { again = true; return; }
    syncing = true;
    var told = waiting;  // what was asked for before this sync began
    waiting = [];
    FS.syncfs(false, function (err) {
      syncing = false;
      Module.dataSyncs++;
      if (err) console.warn('Quadrop: the data folder could not be saved (' + err + ')');
      told.forEach(function (done) { done(); });
      if (again || waiting.length) { again = false; sync(); }
    });
  }
  // A promise kept once everything written so far is in IndexedDB.
  Module.flushData = function () { return new Promise(function (done) { waiting.push(done); sync(); }); };
  function changed(path) {
    if (typeof path !== 'string' || path.indexOf('/data/') !== 0 || scheduled) return;
    scheduled = true;
    setTimeout(sync, 0);
  }
  Module.syncData = sync;
  var close = FS.close, rename = FS.rename, unlink = FS.unlink, rmdir = FS.rmdir;
  FS.close = function (stream) {
    var path = stream && stream.path, wrote = stream && (stream.flags & 3) !== 0;
    var r = close.apply(FS, arguments);
    if (wrote) changed(path);
    return r;
  };
  FS.rename = function (from, to) { var r = rename.apply(FS, arguments); changed(to); return r; };
  FS.unlink = function (path) { var r = unlink.apply(FS, arguments); changed(path); return r; };
  FS.rmdir = function (path) { var r = rmdir.apply(FS, arguments); changed(path); return r; };
});

// The game's state as the scenario driver dumps it.
Module.dump = function () { return JSON.parse(UTF8ToString(Module._qd_web_dump())); };
// Where the object or button `target` is drawn (CSS pixels), or null.
Module.locate = function (target) {
  var t = UTF8ToString(ccall('qd_web_locate', 'number', ['string'], [target]));
  if (!t) return null;
  var xy = t.split(',');
  return { x: Number(xy[0]), y: Number(xy[1]) };
};
// The text the label at `path` shows ("" when there is none).
Module.text = function (path) { return UTF8ToString(ccall('qd_web_text', 'number', ['string'], [path])); };
// Frames the game's loop ran and rests it took (it rests when nothing moves),
// whether the game is paused, and the state of its sound ("suspended" until
// the page has been touched, then "running").
Module.loop = function () {
  var audio = Module.SDL2 && Module.SDL2.audioContext;
  return { frames: Module._qd_web_frames(), rests: Module._qd_web_rests(), paused: !!Module._qd_web_paused(),
           audio: audio ? audio.state : 'none' };
};
// A GET through the game's own HTTP client, with its limits (seconds, bytes):
// a promise of { ok, status, error, bytes }.
Module.request = function (url, limits) {
  limits = limits || {};
  var id = (Module.requestCount = (Module.requestCount || 0) + 1);
  var waiting = Module.requestsWaiting || (Module.requestsWaiting = {});
  Module.onRequestDone = function (n, result) {
    var done = waiting[n];
    delete waiting[n];
    if (done) done(result);
  };
  return new Promise(function (done) {
    waiting[id] = done;
    ccall('qd_web_request', null, ['number', 'string', 'number', 'number', 'number'],
          [id, url, limits.requestTimeout || 600, limits.transferTimeout || 30, limits.maxBodyBytes || 268435456]);
  });
};
// The page's back action: the game's back key.
Module.back = function () { Module._qd_web_back(); };
