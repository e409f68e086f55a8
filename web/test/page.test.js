'use strict';
// The page played by touch in Debian's Chromium on a phone's screen (390 x 844 CSS
// pixels, touch, mobile), driven by playwright-core. The tests run in order on one
// page, like one player: a first visit (what it downloads, the icons it installs with),
// the start screen, a tap to play and a tap on START, full screen given up and offered
// again, a hold of the right half (the hook shows in the very next frame), a look at the
// screen, a notch kept clear of, a lost and restored WebGL context, the phone turned sideways, a hidden page, a
// sound switch that must survive a reload, the drawing buffer at each density, a reload
// with no network, a new build served over the old one, first visits on slow networks,
// and a console that stayed free of errors all along.
//
// TETHER_WEB_ROOT is the web build folder; its site/ is copied to a folder of the test's
// own and served from there by web/tools/serve_site.py (what `make serve-web` runs), on
// 127.0.0.1 only, at TETHER_WEB_TEST_PORT (default: any free port). The page is opened
// with its drawing buffer pinned at the screen's density (?scale=2), so that no test
// depends on how fast this machine draws. Sizes and timings go to
// <root>/test-output/timing.json.

const test = require('node:test');
const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { sleep, findOnPath, pollState, setHidden } = require('./browser-tools');

const ROOT = path.resolve(process.env.TETHER_WEB_ROOT || path.join(__dirname, '..', '..', 'build-web'));
const SITE = path.join(ROOT, 'site');
const SOURCE = path.resolve(__dirname, '..');
const TOOLS = path.join(SOURCE, 'tools');
const PYTHON = process.env.TETHER_WEB_PYTHON || 'python3';
const OUTPUT = path.join(ROOT, 'test-output');
const VIEWPORT = { width: 390, height: 844 };
const SIDEWAYS = { width: 844, height: 390 };
const DEVICE_SCALE = 2;
const FIRST_VISIT_LIMIT = 600 * 1000;  // bytes, compressed, the offline copy included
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
// Phone networks, as Chromium emulates them: slow 4G (1.6 Mbit/s down, 750 kbit/s up,
// 150 ms round trips) and slow 3G (400 kbit/s both ways, 400 ms).
const NETWORKS = {
  slow4g: { offline: false, latency: 150, downloadThroughput: 1600000 / 8, uploadThroughput: 750000 / 8 },
  slow3g: { offline: false, latency: 400, downloadThroughput: 400000 / 8, uploadThroughput: 400000 / 8 },
};

/// The site's server, with the responses it logged ({ path, status, encoding, bytes }).
class SiteServer {
  constructor(folder) {
    this.folder = folder;
    this.responses = [];
    this.port = Number(process.env.TETHER_WEB_TEST_PORT || 0);
  }
  start() {
    return new Promise((resolve, reject) => {
      this.process = childProcess.spawn(PYTHON, [path.join(TOOLS, 'serve_site.py'), '--port', String(this.port), this.folder],
        { stdio: ['ignore', 'pipe', 'pipe'] });
      let err = '';
      this.process.stderr.on('data', (chunk) => {
        err += chunk;
        let line;
        while ((line = err.indexOf('\n')) >= 0) {
          const m = /^serve: (\S+) (\S+) (\d+) (\S+) (\d+)$/.exec(err.slice(0, line));
          if (m) this.responses.push({ path: m[2], status: Number(m[3]), encoding: m[4], bytes: Number(m[5]) });
          err = err.slice(line + 1);
        }
      });
      this.process.stdout.once('data', (chunk) => {
        const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(chunk));
        if (!m) return reject(new Error(`server said: ${chunk}`));
        this.port = Number(m[1]);
        resolve(`http://127.0.0.1:${this.port}`);
      });
      this.process.once('exit', (code) => reject(new Error(`server stopped (${code})`)));
    });
  }
  stop() {
    if (!this.process) return Promise.resolve();
    const p = new Promise((resolve) => this.process.once('exit', resolve));
    this.process.kill('SIGTERM');
    this.process = null;
    return p;
  }
}

function copySite(from, to) {
  fs.rmSync(to, { recursive: true, force: true });
  fs.cpSync(from, to, { recursive: true });
}

let server;
let served;
let context;
let page;
let cdp;
let userDataDir;
let baseUrl;
let executablePath;
const consoleErrors = [];
const timing = {};

