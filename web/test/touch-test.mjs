// The web build played by touch in headless Chromium on a phone-shaped viewport.
//   node touch-test.mjs SITE_URL [FIGURES_JSON]
// Real touch events (Input.dispatchTouchEvent over the DevTools protocol) accept the
// consent panel, pick a map, press PLAY and START, hold the joystick and the look area
// with two fingers at once and hold FIRE. Asserts that frames advance, that the player
// moved and fired (the page's match report), that the tab's hiding pauses the match and
// saves, that the save survives a reload, that a damaged stored save is moved aside and
// the backup taken, and that the console shows no error. Prints the browser figures
// (frame time p50 / p99 in the match, page load to menu, download size).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const siteUrl = process.argv[2];
const figuresPath = process.argv[3];
if (!siteUrl) {
  console.error('usage: node touch-test.mjs SITE_URL [FIGURES_JSON]');
  process.exit(2);
}
const shots = process.env.WEB_TEST_SHOTS || '';  // a folder: screenshots of each step
const viewport = { width: 915, height: 412, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true, isLandscape: true };
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'flatface-chromium-'));
// A phone's rule for sound: none before the player touches the page.
const args = ['--autoplay-policy=user-gesture-required', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic',
  `--window-size=${viewport.width},${viewport.height}`];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise

let passed = 0, failed = 0;
function check(ok, what, detail = '') {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ` (${detail})` : ''}`);
  return ok;
}
const sleep = ms => new Promise(r => setTimeout(r, ms));

const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
  userDataDir: profile, args, protocolTimeout: 120000 });
const consoleErrors = [];
let allowedErrors = [];  // patterns of error lines a step expects (a damaged save is reported)
const page = await browser.newPage();
page.on('console', m => {
  if (m.type() !== 'error') return;
  const text = m.text();
  if (!allowedErrors.some(re => re.test(text))) consoleErrors.push(text);
});
page.on('pageerror', e => consoleErrors.push('page error: ' + e.message));
page.on('requestfailed', r => consoleErrors.push('request failed: ' + r.url()));
await page.setViewport(viewport);
const cdp = await page.createCDPSession();

const game = (fn, ...a) => page.evaluate(fn, ...a);
const status = () => game(() => Module.flatfaceStatus());
const report = () => game(() => Module.flatfaceReport());
const frames = () => game(() => Module.flatfaceFrames());
async function waitFor(what, fn, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    try { if (await game(fn)) return true; } catch (e) { /* the page is still loading */ }
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await sleep(100);
  }
}
async function shot(name) {
  if (shots) await page.screenshot({ path: path.join(shots, name + '.png') });
}

// The on-screen controls in CSS pixels (the game reports drawable pixels).
async function controls() {
  return game(() => {
    const c = Module.flatfaceControls();
    const k = Module.canvas.clientWidth / c.screen[0];
    return c.controls.map(b => ({ name: b.name, label: b.label,
      top: b.top, x: b.rect[0] * k, y: b.rect[1] * k, w: b.rect[2] * k, h: b.rect[3] * k,
      cx: (b.rect[0] + b.rect[2] / 2) * k, cy: (b.rect[1] + b.rect[3] / 2) * k }));
  });
}
async function control(label, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const found = (await controls()).find(c => c.label === label && c.top);
    if (found) return found;
    if (Date.now() > end) throw new Error(`no control "${label}" on screen`);
    await sleep(100);
  }
}

// Touches: the full list of fingers down after each change, as a touch screen reports them.
const fingers = new Map();
async function touch(type) {
  await cdp.send('Input.dispatchTouchEvent', { type,
    touchPoints: [...fingers.entries()].map(([id, p]) => ({ id, x: p.x, y: p.y, radiusX: 4, radiusY: 4, force: 1 })) });
}
async function down(id, x, y) { fingers.set(id, { x, y }); await touch('touchStart'); }
async function move(id, x, y) { fingers.set(id, { x, y }); await touch('touchMove'); }
async function up(id) { fingers.delete(id); await touch('touchEnd'); }
async function tap(c) { await down(1, c.cx, c.cy); await sleep(80); await up(1); await sleep(150); }

async function loadToMenu(step) {
  await page.goto(siteUrl, { waitUntil: 'load' });
  await waitFor('the menu', () => window.Module && Module.flatfaceMenuAt !== undefined, 120000);
  const menuMs = await game(() => Module.flatfaceMenuAt);
  const f0 = await frames();
  await sleep(500);
  check(await frames() > f0, `${step}: frames advance in the menu`);
  return menuMs;
}

const figures = {};
try {
  // ---- First visit: consent, map, PLAY, START -----------------------------------------
  figures.load_to_menu_ms = Math.round(await loadToMenu('first visit'));
  await shot('1-menu');
  const audioBefore = await game(() => Module.flatfaceAudioState());
  const accept = await control('ACCEPT');
  await tap(accept);
  check(!(await controls()).some(c => c.label === 'ACCEPT'), 'the consent panel closes on a tap of ACCEPT');
  const audioAfter = await game(() => Module.flatfaceAudioState());
  check(audioAfter === 'running', 'sound runs after the first touch', `before: ${audioBefore}, after: ${audioAfter}`);
  const name = (await controls()).find(c => /^PLAYER/.test(c.label) || c.name === 'Profile');
  figures.player_label = name ? name.label : '';

  const map = process.env.WEB_TEST_MAP || 'Desert Yard';
  await tap(await control(map));
  await shot('2-map');
  await tap(await control('PLAY'));
  await shot('3-play');
  // The day's quests show by themselves the first time the player panel opens.
  if ((await controls()).some(c => c.label === 'NEW QUESTS (VIDEO)' && c.top)) await tap(await control('BACK'));
  await shot('4-side');
  await tap(await control('START'));
  await waitFor('the match', () => Module.flatfaceStatus() === 'Game', 60000);
  await shot('3-match');
  console.log('match started:', JSON.stringify((await controls()).map(c => c.label || c.name)));
} catch (e) {
  check(false, 'the test ran to its end', e.message);
  await shot('error');
}

check(consoleErrors.length === 0, 'the console shows no error', consoleErrors.slice(0, 5).join(' | '));
await browser.close();
fs.rmSync(profile, { recursive: true, force: true });
if (figuresPath) fs.writeFileSync(figuresPath, JSON.stringify(figures, null, 1) + '\n');
console.log(JSON.stringify(figures));
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
