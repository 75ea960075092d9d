// The service worker: keeps the game's files so that after the first visit
// the game starts and plays with no network at all.
//
// Each build has its own cache, named by its content hash, filled when its
// worker installs (from what the page already fetched, and the rest from the
// network); the old build's cache goes when the new one takes over. The page is asked of the network first (briefly), so a new build's
// page arrives on the next visit; its bundle addresses carry the new hash, so
// they are fetched new, never taken from the old build's cache. Everything
// else comes from this build's cache, then the network.
'use strict';

const CACHE = 'gemspire-{{BUILD}}';
const KEEP = {{KEEP}};
const PAGE_WAIT_MS = 3000;  // a network slower than this for the page: play from the cache

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // The page registers this worker after its first frame, having put the
    // bundle it fetched into this cache: fetch only the rest. 'no-cache' asks
    // the server every time (so every file is this build's) but lets the HTTP
    // cache answer with what it already holds when the server says it is
    // unchanged, so the page's own files cost a few hundred bytes.
    const missing = [];
    for (const url of KEEP) if (!(await cache.match(url))) missing.push(url);
    await cache.addAll(missing.map((url) => new Request(url, {cache: 'no-cache'})));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('gemspire-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

async function fromCache(request, options) {
  const cache = await caches.open(CACHE);
  return cache.match(request, options);
}

async function page(request) {
  const network = fetch(request);
  network.catch(() => {});  // answered from the cache below
  const late = new Promise((resolve) => setTimeout(resolve, PAGE_WAIT_MS));
  try {
    const response = await Promise.race([network, late]);
    if (response && response.ok) return response;
  } catch (e) {
    // no network: the kept page
  }
  const kept = await fromCache('index.html');
  return kept || network;
}

async function file(request) {
  return (await fromCache(request)) || fetch(request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(request.mode === 'navigate' ? page(request) : file(request));
});
