// A level survives the page going away, and a run can be shared as a link:
// Debian's chromium, headless, at 390 x 844 CSS pixels and 3 pixels to each,
// on the staged build (build/web/).
//   - part of a level played by touch, the page hidden and reloaded: the
//     level comes back paused with the state it had, and RESUME plays on;
//   - a reload on the finish screen comes back to it, and CONTINUE gives
//     Level + 1 exactly once;
//   - SHARE on the game-over screen gives a link; opened in another browser
//     with progress of its own, it replays (a tap skips to the end) to the
//     state of the run it came from, ends on a screen with the way back to
//     the visitor's game, and that game is as it was; a link from another
//     version of the game says so.
// The stored progress a test starts from is put into the page's IndexedDB
// as the game keeps it (seedStore in chromium.js).
//
//   node --test tests/web/resume_test.js   (site: GEMSPIRE_WEB_SITE, else build/web;
//                                           the Node build: build/web-node/gemspire-node)
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {test} = require('node:test');
const {PHONE, ROOT, launch, nextFrame, screenIs, seedStore, serve, settledWidget, state, until, watchErrors} =
    require('./chromium.js');

const SITE = process.env.GEMSPIRE_WEB_SITE || path.join(ROOT, 'build', 'web');
const NODE_GAME = path.join(ROOT, 'build', 'web-node', 'gemspire-node');

function prefsFile(ints) {
  return JSON.stringify({floats: {ProgressWidth: 600}, ints, version: 1});
}
const PLAYER = {ColorMarks: 0, Education: 1, Money: 0, Music: 1, Vibrate: 1};

async function tap(page, name) {
  const r = await settledWidget(page, name);
  await page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
}

// A drag from x0 to x1 across the middle of the screen, then the release: a throw.
async function dragAndThrow(context, page, x0, x1) {
  const cdp = await context.newCDPSession(page);
  const touch = (type, x) =>
    cdp.send('Input.dispatchTouchEvent', {type, touchPoints: type === 'touchEnd' ? [] : [{x, y: 560, id: 1}]});
  await touch('touchStart', x0);
  for (let i = 1; i <= 8; ++i) {
    await touch('touchMove', x0 + ((x1 - x0) * i) / 8);
    await nextFrame(page);
  }
  await touch('touchEnd');
  await cdp.detach();
}

// The game once nothing in it moves: a paused level still lets a thrown jewel
// land and the helix close up, so two pictures of it compare only at rest.
async function still(page) {
  let last = JSON.stringify(game(await state(page)));
  for (let calm = 0, frames = 0; calm < 20; ++frames) {
    if (frames > 1200) throw new Error('the game never came to rest');
    await nextFrame(page);
    const now = JSON.stringify(game(await state(page)));
    calm = now === last ? calm + 1 : 0;
    last = now;
  }
  return state(page);
}

function hide(page) {
  return page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
    Object.defineProperty(document, 'hidden', {value: true, configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  });
}

// What a continued level or a replayed run must reproduce.
function game(s) {
  const {chain, queue, rings, camera, throws, runsRemoved, colorStatistics, lastBallY, comboCounter, level, result,
         prefs} = s;
  return {chain, queue, rings, camera, throws, runsRemoved, colorStatistics, lastBallY, comboCounter, level, result,
          prefs};
}

