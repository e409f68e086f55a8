'use strict';
// The page's sound while the page is hidden: the game pauses its whole audio output, so
// the AudioContext is suspended together with game time, and both run again when the page
// shows. Played like web.page (Debian's Chromium on a phone's screen, driven by
// playwright-core), on a page of its own.
//
// TETHER_WEB_ROOT is the web build folder; its site/ is served on 127.0.0.1 only.

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { sleep, findOnPath, pollState, setHidden } = require('./browser-tools');

const ROOT = path.resolve(process.env.TETHER_WEB_ROOT || path.join(__dirname, '..', '..', 'build-web'));
const SITE = path.join(ROOT, 'site');
const VIEWPORT = { width: 390, height: 844 };
const LOAD_TIMEOUT_MS = 120000;
const STEP_TIMEOUT_MS = 60000;
const MIME = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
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

let server;
let context;
let page;
let cdp;
let userDataDir;

const state = () => page.evaluate(() => window.tether.state());

const waitForState = (predicate, what, timeoutMs = STEP_TIMEOUT_MS) => pollState(page, predicate, what, timeoutMs);

async function tap(x, y) {
  const point = [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
  await sleep(150);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}


test.before(async () => {
  assert.ok(fs.existsSync(path.join(SITE, 'index.html')), `index.html missing in ${SITE}: run make web`);
  const executablePath = findOnPath(['chromium', 'chromium-browser']);
  assert.ok(executablePath, 'Chromium is not on PATH: run scripts/web-test-setup.sh');
  server = await serve(SITE);
  userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tether-chromium-audio-'));
  context = await chromium.launchPersistentContext(userDataDir, {
    executablePath,
    headless: true,
    chromiumSandbox: !(process.getuid && process.getuid() === 0),
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update'],
    viewport: VIEWPORT,
    hasTouch: true,
    isMobile: true,
  });
  page = context.pages()[0] || (await context.newPage());
  cdp = await context.newCDPSession(page);
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html?seed=7`);
  await page.waitForSelector('#start.ready', { timeout: LOAD_TIMEOUT_MS });
  await tap(VIEWPORT.width / 2, VIEWPORT.height * 0.7);
  await waitForState((s) => s.ready && s.screen === 'start', 'the level start screen', LOAD_TIMEOUT_MS);
});

test.after(async () => {
  if (context) await context.close();
  if (server) server.close();
  if (userDataDir) fs.rmSync(userDataDir, { recursive: true, force: true });
});

test('a hidden page suspends the sound with the game, and showing it resumes both', async () => {
  await waitForState((s) => s.audio === 'running' && s.timeScale === 1, 'the sound to run after the tap');
  await setHidden(page, true);
  const hidden = await waitForState((s) => s.audio === 'suspended' && s.timeScale === 0,
    'the sound and the game to pause');
  await sleep(500);
  const still = await state();
  assert.equal(still.audio, 'suspended', 'the sound stays suspended while hidden');
  assert.equal(still.gameTime, hidden.gameTime, 'game time stands still');
  await setHidden(page, false);
  await waitForState((s) => s.audio === 'running' && s.timeScale === 1, 'the sound and the game to resume');
});
