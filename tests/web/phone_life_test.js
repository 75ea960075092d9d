// The page lives as a phone page does: Debian's chromium, headless, on the
// staged build (build/web/), as a phone of 390 x 844 CSS pixels. One visit
// plays in order: the page hidden 0.2 s after PLAY (its frames held, as a
// hidden tab's are) comes back paused; the back gesture pauses play and then
// closes the pause menu; a WebGL context lost and given back brings the same
// picture again, the game paused; a cancelled touch throws nothing. Then a
// phone held sideways is asked to turn upright and stays paused, and back on
// the menu leaves the page. A desktop window wider than tall is no phone: it
// plays, with its buttons apart.
//
//   node --test tests/web/phone_life_test.js    (site: GEMSPIRE_WEB_SITE, else build/web)
'use strict';

const assert = require('node:assert/strict');
const path = require('path');
const {test} = require('node:test');
const {DESKTOP, PHONE, ROOT, decodePng, launch, screenIs, serve, settledWidget, state, until, watchErrors} =
    require('./chromium.js');

const SITE = process.env.GEMSPIRE_WEB_SITE || path.join(ROOT, 'build', 'web');

// Resolves once the game has stepped `frames` simulation frames past now.
async function framesPass(page, frames) {
  const from = (await state(page)).frame;
  return until(page, `${frames} frames`, ([from, frames]) => JSON.parse(window.gemspire.state()).frame >= from + frames,
               [from, frames]);
}

async function tapWidget(page, name) {
  const r = await settledWidget(page, name);
  await page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
}

