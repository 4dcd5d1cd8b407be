// The page's service worker: the first visit keeps every file of this build in a cache of its own, so
// later visits start from it with or without a network. web/build.sh writes the build's version below;
// a new build makes a new worker, which fills a new cache and, once it takes over, deletes the old ones.
'use strict';
const VERSION = '@TOLVANE_BUILD_VERSION@';
const CACHE = 'tolvane-' + VERSION;
const FILES = ['./', 'index.html', 'tolvane.js', 'tolvane.wasm', 'tolvane.data', 'manifest.webmanifest', 'icon-32.png',
  'icon-180.png', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png'];

self.addEventListener('install', (event) => {
  // Checked with the server, never taken on trust from the HTTP cache (it may hold the last build);
  // files the page has just downloaded come back as "not modified" and cost nothing more.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((file) => new Request(file, { cache: 'no-cache' })))));
});

// The new worker takes over once no page runs the old build (a page keeps the files it started with).
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('tolvane-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// This build's files from its cache, whatever the address's options (?autoplay); anything else from
// the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((cached) => cached || fetch(event.request)));
});
