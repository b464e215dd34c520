// Keeps one build of the game for playing without a connection: the page, the code and
// every asset file, in a cache named by the build's version. A new build is fetched into its
// own cache while the old one keeps serving; the page switches over only as it starts (see
// index.html), never in the middle of a game, and then the old caches are removed.
'use strict';
const VERSION = '/*VERSION*/';
const FILES = /*FILES*/[];
const CACHE = 'nestmum2-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(['./', ...FILES])));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((n) => n.startsWith('nestmum2-') && n !== CACHE).map((n) => caches.delete(n)))));
});

// The page asks for the switch while it starts, when a newer build is waiting.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // A site may change its settings between builds: the network first, the kept copy offline.
  if (url.pathname.endsWith('/settings.json')) {
    event.respondWith(fetch(request).then((response) => {
      if (response.ok) {
        const copy = response.clone();
        caches.open(CACHE).then((cache) => cache.put('settings.json', copy));
      }
      return response;
    }).catch(() => caches.open(CACHE).then((cache) => cache.match('settings.json'))
      .then((kept) => kept || Response.error())));
    return;
  }
  // The page is kept once, whatever its query (?debug=1 included).
  const key = request.mode === 'navigate' ? './' : request;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(key, { ignoreSearch: request.mode === 'navigate' }))
    .then((kept) => kept || fetch(request)));
});
