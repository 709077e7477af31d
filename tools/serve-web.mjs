#!/usr/bin/env node
// Serves a folder (the web build's site/) over HTTP for phones and tests:
//   node tools/serve-web.mjs FOLDER [PORT] [HOST]
// Port 0, or a port already taken, takes a free one. Prints "serving http://HOST:PORT/" once it listens.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { networkInterfaces } from "node:os";
import { extname, join, normalize } from "node:path";

const [folder, port = "8080", host = "0.0.0.0"] = process.argv.slice(2);
if (!folder) {
  console.error("usage: serve-web.mjs FOLDER [PORT] [HOST]");
  process.exit(2);
}
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png",
  ".webmanifest": "application/manifest+json", ".json": "application/json",
};

const server = createServer(async (request, response) => {
  let path = decodeURIComponent(new URL(request.url, "http://x").pathname);
  if (path.endsWith("/")) path += "index.html";
  const file = join(folder, normalize(path).replace(/^(\.\.[/\\])+/, ""));
  try {
    const body = await readFile(file);
    // The service worker keeps the offline copy; the server always answers with the newest build.
    response.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream",
                              "Cache-Control": "no-cache" });
    response.end(body);
  } catch {
    response.writeHead(404, { "Content-Type": "text/plain" });
    response.end("not found\n");
  }
});
// A port already taken gives way to a free one.
server.on("error", err => {
  if (err.code !== "EADDRINUSE" || Number(port) === 0) throw err;
  server.listen(0, host);
});
server.on("listening", () => {
  const { port } = server.address();
  console.log(`serving http://${host}:${port}/`);
  if (host !== "0.0.0.0") return;
  console.log(`  on this machine: http://localhost:${port}/`);
  for (const address of Object.values(networkInterfaces()).flat())
    if (address.family === "IPv4" && !address.internal) console.log(`  on a phone on the same network: http://${address.address}:${port}/`);
});
server.listen(Number(port), host);
