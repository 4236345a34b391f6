// The page's service worker: keeps the page, the script, the .wasm and the packed content of one
// build in a cache of its own, so that the game starts with no network after the first visit.
//
// - A build is one cache, named by the build's digest (scripts/web.sh writes it in place of the
//   marker below). A new build's worker fills its own cache whole before it takes over (a failed
//   download fails the install, and the old build goes on); only then are older caches deleted.
//   So the files served are always of one build, never half of two.
// - Requests for the build's files are answered from its cache; the address's switches
//   (?autoplay=1...) do not matter for the page. Anything else goes to the network.
// - The save folder lives in IndexedDB, which no cache step touches: an update keeps progress.
const BUILD = '__SILKGROVE_BUILD__';
const CACHE = 'silkgrove-' + BUILD;
const FILES = ['./', 'index.html', 'silkgrove.js', 'silkgrove.wasm', 'silkgrove.data', 'manifest.webmanifest',
               'icons/icon-192.png', 'icons/icon-512.png'];

self.addEventListener('install', (event) => {
  // no-cache: revalidated with the server, so an unchanged file comes from the HTTP cache
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('silkgrove-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const page = request.mode === 'navigate';
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(page ? 'index.html' : request, { ignoreSearch: page }).then((hit) => hit || fetch(request))));
});
