#!/usr/bin/env node
// The game's figures in a phone's browser, printed, never asserted. Headless
// chromium at the browser test's phone viewport (390 x 844 CSS pixels at 3
// pixels each) draws with SwiftShader, software GL on the CPU, so the frame
// figures are a software renderer's; a phone's GPU draws far faster.
//
// Each run opens a fresh profile for each level and makes two visits to
// `?skip-tutorial&autoplay&seed=5&level=N`: a first visit (nothing kept), then,
// once the service worker has taken the page, a visit from the worker. For
// each visit: the bytes on the wire before the first frame and the requests
// that reached the server, as the browser reports them (the page's network
// events, and the worker's own fetches from its resource timings), the time
// from navigation to the first drawn frame, and, once the built-in player has
// played a few seconds, the frames a second over the measured window (display
// frames over their time), the interval between them, the time our frame
// callback takes, the render scale (the state dump's "renderScale", pixels per
// CSS pixel) at both ends of the window and the CPU time the browser's GPU
// process (where SwiftShader draws) spent a frame. Medians over the runs are
// printed with their range. Level 1 is won within 10 s, so its count takes in
// the chest, the finish screen and the next menu.
//
//   node bench/web/page_figures.js [--site build/web] [--runs 3] [--seconds 10]
//                                  [--settle 4] [--levels 1,200]
'use strict';

const fs = require('fs');
const path = require('path');
const {PHONE, ROOT, launch, option, serve, until} = require('../../tests/web/chromium.js');

const SITE = path.resolve(option('site', path.join(ROOT, 'build', 'web')));
const RUNS = Number(option('runs', 3));
const SECONDS = Number(option('seconds', 10));
// Seconds of play before the window opens: the level is under way and the
// render scale has had its first look at the frame times.
const SETTLE = Number(option('settle', 4));
const LEVELS = option('levels', '1,200').split(',').map(Number);

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

// The files as they lie in the build: raw, and the precompressed copies the
// server sends to a browser that accepts them.
function sizes() {
  const size = (name) => (fs.existsSync(path.join(SITE, name)) ? fs.statSync(path.join(SITE, name)).size : null);
  console.log('file                          raw bytes      .gz      .br');
  const names = fs.readdirSync(SITE)
      .filter((n) => !/\.(gz|br)$/.test(n) && fs.statSync(path.join(SITE, n)).isFile())
      .sort();
  for (const name of names) {
    const [gz, br] = [size(`${name}.gz`), size(`${name}.br`)];
    console.log(`${name.padEnd(28)} ${String(size(name)).padStart(11)} ${String(gz ?? '-').padStart(8)} ` +
                `${String(br ?? '-').padStart(8)}`);
  }
}

// The CPU seconds the browser's GPU process has used (where SwiftShader
// draws): the steadiest figure on a shared machine, which a busy neighbour
// slows but does not inflate. Linux only; null elsewhere.
function gpuProcessSeconds() {
  const read = (pid, what) => {
    try {
      return fs.readFileSync(`/proc/${pid}/${what}`, 'utf8');
    } catch (e) {
      return '';
    }
  };
  const fields = (pid) => {
    const stat = read(pid, 'stat');
    return stat ? stat.slice(stat.lastIndexOf(')') + 2).split(' ') : null;
  };
  // Ours: this script started the browser (through Debian's chromium script), not another one's.
  const ours = (pid) => {
    for (let p = pid, hops = 0; p > 1 && hops < 8; ++hops) {
      if (p === process.pid) return true;
      const f = fields(p);
      p = f ? Number(f[1]) : 0;
    }
    return false;
  };
  let total = null;
  let pids = [];
  try {
    pids = fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n));
  } catch (e) {
    return null;
  }
  for (const pid of pids) {
    if (!read(pid, 'cmdline').includes('--type=gpu-process') || !ours(Number(pid))) continue;
    const f = fields(pid);
    if (f) total = (total || 0) + (Number(f[11]) + Number(f[12])) / 100;  // utime + stime, in ticks of 1/100 s
  }
  return total;
}

// Counts what a visit sends over the network until `stop()`: the page's
// responses not answered by the service worker, and what the worker itself
// fetched (its resource timings, cleared when the count starts).
async function wireCounter(context, page) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  const fromWorker = new Set();
  let bytes = 0;
  let requests = 0;
  let counting = true;
  cdp.on('Network.responseReceived', (e) => {
    if (e.response.fromServiceWorker) fromWorker.add(e.requestId);
  });
  cdp.on('Network.loadingFinished', (e) => {
    if (!counting || fromWorker.has(e.requestId)) return;
    bytes += e.encodedDataLength;
    ++requests;
  });
  const worker = context.serviceWorkers()[0];
  if (worker) await worker.evaluate(() => performance.clearResourceTimings());
  return {
    async stop() {
      counting = false;
      if (worker) {
        const fetched = await worker.evaluate(() =>
          performance.getEntriesByType('resource').filter((r) => r.transferSize > 0).map((r) => r.transferSize));
        bytes += fetched.reduce((a, b) => a + b, 0);
        requests += fetched.length;
      }
      await cdp.detach();
      return {bytes, requests};
    },
  };
}