test('a level survives the page, and a run is shared as a link', async (t) => {
  const server = await serve(SITE);
  const browser = await launch();
  const errors = [];
  const watch = (page) => watchErrors(page, errors);
  try {
    await t.test('a level played by touch comes back paused after a reload, and RESUME plays on', async () => {
      const context = await browser.newContext(PHONE);
      const page = await context.newPage();
      watch(page);
      await seedStore(context, server.url, {'prefs.json': prefsFile({...PLAYER, Level: 5})});
      await page.goto(server.url);
      await until(page, 'the menu', ...screenIs('menu'));
      await tap(page, 'playButton');
      await until(page, 'play', ...screenIs('playing'));
      await settledWidget(page, 'pauseButton');
      await dragAndThrow(context, page, 150, 250);
      await dragAndThrow(context, page, 240, 120);
      await until(page, 'two throws', () => JSON.parse(window.gemspire.state()).throws >= 2);
      await hide(page);  // the phone's home screen: the game pauses and keeps its level
      await until(page, 'the pause menu', ...screenIs('paused'));
      await until(page, 'the level to be stored', () => window.gemspire.saved());
      const before = await still(page);
      await page.reload();
      await until(page, 'the pause menu after the reload', ...screenIs('paused'));
      const after = await still(page);
      assert.deepEqual(game(after), game(before));
      assert.equal(after.analytics.filter((e) => e.status === 'start').length, 1, 'the start was not sent again');
      assert.ok(after.log.some((l) => l.startsWith('Continued level 5')));
      await tap(page, 'resumeButton');
      await until(page, 'play again', ...screenIs('playing'));
      await settledWidget(page, 'pauseButton');
      await dragAndThrow(context, page, 200, 100);
      await until(page, 'a third throw', () => JSON.parse(window.gemspire.state()).throws >= 3);
      assert.deepEqual(errors, []);
      await context.close();
    });

    await t.test('a reload on the finish screen comes back to it, and CONTINUE gives Level + 1 once', async () => {
      // A won level's record, made by the Node build of this game (the same
      // code and tuning as the page's): the level as the page keeps it on
      // its finish screen.
      assert.ok(fs.existsSync(NODE_GAME), `${NODE_GAME} is missing: ./scripts/web --node`);
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'gemspire-finish-'));
      childProcess.execFileSync(NODE_GAME, ['--headless', '--data-dir', dir, '--level', '2', '--seed', '3',
        '--skip-tutorial', '--autoplay', '--until-end', '--save-run', path.join(dir, 'level.run')]);
      const context = await browser.newContext(PHONE);
      const page = await context.newPage();
      watch(page);
      await seedStore(context, server.url, {
        'prefs.json': prefsFile({...PLAYER, Level: 2}),
        'level-in-progress.run': fs.readFileSync(path.join(dir, 'level.run')),
      });
      fs.rmSync(dir, {recursive: true});
      await page.goto(server.url);
      await until(page, 'the finish screen', ...screenIs('finished'));
      assert.equal((await state(page)).prefs.Level, 2);
      await page.reload();
      await until(page, 'the finish screen again', ...screenIs('finished'));
      await tap(page, 'finishButton');
      await until(page, 'the next level\'s menu', ...screenIs('menu'));
      assert.equal((await state(page)).prefs.Level, 3);
      await until(page, 'the store', () => window.gemspire.saved());
      await page.reload();
      await until(page, 'the menu after a reload', ...screenIs('menu'));
      const s = await state(page);
      assert.equal(s.prefs.Level, 3);
      assert.equal(s.levelText, 'Level 3');
      assert.deepEqual(errors, []);
      await context.close();
    });

    await t.test('a shared run replays to the state it was shared in and leaves the visitor\'s game alone', async () => {
      const player = await browser.newContext(PHONE);
      await player.addInitScript(() => {
        navigator.share = (data) => {
          window.__shared = data.url;
          return Promise.resolve();
        };
      });
      const page = await player.newPage();
      watch(page);
      await seedStore(player, server.url, {'prefs.json': prefsFile({...PLAYER, Level: 200, Money: 2})});
      await page.goto(server.url);
      await until(page, 'the menu', ...screenIs('menu'));
      await tap(page, 'playButton');
      await until(page, 'play', ...screenIs('playing'));
      await settledWidget(page, 'pauseButton');
      await dragAndThrow(player, page, 120, 260);
      await until(page, 'game over', ...screenIs('gameOver'), undefined, 60000);
      await tap(page, 'gameOverShareButton');
      const link = await until(page, 'the link', () => window.__shared || null);
      assert.match(link, /^http:\/\/127\.0\.0\.1:\d+\/#run=[A-Za-z0-9_-]+$/);
      const shared = await state(page);

      const visitor = await browser.newContext(PHONE);
      const other = await visitor.newPage();
      watch(other);
      await seedStore(visitor, server.url, {'prefs.json': prefsFile({...PLAYER, Level: 9, Money: 5})});
      await other.goto(link);
      await until(other, 'the replay', ...screenIs('playing'));
      assert.ok(await other.isVisible('#replay-label'));
      const box = await other.locator('#canvas').boundingBox();
      await other.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);  // skip to the end
      await other.waitForSelector('#screen', {state: 'visible'});
      assert.equal(await other.textContent('#screen p'), 'That was the whole run.');
      assert.deepEqual(game(await state(other)), game(shared));
      await other.click('#screen button');
      await until(other, 'the visitor\'s own menu', ...screenIs('menu'));
      const own = await state(other);
      assert.equal(own.prefs.Level, 9);
      assert.equal(own.prefs.Money, 5);
      assert.equal(new URL(other.url()).hash, '');

      // The same run from another version of the game: its code's hash
      // (the body's first eight bytes) is not this build's.
      const bytes = Buffer.from(link.split('#run=')[1], 'base64url');
      const body = zlib.inflateSync(bytes.subarray(4));
      body[0] ^= 0xff;
      const foreign = Buffer.concat([bytes.subarray(0, 4), zlib.deflateSync(body)]).toString('base64url');
      const refused = await visitor.newPage();  // a page of its own: a new fragment alone loads nothing
      watch(refused);
      await refused.goto(`${server.url}#run=${foreign}`);
      await refused.waitForSelector('#screen', {state: 'visible'});
      assert.match(await refused.textContent('#screen p'), /another version of the game/);
      assert.deepEqual(errors, []);
      await visitor.close();
      await player.close();
    });
  } finally {
    await browser.close();
    await server.stop();
  }
});
