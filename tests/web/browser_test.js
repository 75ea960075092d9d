// The game in a phone's browser, played by touch: Debian's chromium, headless,
// on the staged build (build/web/), at 390 x 844 CSS pixels and 3 pixels to
// each. One visit plays in order: the page loads with no console error, PLAY
// is tapped where a finger would tap it, a drag turns the view and the
// release throws, the canvas shows a picture, a hidden page pauses; then,
// with the server stopped, a reload starts the game from the service
// worker's files: the player's own game, which the first visit (a link, on a
// store in memory) left as it was. Last, a browser that keeps nothing (no
// IndexedDB) still plays, and says so once.
//
// Every wait is on a condition read through window.gemspire (the state dump,
// a widget's place, whether the saves are stored), never a fixed sleep.
//
//   node --test tests/web/browser_test.js    (site: GEMSPIRE_WEB_SITE, else build/web)
'use strict';

const assert = require('node:assert/strict');
const path = require('path');
const {test} = require('node:test');
const {PHONE, ROOT, decodePng, launch, nextFrame, screenIs, serve, settledWidget, state, until, watchErrors} =
    require('./chromium.js');

const SITE = process.env.GEMSPIRE_WEB_SITE || path.join(ROOT, 'build', 'web');

// How many distinct colours (4 bits a channel) a grid of samples of the
// page's screenshot holds.
async function coloursOnScreen(page) {
  const png = (await page.screenshot()).toString('base64');
  return page.evaluate(async ([decode, data]) => {
    const image = await eval(`(${decode})`)(data);
    const pixels = image.data;
    const colours = new Set();
    for (let y = 0; y < image.height; y += 16)
      for (let x = 0; x < image.width; x += 16) {
        const i = 4 * (y * image.width + x);
        colours.add((pixels[i] >> 4) * 256 + (pixels[i + 1] >> 4) * 16 + (pixels[i + 2] >> 4));
      }
    return colours.size;
  }, [decodePng.toString(), png]);
}

test('the game in a phone browser', async (t) => {
  const server = await serve(SITE);
  const browser = await launch();
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const errors = [];
  watchErrors(page, errors);
  try {
    await t.test('the page loads and shows the menu with no console error', async () => {
      await page.goto(`${server.url}?seed=5&level=3&skip-tutorial`);
      await until(page, 'the menu', ...screenIs('menu'));
      const s = await state(page);
      assert.equal(s.level, 3);
      assert.deepEqual(errors, []);
    });

    await t.test('PLAY tapped by touch starts the level', async () => {
      const play = await settledWidget(page, 'playButton');
      await page.touchscreen.tap(play.x + play.width / 2, play.y + play.height / 2);
      await until(page, 'the level to start', ...screenIs('playing'));
    });

    await t.test('a drag turns the view and the release throws', async () => {
      await settledWidget(page, 'pauseButton');  // the game's controls are in
      const before = await state(page);
      const cdp = await context.newCDPSession(page);
      const touch = (type, x) => cdp.send('Input.dispatchTouchEvent', {type, touchPoints: type === 'touchEnd' ? [] : [{x, y: 560, id: 1}]});
      await touch('touchStart', 150);
      for (let x = 160; x <= 250; x += 10) {
        await touch('touchMove', x);
        await nextFrame(page);
      }
      await touch('touchEnd');
      const after = await until(page, 'a throw after the release', (throws) => {
        const s = JSON.parse(window.gemspire.state());
        return s.throws > throws ? s : null;
      }, before.throws);
      assert.notEqual(after.camera.yaw, before.camera.yaw, 'the drag turned the view');
      assert.equal(after.throws, before.throws + 1);
    });

    await t.test('the canvas shows a picture', async () => {
      assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display), 'none');
      // A blank canvas has one colour and the loading screen's gradient under 30;
      // the game's sky, column, jewels and buttons give a couple of hundred.
      const colours = await coloursOnScreen(page);
      assert.ok(colours >= 64, `only ${colours} colours on the screen`);
    });

    await t.test('a hidden page pauses the game', async () => {
      await page.evaluate(() => {
        Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
        Object.defineProperty(document, 'hidden', {value: true, configurable: true});
        document.dispatchEvent(new Event('visibilitychange'));
      });
      await until(page, 'the pause menu', ...screenIs('paused'));
      await page.evaluate(() => {
        delete document.visibilityState;
        delete document.hidden;
        document.dispatchEvent(new Event('visibilitychange'));
      });
    });

    await t.test("a reload with no network starts the player's own game from the store", async () => {
      await until(page, 'the service worker', () => navigator.serviceWorker && navigator.serviceWorker.controller);
      await server.stop();
      await page.goto(server.url);  // no address parameters: what it shows comes from the store
      await until(page, 'the first lesson, offline', ...screenIs('tutorial'));
      const s = await state(page);
      assert.equal(s.prefs.Level, 1, "the link's level 3 was not kept");
      assert.equal(s.prefs.Education, 0);
      await until(page, 'the saves to be stored', () => window.gemspire.saved());
      assert.ok(!s.log.some((line) => line.startsWith('Progress will not be kept')), 'storage worked');
      assert.deepEqual(errors, []);
    });

    await t.test('where the browser keeps nothing the game plays and says so once', async () => {
      const closed = await browser.newContext(PHONE);
      await closed.addInitScript(() => Object.defineProperty(window, 'indexedDB', {get: () => undefined}));
      const page = await closed.newPage();
      page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
      const again = await serve(SITE);  // the first server was stopped above
      try {
        await page.goto(again.url);
        await until(page, 'the first lesson', ...screenIs('tutorial'));
        const said = (await state(page)).log.filter((line) => line.startsWith('Progress will not be kept'));
        assert.equal(said.length, 1);
        assert.equal(await page.textContent('#notice'), said[0]);
        assert.ok(await page.isVisible('#notice'));
        assert.deepEqual(errors, []);
      } finally {
        await closed.close();
        await again.stop();
      }
    });
  } finally {
    await browser.close();
    await server.stop();
  }
});