// One visit: navigation to the first frame, then a window of play.
async function visit(context, page, url) {
  const wire = await wireCounter(context, page);
  await page.goto(url);
  await until(page, 'the first frame', () => performance.getEntriesByName('gemspire-first-frame').length > 0, null,
              60000);
  const firstFrameMs = await page.evaluate(() => performance.getEntriesByName('gemspire-first-frame')[0].startTime);
  const {bytes, requests} = await wire.stop();
  await until(page, 'play', () => window.gemspire && JSON.parse(window.gemspire.state()).state === 'playing', null,
              60000);
  await page.evaluate((settle) => new Promise((resolve) => setTimeout(resolve, settle * 1000)), SETTLE);
  const cpuBefore = gpuProcessSeconds();
  const frames = await page.evaluate((seconds) => new Promise((resolve) => {
    const scale = () => JSON.parse(window.gemspire.state()).renderScale;
    const work = [];
    const intervals = [];
    let started = 0;
    // Emscripten's main loop calls these around each of our frames.
    Module.preMainLoop = () => { started = performance.now(); };
    Module.postMainLoop = () => { work.push(performance.now() - started); };
    const first = scale();
    const end = performance.now() + seconds * 1000;
    let last = 0;
    requestAnimationFrame(function frame(now) {
      if (last) intervals.push(now - last);
      last = now;
      if (now < end) return requestAnimationFrame(frame);
      resolve({work, intervals, first, last: scale(), canvas: [Module.canvas.width, Module.canvas.height]});
    });
  }), SECONDS);
  const cpuAfter = gpuProcessSeconds();
  return {
    bytes,
    requests,
    firstFrameMs,
    fps: (frames.intervals.length * 1000) / frames.intervals.reduce((a, b) => a + b, 0),
    intervalMs: percentile(frames.intervals, 50),
    interval95Ms: percentile(frames.intervals, 95),
    callbackMs: percentile(frames.work, 50),
    gpuMs: cpuBefore === null || cpuAfter === null ? null : ((cpuAfter - cpuBefore) * 1000) / frames.intervals.length,
    scales: `${frames.first} -> ${frames.last}`,
    canvas: frames.canvas.join(' x '),
  };
}

async function visits(browser, url, level) {
  const context = await browser.newContext(PHONE);  // a fresh profile: nothing kept
  const page = await context.newPage();
  const address = `${url}?skip-tutorial&autoplay&seed=5&level=${level}`;
  const first = await visit(context, page, address);
  await until(page, 'the service worker', () => navigator.serviceWorker && navigator.serviceWorker.controller, null,
              60000);
  const later = await visit(context, page, address);
  await context.close();
  return {first, later};
}

function summary(label, values, digits, unit = '') {
  const known = values.filter((v) => v !== null && v !== undefined);
  if (known.length === 0) return `  ${label.padEnd(40)} -`;
  const f = (v) => v.toFixed(digits);
  return `  ${label.padEnd(40)} ${f(percentile(known, 50)).padStart(9)}${unit}` +
         (known.length > 1 ? `  (${f(Math.min(...known))} to ${f(Math.max(...known))})` : '');
}

function report(level, kind, runs) {
  const all = (key) => runs.map((r) => r[kind][key]);
  console.log(`\nlevel ${level}, ${kind === 'first' ? 'a first visit' : 'a visit from the service worker'}`);
  console.log(summary('bytes on the wire before the first frame', all('bytes'), 0));
  console.log(summary('requests on the wire before it', all('requests'), 0));
  console.log(summary('navigation to the first frame', all('firstFrameMs'), 0, ' ms'));
  console.log(summary('frames a second', all('fps'), 1));
  console.log(summary('display frame interval, median', all('intervalMs'), 1, ' ms'));
  console.log(summary('display frame interval, 95th percentile', all('interval95Ms'), 1, ' ms'));
  console.log(summary('our frame callback, median', all('callbackMs'), 2, ' ms'));
  console.log(summary("the GPU process's CPU time a frame", all('gpuMs'), 1, ' ms'));
  console.log(`  ${'render scale (start -> end of window)'.padEnd(40)} ${all('scales').join(', ')}` +
              `  (canvas at the end: ${[...new Set(all('canvas'))].join(', ')})`);
}

(async () => {
  console.log(`${new Date().toISOString().slice(0, 10)}: 390 x 844 CSS pixels at 3 each, SwiftShader, ` +
              `${RUNS} runs, ${SETTLE} s of play then ${SECONDS} s counted\n`);
  sizes();
  const server = await serve(SITE);
  const browser = await launch();
  try {
    for (const level of LEVELS) {
      const runs = [];
      for (let run = 0; run < RUNS; ++run) runs.push(await visits(browser, server.url, level));
      report(level, 'first', runs);
      report(level, 'later', runs);
    }
  } finally {
    await browser.close();
    await server.stop();
  }
})().catch((e) => {
  console.error(`page_figures: ${e.message}`);
  process.exit(1);
});
