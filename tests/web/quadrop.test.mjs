// The browser build in Debian's Chromium, headless, as a phone: 390 x 844 CSS
// pixels at device scale 3, touch. The page's state is read through
// Module.dump() (the scenario driver's dump) and taps go where
// Module.locate() says a target is drawn, through the touch screen.
//
//   QD_WEB_URL=http://127.0.0.1:PORT/ node --test tests/web/   (scripts/web-test.sh serves and runs them)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

const url = process.env.QD_WEB_URL || 'http://127.0.0.1:8765/';
const shots = process.env.QD_WEB_SHOTS || '';  // folder for screenshots, if any
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
let browser;

before(async () => {
  browser = await chromium.launch({
    executablePath: process.env.QD_CHROMIUM || '/usr/bin/chromium',
    // WebGL on the CPU (no GPU here); root (CI) cannot use Chromium's sandbox.
    args: ['--enable-unsafe-swiftshader', ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])],
  });
});
after(async () => { await browser?.close(); });

// A page that records console errors and failed loads.
async function open(context) {
  const page = await context.newPage();
  page.errors = [];
  page.on('console', (m) => { if (m.type() === 'error') page.errors.push('console: ' + m.text()); });
  page.on('pageerror', (e) => page.errors.push('page: ' + e.message));
  page.on('requestfailed', (r) => page.errors.push('request: ' + r.url() + ' ' + r.failure()?.errorText));
  return page;
}

async function started(page) {
  await page.waitForFunction(() => window.Module && Module.firstFrameMs > 0, null, { timeout: 30000 });
}
const dump = (page) => page.evaluate(() => Module.dump());

async function until(page, what, check, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  let d;
  while (Date.now() < end) {
    d = await dump(page);
    if (check(d)) return d;
    await page.waitForTimeout(100);
  }
  const unsettled = d.board?.cells?.filter((c) => !c.type || c.isDrop).length;
  const brief = { scene: d.scene, popups: d.popups, tutorials: d.tutorials, msgBoxes: d.msgBoxes,
                  board: d.board?.state, cells: d.board?.cells?.length, unsettled, game: d.game };
  assert.fail(`${what} did not happen within ${seconds} s; last state: ${JSON.stringify(brief)}`);
}

// A finger's tap on what the game draws as `target` (a path, a button name or
// "cell ROW COL"), held for a few frames as a finger is.
async function tap(page, target) {
  const p = await page.evaluate((t) => Module.locate(t), target);
  assert.ok(p, `nothing to tap at "${target}"`);
  await fingers(page, [[p], []], 60);
  await page.waitForTimeout(150);
}

// Fingers on the touch screen, through Chromium's own touch input: each step
// lists the points down at that moment (an empty list lifts them all).
async function fingers(page, steps, pause = 16) {
  const cdp = await page.context().newCDPSession(page);
  let down = 0;
  for (const points of steps) {
    const type = points.length === 0 ? 'touchEnd' : points.length > down ? 'touchStart' : 'touchMove';
    await cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: i + 1, radiusX: 1, radiusY: 1, force: 1 })),
    });
    down = points.length;
    await page.waitForTimeout(pause);
  }
  await cdp.detach();
}

async function shot(page, name) {
  if (shots) await page.screenshot({ path: `${shots}/i28-${name}.png` });
}

// Terms ticked, tutorial pages closed: the board, settled.
async function toBoard(page) {
  await until(page, 'the terms', (d) => d.popups.includes('Agreement'));
  // A tap is aimed where the box is now: wait until the popup has finished opening.
  await page.waitForTimeout(2500);
  await shot(page, 'terms');
  await tap(page, 'Agree1/cb');
  await tap(page, 'Agree2/cb');
  return toBoardAfterTerms(page);
}