async function launch(dir) {
  const ctx = await chromium.launchPersistentContext(dir, {
    executablePath,
    headless: true,
    // Chromium's sandbox cannot start as root; everyone else keeps it.
    chromiumSandbox: !(process.getuid && process.getuid() === 0),
    args: CHROMIUM_FLAGS,
    viewport: VIEWPORT,
    deviceScaleFactor: DEVICE_SCALE,
    hasTouch: true,
    isMobile: true,
  });
  const p = ctx.pages()[0] || (await ctx.newPage());
  return { ctx, p };
}

async function state() {
  return page.evaluate(() => window.tether.state());
}

/// Polls the game's state until `predicate` holds; fails with the last state seen.
const waitForState = (predicate, what, timeoutMs = STEP_TIMEOUT_MS) => pollState(page, predicate, what, timeoutMs);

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
  await page.goto(`${baseUrl}/index.html?seed=7&scale=${DEVICE_SCALE}`);
  await page.waitForSelector('#start.ready', { timeout: LOAD_TIMEOUT_MS });
  return Date.now() - begin;
}

/// Taps the tap-to-play screen and waits for the level's own start screen.
async function tapToPlay() {
  const size = page.viewportSize();
  await press(size.width / 2, size.height * 0.7);
  return waitForState((s) => s.ready && s.screen === 'start' && s.buttons.start && s.buttons.start.width > 0,
    'the level start screen', LOAD_TIMEOUT_MS);
}

/// Reloads, taps to play and presses START: a race from its beginning.
async function freshRace() {
  await page.reload();
  await page.waitForSelector('#start.ready', { timeout: LOAD_TIMEOUT_MS });
  await tapToPlay();
  await pressButton('start');
  return waitForState((st) => st.playing && st.alive, 'the race to start');
}

