'use strict';
// What the browser tests share: finding Chromium, waiting, polling the game's state, and
// telling the page it is hidden.

const assert = require('node:assert/strict');
const fs = require('node:fs');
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

module.exports = { sleep, findOnPath, pollState, setHidden };
