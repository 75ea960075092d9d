// The page's render scale in a phone's browser: at 390 x 844 CSS pixels and 3
// pixels each, SwiftShader cannot draw 60 frames a second at full resolution,
// so the game draws fewer pixels. The state dump says the scale, between one
// pixel per CSS pixel and the device's three; the screen's size and pixel
// ratio in the dump stay the full canvas's; the canvas's drawing buffer is the
// smaller one, stretched over the same place; and a widget's rectangle (and
// so a tap on it) stays where the widget is drawn.
//
//   node --test tests/web/render_scale_test.js    (site: GEMSPIRE_WEB_SITE, else build/web)
'use strict';

const assert = require('node:assert/strict');
const path = require('path');
const {test} = require('node:test');
const {PHONE, ROOT, launch, serve, state, until} = require('./chromium.js');

const SITE = process.env.GEMSPIRE_WEB_SITE || path.join(ROOT, 'build', 'web');

test('the render scale at a phone\'s pixel ratio', async (t) => {
  const server = await serve(SITE);
  const browser = await launch();
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  try {
    await page.goto(`${server.url}?seed=2&level=200&skip-tutorial&autoplay`);
    const first = await until(page, 'the level', () => window.gemspire && JSON.parse(window.gemspire.state()).state === 'playing' &&
        JSON.parse(window.gemspire.state()));
    assert.ok(first.renderScale >= 1 && first.renderScale <= 3, `render scale ${first.renderScale}`);

    // Level 200 at 3 pixels a CSS pixel is beyond SwiftShader here: the scale falls within seconds.
    let lowered = null;
    try {
      lowered = await until(page, 'a lower render scale', () => {
        const s = JSON.parse(window.gemspire.state());
        return s.renderScale < 3 ? s : null;
      }, null, 20000);
    } catch (e) {
      t.skip('this machine draws the page at full resolution fast enough');
      return;
    }
    assert.ok(lowered.renderScale >= 1, `render scale ${lowered.renderScale} is under one pixel a CSS pixel`);
    assert.deepEqual(lowered.screen.size, [1170, 2532], 'the layout keeps the full canvas');
    assert.equal(lowered.screen.pixelRatio, 3);
    const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    assert.ok(canvas[0] < 1170 && canvas[0] >= 390, `drawing buffer ${canvas}`);

    // The pause button, where widget() says it is on the page, is where a tap finds it.
    // (It slides in with the level; a second of frames later it stands still.)
    const pause = await until(page, 'the pause button in place', (since) => {
      const s = JSON.parse(window.gemspire.state());
      return s.frame > since + 60 && window.gemspire.widget('pauseButton');
    }, first.frame);
    assert.ok(pause && pause.x >= 0 && pause.x + pause.width <= 390 && pause.y >= 0 && pause.y + pause.height <= 844,
        `pause button at ${JSON.stringify(pause)}`);
    // The interface follows one finger: a tap while the built-in player's
    // finger is down is not taken, so it is tried again (on a loaded machine
    // the player's drags last longer).
    for (let tries = 1; ; ++tries) {
      await page.touchscreen.tap(pause.x + pause.width / 2, pause.y + pause.height / 2);
      try {
        await until(page, 'the pause menu', () => JSON.parse(window.gemspire.state()).state === 'paused', null, 3000);
        break;
      } catch (e) {
        if (tries === 5) throw e;
      }
    }
    assert.equal((await state(page)).level, 200);
  } finally {
    await browser.close();
    await server.stop();
  }
});