async function toBoardAfterTerms(page) {
  await until(page, 'the tutorial', (d) => d.tutorials.length > 0 || d.popups.some((p) => /Tutorial/.test(p)));
  // The basic pages, then the pages of the kinds of block the first board
  // shows, each opening a moment after the last one closed.
  for (let i = 0, quiet = 0; i < 20 && quiet < 2; i++) {
    await page.waitForTimeout(800);
    const d = await dump(page);
    if (d.tutorials.length) {
      quiet = 0;
      await tap(page, 'Close');
    } else if (d.ui.score !== null) {
      quiet++;
    }
  }
  return until(page, 'a settled board', (d) => d.board.state && d.board.cells.length === 64 &&
    !d.popups.length && !d.tutorials.length && d.board.cells.every((c) => c.type && !c.isDrop));
}

// A tutorial page opens the first time a kind of block shows (hearts, ice,
// stars): close its pages before tapping the board.
async function closePages(page) {
  for (let i = 0; i < 12; i++) {
    const d = await dump(page);
    if (!d.tutorials.length) return d;
    await tap(page, 'Close');
    await page.waitForTimeout(800);
  }
  return dump(page);
}

const noIce = (c) => !(c.ice > 0);  // -1: never iced, 0: ice broken
const bigCell = (d) => d.board.cells.find((c) => c.isBig && c.active !== false && noIce(c));

