'use strict';
// The daily track in the browser: DAILY proves the day's track before it is played, each
// drive a headless run of the game's own module in a Web Worker, while the page goes on
// drawing frames; a drive that cannot run leaves the shipped track to be played. Played
// like web.page (Debian's Chromium on a phone's screen, driven by playwright-core), on a
// page of its own. How long the proof took goes to <root>/test-output/daily.json.
//
// TETHER_WEB_ROOT is the web build folder; its site/ is served on 127.0.0.1 only.

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { sleep, pollState, serve, launchPhone, tap } = require('./browser-tools');

const ROOT = path.resolve(process.env.TETHER_WEB_ROOT || path.join(__dirname, '..', '..', 'build-web'));
const SITE = path.join(ROOT, 'site');
const OUTPUT = path.join(ROOT, 'test-output');
const VIEWPORT = { width: 390, height: 844 };
const LOAD_TIMEOUT_MS = 120000;
const STEP_TIMEOUT_MS = 60000;
// Up to six candidates of two drives each, on a machine busy with other builds.
const PROOF_TIMEOUT_MS = 600000;
const FALLBACK_LEVEL = 4;
let server;
let context;
let page;
let cdp;
let userDataDir;
const logLines = [];
const results = {};

const waitForState = (predicate, what, timeoutMs = STEP_TIMEOUT_MS) => pollState(page, predicate, what, timeoutMs);

const tapAt = (x, y) => tap(cdp, x, y);

