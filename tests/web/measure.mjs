// Figures of the browser build, measured in headless Chromium as a phone
// (390 x 844, scale 3, touch): bytes transferred and time until the first
// scene, frame times from requestAnimationFrame while blocks fall, and the
// tab's memory over a stretch of play. Not a test: it prints what it saw.
//
//   node tests/web/measure.mjs URL [MINUTES]    (scripts/web.sh --serve gives the URL)
import { chromium } from 'playwright-core';
import { describeDurations, describeFrames, frameSummary, recordFrames, takeCallbackTimes, timeCallbacks }
  from './frames.mjs';

const url = process.argv[2] || 'http://127.0.0.1:8765/';
const minutes = Number(process.argv[3] ?? 10);
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const browser = await chromium.launch({
  executablePath: process.env.QD_CHROMIUM || '/usr/bin/chromium',
  args: ['--enable-unsafe-swiftshader', '--enable-precise-memory-info',
         ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])],
});
const context = await browser.newContext(phone);
const page = await context.newPage();
let renderer = '?';
page.on('console', (m) => {
  const r = /Window renderer: (.*)/.exec(m.text());
  if (r) renderer = r[1];
});
const cdp = await context.newCDPSession(page);
await timeCallbacks(page);
await cdp.send('Performance.enable');
let bytes = 0;
page.on('requestfinished', async (r) => {
  const s = await r.sizes().catch(() => null);
  if (s) bytes += s.responseBodySize + s.responseHeadersSize;
});
const start = Date.now();
await page.goto(url);
await page.waitForFunction(() => window.Module && Module.firstFrameMs > 0, null, { timeout: 60000 });
const first = await page.evaluate(() => Module.firstFrameMs);
console.log(`first scene: ${first.toFixed(0)} ms after navigation start (${Date.now() - start} ms wall), ` +
            `${bytes} bytes transferred by then`);

const dump = () => page.evaluate(() => Module.dump());
async function tap(target) {
  const p = await page.evaluate((t) => Module.locate(t), target);
  if (!p) return false;
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y, id: 1 }] });
  await page.waitForTimeout(60);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForTimeout(150);
  return true;
}
const settled = (d) => d.board.cells.length === 64 && d.board.cells.every((c) => c.type && !c.isDrop);
async function waitFor(check, ms = 20000) {
  const end = Date.now() + ms;
  while (Date.now() < end) { const d = await dump(); if (check(d)) return d; await page.waitForTimeout(100); }
  return dump();
}

// To the board: terms, tutorial pages.
await waitFor((d) => d.popups.includes('Agreement'));
await tap('Agree1/cb');
await tap('Agree2/cb');
for (let i = 0, quiet = 0; i < 20 && quiet < 2; i++) {
  await page.waitForTimeout(800);
  const d = await dump();
  if (d.tutorials.length) { quiet = 0; await tap('Close'); } else if (d.ui.score !== null) quiet++;
}
await waitFor(settled);

// Frame times while blocks fall: a tap clears blocks, those above fall. The
// main thread's busy time (CDP's TaskDuration) over the same stretch says what
// a frame costs the page, which the frame rate alone hides while it keeps up.
const taskSeconds = async () =>
  (await cdp.send('Performance.getMetrics')).metrics.find((x) => x.name === 'TaskDuration').value;
const noIce = (c) => !(c.ice > 0);
async function play() {
  const d = await dump();
  if (d.tutorials.length) { await tap('Close'); await page.waitForTimeout(600); return; }
  if (d.popups.includes('Result')) { await tap('Restart') || await tap('Close'); return; }
  if (d.popups.includes('Continue')) { await tap('Close'); return; }
  if (d.popups.length || d.msgBoxes.length) { await tap('Close'); return; }
  const c = d.board.cells.find((x) => x.isBig && noIce(x)) ||
            d.board.cells.find((x) => x.type === 'Normal' && noIce(x) && x.active !== false);
  if (c) await tap(`cell ${c.row} ${c.col}`);
}
const falls = [], costs = [];
let busy = 0;
for (let i = 0; i < 5; i++) {
  let d = await waitFor(settled);
  while (d.tutorials.length) { await tap('Close'); await page.waitForTimeout(800); d = await dump(); }
  const c = d.board.cells.find((x) => x.isBig && noIce(x)) ||
            d.board.cells.find((x) => x.type === 'Normal' && noIce(x) && x.active !== false);
  const before = await taskSeconds();
  await takeCallbackTimes(page);
  const measuring = recordFrames(page, 1500);
  await tap(`cell ${c.row} ${c.col}`);
  falls.push(...(await measuring));
  costs.push(...(await takeCallbackTimes(page)));
  busy += (await taskSeconds()) - before;
}
const canvas = await page.evaluate(() => `${Module.canvas.width} x ${Module.canvas.height}`);
console.log(`while blocks fall (renderer ${renderer}, canvas ${canvas}): ${describeFrames(frameSummary(falls))}; ` +
            `main thread busy ${(busy * 1000 / falls.length).toFixed(1)} ms per frame`);
console.log(`the game's frame (its animation-frame callback): ${describeDurations(costs)}`);

// Memory over a stretch of play.
async function memory() {
  const m = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((x) => [x.name, x.value]));
  const wasm = await page.evaluate(() => (Module.HEAP8 ? Module.HEAP8.length : 0));
  return { js: m.JSHeapUsedSize, wasm };
}
const playEnd = Date.now() + minutes * 60000;
let next = Date.now();
while (Date.now() < playEnd) {
  if (Date.now() >= next) {
    const m = await memory();
    console.log(`after ${((Date.now() - (playEnd - minutes * 60000)) / 60000).toFixed(1)} min: ` +
                `JS heap ${(m.js / 1048576).toFixed(1)} MiB, wasm memory ${(m.wasm / 1048576).toFixed(1)} MiB`);
    next += 60000;
  }
  await play();
  await page.waitForTimeout(300);
}
const m = await memory();
console.log(`after ${minutes} min: JS heap ${(m.js / 1048576).toFixed(1)} MiB, wasm memory ${(m.wasm / 1048576).toFixed(1)} MiB`);
await browser.close();
