// The player's progress in the browser is never overwritten or lost: two tabs
// of the game, a link that asks for a level and the built-in player, and a
// storage that fails while the page is open. Debian's chromium, headless, at a
// phone's size, on the staged build (build/web/). The stored progress is read
// and written straight from IndexedDB, in the records the game keeps
// (database "/data", store FILE_DATA, one record a file): a fixture writes a
// player's progress as an earlier build would have, and the checks read what
// is stored, not what the game says.
//
//   node --test tests/web/progress_test.js    (site: GEMSPIRE_WEB_SITE, else build/web)
'use strict';

const assert = require('node:assert/strict');
const path = require('path');
const {test} = require('node:test');
const {PHONE, ROOT, launch, serve, settledWidget, state, until} = require('./chromium.js');

const SITE = process.env.GEMSPIRE_WEB_SITE || path.join(ROOT, 'build', 'web');
const OPEN_ELSEWHERE = 'Gemspire is open in another tab.';

// A returning player: the tutorial done, both switches on.
const PLAYER = {Level: 1, Money: 0, Music: 1, Vibrate: 1, Education: 1};

// The stored prefs.json's text, or null; run in a page of the game's origin.
function storedText(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data', 21);
    open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/prefs.json');
      get.onerror = () => reject(get.error);
      get.onsuccess = () => {
        db.close();
        resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
      };
    };
  }));
}

async function storedInts(page) {
  const text = await storedText(page);
  return text === null ? null : JSON.parse(text).ints;
}

// Each of `expected`'s keys holds its value in what is stored (the game may
// add keys of its own beside them).
async function assertStored(page, expected) {
  const ints = await storedInts(page);
  for (const [key, value] of Object.entries(expected)) assert.equal(ints[key], value, `stored ${key}`);
}

// Stores `ints` as prefs.json, in a record without a stamp (as an earlier
// build, or a tab that does not coordinate, would write it).
function store(page, ints) {
  const text = JSON.stringify({version: 1, ints, floats: {}});
  return page.evaluate((text) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data', 21);
    open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction('FILE_DATA', 'readwrite');
      const contents = new TextEncoder().encode(text);
      tx.objectStore('FILE_DATA').put({timestamp: new Date(), mode: 33206, contents}, '/data/prefs.json');
      tx.oncomplete = () => {
        db.close();
        resolve();
      };
      tx.onerror = () => reject(tx.error);
    };
  }), text);
}

// A page of the game's origin that is not the game, for the fixture's
// reads and writes before the game opens.
async function originPage(context, server) {
  const page = await context.newPage();
  await page.goto(`${server.url}manifest.webmanifest`);
  return page;
}

function screenIs(page, name) {
  return until(page, `the ${name} screen`, (s) => window.gemspire && JSON.parse(window.gemspire.state()).state === s, name);
}

// The page's own screen with one button (#screen): its text, once shown.
function pageScreen(page, text) {
  return until(page, `the page's screen "${text}"`, (text) => {
    const box = document.getElementById('screen');
    const shown = box && getComputedStyle(box).display !== 'none' && box.querySelector('p').textContent;
    return shown && (!text || shown === text) ? {text: shown, button: box.querySelector('button').textContent} : null;
  }, text || null);
}

async function screenShown(page) {
  return page.evaluate(() => getComputedStyle(document.getElementById('screen')).display !== 'none');
}

