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
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { sleep, pollState, setHidden, serve, launchPhone, tap } = require('./browser-tools');

const ROOT = path.resolve(process.env.TETHER_WEB_ROOT || path.join(__dirname, '..', '..', 'build-web'));
const SITE = path.join(ROOT, 'site');
const VIEWPORT = { width: 390, height: 844 };
const LOAD_TIMEOUT_MS = 120000;
const STEP_TIMEOUT_MS = 60000;
let server;
let context;
let page;
let cdp;
let userDataDir;

const state = () => page.evaluate(() => window.tether.state());

const waitForState = (predicate, what, timeoutMs = STEP_TIMEOUT_MS) => pollState(page, predicate, what, timeoutMs);

const tapAt = (x, y) => tap(cdp, x, y);

test.before(async () => {
  assert.ok(fs.existsSync(path.join(SITE, 'index.html')), `index.html missing in ${SITE}: run make web`);
  server = await serve(SITE);
  userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tether-chromium-audio-'));
  ({ context, page, cdp } = await launchPhone(chromium, userDataDir, VIEWPORT));
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html?seed=7`);
  await page.waitForSelector('#start.ready', { timeout: LOAD_TIMEOUT_MS });
  await tapAt(VIEWPORT.width / 2, VIEWPORT.height * 0.7);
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
