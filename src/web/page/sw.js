// The game's service worker: after a first visit the game plays with the network off. Every file
// of the site is kept in a cache named after the build (the build writes its stamp below), taken
// from the cache first and fetched and kept otherwise. A new build is a new worker: it takes
// over at once and drops the old build's cache, so the next load runs the new game.
'use strict';
const kBuild = '@LUMARIX_BUILD_STAMP@';
const kCache = 'lumarix-' + kBuild;
const kCore = ['./', 'index.html', 'lumarix.js', 'lumarix.wasm', 'assets.json', 'manifest.webmanifest',
               'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kCore)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((names) => Promise.all(names.filter((name) => name.startsWith('lumarix-') && name !== kCache)
                                                        .map((name) => caches.delete(name))))
                      .then(() => self.clients.claim()));
});

// The page names the assets its device needs (fetched before this worker was in charge): they
// are kept too, so that the next visit finds everything without the network.
self.addEventListener('message', (event) => {
  const names = event.data && Array.isArray(event.data.keep) ? event.data.keep : [];
  const ours = names.filter((name) => typeof name === 'string' && /^assets\/[A-Za-z0-9_./-]+$/.test(name) &&
                                      !name.includes('..'));
  event.waitUntil(caches.open(kCache).then((cache) => Promise.all(ours.map(
      (name) => cache.match(name).then((kept) => kept || cache.add(name).catch(() => undefined))))));
});

// Opened once for all the requests of a page load, which all wait on it.
let opened = null;
function openCache() {
  opened = opened || caches.open(kCache);
  return opened;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const address = new URL(request.url);
  if (request.method !== 'GET' || address.origin !== self.location.origin) {
    return;
  }
  // Only the page takes parameters (?seed=, ?lang=...); a match that ignores them looks through
  // every entry of the cache, so the others are looked up by their address alone.
  const lookUp = address.search ? {ignoreSearch: true} : undefined;
  event.respondWith(openCache().then((cache) => cache.match(request, lookUp).then((kept) => {
    if (kept) {
      return kept;
    }
    return fetch(request).then((response) => {
      if (response.ok) {
        cache.put(request, response.clone());
      }
      return response;
    });
  })));
});
