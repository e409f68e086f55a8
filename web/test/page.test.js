'use strict';
// The page played by touch in Debian's Chromium on a phone's screen (390 x 844 CSS
// pixels, touch, mobile), driven by playwright-core. The tests run in order on one
// page, like one player: the start screen, a tap to play and a tap on START, a hold of
// the right half (which throws the hook), a look at the screen, a sound switch that must
// survive a reload, and a console that stayed free of errors all along.
//
// TETHER_WEB_ROOT is the web build folder (index.html, tether.js, tether.wasm, ...);
// it is served on 127.0.0.1 only. Timings go to <root>/test-output/timing.json.

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');

const ROOT = path.resolve(process.env.TETHER_WEB_ROOT || path.join(__dirname, '..', '..', 'build-web'));
const OUTPUT = path.join(ROOT, 'test-output');
const VIEWPORT = { width: 390, height: 844 };
const CHROMIUM_FLAGS = [
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];
// Software rendering is slow: waits are generous, and every one polls the game's state.
const LOAD_TIMEOUT_MS = 120000;
const STEP_TIMEOUT_MS = 60000;

const MIME = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.txt': 'text/plain; charset=utf-8',
};

function serve(root) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': MIME[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function findOnPath(names) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch (e) {
        // not here
      }
    }
  }
  return null;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let server;
let context;
let page;
let cdp;
let userDataDir;
let baseUrl;
const consoleErrors = [];
const timing = {};

async function state() {
  return page.evaluate(() => window.tether.state());
}

/// Polls the game's state until `predicate` holds; fails with the last state seen.
async function waitForState(predicate, what, timeoutMs = STEP_TIMEOUT_MS) {
  const deadline = Date.now() + timeoutMs;
  let last;
  while (Date.now() < deadline) {
    last = await state();
    if (predicate(last)) return last;
    await sleep(50);
  }
  assert.fail(`timed out waiting for ${what}; last state: ${JSON.stringify(last)}`);
}

async function touch(type, x, y) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }],
  });
}

/// A finger down and up again after `ms` (long enough to span several frames).
async function press(x, y, ms = 150) {
  await touch('touchStart', x, y);
  await sleep(ms);
  await touch('touchEnd', x, y);
}

function centre(rect) {
  return { x: rect.x + rect.width / 2, y: rect.y + rect.height / 2 };
}

async function pressButton(name) {
  const s = await waitForState((st) => st.buttons && st.buttons[name] && st.buttons[name].width > 0
    && st.buttons[name].x >= 0, `the ${name} button`);
  const c = centre(s.buttons[name]);
  await press(c.x, c.y);
}

/// Loads the page and waits for its tap-to-play screen.
async function openPage() {
  const begin = Date.now();
  await page.goto(`${baseUrl}/index.html?seed=7`);
  await page.waitForSelector('#start.ready', { timeout: LOAD_TIMEOUT_MS });
  return Date.now() - begin;
}

/// Taps the tap-to-play screen and waits for the level's own start screen.
async function tapToPlay() {
  await press(VIEWPORT.width / 2, VIEWPORT.height * 0.7);
  return waitForState((s) => s.ready && s.screen === 'start' && s.buttons.start && s.buttons.start.width > 0,
    'the level start screen', LOAD_TIMEOUT_MS);
}

test.before(async () => {
  fs.mkdirSync(OUTPUT, { recursive: true });
  for (const file of ['index.html', 'tether.js', 'tether.wasm', 'tether.data'])
    assert.ok(fs.existsSync(path.join(ROOT, file)), `${file} missing in ${ROOT}: run make web`);
  const executablePath = findOnPath(['chromium', 'chromium-browser']);
  assert.ok(executablePath, 'Chromium is not on PATH: run scripts/web-test-setup.sh');

  server = await serve(ROOT);
  baseUrl = `http://127.0.0.1:${server.address().port}`;
  userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tether-chromium-'));
  context = await chromium.launchPersistentContext(userDataDir, {
    executablePath,
    headless: true,
    // Chromium's sandbox cannot start as root; everyone else keeps it.
    chromiumSandbox: !(process.getuid && process.getuid() === 0),
    args: CHROMIUM_FLAGS,
    viewport: VIEWPORT,
    deviceScaleFactor: 2,
    hasTouch: true,
    isMobile: true,
  });
  page = context.pages()[0] || (await context.newPage());
  page.on('console', (m) => {
    if (m.type() === 'error') consoleErrors.push(m.text());
  });
  page.on('pageerror', (e) => consoleErrors.push(`uncaught: ${e.message}`));
  cdp = await context.newCDPSession(page);
});

test.after(async () => {
  fs.writeFileSync(path.join(OUTPUT, 'timing.json'), JSON.stringify(timing, null, 2) + '\n');
  if (context) await context.close();
  if (server) server.close();
  if (userDataDir) fs.rmSync(userDataDir, { recursive: true, force: true });
});

test('the start screen appears', async () => {
  timing.loadMs = await openPage();
  assert.equal(await page.isVisible('#start .play'), true);
  assert.match(await page.textContent('#start .play'), /TAP TO PLAY/);
  const s = await state();
  assert.equal(s.started, false);
  assert.equal(s.ready, false, 'the game waits for the tap');
});

test('a tap on start starts the race', async () => {
  const begin = Date.now();
  let s = await tapToPlay();
  timing.tapToLevelMs = Date.now() - begin;
  assert.equal(await page.isVisible('#start'), false);
  assert.match(s.scene, /^Level_\d$/);
  assert.equal(s.playing, false, 'the car waits for START');
  assert.deepEqual(s.screenPixels, [VIEWPORT.width * 2, VIEWPORT.height * 2], 'the canvas fills the screen');
  assert.equal(s.audio, 'running', 'sound started with the tap');
  await pressButton('start');
  s = await waitForState((st) => st.playing, 'the race to start');
  assert.equal(s.screen, 'race');
  assert.equal(s.alive, true);
});