/// A fresh page at the level's start screen, its log collected from here on.
async function startScreen() {
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html?seed=7`);
  await page.waitForSelector('#start.ready', { timeout: LOAD_TIMEOUT_MS });
  await tapAt(VIEWPORT.width / 2, VIEWPORT.height * 0.7);
  await waitForState((s) => s.ready && s.screen === 'start' && s.buttons.daily && s.buttons.daily.width > 0,
    'the level start screen with its DAILY button', LOAD_TIMEOUT_MS);
  logLines.length = 0;
}

/// Today's date on the page's calendar, as the game names it (YYYYMMDD).
const today = () => page.evaluate(() => {
  const d = new Date();
  return String(d.getFullYear() * 10000 + (d.getMonth() + 1) * 100 + d.getDate());
});

/// Presses DAILY and follows the proof to the daily track's start screen: the frames the
/// page drew meanwhile, and the game's line about the proof.
async function proveAndPlay() {
  const s = await waitForState((st) => st.buttons.daily && st.buttons.daily.width > 0, 'the DAILY button');
  const b = s.buttons.daily;
  const before = s.framePeriodMs;
  const pressed = Date.now();
  await tapAt(b.x + b.width / 2, b.y + b.height / 2);
  const proving = [];
  const deadline = Date.now() + PROOF_TIMEOUT_MS;
  let last;
  while (Date.now() < deadline) {
    last = await page.evaluate(() => window.tether.state());
    if (last.provingDaily) {
      proving.push({ at: Date.now(), frames: last.framesRun, period: last.framePeriodMs, workers: page.workers().length });
    }
    if (last.scene === 'Daily' && last.screen === 'start') break;
    await sleep(100);
  }
  assert.equal(last.scene, 'Daily', `the daily track is played; last state: ${JSON.stringify(last)}`);
  const line = logLines.find((l) => /daily: \d{8} /.test(l));
  assert.ok(line, `the game reports its proof; the log: ${logLines.join(' | ')}`);
  return { line, proving, wallMs: Date.now() - pressed, framePeriodBeforeMs: before };
}

test.before(async () => {
  assert.ok(fs.existsSync(path.join(SITE, 'index.html')), `index.html missing in ${SITE}: run make web`);
  server = await serve(SITE);
  userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tether-chromium-daily-'));
  ({ context, page, cdp } = await launchPhone(chromium, userDataDir, VIEWPORT));
  page.on('console', (m) => logLines.push(m.text()));
});

test.after(async () => {
  fs.mkdirSync(OUTPUT, { recursive: true });
  fs.writeFileSync(path.join(OUTPUT, 'daily.json'), JSON.stringify(results, null, 2));
  if (context) await context.close();
  if (server) server.close();
  if (userDataDir) fs.rmSync(userDataDir, { recursive: true, force: true });
});

test('DAILY proves today\'s track in workers while the page draws on, then plays the proven track', async () => {
  await startScreen();
  const date = await today();
  const { line, proving, wallMs, framePeriodBeforeMs } = await proveAndPlay();
  const m = /daily: (\d{8}) candidate (\d+) proven in ([0-9.]+) s/.exec(line);
  assert.ok(m, `a candidate was proven: ${line}`);
  assert.equal(m[1], date, 'the track of the page\'s own date');
  // The proof ran off the page's thread: the game kept drawing frames all along.
  assert.ok(proving.length >= 2, `the proving card showed while the proof ran (${proving.length} looks)`);
  const first = proving[0];
  const lastLook = proving[proving.length - 1];
  assert.ok(lastLook.frames > first.frames, 'frames went on while the track was proven');
  assert.ok(proving.some((look) => look.workers > 0), 'the drives ran in workers');
  // Each worker goes once it has answered: none is left behind.
  const deadline = Date.now() + STEP_TIMEOUT_MS;
  while (page.workers().length > 0 && Date.now() < deadline) await sleep(50);
  assert.equal(page.workers().length, 0, 'no worker outlives its drive');
  results.proof = {
    date,
    candidate: Number(m[2]),
    seconds: Number(m[3]),
    wallMs,
    framesWhileProving: lastLook.frames - first.frames,
    msWhileProving: lastLook.at - first.at,
    framePeriodBeforeMs,
    framePeriodWhileProvingMs: lastLook.period,
    line,
  };
});

test('a drive that cannot run leaves the shipped track to be played', async () => {
  await startScreen();
  const date = await today();
  // The page names a program that is not there: every worker reports it could not load it.
  await page.evaluate(() => { window.Module.thisProgram = new URL('no-such-build/tether.js', location.href).href; });
  const { line } = await proveAndPlay();
  assert.match(line, new RegExp(`daily: ${date} shipped level ${FALLBACK_LEVEL} \\(no candidate proven\\)`));
  assert.match(line, /candidate 1: exit 127/, 'the worker\'s code came back');
  assert.doesNotMatch(line, /no child processes/, 'the drives were tried');
  results.fallback = { line };
});

test('a child in a worker gets its files and folders, and gives back its code and output', async () => {
  const cases = [
    { what: 'a race driven to its end', args: ['--headless', '--autoplay', '--level', '1', '--data-dir', '/data/a'],
      dirs: ['/data/a'], code: 0, stdout: /^result: finished level=1 /, stderr: /^$|^info: /m },
    { what: 'a level file copied in', args: ['--headless', '--level-file', '/in/broken.toml'],
      files: [{ path: '/in/broken.toml', text: 'not a level' }], code: 2, stdout: /^$/, stderr: /^\/in\/broken\.toml:1:5: / },
    // A refused command line is thrown, and a browser build catches no exceptions: the
    // game stops, and comes back as a process that aborted.
    { what: 'a level file that is not there', args: ['--headless', '--level-file', '/in/none.toml'],
      code: 134, stdout: /^$/, stderr: /^the game stopped: / },
  ];
  for (const c of cases) {
    const got = await page.evaluate((one) => new Promise((resolve) => {
      const worker = new Worker(window.Module.childWorker);
      worker.onmessage = (event) => {
        worker.terminate();
        resolve(event.data);
      };
      const files = (one.files || []).map((f) => ({ path: f.path, data: new TextEncoder().encode(f.text) }));
      const program = new URL(`${window.tether.version}/tether.js`, location.href).href;
      worker.postMessage({ program, args: one.args, files, dirs: one.dirs || [] });
    }), c);
    assert.equal(got.code, c.code, `${c.what}: the code (${got.stderr})`);
    assert.match(got.stdout, c.stdout, `${c.what}: standard output`);
    assert.match(got.stderr, c.stderr, `${c.what}: standard error`);
  }
});
