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
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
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
  // Headless Chromium lets a page play sound at once; a phone's browser holds it until the
  // first touch: the page's audio is put in that state first.
  await game(() => Module.flatfaceAudioSuspend());
  const audioBefore = await game(() => Module.flatfaceAudioState());
  const accept = await control('ACCEPT');
  await tap(accept);
  check(!(await controls()).some(c => c.label === 'ACCEPT'), 'the consent panel closes on a tap of ACCEPT');
  const audioAfter = await game(() => Module.flatfaceAudioState());
  check(audioBefore === 'suspended' && audioAfter === 'running', 'sound starts at the first touch', `before: ${audioBefore}, after: ${audioAfter}`);
  const name = (await controls()).find(c => /^PLAYER/.test(c.label) || c.name === 'Profile');
  figures.player_label = name ? name.label : '';

  // A sandbox map: no clock and no hunters until the player brings some, so the fingers
  // have the seconds they need.
  const map = process.env.WEB_TEST_MAP || 'Sandbox';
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

  // ---- The match: joystick and look area held at once, then FIRE held too --------------
  await control('FIRE', 30000);
  await sleep(500);
  const start = await report();
  const framesAtStart = await frames();
  const W = viewport.width, H = viewport.height;
  const stick = { x: W * 0.16, y: H * 0.72 }, look = { x: W * 0.58, y: H * 0.42 };
  await down(2, stick.x, stick.y);
  await down(3, look.x, look.y);
  for (let i = 1; i <= 10; i++) {  // push the stick forward, turn the view a little
    await move(2, stick.x, stick.y - 6 * i);
    await move(3, look.x + 4 * i, look.y);
    await sleep(50);
  }
  const fire = await control('FIRE');
  await down(4, fire.cx, fire.cy);
  // 10 s with three fingers down (walking, looking, firing); the frame figures are of
  // the last 8 s, once the render scale has settled.
  const measureSeconds = Number(process.env.WEB_TEST_MEASURE_S || 8);
  for (let i = 0; i < 10 * (2 + measureSeconds); i++) {
    if (i === 20) await game(() => Module.flatfaceFrameTimes(true));
    await move(3, look.x + 40 + 2 * (i % 10), look.y);
    await sleep(100);
  }
  const times = await game(() => Module.flatfaceFrameTimes(false));
  await shot('5-fighting');
  await up(4); await up(3); await up(2);
  await sleep(500);
  const after = await report();
  check(await frames() > framesAtStart + 30, 'frames advance in the match', `${framesAtStart} -> ${await frames()}`);
  const moved = after.player.distance_m - start.player.distance_m, shots = after.player.shots - start.player.shots;
  check(moved > 1, 'the held joystick moved the player', `${moved.toFixed(2)} m`);
  check(shots > 0, 'the held FIRE button fired', `${shots} shots`);
  figures.match_frame_interval_p50_ms = +times.interval_p50_ms.toFixed(1);
  figures.match_frame_interval_p99_ms = +times.interval_p99_ms.toFixed(1);
  figures.match_frame_work_p50_ms = +times.work_p50_ms.toFixed(1);
  figures.match_frame_work_p99_ms = +times.work_p99_ms.toFixed(1);
  figures.match_frames_measured = times.frames;

  // ---- The tab hidden: the match pauses and the game saves -----------------------------
  const savesBefore = after.saves.written;
  const other = await browser.newPage();
  await other.bringToFront();
  const hidden = await game(() => document.visibilityState);
  await sleep(300);
  const whileHidden = await report();
  check(hidden === 'hidden' && whileHidden.saves.written > savesBefore, 'hiding the tab saves',
    `${hidden}, saves ${savesBefore} -> ${whileHidden.saves.written}`);
  await page.bringToFront();
  await other.close();
  await sleep(500);
  // (Something the fingers opened may still lie above it, a sponsor break for one.)
  const paused = (await controls()).map(c => c.label);
  check(paused.includes('Resume'), 'the match shows its pause overlay when the tab returns', paused.join(', '));
  await shot('6-paused');

  // ---- A reload: the save is still there -----------------------------------------------
  await waitFor('the save stored in the browser', () => !Module.flatfaceStorage.busy && Module.flatfaceStorage.syncs > 0);
  figures.second_load_to_menu_ms = Math.round(await loadToMenu('reload'));
  const again = await controls();
  check(!again.some(c => c.label === 'ACCEPT'), 'after a reload the consent is remembered');
  check(again.some(c => c.label === figures.player_label), 'after a reload the player keeps the saved name', figures.player_label);

  // ---- A damaged stored save: moved aside, the backup taken ----------------------------
  await game(() => {
    const dir = Module.flatfaceDataDir;
    Module.FS.writeFile(dir + '/prefs.json', '{"ints": {"Coins": ');
    Module.FS.writeFile(dir + '/data', 'not a save');
    Module.flatfacePersist();
  });
  await waitFor('the damaged files stored', () => !Module.flatfaceStorage.busy);
  allowedErrors = [/^error: (prefs\.json|data)( \(backup\))?: damaged/, /share no save/];
  await loadToMenu('damaged save');
  const files = await game(() => Module.FS.readdir(Module.flatfaceDataDir));
  check(files.some(f => f.startsWith('prefs.json.corrupt-')) && files.some(f => f.startsWith('data.corrupt-')),
    'the damaged files are moved aside', files.join(' '));
  const restored = await controls();
  check(!restored.some(c => c.label === 'ACCEPT') && restored.some(c => c.label === figures.player_label),
    'the backup of the save is taken', restored.filter(c => c.top).map(c => c.label).join(', '));
  await shot('7-restored');
} catch (e) {
  check(false, 'the test ran to its end', e.message);
  await shot('error');
}

check(consoleErrors.length === 0, 'the console shows no error', consoleErrors.slice(0, 5).join(' | '));
try {
  const size = await (await fetch(new URL('download-size.json', siteUrl))).json();
  figures.download_gzip_mb = +(size.total_gzip_bytes / 1e6).toFixed(2);
  figures.download_code_gzip_mb = +(size.code_gzip_bytes / 1e6).toFixed(2);
  figures.download_data_gzip_mb = +(size.data_gzip_bytes / 1e6).toFixed(2);
} catch (e) {
  check(false, 'the page reports its download size', e.message);
}
await browser.close();
fs.rmSync(profile, { recursive: true, force: true });
if (figuresPath) fs.writeFileSync(figuresPath, JSON.stringify(figures, null, 1) + '\n');
console.log(`browser figures at ${viewport.width}x${viewport.height} CSS px, device scale ${viewport.deviceScaleFactor}: ` +
  `match frame p50 ${figures.match_frame_interval_p50_ms} ms, p99 ${figures.match_frame_interval_p99_ms} ms ` +
  `(work p50 ${figures.match_frame_work_p50_ms} ms, p99 ${figures.match_frame_work_p99_ms} ms); ` +
  `page load to menu ${figures.load_to_menu_ms} ms; download ${figures.download_gzip_mb} MB compressed`);
console.log(JSON.stringify(figures));
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
