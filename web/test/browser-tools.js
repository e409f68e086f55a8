'use strict';
// What the browser tests share: finding Chromium, serving the site, opening a phone-sized
// page, tapping it, waiting, polling the game's state, and telling the page it is hidden.

const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/// The first of `names` that is an executable on PATH, or null.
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

/// Polls the game's state on `page` until `predicate` holds; fails with the last state seen.
async function pollState(page, predicate, what, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  let last;
  while (Date.now() < deadline) {
    last = await page.evaluate(() => window.tether.state());
    if (predicate(last)) return last;
    await sleep(50);
  }
  assert.fail(`timed out waiting for ${what}; last state: ${JSON.stringify(last)}`);
}

/// Headless Chromium never hides its one tab, so the page is told it is hidden the way a
/// browser tells it: document.hidden and a "visibilitychange" event.
const setHidden = (page, hidden) => page.evaluate((h) => {
  if (h) {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
  } else {
    delete document.hidden;
    delete document.visibilityState;
  }
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

const MIME = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

/// Serves the files under `root` as they are (no compressed copies, nothing cached) on a
/// free port of 127.0.0.1; resolves to the listening server.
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

/// Headless Chromium as a touch phone of `viewport`, its profile in `userDataDir`: the
/// context, its one page and a DevTools session on it (for touches).
async function launchPhone(chromium, userDataDir, viewport) {
  const executablePath = findOnPath(['chromium', 'chromium-browser']);
  assert.ok(executablePath, 'Chromium is not on PATH: run scripts/web-test-setup.sh');
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath,
    headless: true,
    // Chromium's sandbox cannot start as root; everyone else keeps it.
    chromiumSandbox: !(process.getuid && process.getuid() === 0),
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update'],
    viewport,
    hasTouch: true,
    isMobile: true,
  });
  const page = context.pages()[0] || (await context.newPage());
  const cdp = await context.newCDPSession(page);
  return { context, page, cdp };
}

/// One finger down at (x, y) CSS pixels for 150 ms, through the DevTools session `cdp`.
async function tap(cdp, x, y) {
  const point = [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
  await sleep(150);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

module.exports = { sleep, findOnPath, pollState, setHidden, serve, launchPhone, tap };
