// Keeps the game offline after the first visit: the build's files are cached
// when the worker installs and served from the cache first. Each build has a
// cache of its own; an older one is dropped once the new worker takes over.
const CACHE = "dinothaw-@BUILD@";
const FILES = ["./", "index.html", "dinothaw.js", "dinothaw.wasm", "dinothaw.data",
               "manifest.webmanifest", "icon-192.png", "icon-512.png"];

self.addEventListener("install", event => {
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", event => {
  event.waitUntil(caches.keys()
    .then(keys => Promise.all(keys.filter(k => k.startsWith("dinothaw-") && k !== CACHE).map(k => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", event => {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.open(CACHE)
    .then(cache => cache.match(event.request, {ignoreSearch: true}))
    .then(hit => hit || fetch(event.request)));
});
