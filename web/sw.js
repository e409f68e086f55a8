'use strict';
// The page's service worker: it keeps this build of the site in a cache of its own, so
// the game starts with no network at all, and it hands out only what that cache holds.
// A new build is a new worker (its version below differs), which caches the new site
// beside the old one, takes over, and leaves the old cache until the build after it: a
// page of the old build still open keeps finding its own files, never the new ones.
const VERSION = '{{VERSION}}';
const CACHE = 'tether-' + VERSION;
const PRECACHE = {{PRECACHE}};
const INSTALLED = '__installed';

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // The page puts the game files it downloaded itself here first: only what is
    // missing is fetched, so a first visit downloads each file once.
    for (const url of PRECACHE) {
      const request = new Request(url, { cache: 'no-cache' });
      if (await cache.match(request)) continue;
      const response = await fetch(request);
      if (!response.ok) throw new Error(`${url}: ${response.status}`);
      await cache.put(request, response);
    }
    await cache.put(INSTALLED, new Response(String(Date.now())));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    // Keep this build and the newest one before it; older ones go.
    const others = [];
    for (const name of await caches.keys()) {
      if (name === CACHE || !name.startsWith('tether-')) continue;
      const stamp = await (await caches.open(name)).match(INSTALLED);
      others.push({ name, when: stamp ? Number(await stamp.text()) : 0 });
    }
    others.sort((a, b) => b.when - a.when);
    await Promise.all(others.slice(1).map((o) => caches.delete(o.name)));
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  const page = request.mode === 'navigate' &&
    (url.pathname === scope.pathname || url.pathname === scope.pathname + 'index.html');
  event.respondWith((async () => {
    // This build's own files first (the page whatever its query says); then another
    // build's game files, which only a page of that build asks for.
    const own = await caches.open(CACHE);
    const cached = page ? await own.match('index.html') : (await own.match(request)) || (await caches.match(request));
    return cached || fetch(request);
  })());
});
