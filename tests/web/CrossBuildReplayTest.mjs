// The desktop's headless runner and the web build's (under node) play the
// same seed and script to the same trace, byte for byte, so a trace from one
// replays on the other.
//
//   node tests/web/CrossBuildReplayTest.mjs NATIVE_DINOTHAW WEB_DINOTHAW_NODE_JS
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

const [native, web] = process.argv.slice(2).map(p => resolve(p));

function trace(command, args, folder) {
  const file = join(folder, "trace.jsonl");
  mkdirSync(folder, { recursive: true });
  execFileSync(command[0], [...command.slice(1), "--headless", "--data-dir", join(folder, "data"),
                            "--trace", file, ...args], { stdio: ["ignore", "ignore", "pipe"] });
  return readFileSync(file, "utf8").split("\n");
}

// PLAY, then a finger steering the character about for half a minute.
function steeringScript(folder) {
  const lines = [{ t: 1.0, do: "click", bind: "HomePanel.Play" }, { t: 7.0, do: "down", x: 540, y: 700 }];
  for (let i = 1; i <= 120; ++i) {
    const a = i * 0.21;
    lines.push({ t: 7.0 + i * 0.25, do: "move", x: 540 + 200 * Math.sin(a), y: 700 + 200 * Math.cos(a) });
  }
  lines.push({ t: 38.0, do: "up", x: 540, y: 700 });
  const file = join(folder, "steer.script.jsonl");
  writeFileSync(file, lines.map(l => JSON.stringify(l)).join("\n") + "\n");
  return file;
}

const runs = [
  { name: "the autoplay bot, seed 7, three levels", args: () => ["--autoplay", "--levels", "3", "--seed", "7"] },
  { name: "a finger steering the character, seed 3", args: folder => ["--script", steeringScript(folder), "--seed", "3"] },
];

for (const run of runs)
  test(run.name, () => {
    const folder = mkdtempSync(join(tmpdir(), "dinothaw-replay-"));
    try {
      const args = run.args(folder);
      const desktop = trace([native], args, join(folder, "desktop"));
      const browser = trace([process.execPath, "--no-experimental-fetch", web], args, join(folder, "web"));
      const parted = desktop.findIndex((line, i) => line !== browser[i]);
      assert.ok(desktop.length > 20, "a trace of a few lines only");
      assert.equal(parted, -1, `the traces part at line ${parted + 1}:\n  desktop ${desktop[parted]}\n  web     ${browser[parted]}`);
      assert.equal(desktop.length, browser.length);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });
