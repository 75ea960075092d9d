#!/usr/bin/env node
// Frames a second of the game in a phone's browser, printed, never asserted:
// headless chromium (SwiftShader, software GL on the CPU) at the browser
// test's phone viewport, 390 x 844 CSS pixels at 3 pixels each, while the
// built-in player plays level 1 and level 200. For each: the display frames
// counted over the measured seconds, the median and 95th percentile of the
// interval between them, the time our frame callback takes, and the render
// scale the game chose (the state dump's "renderScale", pixels per CSS pixel) at
// the start and the end of the window, and the CPU time the browser's GPU
// process (SwiftShader) spent a frame.
//
//   node bench/web/frame_rate.js [--site build/web] [--seconds 10] [--levels 1,200] [--runs 1]
'use strict';

const fs = require('fs');
const path = require('path');
const {PHONE, ROOT, launch, serve, until} = require('../../tests/web/chromium.js');

function option(name, fallback) {
  const i = process.argv.indexOf(`--${name}`);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

const SITE = path.resolve(option('site', path.join(ROOT, 'build', 'web')));
const SECONDS = Number(option('seconds', 10));
const LEVELS = option('levels', '1,200').split(',').map(Number);
const RUNS = Number(option('runs', 1));
// Seconds of play before the window opens: the level is under way and the
// render scale has had its first look at the frame times.
const SETTLE = Number(option('settle', 4));

// The CPU seconds the browser's GPU process has used (where SwiftShader
// draws): the steadiest figure on a shared machine, which a busy neighbour
// slows but does not inflate. Linux only; null elsewhere.
function gpuProcessSeconds() {
  try {
    let total = 0;
    let found = false;
    const parentOf = (pid) => {
      try {
        const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
        return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      } catch (e) {
        return 0;
      }
    };
    // Ours: this script started the browser (through Debian's chromium script), not another one's.
    const ours = (pid) => {
      for (let p = pid, hops = 0; p > 1 && hops < 8; p = parentOf(p), ++hops) if (p === process.pid) return true;
      return false;
    };
    for (const pid of fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
      let cmdline = '';
      let stat = '';
      try {
        cmdline = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
        stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      } catch (e) {
        continue;
      }
      if (!cmdline.includes('--type=gpu-process')) continue;
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      if (!ours(Number(pid))) continue;
      total += (Number(fields[11]) + Number(fields[12])) / 100;  // utime + stime, in clock ticks of 1/100 s
      found = true;
    }
    return found ? total : null;
  } catch (e) {
    return null;
  }
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

async function measure(browser, url, level) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  await page.goto(`${url}?skip-tutorial&autoplay&seed=5&level=${level}`);
  await until(page, 'play', () => window.gemspire && JSON.parse(window.gemspire.state()).state === 'playing', null, 60000);
  await page.evaluate((settle) => new Promise((resolve) => setTimeout(resolve, settle * 1000)), SETTLE);
  const cpuBefore = gpuProcessSeconds();
  const figures = await page.evaluate(([settle, seconds]) => new Promise((resolve) => {
    const scale = () => JSON.parse(window.gemspire.state()).renderScale;
    const work = [];
    const intervals = [];
    const states = new Set();
    let started = 0;
    let measuring = false;
    // Emscripten's main loop calls these around each of our frames.
    Module.preMainLoop = () => { started = performance.now(); };
    Module.postMainLoop = () => { if (measuring) work.push(performance.now() - started); };
    let last = 0;
    let first = null;
    let end = 0;
    {
      measuring = true;
      first = scale();
      end = performance.now() + seconds * 1000;
      requestAnimationFrame(function frame(now) {
        if (last) intervals.push(now - last);
        last = now;
        states.add(JSON.parse(window.gemspire.state()).state);
        if (now < end) return requestAnimationFrame(frame);
        resolve({work, intervals, first, last: scale(), states: [...states]});
      });
    }
  }), [SETTLE, SECONDS]);
  const cpuAfter = gpuProcessSeconds();
  const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  await context.close();
  const fps = (figures.intervals.length * 1000) / figures.intervals.reduce((a, b) => a + b, 0);
  const gpuMs = cpuBefore === null || cpuAfter === null ? null : ((cpuAfter - cpuBefore) * 1000) / figures.intervals.length;
  return {fps, canvas, gpuMs, ...figures};
}

(async () => {
  const server = await serve(SITE);
  const browser = await launch();
  try {
    console.log(`${new Date().toISOString().slice(0, 10)}: 390 x 844 CSS pixels at 3 each, SwiftShader, ${SECONDS} s a run`);
    for (const level of LEVELS) {
      for (let run = 0; run < RUNS; ++run) {
        const f = await measure(browser, server.url, level);
        console.log(`level ${String(level).padEnd(4)} ${f.fps.toFixed(1).padStart(5)} frames/s` +
            `  interval median ${percentile(f.intervals, 50).toFixed(1)} ms, 95th ${percentile(f.intervals, 95).toFixed(1)}` +
            `  callback median ${percentile(f.work, 50).toFixed(1)} ms` +
            (f.gpuMs === null ? '' : `  GPU process ${f.gpuMs.toFixed(1)} ms CPU a frame`) +
            `  render scale ${f.first} -> ${f.last} (canvas ${f.canvas[0]} x ${f.canvas[1]})  screens: ${f.states.join(', ')}`);
      }
    }
  } finally {
    await browser.close();
    await server.stop();
  }
})().catch((e) => {
  console.error(`frame_rate: ${e.message}`);
  process.exit(1);
});
