#!/usr/bin/env node
// The README's picture of the game in a phone's browser: the staged build in
// headless chromium at 390 x 844 CSS pixels (3 pixels each), PLAY tapped and
// a few jewels thrown by touch, saved at CSS size as screenshots/browser.png.
//
//   node tests/web/take_screenshot.js [--site build/web] [--out screenshots/browser.png]
'use strict';

const path = require('path');
const {PHONE, ROOT, launch, option, serve, until} = require('./chromium.js');

(async () => {
  const site = path.resolve(option('site', path.join(ROOT, 'build', 'web')));
  const out = path.resolve(option('out', path.join(ROOT, 'screenshots', 'browser.png')));
  const server = await serve(site);
  const browser = await launch();
  try {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    await page.goto(`${server.url}?seed=3&level=4&skip-tutorial`);
    const play = await until(page, 'PLAY', () => {
      const s = window.gemspire && JSON.parse(window.gemspire.state());
      return s && s.state === 'menu' && s.frame > 120 && window.gemspire.widget('playButton');
    });
    await page.touchscreen.tap(play.x + play.width / 2, play.y + play.height / 2);
    await until(page, 'play', () => JSON.parse(window.gemspire.state()).state === 'playing');
    // A few throws, each a short drag, once the last one has flown.
    const cdp = await context.newCDPSession(page);
    for (let i = 0; i < 4; ++i) {
      await until(page, 'the next frames', (f) => JSON.parse(window.gemspire.state()).frame > f,
                  (await page.evaluate(() => JSON.parse(window.gemspire.state()).frame)) + 40);
      const points = (x) => [{x, y: 600, id: 1}];
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: points(190)});
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: points(205 + 10 * i)});
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    }
    await until(page, 'the jewels to land', (f) => JSON.parse(window.gemspire.state()).frame > f,
                (await page.evaluate(() => JSON.parse(window.gemspire.state()).frame)) + 50);
    // The address's level and seed make the picture the same every time; the
    // line that says a link is played on a store in memory is not the game's.
    await page.evaluate(() => document.getElementById('notice').style.setProperty('visibility', 'hidden'));
    await page.screenshot({path: out, scale: 'css'});
    console.log(`take_screenshot: ${out}`);
  } finally {
    await browser.close();
    await server.stop();
  }
})().catch((e) => {
  console.error(`take_screenshot: ${e.message}`);
  process.exit(1);
});
