#!/usr/bin/env node
// Figures for the game in a browser, printed, never asserted: the bytes a
// visit transfers (each file raw and gzip -9, as a server that compresses
// would send it), the time from navigation to the first drawn frame in
// headless chromium (a first visit, and a later one served by the service
// worker), and the frame times at the phone viewport while a level plays:
// the interval between display frames and the time our frame callback takes.
//
// Headless chromium draws with SwiftShader on the CPU, so the frame figures
// are a software renderer's; a phone's GPU does the drawing far faster.
//
//   node bench/web/page_figures.js [--site build/web] [--visits 5] [--seconds 4]
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {PHONE, ROOT, launch, serve, until} = require('../../tests/web/chromium.js');

function option(name, fallback) {
  const i = process.argv.indexOf(`--${name}`);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

const SITE = path.resolve(option('site', path.join(ROOT, 'build', 'web')));
const VISITS = Number(option('visits', 5));
const SECONDS = Number(option('seconds', 4));

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

function sizes() {
  console.log('file                          raw bytes   gzip -9');
  let raw = 0;
  let packed = 0;
  const names = fs.readdirSync(SITE).filter((n) => fs.statSync(path.join(SITE, n)).isFile()).sort();
  for (const name of names) {
    const data = fs.readFileSync(path.join(SITE, name));
    const gz = zlib.gzipSync(data, {level: 9}).length;
    // Icons are fetched by the manifest and the service worker, not to start the game.
    const start = !name.endsWith('.png');
    if (start) {
      raw += data.length;
      packed += gz;
    }
    console.log(`${(name + (start ? '' : ' (icon)')).padEnd(28)} ${String(data.length).padStart(11)} ${String(gz).padStart(9)}`);
  }
  console.log(`${'to start the game'.padEnd(28)} ${String(raw).padStart(11)} ${String(packed).padStart(9)}`);
}

async function firstFrameMs(page, url) {
  await page.goto(url);
  await until(page, 'the first frame', () => performance.getEntriesByName('gemspire-first-frame').length > 0, null, 60000);
  return page.evaluate(() => performance.getEntriesByName('gemspire-first-frame')[0].startTime);
}

async function startTimes(browser, url) {
  const first = [];
  const later = [];
  for (let i = 0; i < VISITS; ++i) {
    const context = await browser.newContext(PHONE);  // a fresh profile: nothing kept
    const page = await context.newPage();
    first.push(await firstFrameMs(page, url));
    await until(page, 'the service worker', () => navigator.serviceWorker.controller, null, 60000);
    later.push(await firstFrameMs(page, url));
    await context.close();
  }
  const f = (values) => `median ${median(values).toFixed(0)} ms (best ${Math.min(...values).toFixed(0)}, worst ${Math.max(...values).toFixed(0)})`;
  console.log(`\nnavigation to the first drawn frame, ${VISITS} visits each`);
  console.log(`  first visit (network)          ${f(first)}`);
  console.log(`  next visit (service worker)    ${f(later)}`);
}

async function frameTimes(browser, url, device, what) {
  const context = await browser.newContext(device);
  const page = await context.newPage();
  await page.goto(`${url}?skip-tutorial&autoplay&seed=5`);
  await until(page, 'play', () => window.gemspire && JSON.parse(window.gemspire.state()).state === 'playing', null, 60000);
  const figures = await page.evaluate((seconds) => new Promise((resolve) => {
    const work = [];
    const intervals = [];
    let started = 0;
    // Emscripten's main loop calls these around each of our frames.
    Module.preMainLoop = () => { started = performance.now(); };
    Module.postMainLoop = () => { work.push(performance.now() - started); };
    let last = 0;
    const end = performance.now() + seconds * 1000;
    function frame(now) {
      if (last) intervals.push(now - last);
      last = now;
      if (now < end) requestAnimationFrame(frame);
      else resolve({work, intervals});
    }
    requestAnimationFrame(frame);
  }), SECONDS);
  const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  const line = (values) => `mean ${(values.reduce((a, b) => a + b, 0) / values.length).toFixed(2)} ms, ` +
      `median ${median(values).toFixed(2)}, 95th ${percentile(values, 95).toFixed(2)}, worst ${Math.max(...values).toFixed(2)}`;
  console.log(`\nframes ${what} (canvas ${canvas[0]} x ${canvas[1]} pixels), the built-in player, ${SECONDS} s`);
  console.log(`  display frame interval    ${line(figures.intervals)}  (${figures.intervals.length} frames)`);
  console.log(`  our frame callback        ${line(figures.work)}`);
  await context.close();
}

(async () => {
  sizes();
  const server = await serve(SITE);
  const browser = await launch();
  try {
    await startTimes(browser, server.url);
    await frameTimes(browser, server.url, PHONE, 'at the phone viewport (390 x 844 CSS px, 3 pixels each)');
    // The same screen at one pixel per CSS pixel: how much of the frame is filling pixels.
    await frameTimes(browser, server.url, {...PHONE, deviceScaleFactor: 1}, 'at the phone viewport, 1 pixel each');
  } finally {
    await browser.close();
    await server.stop();
  }
})().catch((e) => {
  console.error(`page_figures: ${e.message}`);
  process.exit(1);
});
