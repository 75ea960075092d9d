// What the browser test and the page figures share: the staged site served
// by scripts/web_server.py on a free loopback port, and Debian's chromium
// started headless by playwright-core, with no network beyond 127.0.0.1 and
// WebGL2 from SwiftShader (there is no GPU here). A phone context is an
// iPhone-sized touch screen: 390 x 844 CSS pixels at 3 pixels each.
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const readline = require('readline');
const {chromium} = require('playwright-core');

const ROOT = path.resolve(__dirname, '..', '..');

const PHONE = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const DESKTOP = {viewport: {width: 1280, height: 800}, deviceScaleFactor: 1};

function findChromium() {
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch (e) {
        // not here
      }
    }
  }
  throw new Error('chromium is not on PATH: install Debian\'s chromium (./scripts/deps)');
}

// Serves `site`; resolves to {url, stop(), requests} once the server listens.
// With {logRequests: true}, `requests` collects the server's answers as
// {method, path, status}, so a test can count what went over the wire.
function serve(site, {logRequests = false} = {}) {
  if (!fs.existsSync(path.join(site, 'index.html'))) throw new Error(`${site}/index.html is missing: ./scripts/web --build`);
  const server = childProcess.spawn(
      'python3',
      [path.join(ROOT, 'scripts', 'web_server.py'), '--dir', site, '--port', '0', ...(logRequests ? [] : ['--quiet'])],
      {stdio: ['ignore', 'pipe', logRequests ? 'pipe' : 'inherit']});
  const requests = [];
  if (logRequests) {
    readline.createInterface({input: server.stderr}).on('line', (line) => {
      const match = /"(\w+) (\S+) [^"]*" (\d+)/.exec(line);
      if (match) requests.push({method: match[1], path: match[2], status: Number(match[3])});
    });
  }
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`web_server.py ended (${code}) before it listened`)));
    readline.createInterface({input: server.stdout}).once('line', (line) => {
      const match = /Serving (http:\/\/\S+)/.exec(line);
      if (!match) return reject(new Error(`web_server.py said: ${line}`));
      server.removeAllListeners('exit');
      resolve({
        url: match[1],
        requests,
        stop: () => new Promise((done) => {
          if (server.exitCode !== null || server.signalCode !== null) return done();
          server.once('exit', () => done());
          server.kill();
        }),
      });
    });
  });
}

function launch() {
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: [
      '--enable-unsafe-swiftshader',
      '--use-angle=swiftshader',
      '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
    ],
  });
}

// Resolves once `test()` (run in the page) returns something truthy, which
// it resolves to; the page is asked again on each animation frame. Fails with
// `what` after `ms`.
async function until(page, what, test, arg, ms = 30000) {
  try {
    const handle = await page.waitForFunction(test, arg, {polling: 'raf', timeout: ms});
    return await handle.jsonValue();
  } catch (e) {
    throw new Error(`waited ${ms} ms for ${what}: ${e.message.split('\n')[0]}`);
  }
}

// Writes files ({name: bytes or text}) into the game's stored folder of a
// browser context, as the game keeps it there (Emscripten's IDBFS database
// "/data"), from a page of the site that does not run the game.
async function seedStore(context, url, files) {
  const page = await context.newPage();
  await page.goto(url + 'manifest.webmanifest');
  const given = Object.fromEntries(Object.entries(files).map(([name, bytes]) => [name, [...Buffer.from(bytes)]]));
  await page.evaluate(async (given) => {
    const db = await new Promise((ok, fail) => {
      const open = indexedDB.open('/data', 21);
      open.onupgradeneeded = () => {
        open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', {unique: false});
      };
      open.onsuccess = () => ok(open.result);
      open.onerror = () => fail(open.error);
    });
    const tx = db.transaction(['FILE_DATA'], 'readwrite');
    const store = tx.objectStore('FILE_DATA');
    store.put({timestamp: new Date(), mode: 0o40755}, '/data');
    for (const [name, bytes] of Object.entries(given))
      store.put({timestamp: new Date(), mode: 0o100644, contents: new Uint8Array(bytes)}, '/data/' + name);
    await new Promise((ok, fail) => {
      tx.oncomplete = ok;
      tx.onerror = () => fail(tx.error);
    });
    db.close();
  }, given);
  await page.close();
}

// Resolves once the named widget has stood still for `frames` simulation
// frames (its slide-in over) and returns its rectangle in CSS pixels.
function settledWidget(page, name, frames = 10) {
  return until(page, `${name} to settle`, ([widget, frames]) => {
    const rect = window.gemspire && window.gemspire.widget(widget);
    const frame = window.gemspire && JSON.parse(window.gemspire.state()).frame;
    const key = JSON.stringify(rect);
    const seen = (window.__settling = window.__settling || {});
    if (!rect || !seen[widget] || seen[widget].key !== key) {
      seen[widget] = {key, since: frame};
      return null;
    }
    return frame - seen[widget].since >= frames ? rect : null;
  }, [name, frames]);
}

// The state dump, parsed, or null before the game has started.
async function state(page) {
  const text = await page.evaluate(() => (window.gemspire ? window.gemspire.state() : 'null'));
  return JSON.parse(text);
}

// [test, arg] for until(): the state dump's screen state is `name`.
function screenIs(name) {
  return [(s) => window.gemspire && JSON.parse(window.gemspire.state()).state === s, name];
}

// Runs in the page (pass decodePng.toString() and eval it there): a PNG
// screenshot, as base64, decoded into {width, height, data} (RGBA bytes).
async function decodePng(base64) {
  const image = new Image();
  image.src = 'data:image/png;base64,' + base64;
  await image.decode();
  const canvas = document.createElement('canvas');
  canvas.width = image.width;
  canvas.height = image.height;
  const context = canvas.getContext('2d');
  context.drawImage(image, 0, 0);
  return {width: image.width, height: image.height, data: context.getImageData(0, 0, image.width, image.height).data};
}

// The next animation frame in the page.
// The value after `--name` on the command line of a script that uses these
// helpers (the screenshot and the page's benchmarks), else `fallback`.
function option(name, fallback) {
  const i = process.argv.indexOf(`--${name}`);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

// Collects into `errors` what the page says as an error: console errors and
// exceptions nobody caught.
function watchErrors(page, errors) {
  page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
  page.on('pageerror', (e) => errors.push(e.message));
}

function nextFrame(page) {
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
}

module.exports = {DESKTOP, PHONE, ROOT, decodePng, launch, nextFrame, option, screenIs, seedStore, serve, settledWidget,
                  state, until, watchErrors};
