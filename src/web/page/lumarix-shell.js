// The page's half of the browser build (placed before the compiled program): reads the page's
// parameters into the program's environment, fetches the assets of the chosen scale into the
// in-memory file system, mounts the stored folder from IndexedDB, writes it back after each save
// and when the page is hidden, and says on the page when storage is refused.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.canvas = document.getElementById('canvas');
Module.print = function (text) { console.log(text); };
Module.printErr = function (text) { console.log(text); };

(function () {
  'use strict';
  var storedFolder = '/data';
  var assetRoot = '/assets';
  var highResolutionAbove = 1024;  // as the game picks "HDR" or "HD" from the frame's width
  var parallelFetches = 8;

  function status(text) {
    var line = document.getElementById('status');
    if (line) { line.textContent = text; line.style.display = text ? 'block' : 'none'; }
  }

  function notice(text) {
    var box = document.getElementById('notice');
    if (box) { box.textContent = text; box.style.display = 'block'; }
  }

  // The page's own parameters become what the desktop reads from its environment.
  function readParameters() {
    var params = new URLSearchParams(window.location.search);
    var seed = params.get('seed');
    if (seed !== null && /^[0-9]+$/.test(seed)) { ENV.LUMARIX_DEAL_SEED = seed; }
    var renderer = params.get('renderer');
    if (renderer === 'webgl' || renderer === 'software') { ENV.LUMARIX_RENDERER = renderer; }
    var language = params.get('lang') || (navigator.language || 'en');
    if (/^[A-Za-z]{2,3}([-_][A-Za-z0-9]+)?$/.test(language)) {
      ENV.LANG = language.replace('-', '_') + '.UTF-8';
    }
    var level = startLevel();
    if (level) { ENV.LUMARIX_START_LEVEL = level; }
    if (params.get('log') === '1') { ENV.LUMARIX_LOG_ECHO = '1'; }
  }

  // The "level" parameter when it names one ("C:I"), else null.
  function startLevel() {
    var level = new URLSearchParams(window.location.search).get('level');
    return level !== null && /^[0-9]:[0-9]{1,3}$/.test(level) ? level : null;
  }

  function scaleFolder() {
    var canvas = Module.canvas;
    var width = (canvas.clientWidth || window.innerWidth) * (window.devicePixelRatio || 1);
    return Math.round(width) > highResolutionAbove ? 'HDR' : 'HD';
  }

  // The site's assets come screen by screen (assets.json lists each screen's files): those of
  // the start before the program runs, the home screen's while the splash shows, any other
  // screen's before the game goes to it (WebScreenFiles asks), and after the home screen the
  // rest, quietly, so that the next screens open at once and the game plays offline later.
  // The fetches begin as the page loads, beside the program's own download and compilation;
  // their bytes wait in `arrived` until the file system exists. A screen's small files come in
  // one pack; should the server lack it, they come one by one.
  var screens = {};      // screen -> its files in this page's art folder
  var packs = {};        // screen -> its pack for this page's art folder: {file, parts: [[path, at, length]]}
  var kept = {};         // what the service worker is to keep for offline play: 'assets/...' -> true
  var fetches = {};      // file -> the promise of its fetch; it resolves, whatever the outcome
  var arrived = [];      // [path, bytes] fetched before the file system was ready
  var fileSystemReady = false;
  var restFetched = null;
  var backgroundFetches = 2;

  function writeAsset(path, bytes) {
    var full = assetRoot + '/' + path;
    FS.mkdirTree(full.substring(0, full.lastIndexOf('/')));
    FS.writeFile(full, bytes);
  }

  function keep(path, bytes) {
    if (fileSystemReady) { writeAsset(path, bytes); } else { arrived.push([path, bytes]); }
  }

  // One fetch of the file for the whole page; a file the server lacks is logged once, and the
  // game reads it as missing.
  var fetched = {};      // file -> true once its fetch has ended
  function fetchFile(path) {
    if (!fetches[path]) {
      fetches[path] = fetch('assets/' + path).then(function (response) {
        if (!response.ok) {
          console.log('WebAssets: the server has no assets/' + path + ' (' + response.status + ')');
          return null;
        }
        return response.arrayBuffer();
      }).then(function (buffer) {
        if (buffer) {
          keep(path, new Uint8Array(buffer));
          kept['assets/' + path] = true;
        }
      }, function (error) {
        console.log('WebAssets: assets/' + path + ' could not be fetched: ' + error);
      }).then(function () { fetched[path] = true; });
    }
    return fetches[path];
  }

  // Fetches the files, `parallel` at a time.
  function fetchAll(paths, parallel) {
    var next = 0;
    function worker() {
      if (next >= paths.length) { return Promise.resolve(); }
      return fetchFile(paths[next++]).then(worker);
    }
    var workers = [];
    for (var i = 0; i < parallel; ++i) { workers.push(worker()); }
    return Promise.all(workers);
  }

  function screenFiles(screen) {
    return screens[screen] || [];
  }

  // The screen's files that its pack does not hold.
  function looseFiles(screen) {
    var packed = {};
    (packs[screen] ? packs[screen].parts : []).forEach(function (part) { packed[part[0]] = true; });
    return screenFiles(screen).filter(function (path) { return !packed[path]; });
  }

  // The screen's pack, for those of its files not yet fetched nor on their way.
  function fetchPack(screen) {
    var pack = packs[screen];
    var parts = pack ? pack.parts.filter(function (part) { return !fetches[part[0]]; }) : [];
    if (parts.length === 0) { return Promise.resolve(); }
    var unpacked = fetch('assets/' + pack.file).then(function (response) {
      if (!response.ok) { throw new Error('status ' + response.status); }
      return response.arrayBuffer();
    }).then(function (buffer) {
      parts.forEach(function (part) {
        keep(part[0], new Uint8Array(buffer, part[1], part[2]));
        fetched[part[0]] = true;
      });
      kept['assets/' + pack.file] = true;
    }, function (error) {
      console.log('WebAssets: assets/' + pack.file + ' could not be fetched (' + error + '): its files come one by one');
      parts.forEach(function (part) { delete fetches[part[0]]; });
      return fetchAll(parts.map(function (part) { return part[0]; }), parallelFetches);
    });
    parts.forEach(function (part) { fetches[part[0]] = unpacked; });
    return unpacked;
  }

  // The screen's pack and its other files, `parallel` at a time.
  function fetchScreen(screen, parallel) {
    return Promise.all([fetchPack(screen), fetchAll(looseFiles(screen), parallel)]);
  }

  // For WebScreenFiles: null when the screen's files are all in, else the promise of their fetch.
  var screensReported = {};
  Module.lumarixFetchScreen = function (screen) {
    if (!screens[screen] && !screensReported[screen]) {
      screensReported[screen] = true;
      console.log('WebAssets: the site lists no files for the screen "' + screen + '"');
    }
    var missing = screenFiles(screen).filter(function (path) { return !fetched[path]; });
    var fetching = missing.length === 0 ? null : fetchScreen(screen, parallelFetches);
    (fetching || Promise.resolve()).then(fetchTheRestSoon);
    return fetching;
  };

  // After a screen has come in, the rest follows a little later, two files at a time, and the
  // service worker is told to keep them all.
  function fetchTheRestSoon() {
    if (restFetched) { return; }
    restFetched = new Promise(function (resolve) { setTimeout(resolve, restDelayMs); }).then(function () {
      return Object.keys(screens).reduce(function (before, screen) {
        return before.then(function () { return fetchScreen(screen, backgroundFetches); });
      }, Promise.resolve());
    }).then(function () {
      Module.lumarixAllAssetsIn = true;
      keepForOffline();
    });
  }
  var restDelayMs = 1500;

  function listAssets(list) {
    var folder = scaleFolder();
    Object.keys(list.screens || {}).forEach(function (screen) {
      screens[screen] = list.screens[screen].filter(function (path) {
        var top = path.substring(0, path.indexOf('/'));
        return (top !== 'HD' && top !== 'HDR') || top === folder;
      });
    });
    Object.keys(list.packs || {}).forEach(function (screen) {
      if (list.packs[screen][folder]) { packs[screen] = list.packs[screen][folder]; }
    });
    // What the service worker will keep: each pack, and every file in none.
    var packed = {};
    var wanted = {};
    Object.keys(packs).forEach(function (screen) {
      wanted['assets/' + packs[screen].file] = true;
      packs[screen].parts.forEach(function (part) { packed[part[0]] = true; });
    });
    Object.keys(screens).forEach(function (screen) {
      screens[screen].forEach(function (path) { if (!packed[path]) { wanted['assets/' + path] = true; } });
    });
    Module.lumarixAssetsWanted = Object.keys(wanted).length;
  }

  // The start's files (and the first level's when the page starts on one), then the home
  // screen's at once, while the splash shows.
  function fetchStart() {
    return fetch('assets.json').then(function (response) {
      if (!response.ok) { throw new Error('status ' + response.status); }
      return response.json();
    }).then(function (list) {
      pageTimes.list = performance.now();
      listAssets(list);
      var first = [fetchScreen('start', parallelFetches)];
      if (startLevel()) { first.push(fetchScreen('play', parallelFetches)); }
      var started = Promise.all(first);
      started.then(function () { fetchScreen('menu', parallelFetches); });
      return started;
    }, function (error) {
      console.log('WebAssets: the list of assets could not be read (' + error + '): the game starts without them');
    });
  }

  // Two tabs of the game share one stored folder: the first holds it through a Web Lock for as
  // long as it lives; a second plays on without writing it back, and says so.
  var lockName = 'lumarix-stored-folder';
  function holdFolder() {
    if (!navigator.locks || !navigator.locks.request) { return Promise.resolve(); }
    return new Promise(function (resolve) {
      navigator.locks.request(lockName, {ifAvailable: true}, function (lock) {
        if (!lock) {
          storageKept = false;
          console.log('WebStorage: another tab of the game holds the stored folder; this one plays on but saves no progress');
          notice('The game is open in another tab: this one does not keep progress.');
          resolve();
          return undefined;
        }
        resolve();
        return new Promise(function () {});  // held until the page goes away
      }).catch(function (error) {
        console.log('WebStorage: the folder lock cannot be asked for (' + error + ')');
        resolve();
      });
    });
  }

  // One write to IndexedDB at a time; a save while one runs is written after it.
  var flushing = false;
  var flushAgain = false;
  var storageKept = true;
  Module.lumarixFlushStorage = function () {
    if (!storageKept) { return; }
    if (flushing) { flushAgain = true; return; }
    flushing = true;
    FS.syncfs(false, function (error) {
      flushing = false;
      if (error) { storageRefused('the browser did not keep the stored folder: ' + error); return; }
      if (flushAgain) { flushAgain = false; Module.lumarixFlushStorage(); }
    });
  };

  function storageRefused(why) {
    if (!storageKept) { return; }
    storageKept = false;
    console.log('WebStorage: ' + why + '; progress will not be kept');
    notice('This browser does not let the game store anything: progress will not be kept.');
  }

  // The save is a write of a scratch file renamed over the old one: the rename is when it is done.
  function watchSaves() {
    var rename = FS.rename;
    FS.rename = function (from, to) {
      var result = rename.apply(FS, arguments);
      if (String(to).indexOf(storedFolder + '/') === 0) { Module.lumarixFlushStorage(); }
      return result;
    };
    var unlink = FS.unlink;
    FS.unlink = function (path) {
      var result = unlink.apply(FS, arguments);
      if (String(path).indexOf(storedFolder + '/') === 0) { Module.lumarixFlushStorage(); }
      return result;
    };
  }

  function mountStorage() {
    FS.mkdir(storedFolder);
    try {
      FS.mount(IDBFS, {}, storedFolder);
    } catch (error) {
      storageRefused('IndexedDB cannot be used (' + error + ')');
      return Promise.resolve();
    }
    return new Promise(function (resolve) {
      FS.syncfs(true, function (error) {
        if (error) { storageRefused('IndexedDB cannot be read (' + error + ')'); }
        resolve();
      });
    });
  }

  // The name of the browser's WebGL renderer (null without WebGL), for WebView's choice of
  // renderer, probed on a canvas of its own while the program compiles: a canvas keeps the first
  // kind of context it is asked for, so the page's canvas waits for the choice.
  var probeWebGl = Module.lumarixProbeWebGl = function () {
    if (Module.lumarixWebGlName !== undefined) { return; }
    var gl = document.createElement('canvas').getContext('webgl');
    if (!gl) { Module.lumarixWebGlName = null; return; }
    var info = gl.getExtension('WEBGL_debug_renderer_info');
    Module.lumarixWebGlName = String((info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER)) || '');
    var lose = gl.getExtension('WEBGL_lose_context');
    if (lose) { lose.loseContext(); }
  };

  // The first frame's line: when it was put on the page, and where the time before it went, all
  // counted from the page's request.
  Module.lumarixFirstFrame = function (milliseconds, launchedMs, drawnMs) {
    status('');
    Module.lumarixFirstFrameMs = milliseconds;
    // The sound is set up once the first frame is on the page (an AudioContext takes tens of
    // milliseconds to make); a sound asked for sooner makes it at once.
    setTimeout(function () { if (Module.lumarixAudio) { Module.lumarixAudio.wake(); } }, 0);
    var sinceNavigation = performance.now();
    var started = sinceNavigation - milliseconds;
    var at = function (ms) { return ms.toFixed(0) + ' ms'; };
    console.log('WebRunner: first frame ' + milliseconds.toFixed(1) + ' ms after the program started, ' +
                sinceNavigation.toFixed(1) + ' ms after the page was asked for (the page ran at ' + at(pageTimes.script) +
                ', the asset list was in at ' + at(pageTimes.list) + ', the program was compiled at ' +
                at(pageTimes.compiled) + ', the start\'s assets were in at ' + at(pageTimes.assets) +
                ', the stored folder at ' + at(pageTimes.stored) + ', the program started at ' + at(started) +
                ', had launched the game at ' + at(started + launchedMs) + ', drew the frame by ' +
                at(started + drawnMs) + ')');
  };

  // Where the time before the first frame goes, for the line above.
  var pageTimes = {script: performance.now(), list: 0, compiled: 0, assets: 0, stored: 0};
  var startFetched = fetchStart().then(function () { pageTimes.assets = performance.now(); });
  // The file system exists once the whole script has run (this part comes first in it): from
  // then on the assets go into it as they arrive and the stored folder is read from IndexedDB,
  // both while the program is still being compiled.
  var scriptRun = Promise.resolve();
  scriptRun.then(function () {
    fileSystemReady = true;
    arrived.forEach(function (file) { writeAsset(file[0], file[1]); });
    arrived = [];
  });
  // The lock only decides whether this tab writes the folder back: both run at once.
  var stored = Promise.all([scriptRun.then(mountStorage), holdFolder()]).then(function () {
    pageTimes.stored = performance.now();
  });
  setTimeout(probeWebGl, 0);

  Module.preRun = (Module.preRun || []).concat([function () {
    pageTimes.compiled = performance.now();
    readParameters();
    addRunDependency('lumarix-page');
    Promise.all([startFetched, stored]).then(function () {
      watchSaves();
      removeRunDependency('lumarix-page');
    });
  }]);

  // Offline after the first visit, and the next build taken when it is served. The worker keeps
  // what passes through it; the files fetched before it was in charge the page names to it, once
  // they are all in.
  var workerReady = null;
  function keepForOffline() {
    if (!workerReady) { return; }
    workerReady.then(function (registration) {
      registration.active.postMessage({keep: Object.keys(kept)});
    });
  }
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function () {
      workerReady = navigator.serviceWorker.register('sw.js').then(function () {
        return navigator.serviceWorker.ready;
      });
      workerReady.then(function () {
        if (Module.lumarixAllAssetsIn) { keepForOffline(); }
      }, function (error) {
        workerReady = null;
        console.log('WebPage: the service worker cannot be installed (' + error + '): no offline play');
      });
    });
  }

  window.addEventListener('pagehide', function () { Module.lumarixFlushStorage(); });
  document.addEventListener('contextmenu', function (event) { event.preventDefault(); });
})();