// The page hidden as a phone hides it: visibilitychange to hidden, and no
// animation frame until it shows again (the callbacks asked for meanwhile
// run then).
function hide(page) {
  return page.evaluate(() => {
    window.__held = [];
    window.__raf = window.requestAnimationFrame;
    window.requestAnimationFrame = (f) => window.__held.push(f);
    Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
    Object.defineProperty(document, 'hidden', {value: true, configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  });
}

function show(page) {
  return page.evaluate(() => {
    delete document.visibilityState;
    delete document.hidden;
    window.requestAnimationFrame = window.__raf;
    document.dispatchEvent(new Event('visibilitychange'));
    for (const f of window.__held.splice(0)) window.requestAnimationFrame(f);
  });
}

// How much two screenshots differ, block by block (24 x 24 pixels, about 8
// CSS pixels): the share of blocks whose mean colour is more than 30 apart
// (of 255) in some channel. The paused game still moves a little (sparkles,
// the ready ring's pulse, the waiting jewels turning): that changes under
// half a percent of the blocks so; the labels alone, were the font atlas not
// back, are some 2 %, and a picture not drawn at all is all of them.
function difference(page, a, b) {
  return page.evaluate(async ([decode, a, b]) => {
    const read = eval(`(${decode})`);
    const [pa, pb] = [await read(a), await read(b)];
    if (pa.width !== pb.width || pa.height !== pb.height) return 1;
    const B = 24;
    let blocks = 0, differing = 0;
    for (let by = 0; by + B <= pa.height; by += B)
      for (let bx = 0; bx + B <= pa.width; bx += B) {
        const sum = [0, 0, 0, 0, 0, 0];
        for (let y = by; y < by + B; ++y)
          for (let x = bx; x < bx + B; ++x) {
            const i = 4 * (y * pa.width + x);
            for (let c = 0; c < 3; ++c) {
              sum[c] += pa.data[i + c];
              sum[3 + c] += pb.data[i + c];
            }
          }
        ++blocks;
        if ([0, 1, 2].some((c) => Math.abs(sum[c] - sum[3 + c]) / (B * B) > 30)) ++differing;
      }
    return differing / blocks;
  }, [decodePng.toString(), a.toString('base64'), b.toString('base64')]);
}

// Whether any two of the named widgets that show overlap, by their rectangles on the page.
function overlaps(page, names) {
  return page.evaluate((names) => {
    const shown = names.map((n) => [n, window.gemspire.widget(n)]).filter(([, r]) => r);
    const found = [];
    for (let i = 0; i < shown.length; ++i)
      for (let j = i + 1; j < shown.length; ++j) {
        const [na, a] = shown[i], [nb, b] = shown[j];
        if (a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height)
          found.push(`${na} and ${nb}`);
      }
    return {shown: shown.length, found};
  }, names);
}

const MENU_BUTTONS = ['settingButton', 'levelsButton', 'playButton', 'moneyPanel', 'levelText'];

test('the page lives as a phone page does', async (t) => {
  const server = await serve(SITE);
  const browser = await launch();
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const errors = [];
  watchErrors(page, errors);
  const cdp = await context.newCDPSession(page);
  const touch = (type, x) =>
    cdp.send('Input.dispatchTouchEvent', {type, touchPoints: type === 'touchEnd' ? [] : [{x, y: 560, id: 1}]});
  try {
    await t.test('a page hidden 0.2 s after PLAY is paused on return', async () => {
      await page.goto(`${server.url}?skip-tutorial`);
      await until(page, 'the menu', ...screenIs('menu'));
      await tapWidget(page, 'playButton');
      await framesPass(page, 12);  // 0.2 s: the level starts at 0.25 s, the pause button slides in for 1 s
      await hide(page);
      await show(page);
      await until(page, 'the pause menu', ...screenIs('paused'));
      await framesPass(page, 90);
      const s = await state(page);
      assert.equal(s.state, 'paused', 'still paused a while after the return');
      assert.equal(s.isGame, false);
    });

    await t.test('back pauses play and then closes the pause menu', async () => {
      await tapWidget(page, 'resumeButton');
      await until(page, 'play again', ...screenIs('playing'));
      const url = page.url();
      await page.goBack();
      await until(page, 'back to pause', ...screenIs('paused'));
      await settledWidget(page, 'resumeButton');
      await page.goBack();
      await until(page, 'back to close the pause menu', ...screenIs('playing'));
      await framesPass(page, 30);
      assert.equal(page.url(), url, 'the page was not left');
      assert.equal((await state(page)).state, 'playing');
    });

    await t.test('a lost WebGL context comes back with the same picture, the game paused', async () => {
      const lose = () => page.evaluate(() => {
        window.__lose = window.__lose || document.getElementById('canvas').getContext('webgl2').getExtension(
            'WEBGL_lose_context');
        window.__lose.loseContext();
      });
      const restore = () => page.evaluate(() => window.__lose.restoreContext());
      await lose();
      await until(page, 'the loss to pause the game', ...screenIs('paused'));
      await restore();
      await settledWidget(page, 'resumeButton', 30);
      const before = await page.screenshot();
      await lose();
      await framesPass(page, 20);
      await restore();
      await until(page, 'the context back', () => !document.getElementById('canvas').getContext('webgl2').isContextLost());
      await framesPass(page, 20);
      const after = await page.screenshot();
      const share = await difference(page, before, after);
      assert.ok(share < 0.015, `the picture differs in ${(100 * share).toFixed(2)} % of its blocks`);
      assert.equal((await state(page)).state, 'paused');
      const log = (await state(page)).log;
      assert.ok(log.some((line) => line.startsWith('WebGL context restored')), 'the game saw the context come back');
    });

    await t.test('a cancelled touch throws nothing', async () => {
      await tapWidget(page, 'resumeButton');
      await until(page, 'play again', ...screenIs('playing'));
      await settledWidget(page, 'pauseButton');
      const before = await state(page);
      await touch('touchStart', 150);
      await touch('touchMove', 200);
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchCancel', touchPoints: []});
      await framesPass(page, 30);
      const after = await state(page);
      assert.equal(after.throws, before.throws, 'no throw');
      assert.equal(after.state, 'playing');
      await touch('touchStart', 200);
      await touch('touchEnd');
      await until(page, 'the next touch to throw', (n) => JSON.parse(window.gemspire.state()).throws > n, before.throws);
    });

    await t.test('a phone held sideways is asked to turn upright, and play waits for it', async () => {
      for (const size of [{width: 844, height: 390}, {width: 932, height: 430}]) {
        if ((await state(page)).state === 'paused') await tapWidget(page, 'resumeButton');  // the turn before
        await until(page, 'play', ...screenIs('playing'));
        await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets: {left: 47, right: 47, bottom: 21}});
        await page.setViewportSize(size);
        await until(page, 'the upright screen', () => getComputedStyle(document.getElementById('upright')).display !== 'none');
        await until(page, 'the game to pause', ...screenIs('paused'));
        assert.equal(await page.textContent('#upright'), 'Turn your phone upright to play');
        await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets: {top: 47, bottom: 34}});
        await page.setViewportSize(PHONE.viewport);
        await until(page, 'the upright screen gone', () => getComputedStyle(document.getElementById('upright')).display === 'none');
        await framesPass(page, 60);
        assert.equal((await state(page)).state, 'paused', `still paused after the turn back from ${size.width} x ${size.height}`);
        await settledWidget(page, 'resumeButton');
        const o = await overlaps(page, ['resumeButton', 'menuButton', 'restartButton', 'pauseButton', 'levelText']);
        assert.deepEqual(o.found, [], 'the pause menu upright again');
      }
      assert.deepEqual(errors, []);
    });

    await t.test('back on the menu leaves the page', async () => {
      const before = `${server.url}/manifest.webmanifest`;
      const fresh = await context.newPage();
      await fresh.goto(before);
      await fresh.goto(`${server.url}?skip-tutorial`);
      await until(fresh, 'the menu', ...screenIs('menu'));
      await fresh.keyboard.press('a');  // a gesture: the page keeps its history entry from the first one on
      await fresh.goBack();
      await fresh.waitForURL(before, {timeout: 10000});
      await fresh.close();
    });
  } finally {
    await browser.close();
    await server.stop();
  }
});

test('a desktop window wider than tall is no phone: it plays, its buttons apart', async () => {
  const server = await serve(SITE);
  const browser = await launch();
  try {
    for (const viewport of [DESKTOP.viewport, {width: 1024, height: 600}]) {
      const page = await browser.newPage({...DESKTOP, viewport});
      await page.goto(`${server.url}?skip-tutorial`);
      await until(page, 'the menu', ...screenIs('menu'));
      for (const name of ['playButton', 'settingButton']) await settledWidget(page, name);
      assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('upright')).display), 'none');
      const o = await overlaps(page, MENU_BUTTONS);
      assert.equal(o.shown, MENU_BUTTONS.length);
      assert.deepEqual(o.found, [], `${viewport.width} x ${viewport.height}`);
      const play = await settledWidget(page, 'playButton');
      await page.mouse.click(play.x + play.width / 2, play.y + play.height / 2);
      await until(page, 'play', ...screenIs('playing'));
      await page.close();
    }
  } finally {
    await browser.close();
    await server.stop();
  }
});
