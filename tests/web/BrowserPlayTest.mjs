// The web build played in headless Chromium as a phone (touch, portrait, a
// device pixel ratio of 2): real touches on the canvas, the game's trace
// read from the page.
//
//   node tests/web/BrowserPlayTest.mjs SITE_FOLDER [SCREENSHOT_FOLDER]
//
// Needs Debian's chromium and playwright-core (tools/web-test.sh installs both).
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdirSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.argv[2] || "build-web/site");
const shots = resolve(process.argv[3] || join(site, "..", "shots"));
const require = createRequire(join(site, "..", "e2e", "package.json"));
const { chromium } = require("playwright-core");
mkdirSync(shots, { recursive: true });

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const kHome = '"path":"Canvas/HomePanel","on":true';

let server, origin, browser;

before(async () => {
  server = spawn(process.execPath, [join(here, "../../tools/serve-web.mjs"), site, "0", "127.0.0.1"]);
  origin = await new Promise((done, fail) => {
    server.stdout.on("data", d => { const m = /serving (\S+)/.exec(String(d)); if (m) done(m[1]); });
    server.on("exit", code => fail(new Error("the server stopped: " + code)));
  });
  browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--enable-unsafe-swiftshader"] });
});

after(async () => {
  await browser?.close();
  server?.kill();
});

// A page of the game; navigator.vibrate is watched: every call and its answer.
async function openGame(context, query = "") {
  const page = await context.newPage();
  page.on("pageerror", e => console.error("page error:", e.message));
  await page.addInitScript(() => {
    window.dtVibrations = [];
    const vibrate = navigator.vibrate.bind(navigator);
    navigator.vibrate = pattern => {
      const accepted = vibrate(pattern);
      window.dtVibrations.push({ pattern, accepted });
      return accepted;
    };
  });
  await page.goto(origin + query);
  return page;
}

// Resolves, once a trace line holds fragment, to the milliseconds since the page's navigation began.
const traced = (page, fragment, timeout = 60000) =>
  page.waitForFunction(f => window.dtTraceLines.some(l => l.includes(f)) && performance.now(), fragment,
                       { timeout, polling: 100 }).then(handle => handle.jsonValue());

// Canvas pixels (origin bottom left) to the page's CSS pixels.
async function pageSpot(page, [x, y]) {
  return page.evaluate(([x, y]) => {
    const c = document.getElementById("canvas"), r = c.getBoundingClientRect();
    return { x: r.left + x * r.width / c.width, y: r.top + (c.height - y) * r.height / c.height };
  }, [x, y]);
}

async function probe(page, name, arg) {
  const answer = await page.evaluate(([n, a]) => Module.ccall(n, "string", ["string"], [a]), [name, arg]);
  return answer ? answer.split(",").map(Number) : null;
}

// A finger pressed at from, moved to to in steps, held there, and lifted.
async function drag(page, from, to, holdMs) {
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, p) => cdp.send("Input.dispatchTouchEvent",
    { type, touchPoints: type === "touchEnd" ? [] : [{ x: p.x, y: p.y, id: 1 }] });
  await touch("touchStart", from);
  for (let i = 1; i <= 10; ++i) {
    await touch("touchMove", { x: from.x + (to.x - from.x) * i / 10, y: from.y + (to.y - from.y) * i / 10 });
    await page.waitForTimeout(30);
  }
  await page.waitForTimeout(holdMs);
  await touch("touchEnd", to);
}

describe("the game in a phone's browser", () => {
  let context, page;
  before(async () => {
    context = await browser.newContext(phone);
    page = await openGame(context);
  });
  after(() => context.close());

  test("the home panel comes up on a full-screen portrait canvas", async () => {
    const shown = await traced(page, kHome);
    console.log(`# the home panel ${Math.round(shown)} ms after the page opened`);
    const canvas = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
    });
    assert.deepEqual(canvas, { w: 780, h: 1688, cssW: 390, cssH: 844 });
    await page.waitForTimeout(1500);  // the title and the buttons fade in
    await page.screenshot({ path: join(shots, "home.png") });
  });

  test("a tap on PLAY starts level 1", async () => {
    const play = await probe(page, "dt_button_center", "HomePanel.Play");
    assert.ok(play, "no PLAY button on the screen");
    assert.equal(await page.evaluate(() => window.dtVibrations.length), 0, "vibrated before any touch");
    await page.touchscreen.tap(...Object.values(await pageSpot(page, play)));
    await traced(page, '"ev":"report","kind":"level_started","level":"1"', 10000);
  });

  test("a drag moves the character, who picks up a coin and the phone vibrates", async () => {
    await traced(page, '"ev":"state","value":"Play"', 30000);
    const start = await probe(page, "dt_object_position", "Player");
    assert.ok(start, "no character in the scene");
    // The level's first coin lies between the character and the camera.
    const centre = await pageSpot(page, [390, 700]);
    await drag(page, centre, { x: centre.x, y: centre.y + 90 }, 1500);
    const end = await probe(page, "dt_object_position", "Player");
    const moved = Math.hypot(end[0] - start[0], end[2] - start[2]);
    assert.ok(moved > 1.0, `the character moved ${moved.toFixed(2)} m`);
    await page.screenshot({ path: join(shots, "play.png") });
    const fps = await page.evaluate(() => new Promise(done => {
      let frames = 0;
      const start = performance.now();
      const count = now => (now - start < 3000 ? (++frames, requestAnimationFrame(count)) : done(frames * 1000 / (now - start)));
      requestAnimationFrame(count);
    }));
    console.log(`# frame rate in play: ${fps.toFixed(1)} fps`);
    await page.waitForFunction(() => window.dtVibrations.length > 0, null, { timeout: 10000 });
    const vibrations = await page.evaluate(() => window.dtVibrations);
    assert.ok(vibrations.every(v => v.accepted), JSON.stringify(vibrations));
    assert.ok(await page.evaluate(() => window.dtTraceLines.some(l => l.includes('"ev":"haptic"'))));
  });

  test("the preferences survive a reload", async () => {
    // Every preference the game wrote, by its last value.
    const written = await page.evaluate(() => {
      const prefs = {};
      for (const line of window.dtTraceLines) {
        const e = JSON.parse(line);
        if (e.ev === "pref" && !e.deleted) prefs[e.key] = e.value;
      }
      return prefs;
    });
    assert.ok(Object.keys(written).length > 0);
    await page.waitForTimeout(500);  // the write-back to IndexedDB follows a save shortly
    await page.reload();
    await traced(page, kHome);
    const stored = await page.evaluate(() => JSON.parse(FS.readFile("/data/prefs.json", { encoding: "utf8" })));
    for (const [key, value] of Object.entries(written)) assert.deepEqual(stored[key], value, key);
  });

  test("after the first visit it starts offline", async () => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await context.setOffline(true);
    try {
      await page.reload();
      await traced(page, kHome);
    } finally {
      await context.setOffline(false);
    }
  });
});

describe("the autoplay bot in the browser", () => {
  test("wins level 1 and the level-complete panel comes up", async () => {
    const context = await browser.newContext(phone);
    const page = await openGame(context, "?autoplay&levels=1&seed=7");
    await traced(page, '"ev":"report","kind":"level_completed"', 240000);
    await traced(page, '"path":"Canvas/LevelCompletePanel","on":true', 10000);
    await page.waitForTimeout(1500);
    await page.screenshot({ path: join(shots, "level-complete.png") });
    await context.close();
  });
});
