// What a first visit costs on the wire: the page and its service worker share
// one download of the bundle, sent compressed, and the bytes before the first
// frame stay under 600 KB. Bytes are counted by the browser itself (the
// Network domain's encoded lengths, headers included); what the server sent
// whole is counted from its own request log.
'use strict';

const assert = require('node:assert/strict');
const fs = require('fs');
const http = require('http');
const path = require('path');
const test = require('node:test');
const zlib = require('zlib');
const {PHONE, ROOT, launch, serve, until} = require('./chromium.js');

const SITE = path.join(ROOT, 'build', 'web');
const FIRST_FRAME_BUDGET = 600 * 1024;

function get(url, encoding) {
  return new Promise((resolve, reject) => {
    http.get(url, {headers: {'Accept-Encoding': encoding}}, (response) => {
      const parts = [];
      response.on('data', (part) => parts.push(part));
      response.on('end', () => resolve({headers: response.headers, body: Buffer.concat(parts)}));
    }).on('error', reject);
  });
}

test('a first visit downloads the game once, compressed', async (t) => {
  const server = await serve(SITE, {logRequests: true});
  const browser = await launch();
  try {
    await t.test('the server sends the precompressed copy the browser accepts, else the file itself', async () => {
      const raw = fs.readFileSync(path.join(SITE, 'gemspire.wasm'));
      const decode = {br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, none: (b) => b};
      const cases = [
        {accept: 'identity', coding: undefined},
        {accept: 'gzip', coding: 'gzip'},
        {accept: 'gzip, deflate, br', coding: fs.existsSync(path.join(SITE, 'gemspire.wasm.br')) ? 'br' : 'gzip'},
        {accept: 'br;q=0, gzip', coding: 'gzip'},
      ];
      for (const {accept, coding} of cases) {
        const {headers, body} = await get(`${server.url}gemspire.wasm`, accept);
        assert.equal(headers['content-encoding'], coding, accept);
        assert.equal(headers['content-type'], 'application/wasm', accept);
        assert.ok(decode[coding || 'none'](body).equals(raw), `${accept}: the body decodes to the file`);
      }
    });

    await t.test('under 600 KB before the first frame, and the bundle fetched once in all', async () => {
      const context = await browser.newContext(PHONE);
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      await cdp.send('Network.enable');
      let bytes = 0;
      let firstFrame = false;
      cdp.on('Network.loadingFinished', (e) => {
        if (!firstFrame) bytes += e.encodedDataLength;
      });
      server.requests.length = 0;
      await page.goto(server.url);
      await until(page, 'the first frame', () => performance.getEntriesByName('gemspire-first-frame').length > 0, null,
                  60000);
      firstFrame = true;
      assert.ok(bytes < FIRST_FRAME_BUDGET, `${bytes} bytes on the wire before the first frame`);

      // The worker installs after the first frame from what the page kept.
      await until(page, 'the service worker', () => navigator.serviceWorker && navigator.serviceWorker.controller,
                  null, 30000);
      const whole = (name) => server.requests.filter((r) => r.path.startsWith(`/${name}`) && r.status === 200).length;
      for (const name of ['gemspire.wasm', 'gemspire.data', 'gemspire.js'])
        assert.equal(whole(name), 1, `${name} sent whole ${whole(name)} times`);
      await context.close();
    });
  } finally {
    await browser.close();
    await server.stop();
  }
});