test('holding the right half throws the hook', async () => {
  const before = await state();
  assert.equal(before.hook.out, false);
  await touch('touchStart', VIEWPORT.width * 0.8, VIEWPORT.height * 0.6);
  let thrown;
  try {
    thrown = await waitForState((s) => s.hook.out || s.hook.grapped || s.hook.slinging, 'the hook to be thrown', 10000);
  } finally {
    await touch('touchEnd', 0, 0);
  }
  assert.ok(thrown.frame > before.frame);
  // Timing of a running race: the game's work per frame, and the frames' period.
  await sleep(2000);
  const s = await state();
  timing.frameWorkMs = Number(s.frameWorkMs.toFixed(2));
  timing.framePeriodMs = Number(s.framePeriodMs.toFixed(2));
  timing.drawingBuffer = s.screenPixels;
});

test('a screenshot is not blank', async () => {
  const png = await page.screenshot({ path: path.join(OUTPUT, 'race.png') });
  // The browser decodes the picture in a page of its own and counts its colours.
  const probe = await context.newPage();
  try {
    const colours = await probe.evaluate(async (data) => {
      const img = new Image();
      img.src = `data:image/png;base64,${data}`;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const px = g.getImageData(0, 0, c.width, c.height).data;
      const seen = new Set();
      for (let i = 0; i < px.length; i += 4 * 7) seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
      return seen.size;
    }, png.toString('base64'));
    assert.ok(colours > 100, `only ${colours} colours on screen`);
  } finally {
    await probe.close();
  }
});

test('hiding the page pauses the game and showing it resumes', async () => {
  // Headless Chromium never hides its one tab, so the page is told it is hidden the way a
  // browser tells it: document.hidden and a "visibilitychange" event.
  const setHidden = (hidden) => page.evaluate((h) => {
    if (h) {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    } else {
      delete document.hidden;
      delete document.visibilityState;
    }
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  assert.equal((await state()).timeScale, 1);
  await setHidden(true);
  const paused = await waitForState((s) => s.timeScale === 0, 'the game to pause');
  await sleep(500);
  assert.equal((await state()).gameTime, paused.gameTime, 'game time stands still');
  await setHidden(false);
  await waitForState((s) => s.timeScale === 1, 'the game to resume');
});

test('a setting changed survives a reload', async () => {
  let s = await state();
  const sound = s.sound;
  await pressButton('settings');
  // The buttons slide in from the left edge.
  await waitForState((st) => st.buttons.sound && st.buttons.sound.x > 0, 'the settings panel to open');
  await sleep(400);
  await pressButton('sound');
  s = await waitForState((st) => st.sound !== sound, 'the sound switch to change');
  assert.equal(s.sound, !sound);
  // Saved at the end of the frame, kept by the browser in the next one.
  await waitForState(() => true, 'a frame');
  await sleep(300);
  const saved = await page.evaluate(() => {
    for (let i = 0; i < localStorage.length; i++)
      if (localStorage.key(i).startsWith('tether:')) return localStorage.getItem(localStorage.key(i));
    return null;
  });
  assert.match(saved || '', new RegExp(`^Sound=${sound ? 0 : 1}$`, 'm'));

  await page.reload();
  await page.waitForSelector('#start.ready', { timeout: LOAD_TIMEOUT_MS });
  s = await tapToPlay();
  assert.equal(s.sound, !sound, 'the switch kept its place');
});

test('a tab never saves over progress another tab saved after it started', async () => {
  const firstWarnings = [];
  page.on('console', (m) => {
    if (m.text().includes('another tab')) firstWarnings.push(m.text());
  });
  const keyAndCopy = () => {
    for (let i = 0; i < localStorage.length; i++) {
      const key = localStorage.key(i);
      if (key.startsWith('tether:')) return [key, localStorage.getItem(key)];
    }
    return [null, null];
  };
  const [key, copy] = await page.evaluate(keyAndCopy);
  assert.ok(key, 'this tab has saved before');

  // Another tab of the site saves newer progress (more coins) and is closed again.
  const other = await context.newPage();
  await other.goto(`${baseUrl}/index.html?seed=7`);
  const newer = copy.replace(/^Money=.*$/m, '') .replace(/\n*$/, '\n') + 'Money=4321\n';
  await other.evaluate(([k, v]) => localStorage.setItem(k, v), [key, newer]);
  await other.close();

  // This tab, started before that save, turns a switch: its save must leave the copy alone.
  await page.bringToFront();
  // The start screen covers the settings button: race first, as a player would.
  await pressButton('start');
  const s = await waitForState((st) => st.playing, 'the race to start');
  await pressButton('settings');
  await waitForState((st) => st.buttons.vibration && st.buttons.vibration.x > 0, 'the settings panel to open');
  await sleep(400);
  await pressButton('vibration');
  await waitForState((st) => st.vibro !== s.vibro, 'the vibration switch to change');
  await waitForState(() => true, 'a frame');
  await sleep(300);
  assert.equal((await page.evaluate(keyAndCopy))[1], newer, 'the older tab wrote over the newer save');
  assert.equal(firstWarnings.length, 1, `said once: ${JSON.stringify(firstWarnings)}`);
});

test('the console shows no errors', () => {
  assert.deepEqual(consoleErrors, []);
});