/// The colours the screen shows, counted in a page of its own.
async function coloursOnScreen(file) {
  const png = await page.screenshot({ path: path.join(OUTPUT, file) });
  const probe = await context.newPage();
  try {
    return await probe.evaluate(async (data) => {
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
  } finally {
    await probe.close();
  }
}

/// Waits until the service worker of version `version` controls nothing but has the
/// whole site cached and is the active one.
async function waitForWorker(version) {
  const deadline = Date.now() + LOAD_TIMEOUT_MS;
  while (Date.now() < deadline) {
    const ready = await page.evaluate(async (v) => {
      const r = await navigator.serviceWorker.getRegistration();
      if (!r || !r.active || r.installing || r.waiting) return false;
      return caches.has(`tether-${v}`);
    }, version);
    if (ready) return;
    await sleep(100);
  }
  assert.fail(`the worker of ${version} never took over`);
}

function versionOf(folder) {
  return /<meta name="tether-version" content="([0-9a-f]+)">/.exec(fs.readFileSync(path.join(folder, 'index.html'), 'utf8'))[1];
}

test.before(async () => {
  fs.mkdirSync(OUTPUT, { recursive: true });
  for (const file of ['index.html', 'sw.js', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'])
    assert.ok(fs.existsSync(path.join(SITE, file)), `${file} missing in ${SITE}: run make web`);
  executablePath = findOnPath(['chromium', 'chromium-browser']);
  assert.ok(executablePath, 'Chromium is not on PATH: run scripts/web-test-setup.sh');

  served = fs.mkdtempSync(path.join(os.tmpdir(), 'tether-site-'));
  copySite(SITE, path.join(served, 'site'));
  server = new SiteServer(path.join(served, 'site'));
  baseUrl = await server.start();
  userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tether-chromium-'));
  ({ ctx: context, p: page } = await launch(userDataDir));
  page.on('console', (m) => {
    if (m.type() === 'error') consoleErrors.push(m.text());
  });
  page.on('pageerror', (e) => consoleErrors.push(`uncaught: ${e.message}`));
  cdp = await context.newCDPSession(page);
});

test.after(async () => {
  fs.writeFileSync(path.join(OUTPUT, 'timing.json'), JSON.stringify(timing, null, 2) + '\n');
  if (context) await context.close();
  if (server) await server.stop();
  if (userDataDir) fs.rmSync(userDataDir, { recursive: true, force: true });
  if (served) fs.rmSync(served, { recursive: true, force: true });
});

test('a first visit downloads the game and its offline copy, compressed, within 600 KB', async () => {
  timing.loadMs = await openPage();
  assert.equal(await page.isVisible('#start .play'), true);
  assert.match(await page.textContent('#start .play'), /TAP TO PLAY/);
  const s = await state();
  assert.equal(s.started, false);
  assert.equal(s.ready, false, 'the game waits for the tap');
  await page.waitForFunction(() => window.tether.offline, null, { timeout: LOAD_TIMEOUT_MS });
  // The loading bar counted every byte of every game file.
  const loading = await page.evaluate(() => window.tether.loading);
  const version = versionOf(path.join(served, 'site'));
  const sizes = ['tether.js', 'tether.wasm', 'tether.data']
    .reduce((sum, f) => sum + fs.statSync(path.join(served, 'site', version, f)).size, 0);
  assert.deepEqual(loading, { total: sizes, done: sizes });

  const got = server.responses.filter((r) => r.status === 200);
  const total = got.reduce((sum, r) => sum + r.bytes, 0);
  timing.firstVisit = { bytes: total, files: got };
  const game = got.filter((r) => /^\/[0-9a-f]{12}\/tether\./.test(r.path));
  assert.deepEqual(game.map((r) => r.path.split('/').pop()).sort(), ['tether.data', 'tether.js', 'tether.wasm'],
    'each game file downloaded once: the worker takes what the page already has');
  for (const r of game) assert.notEqual(r.encoding, '-', `${r.path} came compressed`);
  assert.ok(total <= FIRST_VISIT_LIMIT, `a first visit downloads ${total} bytes`);
});

test('the manifest installs full screen, upright, with icons that load', async () => {
  const icons = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    const manifest = await (await fetch(link.href)).json();
    const out = { display: manifest.display, orientation: manifest.orientation, icons: [] };
    const load = (src) => new Promise((resolve) => {
      const img = new Image();
      img.onload = () => resolve([img.naturalWidth, img.naturalHeight]);
      img.onerror = () => resolve(null);
      img.src = new URL(src, link.href).href;
    });
    for (const icon of manifest.icons) out.icons.push({ ...icon, loaded: await load(icon.src) });
    out.touchIcon = await load(document.querySelector('link[rel="apple-touch-icon"]').href);
    return out;
  });
  assert.equal(icons.display, 'fullscreen');
  assert.equal(icons.orientation, 'portrait');
  for (const size of [192, 512]) {
    for (const purpose of ['any', 'maskable']) {
      const icon = icons.icons.find((i) => i.sizes === `${size}x${size}` && i.purpose === purpose);
      assert.ok(icon, `a ${purpose} icon of ${size} px`);
      assert.equal(icon.type, 'image/png');
      assert.deepEqual(icon.loaded, [size, size], `${icon.src} loads at its size`);
    }
  }
  assert.ok(icons.touchIcon && icons.touchIcon[0] >= 180, 'a home-screen icon link for browsers without manifests');
});

test('a tap on start starts the race; full screen, once left, comes back on the next tap', async () => {
  const begin = Date.now();
  let s = await tapToPlay();
  timing.tapToLevelMs = Date.now() - begin;
  assert.equal(await page.isVisible('#start'), false);
  assert.match(s.scene, /^Level_\d$/);
  assert.equal(s.playing, false, 'the car waits for START');
  assert.deepEqual(s.screenPixels, [VIEWPORT.width * DEVICE_SCALE, VIEWPORT.height * DEVICE_SCALE], 'the canvas fills the screen');
  assert.equal(s.audio, 'running', 'sound started with the tap');
  await waitForState((st) => st.fullscreen, 'full screen after the first tap');
  // A back gesture leaves full screen.
  await page.evaluate(() => document.exitFullscreen());
  await waitForState((st) => !st.fullscreen, 'full screen to end');
  await pressButton('start');
  s = await waitForState((st) => st.playing, 'the race to start');
  assert.equal(s.screen, 'race');
  assert.equal(s.alive, true);
  await waitForState((st) => st.fullscreen, 'full screen again after the next tap');
});

test('holding the right half throws the hook, shown in the next frame', async () => {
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
  const frames = await page.evaluate(() => window.tether.touchToHookFrames);
  timing.touchToHookFrames = frames;
  timing.touchToHookMs = await page.evaluate(() => window.tether.touchToHookMs);
  assert.equal(frames, 1, 'the first frame after the touch shows the hook');
  // Timing of a running race: the game's work per frame, and the frames' period.
  await sleep(2000);
  const s = await state();
  timing.frameWorkMs = Number(s.frameWorkMs.toFixed(2));
  timing.framePeriodMs = Number(s.framePeriodMs.toFixed(2));
  timing.drawingBuffer = s.screenPixels;
});

test('a screenshot is not blank', async () => {
  const colours = await coloursOnScreen('race.png');
  assert.ok(colours > 100, `only ${colours} colours on screen`);
});

test('the screens keep clear of a notch and a home bar', async () => {
  const before = (await state()).buttons.settings;
  // What env(safe-area-inset-*) gives on a phone with a notch (headless Chromium has none).
  await page.evaluate(() => { window.Module.safeArea = [0, 47, 0, 34]; });
  const moved = await waitForState((st) => st.buttons.settings && st.buttons.settings.y >= before.y + 40,
    'the settings button to move below the notch');
  assert.ok(moved.buttons.settings.y >= 47, `the settings button at y = ${moved.buttons.settings.y}`);
  await page.evaluate(() => { window.Module.safeArea = [0, 0, 0, 0]; });
  await waitForState((st) => Math.abs(st.buttons.settings.y - before.y) < 1, 'the settings button to move back');
});

test('a lost WebGL context is rebuilt and the game draws again', async () => {
  const before = await state();
  assert.equal(before.gl.objects, true);
  await page.evaluate(() => {
    window.__loseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
    window.__loseContext.loseContext();
  });
  const lost = await waitForState((s) => s.gl.lost && !s.gl.objects, 'the game to see the loss');
  await sleep(300);
  assert.ok((await state()).frame > lost.frame, 'the game goes on while nothing is drawn');
  await page.evaluate(() => window.__loseContext.restoreContext());
  const back = await waitForState((s) => !s.gl.lost && s.gl.objects && s.gl.rebuilds === before.gl.rebuilds + 1,
    'the GL objects to be made again');
  await waitForState((s) => s.frame > back.frame + 5, 'a few frames drawn');
  const colours = await coloursOnScreen('after-context-loss.png');
  assert.ok(colours > 100, `only ${colours} colours on screen after the context came back`);
});

test('held sideways: a notice to turn, and when the player insists, the halves of the whole screen', async () => {
  await page.setViewportSize(SIDEWAYS);
  let s = await waitForState((st) => st.covered && st.timeScale === 0, 'the notice to cover and pause the game');
  assert.equal(await page.isVisible('#turn'), true);
  await page.screenshot({ path: path.join(OUTPUT, 'turn.png') });
  const readable = await page.evaluate(() => ({
    text: parseFloat(getComputedStyle(document.querySelector('#turn p')).fontSize),
    button: document.getElementById('sideways').getBoundingClientRect().height,
  }));
  assert.ok(readable.text >= 16, `notice text of ${readable.text} px`);
  assert.ok(readable.button >= 40, `a button ${readable.button} px high`);
  const button = await page.evaluate(() => {
    const r = document.getElementById('sideways').getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  });
  await press(button.x, button.y);
  s = await waitForState((st) => !st.covered && st.timeScale === 1, 'the game to run sideways');
  assert.equal(await page.isVisible('#turn'), false);
  await waitForState((st) => st.screenPixels[0] === SIDEWAYS.width * st.pixelRatio, 'the canvas to fill the width');

  // A fresh race, sideways: a thumb at each very edge throws the hook.
  await freshRace();
  assert.equal(await page.isVisible('#turn'), false, 'the choice holds over a reload');
  for (const x of [1, SIDEWAYS.width - 1]) {
    await waitForState((st) => !st.hook.out && !st.hook.grapped && !st.hook.slinging, 'the hook to be back');
    await touch('touchStart', x, SIDEWAYS.height / 2);
    try {
      s = await waitForState((st) => st.hook.out || st.hook.grapped || st.hook.slinging || !st.alive,
        `the hook thrown from x = ${x}`, 10000);
    } finally {
      await touch('touchEnd', 0, 0);
    }
    assert.equal(s.alive, true, 'the car still races');
  }
  await page.screenshot({ path: path.join(OUTPUT, 'sideways.png') });
  await page.setViewportSize(VIEWPORT);
});

test('hiding the page pauses the game and showing it resumes', async () => {
  assert.equal((await state()).timeScale, 1);
  await setHidden(page, true);
  const paused = await waitForState((s) => s.timeScale === 0, 'the game to pause');
  await sleep(500);
  assert.equal((await state()).gameTime, paused.gameTime, 'game time stands still');
  await setHidden(page, false);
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
      if (localStorage.key(i).startsWith('tether:') && localStorage.key(i) !== 'tether:sideways')
        return localStorage.getItem(localStorage.key(i));
    return null;
  });
  assert.match(saved || '', new RegExp(`^Sound=${sound ? 0 : 1}$`, 'm'));

  await page.reload();
  await page.waitForSelector('#start.ready', { timeout: LOAD_TIMEOUT_MS });
  s = await tapToPlay();
  assert.equal(s.sound, !sound, 'the switch kept its place');
});

