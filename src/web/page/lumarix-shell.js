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
    var level = params.get('level');
    if (level !== null && /^[0-9]:[0-9]{1,3}$/.test(level)) { ENV.LUMARIX_START_LEVEL = level; }
    if (params.get('log') === '1') { ENV.LUMARIX_LOG_ECHO = '1'; }
  }

  function scaleFolder() {
    var canvas = Module.canvas;
    var width = (canvas.clientWidth || window.innerWidth) * (window.devicePixelRatio || 1);
    return Math.round(width) > highResolutionAbove ? 'HDR' : 'HD';
  }

  function writeAsset(path, bytes) {
    var full = assetRoot + '/' + path;
    FS.mkdirTree(full.substring(0, full.lastIndexOf('/')));
    FS.writeFile(full, bytes);
  }

  // Fetches the named files, a few at a time; a file the server lacks is logged and skipped.
  function fetchAll(paths) {
    var next = 0;
    function worker() {
      if (next >= paths.length) { return Promise.resolve(); }
      var path = paths[next++];
      return fetch('assets/' + path).then(function (response) {
        if (!response.ok) {
          console.log('WebAssets: the server has no assets/' + path + ' (' + response.status + ')');
          return null;
        }
        return response.arrayBuffer();
      }).then(function (buffer) {
        if (buffer) { writeAsset(path, new Uint8Array(buffer)); }
      }, function (error) {
        console.log('WebAssets: assets/' + path + ' could not be fetched: ' + error);
      }).then(worker);
    }
    var workers = [];
    for (var i = 0; i < parallelFetches; ++i) { workers.push(worker()); }
    return Promise.all(workers);
  }

  var assetsWanted = [];

  function fetchAssets() {
    var folder = scaleFolder();
    return fetch('assets.json').then(function (response) {
      if (!response.ok) { throw new Error('status ' + response.status); }
      return response.json();
    }).then(function (list) {
      var wanted = [];
      Object.keys(list.folders).forEach(function (name) {
        if (name !== 'HD' && name !== 'HDR' || name === folder) { wanted = wanted.concat(list.folders[name]); }
      });
      assetsWanted = wanted;
      Module.lumarixAssetsWanted = wanted.length;
      return fetchAll(wanted);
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

  Module.lumarixFirstFrame = function (milliseconds) {
    status('');
    Module.lumarixFirstFrameMs = milliseconds;
    var sinceNavigation = performance.now();
    console.log('WebRunner: first frame ' + milliseconds.toFixed(1) + ' ms after the program started, ' +
                sinceNavigation.toFixed(1) + ' ms after the page was asked for');
  };

  Module.preRun = (Module.preRun || []).concat([function () {
    readParameters();
    addRunDependency('lumarix-page');
    Promise.all([fetchAssets(), holdFolder().then(mountStorage)]).then(function () {
      watchSaves();
      removeRunDependency('lumarix-page');
    });
  }]);

  // Offline after the first visit, and the next build taken when it is served.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').then(function () {
        return navigator.serviceWorker.ready;
      }).then(function (registration) {
        registration.active.postMessage({keep: assetsWanted.map(function (name) { return 'assets/' + name; })});
      }).catch(function (error) {
        console.log('WebPage: the service worker cannot be installed (' + error + '): no offline play');
      });
    });
  }

  window.addEventListener('pagehide', function () { Module.lumarixFlushStorage(); });
  document.addEventListener('contextmenu', function (event) { event.preventDefault(); });
})();
