#!/usr/bin/env node
// How long a kept level takes to come back in the browser, printed, never
// asserted: the level-200 game of about 11,000 frames that bench/resume_bench
// times natively (its input written by that benchmark), played and kept by
// the Node build of the game (the same WebAssembly code as the page's), put
// into the page's storage, and the page loaded: the time the page's own log
// line gives for the replay, and from navigation to the first frame drawn.
//
//   cmake --build build/release --target resume_bench && ./scripts/web --node && ./scripts/web --build
//   node bench/web/resume_figures.js [--site build/web] [--visits 5]
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {PHONE, ROOT, launch, option, seedStore, serve, state, until} = require('../../tests/web/chromium.js');

const SITE = path.resolve(option('site', path.join(ROOT, 'build', 'web')));
const VISITS = Number(option('visits', 5));
const BENCH = path.join(ROOT, 'build', 'release', 'bench', 'resume_bench');
const NODE_GAME = path.join(ROOT, 'build', 'web-node', 'gemspire-node');

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function main() {
  for (const [file, how] of [[BENCH, 'cmake --build build/release --target resume_bench'],
                             [NODE_GAME, './scripts/web --node']])
    if (!fs.existsSync(file)) throw new Error(`${file} is missing: ${how}`);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'gemspire-resume-figures-'));
  const script = path.join(dir, 'game.jsonl');
  childProcess.execFileSync(BENCH, ['--benchmark_filter=BM_ResumeLevel200/1', '--benchmark_min_time=0.01'],
                            {env: {...process.env, GEMSPIRE_WRITE_RUN: script}, stdio: 'ignore'});
  const data = path.join(dir, 'data');
  childProcess.execFileSync(NODE_GAME, ['--headless', '--data-dir', data, '--level', '200', '--seed', '2',
    '--skip-tutorial', '--input', script, '--frames', '11000', '--save-run', path.join(dir, 'level.run')],
  {stdio: 'ignore'});
  const files = {'prefs.json': fs.readFileSync(path.join(data, 'prefs.json')),
                 'level-in-progress.run': fs.readFileSync(path.join(dir, 'level.run'))};
  fs.rmSync(dir, {recursive: true});

  const server = await serve(SITE);
  const browser = await launch();
  const replays = [], firstFrames = [];
  let line = '';
  try {
    for (let visit = 0; visit < VISITS; ++visit) {
      const context = await browser.newContext(PHONE);
      await seedStore(context, server.url, files);
      const page = await context.newPage();
      await page.goto(server.url);
      await until(page, 'the first frame', () => performance.getEntriesByName('gemspire-first-frame').length > 0);
      const s = await state(page);
      line = s.log.find((l) => l.startsWith('Continued level')) || '';
      const match = / replaying (\d+) frames in (\d+) ms/.exec(line);
      if (!match) throw new Error(`the level did not come back: ${s.log.slice(-3).join(' | ')}`);
      replays.push(Number(match[2]));
      firstFrames.push(await page.evaluate(() => performance.getEntriesByName('gemspire-first-frame')[0].startTime));
      await context.close();
    }
  } finally {
    await browser.close();
    await server.stop();
  }
  console.log(line);
  console.log(`replay of the kept level: median ${median(replays)} ms (${replays.join(', ')}), ` +
              `${VISITS} visits at ${PHONE.viewport.width} x ${PHONE.viewport.height}`);
  console.log(`navigation to the first frame, the level replayed: median ${Math.round(median(firstFrames))} ms`);
}

main().catch((e) => {
  console.error(e.message);
  process.exit(1);
});