test('the drawing buffer follows a pinned density; frame times at each', async () => {
  timing.byPixelRatio = {};
  await pressButton('start');
  await waitForState((st) => st.playing, 'the race to start');
  for (const ratio of [2, 1.5, 1]) {
    await page.evaluate((r) => window.tether.pinPixelRatio(r), ratio);
    await waitForState((st) => st.screenPixels[0] === Math.round(VIEWPORT.width * ratio)
      && st.screenPixels[1] === Math.round(VIEWPORT.height * ratio), `a drawing buffer at ${ratio}`);
    await page.evaluate((r) => window.tether.pinPixelRatio(r), ratio);  // the measures start here
    await sleep(3000);
    const s = await state();
    timing.byPixelRatio[ratio] = {
      buffer: s.screenPixels,
      framePeriodMs: Number(s.framePeriodMs.toFixed(2)),
      fps: Number((1000 / s.framePeriodMs).toFixed(1)),
      frameWorkMs: Number(s.frameWorkMs.toFixed(2)),
      screen: s.screen,
    };
  }
  // Unpinned, frames choose: what this machine settles at, for the record.
  await page.evaluate(() => window.tether.pinPixelRatio(0));
  await sleep(4000);
  timing.chosenPixelRatio = (await state()).pixelRatio;
});