// Taps the centre of a widget once it has stood still (its slide-in over).
async function tapWidget(page, name) {
  const rect = await settledWidget(page, name);
  await page.touchscreen.tap(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

function saved(page) {
  return until(page, 'the saves to be stored', () => window.gemspire && window.gemspire.saved());
}

// The page hidden (another tab in front), as a phone's browser does it.
function hide(page, hidden) {
  return page.evaluate((hidden) => {
    if (hidden) {
      Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
      Object.defineProperty(document, 'hidden', {value: true, configurable: true});
    } else {
      delete document.visibilityState;
      delete document.hidden;
    }
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

async function withBrowser(body) {
  const server = await serve(SITE);
  const browser = await launch();
  try {
    await body(browser, server);
  } finally {
    await browser.close();
    await server.stop();
  }
}

// With Web Locks, and without them (the lease in localStorage stands in).
for (const locks of [true, false]) {
  test(`two tabs: one is the player's, and neither lowers the other's progress (${locks ? 'Web Locks' : 'no Web Locks'})`, async (t) => {
    await withBrowser(async (browser, server) => {
      const context = await browser.newContext(PHONE);
      if (!locks) await context.addInitScript(() => Object.defineProperty(navigator, 'locks', {get: () => undefined}));
      const fixture = await originPage(context, server);
      await store(fixture, PLAYER);
      const old = await context.newPage();  // the tab left open for weeks
      const errors = [];
      old.on('pageerror', (e) => errors.push(e.message));
      await old.goto(server.url);
      await screenIs(old, 'menu');
      await saved(old);

      const fresh = await context.newPage();
      fresh.on('pageerror', (e) => errors.push(e.message));
      await t.test('a second tab shows its screen and plays nothing', async () => {
        await hide(old, true);  // the player went to the other tab
        await fresh.goto(server.url);
        const shown = await pageScreen(fresh, OPEN_ELSEWHERE);
        assert.equal(shown.button, 'PLAY HERE');
        assert.equal(await state(fresh), null, 'no game started behind the screen');
      });

      await t.test('PLAY HERE hands the game over, and the old tab shows the screen', async () => {
        await fresh.click('#screen button');
        await screenIs(fresh, 'menu');
        assert.equal(await screenShown(fresh), false);
        await pageScreen(old, OPEN_ELSEWHERE);
        assert.equal((await state(fresh)).prefs.Level, 1);
      });

      await t.test("the old tab taken back plays on the other's progress and never lowers it", async () => {
        // What the new tab's two won levels stored: Level 3 and 2 coins.
        await store(fixture, {...PLAYER, Level: 3, Money: 2});
        await hide(fresh, true);
        await hide(old, false);
        await old.click('#screen button');
        await pageScreen(fresh, OPEN_ELSEWHERE);
        await until(old, 'the stored level on the menu', () => {
          const s = JSON.parse(window.gemspire.state());
          return s.state === 'menu' && s.levelText === 'Level 3' && s.prefs.Money === 2;
        });
        await tapWidget(old, 'settingButton');
        await screenIs(old, 'settings');
        await tapWidget(old, 'vibrateRow');
        await until(old, 'the switch stored', () => JSON.parse(window.gemspire.state()).prefs.Vibrate === 0);
        await saved(old);
        await assertStored(fixture, {...PLAYER, Level: 3, Money: 2, Vibrate: 0});
      });

      await t.test('a save that meets a copy it has not seen merges it instead of writing over it', async () => {
        // A writer that holds no lock (an earlier build) stored more progress.
        await store(fixture, {...PLAYER, Level: 5, Money: 4, Vibrate: 0});
        await tapWidget(old, 'soundRow');
        await until(old, 'the merged progress', () => {
          const s = JSON.parse(window.gemspire.state());
          return s.prefs.Level === 5 && s.prefs.Money === 4 && window.gemspire.saved();
        });
        const ints = await storedInts(fixture);
        assert.equal(ints.Level, 5);
        assert.equal(ints.Money, 4);
        assert.deepEqual(errors, []);
      });
    });
  });
}


test('a link plays a game of its own and leaves the stored progress exactly as it was', async (t) => {
  await withBrowser(async (browser, server) => {
    const context = await browser.newContext(PHONE);
    const fixture = await originPage(context, server);
    await store(fixture, {...PLAYER, Level: 7, Money: 5});
    const before = await storedText(fixture);
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));

    await t.test('the linked game plays from its level, says so, and cleans the address', async () => {
      await page.goto(`${server.url}?seed=5&level=1&skip-tutorial&autoplay&levels=1&utm_source=chat`);
      await until(page, 'the linked level', () => window.gemspire && JSON.parse(window.gemspire.state()).level === 1);
      assert.equal(await page.evaluate(() => window.location.search), '?utm_source=chat', 'only the game\'s parameters go');
      const notice = await page.textContent('#notice');
      assert.match(notice, /A game from a link: your own progress is not changed/);
      assert.equal(await page.evaluate(() => window.gemspire.saved()), false, 'nothing is stored for a link');
    });

    await t.test('its bounded run ends on a screen back to the player\'s own game', async () => {
      const shown = await pageScreen(page, 'The game from the link is over.');
      assert.equal(shown.button, 'PLAY YOUR OWN GAME');
      assert.equal((await state(page)).prefs.Level, 2, 'the link won its level, in memory');
      assert.equal(await storedText(fixture), before);
    });

    await t.test("the button opens the player's own game, as it was", async () => {
      await page.click('#screen button');
      await until(page, "the player's menu", () => {
        const s = window.gemspire && JSON.parse(window.gemspire.state());
        return s && s.state === 'menu' && s.levelText === 'Level 7';
      });
      assert.equal(await page.evaluate(() => window.location.search), '');
      await assertStored(fixture, {Level: 7, Money: 5});  // the own game adds its first-run keys beside them
      assert.deepEqual(errors, []);
    });
  });
});

test('a link with a bad value says so plainly, with the way to the own game', async () => {
  await withBrowser(async (browser, server) => {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    for (const [query, text] of [
      ['?level=abc&autoplay', 'This link cannot be played: the level "abc" is not a whole number from 1 up.'],
      ['?levels=0', 'This link cannot be played: the number of levels "0" is not a whole number from 1 to 100000.'],
      ['?autoplay=yes', 'This link cannot be played: "autoplay" takes no value.'],
    ]) {
      await page.goto(server.url + query);
      const shown = await pageScreen(page, text);
      assert.equal(shown.button, 'PLAY YOUR OWN GAME', query);
      assert.equal(await page.evaluate(() => window.location.search), '', query);
    }
    await page.click('#screen button');
    await screenIs(page, 'tutorial');  // a first visit's own game
  });
});

test('storage that fails is said on the page and retried until it takes the save', async (t) => {
  await withBrowser(async (browser, server) => {
    const context = await browser.newContext(PHONE);
    const fixture = await originPage(context, server);
    await store(fixture, PLAYER);
    const page = await context.newPage();
    await page.goto(server.url);
    await screenIs(page, 'menu');
    await saved(page);
    const notice = () => page.evaluate(() => {
      const box = document.getElementById('notice');
      return getComputedStyle(box).display === 'none' ? '' : box.textContent;
    });

    await t.test('site data cleared while the page is open: saved() is false and the notice stays', async () => {
      // The browser closes the game's connection; opening it again is refused
      // until the test lets it.
      await page.evaluate(() => {
        window.__open = IDBFactory.prototype.open;
        IDBFactory.prototype.open = function () {
          throw new DOMException('refused by the test', 'UnknownError');
        };
      });
      const cdp = await context.newCDPSession(page);
      await cdp.send('Storage.clearDataForOrigin', {origin: new URL(server.url).origin, storageTypes: 'indexeddb'});
      await tapWidget(page, 'settingButton');
      await screenIs(page, 'settings');
      await tapWidget(page, 'vibrateRow');
      await until(page, 'the notice', () => {
        const box = document.getElementById('notice');
        return getComputedStyle(box).display !== 'none' && /storage refused it/.test(box.textContent);
      });
      assert.equal(await page.evaluate(() => window.gemspire.saved()), false);
      await hide(page, true);  // the owed sync is tried at once, and fails again
      await hide(page, false);
      assert.equal(await page.evaluate(() => window.gemspire.saved()), false);
      assert.match(await notice(), /The game keeps trying/);
    });

    await t.test('once storage answers again the retry stores the save and the notice goes', async () => {
      await page.evaluate(() => { IDBFactory.prototype.open = window.__open; });
      await saved(page);
      assert.equal(await notice(), '');
      const ints = await storedInts(fixture);
      assert.equal(ints.Vibrate, 0);
      assert.equal(ints.Level, 1);
    });
  });
});

test('storage that does not answer within 2 s lets the game start, with the notice', async () => {
  await withBrowser(async (browser, server) => {
    const context = await browser.newContext(PHONE);
    await context.addInitScript(() => {
      IDBFactory.prototype.open = function () {
        return {};  // a request that never answers
      };
    });
    const page = await context.newPage();
    await page.goto(server.url);
    await screenIs(page, 'tutorial');
    const said = await until(page, 'the notice', () => {
      const box = document.getElementById('notice');
      return getComputedStyle(box).display !== 'none' && box.textContent;
    });
    assert.match(said, /storage does not answer/);
    assert.equal(await page.evaluate(() => window.gemspire.saved()), false);
  });
});