test('the page loads with no console error and draws the first scene', async () => {
  const context = await browser.newContext(phone);
  const page = await open(context);
  let bytes = 0;
  page.on('requestfinished', async (r) => {
    const s = await r.sizes().catch(() => null);
    if (s) bytes += s.responseBodySize + s.responseHeadersSize;
  });
  await page.goto(url);
  await started(page);
  const first = await page.evaluate(() => Module.firstFrameMs);
  const firstBytes = bytes;
  await page.waitForTimeout(2000);
  console.log(`# first scene drawn at ${first.toFixed(0)} ms; ${firstBytes} bytes transferred by then`);
  const d = await dump(page);
  assert.equal(d.scene, 'Game');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('terms, tutorial and board; a tap on a big block raises the score; a reload resumes the board', async () => {
  const context = await browser.newContext(phone);
  const page = await open(context);
  // A seed whose first board holds big blocks, so the test never waits on luck.
  await page.goto(url + '?seed=11');
  await started(page);
  let d = await toBoard(page);
  // Small blocks (a play each) until a big block forms.
  for (let i = 0; i < 20 && !bigCell(d); i++) {
    const small = d.board.cells.find((c) => c.type === "Normal" && !c.isBig && noIce(c) && c.active !== false);
    const plays = d.game._playCount;
    await closePages(page);
    await tap(page, `cell ${small.row} ${small.col}`);
    await until(page, 'a play spent', (x) => x.game._playCount < plays);
    await until(page, 'the board settled', (x) => x.board.cells.every((c) => c.type && !c.isDrop));
    await page.waitForTimeout(300);
    d = await closePages(page);
  }
  const cell = bigCell(d);
  assert.ok(cell, 'a big block on the board');
  const before = d.game._score;
  await tap(page, `cell ${cell.row} ${cell.col}`);
  d = await until(page, 'a higher score', (x) => x.game._score > before);
  // A page may come up over the clear (the star's, with this seed): close it, then the board settles.
  // (A cell under one half of a big block may stay empty: the board's state tells rest.)
  const settled = (x) => !x.tutorials.length && x.board.state === 'None' && x.board.cells.every((c) => !c.isDrop);
  for (let i = 0; i < 60 && !settled(d); i++) {
    await page.waitForTimeout(500);
    d = await closePages(page);
  }
  d = await until(page, 'the board settled again', settled);
  await page.waitForTimeout(500);
  await closePages(page);
  await page.waitForTimeout(300);
  await shot(page, 'board');
  d = await dump(page);
  const board = d.board.cells.map((c) => `${c.type}:${c.color}:${c.isBig}`);
  const score = d.game._score;
  // The save reaches IndexedDB a moment after it is written.
  await page.waitForFunction(() => Module.dataSyncs > 0);
  await page.waitForTimeout(500);

  await page.reload();
  await started(page);
  const again = await until(page, 'the board back', (x) => x.board.cells.length === 64 &&
    x.board.state === 'None' && x.board.cells.every((c) => !c.isDrop));
  assert.equal(again.game._score, score, 'the score of the saved game');
  assert.deepEqual(again.board.cells.map((c) => `${c.type}:${c.color}:${c.isBig}`), board);
  assert.ok(!again.popups.includes('Agreement'), 'the accepted terms stay accepted');
  assert.deepEqual(page.errors, []);
  await context.close();
});

// With seed 3 the big-block clears bring new text (the praise, the combo) that
// grows the glyph atlas: the labels' quads must follow it to its new copy, or
// the next frame draws from a freed atlas and the page's loop stops mid-fall.
test('the high score survives a reload; the result popup shows', async () => {
  const context = await browser.newContext(phone);
  const page = await open(context);
  // Seeded: a first board with big blocks, so the game scores before it ends.
  await page.goto(url + '?seed=3');
  await started(page);
  let d = await toBoard(page);
  // Small blocks spend plays: tap until the game ends.
  for (let i = 0; i < 600; i++) {
    d = await dump(page);
    if (d.popups.includes('Result')) break;
    if (d.popups.includes('Continue')) { await tap(page, 'Close'); continue; }
    if (d.tutorials.length) { await closePages(page); continue; }
    if (d.popups.length || d.msgBoxes.length) { await page.waitForTimeout(200); continue; }
    // The board takes a tap once it has come to rest, as a player waits for it.
    if (d.board.state !== 'None' || d.board.cells.some((x) => !x.type || x.isDrop)) {
      await page.waitForTimeout(100);
      continue;
    }
    const c = bigCell(d) || d.board.cells.find((x) => x.type && !x.isDrop && noIce(x));
    if (c) await tap(page, `cell ${c.row} ${c.col}`);
    await page.waitForTimeout(250);
  }
  d = await until(page, 'the result popup', (x) => x.popups.includes('Result'), 60);
  await page.waitForTimeout(1000);
  await shot(page, 'result');
  const ended = await dump(page);
  const high = ended.game._highScore;
  assert.ok(high > 0, 'a high score');
  await page.waitForTimeout(1000);
  await page.reload();
  await started(page);
  d = await until(page, 'the high score back', (x) => x.scene === 'Game' && x.ui.highScore !== null, 30);
  const shown = Number(String(d.ui.highScore).replace(/[^0-9]/g, ''));
  assert.equal(shown, high, `the high score shown after the reload; prefs before ${JSON.stringify(ended.prefs)} ` +
               `after ${JSON.stringify(d.prefs)}`);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('after the first visit the game starts offline', async () => {
  const context = await browser.newContext(phone);
  const page = await open(context);
  await page.goto(url);
  await started(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  // Every file is in the cache once the worker is active and the page is under it.
  await page.reload();
  await started(page);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  await context.setOffline(true);
  await page.reload();
  await started(page);
  await until(page, 'the terms, offline', (d) => d.scene === 'Game' && d.popups.includes('Agreement'));
  await context.close();
});

test('a two-finger pinch in the widget gallery zooms the picture', async () => {
  // Touch at phone size; not "mobile", whose emulation drops the mouse wheel
  // that brings the picture into view (one-finger drags do not scroll this page).
  const context = await browser.newContext({ ...phone, isMobile: false });
  const page = await open(context);
  await page.goto(url + '?scene=Widgets');
  await started(page);
  const status = 'Root/Page/Content/Pinch/Status', picture = 'Root/Page/Content/Pinch/View/Picture';
  await until(page, 'the gallery', () => true);
  assert.equal(await page.evaluate((p) => Module.text(p), status), 'Scale 1.00');
  let at;
  await page.mouse.move(12, 420);  // the margin: over a list the wheel would scroll the list
  for (let i = 0; i < 200; i++) {
    at = await page.evaluate((p) => Module.locate(p), picture);
    if (at && at.y > 300 && at.y < 600) break;
    await page.mouse.wheel(0, 200);
    await page.waitForTimeout(30);
  }
  await page.waitForTimeout(1000);
  at = await page.evaluate((p) => Module.locate(p), picture);
  assert.ok(at && at.y > 250 && at.y < 650, 'the picture scrolled into view: ' + JSON.stringify(at));
  await shot(page, 'gallery-pinch');
  // Two fingers about its centre move apart.
  const pinch = [];
  for (let k = 0; k <= 10; k++) pinch.push([{ x: at.x - 20 - k * 6, y: at.y }, { x: at.x + 20 + k * 6, y: at.y }]);
  pinch.push([]);
  await fingers(page, pinch, 30);
  await page.waitForTimeout(500);
  const text = await page.evaluate((p) => Module.text(p), status);
  const scale = Number(text.replace('Scale ', ''));
  assert.ok(scale > 1.1, 'zoomed in: ' + text);
  assert.deepEqual(page.errors, []);
  await context.close();
});

// A server that misbehaves, on another origin than the page (it sends the CORS
// header, so what fails is the server, not the browser's rule).
async function misbehavingServer() {
  const sent = {};
  const server = createServer((req, res) => {
    const cors = { 'Access-Control-Allow-Origin': '*', 'Cache-Control': 'no-store' };
    const path = new URL(req.url, 'http://x').pathname;
    sent[path] = 0;
    const send = (bytes) => { sent[path] += bytes.length; return res.write(bytes); };
    if (path === '/ok') {
      res.writeHead(200, { ...cors, 'Content-Type': 'text/plain' });
      res.end('hello');
    } else if (path === '/silent') {
      // takes the connection, never answers
    } else if (path === '/stall') {
      res.writeHead(200, { ...cors, 'Content-Length': '1000' });
      send(Buffer.alloc(10, 65));  // then nothing more
    } else if (path === '/trickle') {
      // a little now and then, for ever: never stalls, never ends
      res.writeHead(200, { ...cors, 'Content-Type': 'application/octet-stream' });
      const timer = setInterval(() => send(Buffer.alloc(1024, 120)), 100);
      res.on('close', () => clearInterval(timer));
    } else if (path === '/endless') {
      res.writeHead(200, { ...cors, 'Content-Type': 'application/octet-stream' });
      const chunk = Buffer.alloc(256 * 1024, 66);
      const pump = () => { while (!res.destroyed && send(chunk)); };
      res.on('drain', pump);
      pump();
    } else if (path === '/announced') {
      res.writeHead(200, { ...cors, 'Content-Length': String(64 * 1024 * 1024) });
      send(Buffer.alloc(1024, 67));  // says 64 MiB are coming
    }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return { server, sent, url: `http://127.0.0.1:${server.address().port}` };
}

test('the game\'s HTTP client ends requests a server stalls, drags out or overfills', async () => {
  const bad = await misbehavingServer();
  const context = await browser.newContext(phone);
  const page = await open(context);
  await page.goto(url);
  await started(page);
  const MiB = 1024 * 1024;
  const cases = [
    { path: '/ok', limits: {}, ok: true, bytes: 5 },
    { path: '/silent', limits: { transferTimeout: 1 }, error: /no data for 1 s/ },
    { path: '/stall', limits: { transferTimeout: 1 }, error: /no data for 1 s/ },
    { path: '/trickle', limits: { requestTimeout: 2, transferTimeout: 1 }, error: /took longer than 2 s/ },
    { path: '/endless', limits: { maxBodyBytes: MiB }, error: /larger than 1048576 bytes/ },
    { path: '/announced', limits: { maxBodyBytes: MiB }, error: /larger than 1048576 bytes/ },
  ];
  // All at once, as the game's own requests may be.
  const t0 = Date.now();
  const results = await page.evaluate(({ base, cases }) => Promise.all(cases.map(async (c) => {
    const start = performance.now();
    const r = await Module.request(base + c.path, c.limits);
    return { ...r, ms: performance.now() - start };
  })), { base: bad.url, cases });
  const took = Date.now() - t0;
  cases.forEach((c, i) => {
    const r = results[i];
    if (c.ok) {
      assert.ok(r.ok, `${c.path}: ${JSON.stringify(r)}`);
      assert.equal(r.bytes, c.bytes);
    } else {
      assert.ok(!r.ok, `${c.path} failed: ${JSON.stringify(r)}`);
      assert.match(r.error, c.error, c.path);
    }
  });
  assert.ok(took < 10000, `every request ended within 10 s (took ${took} ms)`);
  // The overfilled body was cut off on its way, not taken whole.
  assert.ok(bad.sent['/endless'] < 64 * MiB, `the endless body stopped early (${bad.sent['/endless']} bytes sent)`);
  // The game goes on.
  const d = await dump(page);
  assert.equal(d.scene, 'Game');
  console.log('# ' + cases.map((c, i) => `${c.path} ${results[i].ms.toFixed(0)} ms`).join(', '));
  await context.close();
  bad.server.closeAllConnections?.();
  bad.server.close();
});

// The page as the browser hides it (another tab, the phone's home screen):
// what a hidden page reads, and the event it gets.
async function setHidden(page, hidden) {
  await page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await page.waitForTimeout(300);
}

test('at rest the page runs no frames; sound starts at the first tap; the back action, Escape and hiding the page', async () => {
  const context = await browser.newContext(phone);
  const page = await open(context);
  await page.goto(url + '?seed=11');
  await started(page);
  await until(page, 'the terms', (d) => d.popups.includes('Agreement'));
  await page.waitForTimeout(2500);  // the popup's opening is over
  // Nothing moves on the terms: a few frames a few seconds at most (a rest wakes after 2 s).
  let a = await page.evaluate(() => Module.loop());
  await page.waitForTimeout(3000);
  let b = await page.evaluate(() => Module.loop());
  console.log(`# at rest: ${b.frames - a.frames} frames and ${b.rests - a.rests} rests in 3 s`);
  assert.ok(b.frames - a.frames <= 10, `frames at rest: ${b.frames - a.frames}`);
  assert.ok(b.rests > a.rests, 'the loop rested');
  // A phone's browser lets a page sound only after a touch; headless Chromium
  // lets it at once, so the sound is held here as a phone holds it.
  assert.notEqual(a.audio, 'none', 'the game opened its sound');
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  assert.equal((await page.evaluate(() => Module.loop())).audio, 'suspended');
  // A tap wakes the loop at once and takes effect.
  await tap(page, 'Agree1/cb');
  a = await page.evaluate(() => Module.loop());
  assert.equal(a.audio, 'running', 'sound after the first tap');
  await tap(page, 'Agree2/cb');
  await until(page, 'the terms closed', (d) => !d.popups.includes('Agreement'));
  await toBoardAfterTerms(page);

  // The page's back action is the back key: over the board it asks whether to quit ...
  await page.evaluate(() => history.back());
  await until(page, 'the quit question', (d) => d.popups.some((p) => /Quit/.test(p)), 10);
  // ... and Escape, the back key too, takes the question away again.
  await page.keyboard.press('Escape');
  await until(page, 'the question closed', (d) => !d.popups.some((p) => /Quit/.test(p)), 10);
  // The page can still go back after that: history keeps one entry before the game.
  assert.equal(await page.evaluate(() => history.state && history.state.quadrop), true);

  // Hidden, the game pauses as a desktop window without focus does; game time stands still.
  await setHidden(page, true);
  const hidden = await page.evaluate(() => ({ loop: Module.loop(), time: Module.dump().time }));
  assert.equal(hidden.loop.paused, true, 'paused while hidden');
  await page.waitForTimeout(1000);
  const later = await page.evaluate(() => Module.dump().time);
  assert.ok(later - hidden.time < 0.2, `game time while hidden: ${hidden.time} -> ${later}`);
  await setHidden(page, false);
  assert.equal((await page.evaluate(() => Module.loop())).paused, false, 'playing again once shown');
  assert.deepEqual(page.errors, []);
  await context.close();
});

// The picture fills the viewport at the device's pixel ratio, the design area
// letterboxed in it, and all of it drawn: a phone upright, a tablet on its
// side, a desktop browser.
test('the canvas fits a phone, a landscape tablet and a desktop window at their pixel ratios', async () => {
  const screens = [
    { name: 'phone', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    { name: 'tablet', viewport: { width: 1180, height: 820 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
    { name: 'desktop', viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1, isMobile: false, hasTouch: false },
  ];
  for (const s of screens) {
    const context = await browser.newContext(s);
    const page = await open(context);
    await page.goto(url);
    await started(page);
    await until(page, 'the terms', (d) => d.popups.includes('Agreement'));
    await page.waitForTimeout(1500);
    const seen = await page.evaluate(() => {
      const c = Module.canvas;
      // The design area: 720 x 1280 scaled to fit, centred.
      const scale = Math.min(innerWidth / 720, innerHeight / 1280);
      const box = { x: (innerWidth - 720 * scale) / 2, y: (innerHeight - 1280 * scale) / 2, w: 720 * scale, h: 1280 * scale };
      const ctx = c.getContext('2d');  // the page draws in software here (no GPU)
      const px = (fx, fy) => {
        const x = Math.floor((box.x + box.w * fx) * devicePixelRatio), y = Math.floor((box.y + box.h * fy) * devicePixelRatio);
        return ctx ? Array.from(ctx.getImageData(x, y, 1, 1).data) : null;
      };
      const at = (fx, fy) => ctx ? Array.from(ctx.getImageData(Math.floor(c.width * fx), Math.floor(c.height * fy), 1, 1).data) : null;
      return { width: c.width, height: c.height, css: [c.clientWidth, c.clientHeight], dpr: devicePixelRatio,
               inner: [innerWidth, innerHeight], box, checkbox: Module.locate('Agree1/cb'), centre: px(0.5, 0.5),
               corners: [at(0.01, 0.01), at(0.99, 0.01), at(0.01, 0.99), at(0.99, 0.99)] };
    });
    const where = `${s.name}: ${JSON.stringify(seen)}`;
    assert.equal(seen.width, s.viewport.width * s.deviceScaleFactor, where);
    assert.equal(seen.height, s.viewport.height * s.deviceScaleFactor, where);
    assert.deepEqual(seen.css, [s.viewport.width, s.viewport.height], where);
    // A button lies where the letterboxed design puts it: inside the box.
    const cb = seen.checkbox;
    assert.ok(cb && cb.x > seen.box.x && cb.x < seen.box.x + seen.box.w && cb.y > seen.box.y && cb.y < seen.box.y + seen.box.h, where);
    // All of the canvas is drawn, opaque: the popup in the middle, the game's
    // background extended into the bars at every corner (not a part of it only).
    for (const [k, [r, g, b, alpha]] of [['centre', seen.centre], ...seen.corners.map((p, i) => [`corner ${i}`, p])]) {
      assert.equal(alpha, 255, `${k} opaque; ${where}`);
      assert.ok(r + g + b > 60, `${k} drawn; ${where}`);
    }
    await shot(page, `fit-${s.name}`);
    assert.deepEqual(page.errors, []);
    await context.close();
  }
});

// Deployment settings for the page: the data folder's settings.xml (IndexedDB),
// read at the next start, as a desktop player drops one into the data folder.
async function withSettings(page, settings) {
  const xml = '<settings>' + Object.entries(settings).map(([k, v]) => `<setting key="${k}" value="${v}"/>`).join('') +
              '</settings>';
  await page.evaluate((xml) => { FS.writeFile('/data/settings.xml', xml); return Module.flushData(); }, xml);
  await page.reload();
  await started(page);
}

const freePort = () => new Promise((done) => {
  const s = createServer();
  s.listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => done(p)); });
});

// A program of the native build (scripts/web-test.sh names them), with its output kept.
function program(bin, args) {
  const child = spawn(bin, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  child.output = '';
  child.stdout.on('data', (d) => { child.output += d; });
  child.stderr.on('data', (d) => { child.output += d; });
  return child;
}

test('the leaderboard registers with a game server of another origin that allows the page', async () => {
  const bin = process.env.QD_SERVER_BIN;
  assert.ok(bin, 'QD_SERVER_BIN names quadrop-server (scripts/web-test.sh sets it)');
  const data = mkdtempSync(path.join(tmpdir(), 'qd-web-server-'));
  const port = await freePort();
  const origin = new URL(url).origin;
  const server = program(bin, ['--port', String(port), '--host', '127.0.0.1', '--data', data,
                               '--allow-shipped-key', '--cors-origin', origin]);
  try {
    const context = await browser.newContext(phone);
    const page = await open(context);
    const answers = [];
    page.on('response', (r) => { if (r.url().includes(`:${port}/`)) answers.push(`${r.request().method()} ${r.status()}`); });
    await page.goto(url);
    await started(page);
    await withSettings(page, { 'server.host': '127.0.0.1', 'server.port': port });
    // The game asks for a player at start: a form post, which the browser sends
    // only after the server's preflight allowed this origin.
    await until(page, 'a registered player', (d) => d.leaderboard.enabled &&
      answers.some((a) => a === 'POST 200'), 20);
    await page.waitForTimeout(500);
    assert.deepEqual(page.errors, [], 'no CORS refusal or other error');
    // The player the server made is what the game keeps.
    const prefs = (await dump(page)).prefs;
    assert.ok(prefs.Leaderboard_Id && prefs.Leaderboard_Secret, 'the game keeps its player: ' + Object.keys(prefs));
    await context.close();
  } finally {
    server.kill();
    rmSync(data, { recursive: true, force: true });
  }
});

test('a content update comes from a content server of another origin that allows the page', async () => {
  const publish = process.env.QD_PUBLISH_BIN;
  assert.ok(publish, 'QD_PUBLISH_BIN names quadrop-publish (scripts/web-test.sh sets it)');
  const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
  const out = mkdtempSync(path.join(tmpdir(), 'qd-web-content-'));
  // The README's recipe: a resource tree published into bundles and a manifest.
  const pub = program(publish, ['--source', path.join(root, 'assets'), '--out', out, '--only', 'Popup']);
  const code = await new Promise((done) => pub.on('exit', done));
  assert.equal(code, 0, pub.output);
  // A static server that adds the headers: the page's origin allowed, and the
  // game's "Cache-Control: no-store" request header allowed in the preflight.
  const requests = [];
  const content = createServer((req, res) => {
    const file = path.join(out, decodeURIComponent(new URL(req.url, 'http://x').pathname));
    requests.push(req.method + ' ' + req.url);
    if (req.method === 'OPTIONS') {
      res.writeHead(204, { 'Access-Control-Allow-Origin': '*', 'Access-Control-Allow-Headers': 'Cache-Control',
                           'Access-Control-Allow-Methods': 'GET, HEAD' });
      res.end();
      return;
    }
    if (!file.startsWith(out + path.sep)) { res.writeHead(404); res.end(); return; }
    try {
      const body = readFileSync(file);
      res.writeHead(200, { 'Access-Control-Allow-Origin': '*', 'Content-Length': statSync(file).size });
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch {
      res.writeHead(404, { 'Access-Control-Allow-Origin': '*' });
      res.end();
    }
  });
  await new Promise((done) => content.listen(0, '127.0.0.1', done));
  try {
    const context = await browser.newContext(phone);
    const page = await open(context);
    await page.goto(url);
    await started(page);
    await withSettings(page, { 'content.baseUrl': `http://127.0.0.1:${content.address().port}/` });
    let last;
    const d = await until(page, 'the published bundle in use', (x) => { last = x.content; return x.content.bundles.includes('popup.zip'); }, 30).catch((e) => { throw new Error(e.message + ' content ' + JSON.stringify(last) + ' requests ' + requests.join(', ')); });
    assert.equal(d.content.local, false, JSON.stringify(d.content));
    assert.ok(requests.includes('GET /desktop/popup.zip'), 'the bundle came from the content server: ' + requests.join(', '));
    assert.deepEqual(page.errors, []);
    await context.close();
  } finally {
    content.close();
    rmSync(out, { recursive: true, force: true });
  }
});