test('with no network at all the page still starts', async () => {
  await waitForWorker(versionOf(path.join(served, 'site')));
  await server.stop();
  try {
    await page.reload();
    await page.waitForSelector('#start.ready', { timeout: LOAD_TIMEOUT_MS });
    const s = await tapToPlay();
    assert.match(s.scene, /^Level_\d$/);
  } finally {
    baseUrl = await server.start();
  }
});

test('a new build served over the old one runs whole from the second reload on', async () => {
  const site = path.join(served, 'site');
  const a = versionOf(site);
  const fresh = path.join(served, 'site-b');
  const made = childProcess.spawnSync(PYTHON, [path.join(TOOLS, 'make_site.py'), '--game', ROOT, '--page', SOURCE,
    '--icons', path.join(ROOT, 'icons'), '--licence', path.join(SITE, 'DejaVu-font-licence.txt'), '--out', fresh,
    '--stamp', 'a second build'], { encoding: 'utf8' });
  assert.equal(made.status, 0, made.stderr);
  const b = versionOf(fresh);
  assert.notEqual(a, b);
  // The server now has B only: the page of A must find everything of A in its cache.
  copySite(fresh, site);

  await page.reload();
  await page.waitForSelector('#start.ready', { timeout: LOAD_TIMEOUT_MS });
  assert.equal(await page.evaluate(() => window.tether.version), a, 'the first reload still runs the cached build');
  await waitForWorker(b);

  await page.reload();
  await page.waitForSelector('#start.ready', { timeout: LOAD_TIMEOUT_MS });
  const loaded = await page.evaluate(() => ({
    version: window.tether.version,
    files: performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname)
      .filter((p) => /\/tether\.(js|wasm|data)$/.test(p)),
  }));
  assert.equal(loaded.version, b, 'the second reload runs the new build');
  assert.equal(loaded.files.length, 3);
  for (const f of loaded.files) assert.ok(f.startsWith(`/${b}/`), `${f} is of the new build`);
  const s = await tapToPlay();
  assert.match(s.scene, /^Level_\d$/);
  const caches = await page.evaluate(() => caches.keys());
  assert.ok(caches.includes(`tether-${b}`), 'the new build is cached');
});

test('a first visit on slow phone networks', async () => {
  timing.readyMs = {};
  for (const [name, conditions] of Object.entries(NETWORKS)) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tether-chromium-slow-'));
    const { ctx, p } = await launch(dir);
    try {
      const session = await ctx.newCDPSession(p);
      await session.send('Network.enable');
      await session.send('Network.emulateNetworkConditions', conditions);
      const begin = Date.now();
      await p.goto(`${baseUrl}/index.html?seed=7`);
      await p.waitForSelector('#start.ready', { timeout: LOAD_TIMEOUT_MS });
      timing.readyMs[name] = Date.now() - begin;
    } finally {
      await ctx.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  }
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
