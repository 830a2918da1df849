// The browser build's figures, measured in Debian's headless Chromium (run by scripts/web-bench):
//   node web_bench.mjs SITE_DIR
//   node web_bench.mjs SITE_DIR --soak MINUTES
// Prints, for a first visit of a fresh profile on a phone-shaped window (390 x 844 CSS pixels at
// pixel ratio 3), a tablet (1024 x 1366 at 2) and a desktop window (1024 x 768 at 1): the bytes
// transferred before the main menu shows (as sent, and as gzip would send them), of which the
// WebAssembly; the time to the first frame and to the main menu; the WebAssembly memory on the
// main menu and after a level has been played a while; and the main menu's work a frame.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import {designToPage, launchChromium, sceneNodes, startServer} from './site_server.mjs';

// --soak: on the phone-shaped window, plays for MINUTES (levels entered from the main menu, pairs
// taken, back to the menu through the pause board, round after round) and prints the
// WebAssembly memory and the allocator's figures every half minute, then how much the memory
// grew after the first round.
// --shots DIR: the main menu and the play screen of level 0:0 in each of the fourteen languages
// on the phone-shaped window, as PNGs into DIR, to be looked at.
const [siteDir, flag, flagArgument] = process.argv.slice(2);
const soakMinutes = flag === '--soak' ? Number(flagArgument) : 0;
const shotsDir = flag === '--shots' ? flagArgument : '';
if (!siteDir || !fs.existsSync(path.join(siteDir, 'index.html')) ||
    (flag !== undefined && !(soakMinutes > 0) && !shotsDir)) {
  console.error('usage: node web_bench.mjs SITE_DIR [--soak MINUTES | --shots DIR]');
  process.exit(2);
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// What each file costs on the wire: as it is, and gzip-compressed (what a server would send).
const gzipped = new Map();
function gzipSize(file) {
  if (!gzipped.has(file)) {
    gzipped.set(file, zlib.gzipSync(fs.readFileSync(file), {level: 9}).length);
  }
  return gzipped.get(file);
}

const server = await startServer(siteDir);
const url = server.url + 'index.html';

async function waitForMenu(page) {
  for (let i = 0; i < 600; ++i) {
    if ((await sceneNodes(page)).some((node) => node.visible && node.item === 'MenuPlay')) {
      return;
    }
    await sleep(25);
  }
  throw new Error('no main menu');
}

const megabytes = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';

// scripts/web-bench hands over the desktop program's median time from its launch to its first
// frame. Both then show the splash for the same time (0.9 s, then the 0.3 s fade) before the
// main menu, so the menus are compared with that added to the desktop's first frame.
const desktopFirstFrameMs = Number(process.env.LUMARIX_DESKTOP_FIRST_FRAME_MS) || 0;
const kSplashMs = 1200;
function againstDesktop(firstFrameLine, menuMs) {
  if (!desktopFirstFrameMs) {
    return '';
  }
  const pageFirst = Number((firstFrameLine.match(/([0-9.]+) ms after the page was asked for/) || [])[1]);
  const desktopMenu = desktopFirstFrameMs + kSplashMs;
  const menu = menuMs === undefined ? '' : `, main menu ${(menuMs / desktopMenu).toFixed(2)} x the desktop's (${desktopMenu} ms)`;
  return `; first frame ${(pageFirst / desktopFirstFrameMs).toFixed(1)} x the desktop's (${desktopFirstFrameMs} ms ` +
         `from its launch)${menu}`;
}

// The page's animation frames over `ms` milliseconds, the game's among them: how many came a
// second and how evenly (the median gap, the 95th percentile and the gaps longer than one and a
// half frames at 60 Hz, each of which shows as a dropped frame).
async function framePacing(page, ms) {
  const gaps = await page.evaluate((ms) => new Promise((resolve) => {
    const stamps = [];
    const step = (now) => {
      stamps.push(now);
      if (now - stamps[0] < ms) {
        requestAnimationFrame(step);
      } else {
        resolve(stamps.slice(1).map((stamp, i) => stamp - stamps[i]));
      }
    };
    requestAnimationFrame(step);
  }), ms);
  const sorted = [...gaps].sort((a, b) => a - b);
  const at = (share) => sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))].toFixed(1);
  const seconds = gaps.reduce((sum, gap) => sum + gap, 0) / 1000;
  return `${(gaps.length / seconds).toFixed(1)} frames a second, gaps median ${at(0.5)} ms, 95th percentile ` +
         `${at(0.95)} ms, ${gaps.filter((gap) => gap > 25).length} of ${gaps.length} over 25 ms`;
}

async function firstFrameLine(lines) {
  for (let i = 0; i < 400 && !lines.some((line) => line.startsWith('WebRunner: first frame')); ++i) {
    await sleep(25);
  }
  return lines.find((line) => line.startsWith('WebRunner: first frame')) || '';
}

async function measure(shape) {
  const {browser, close} = await launchChromium(60);
  try {
    const page = await browser.newPage();
    await page.setViewport(shape.viewport);
    const lines = [];
    page.on('console', (message) => lines.push(message.text()));
    server.served.length = 0;
    const started = Date.now();
    await page.goto(url + (shape.query || ''));
    await waitForMenu(page);
    const menuMs = Date.now() - started;
    // Each file once: the service worker's own copies come from the browser's cache on a real server.
    const files = [...new Set(server.served)];
    const raw = files.reduce((sum, file) => sum + fs.statSync(file).size, 0);
    const zipped = files.reduce((sum, file) => sum + gzipSize(file), 0);
    const wasm = files.filter((file) => file.endsWith('.wasm'));
    const first = lines.find((line) => line.startsWith('WebRunner: first frame')) || '';
    const drawnBy = (lines.find((line) => line.startsWith('WebView: drawn by')) || '').replace('WebView: drawn by ', '');
    await sleep(1000);
    await page.evaluate(() => UTF8ToString(Module._lumarix_frame_work()));  // from here on
    const pacing = await framePacing(page, 4000);
    const menuFrame = await page.evaluate(() => UTF8ToString(Module._lumarix_frame_work()));
    const memoryMenu = await page.evaluate(() => HEAP8.length);
    // A level played a while: the stored level opens straight from the splash after a reload.
    const play = await sceneNodes(page).then((all) => all.find((node) => node.item === 'MenuPlay'));
    const [x, y] = await designToPage(page, play.x, play.y);
    await page.mouse.click(x, y);
    await sleep(1500);
    for (let i = 0; i < 12 && !(await sceneNodes(page)).some((node) => node.kind === 'GameScene'); ++i) {
      const button = (await sceneNodes(page)).find((node) => node.visible && node.item === 'SelectGamePlay');
      if (button) {
        const [bx, by] = await designToPage(page, button.x, button.y);
        await page.mouse.click(bx, by);
      }
      await sleep(800);
    }
    await sleep(5000);
    const memoryPlay = await page.evaluate(() => HEAP8.length);
    // A repeat visit, once every asset is in: the service worker serves the site from its cache
    // and the browser has kept the compiled program (the level left in play comes back).
    for (let i = 0; i < 200 && !(await page.evaluate(() => !!Module.lumarixAllAssetsIn)); ++i) {
      await sleep(50);
    }
    await sleep(1000);
    lines.length = 0;
    await page.goto(url + (shape.query || ''));
    const repeat = await firstFrameLine(lines);
    console.log(`web-bench: ${shape.name} (${shape.viewport.width} x ${shape.viewport.height} at ` +
                `${shape.viewport.deviceScaleFactor}), drawn by ${drawnBy}`);
    console.log(`    before the main menu: ${files.length} files, ${megabytes(raw)} as sent, ${megabytes(zipped)} ` +
                `gzipped; WebAssembly ${megabytes(wasm.reduce((s, f) => s + fs.statSync(f).size, 0))}, ` +
                `${megabytes(wasm.reduce((s, f) => s + gzipSize(f), 0))} gzipped`);
    console.log(`    ${first.replace('WebRunner: ', '')}`);
    console.log(`    main menu ${menuMs} ms after the page was asked for${againstDesktop(first, menuMs)}`);
    console.log(`    repeat visit: ${repeat.replace('WebRunner: ', '')}${againstDesktop(repeat)}`);
    console.log(`    main menu work a frame: ${menuFrame}; ${pacing}`);
    console.log(`    WebAssembly memory: ${megabytes(memoryMenu)} on the main menu, ${megabytes(memoryPlay)} on the play screen`);
  } finally {
    await close();
  }
}

const kPhone = {name: 'phone', viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: false}};

async function clickNode(page, match) {
  const node = (await sceneNodes(page)).find((one) => one.visible && match(one));
  if (node) {
    const [x, y] = await designToPage(page, node.x, node.y);
    await page.mouse.click(x, y);
  }
  return !!node;
}

const memoryNow = (page) => page.evaluate(() => ({
  heap: HEAP8.length, allocator: UTF8ToString(Module._lumarix_memory()).split('\n')[0]}));

// One round: the main menu's play, the level selection's play (and its first-run guide), pairs
// taken for a while, then the pause board's exit to the main menu.
async function playRound(page, until) {
  await clickNode(page, (node) => node.item === 'MenuPlay');
  for (let i = 0; i < 20 && !(await sceneNodes(page)).some((node) => node.kind === 'GameScene'); ++i) {
    await sleep(700);
    await clickNode(page, (node) => node.item === 'SelectGamePlay');
  }
  await sleep(1200);
  await clickNode(page, (node) => node.item === 'HelpOk');
  await sleep(800);
  const tilesAtStart = await page.evaluate(() => Module._lumarix_tiles_left());
  let tilesLeft = tilesAtStart;
  for (let pair = 0; pair < 12 && Date.now() < until; ++pair) {
    const spots = (await page.evaluate(() => UTF8ToString(Module._lumarix_free_pair()))).split(' ').map(Number);
    if (spots.length !== 4) {
      break;
    }
    await page.mouse.click(spots[0], spots[1]);
    await sleep(200);
    await page.mouse.click(spots[2], spots[3]);
    await sleep(600);
    tilesLeft = await page.evaluate(() => Module._lumarix_tiles_left());
  }
  await clickNode(page, (node) => node.item === 'EndLevelNext');
  await page.keyboard.press('Escape');
  await sleep(800);
  await clickNode(page, (node) => node.item === 'PauseExit');
  await waitForMenu(page);
  await sleep(500);
  return (tilesAtStart - tilesLeft) / 2;
}

async function soak(minutes) {
  const {browser, close} = await launchChromium(120);
  try {
    const page = await browser.newPage();
    await page.setViewport(kPhone.viewport);
    await page.goto(url);
    await waitForMenu(page);
    const started = Date.now();
    const until = started + minutes * 60000;
    let nextReport = started;
    let rounds = 0;
    let pairs = 0;
    let afterFirst = null;
    while (Date.now() < until) {
      pairs += await playRound(page, until);
      ++rounds;
      const memory = await memoryNow(page);
      afterFirst = afterFirst || memory;
      if (Date.now() >= nextReport) {
        console.log(`web-bench: soak ${((Date.now() - started) / 60000).toFixed(1)} min, ${rounds} rounds, ${pairs} pairs: ` +
                    `WebAssembly memory ${megabytes(memory.heap)}, ${memory.allocator}`);
        nextReport += 30000;
      }
    }
    const last = await memoryNow(page);
    console.log(`web-bench: soak of ${minutes} min, ${rounds} rounds, ${pairs} pairs taken: the WebAssembly memory grew by ` +
                `${megabytes(last.heap - afterFirst.heap)} after the first round (${megabytes(afterFirst.heap)} -> ` +
                `${megabytes(last.heap)}); allocator after the first round: ${afterFirst.allocator}; at the end: ` +
                `${last.allocator}`);
  } finally {
    await close();
  }
}

const kLanguages = ['ar', 'br', 'de', 'en', 'es', 'fr', 'ja', 'ko', 'pl', 'pt', 'ru', 'uk', 'zh', 'zh_TW'];

async function languageShots(dir) {
  fs.mkdirSync(dir, {recursive: true});
  for (const language of kLanguages) {
    const {browser, close} = await launchChromium(60);
    try {
      const page = await browser.newPage();
      await page.setViewport(kPhone.viewport);
      const lines = [];
      page.on('console', (message) => lines.push(message.text()));
      await page.goto(url + `?lang=${language}`);
      await waitForMenu(page);
      await sleep(1500);
      await page.screenshot({path: path.join(dir, `menu-${language}.png`)});
      await page.goto(url + `?lang=${language}&level=0:0&seed=20261223`);
      for (let i = 0; i < 200 && !(await sceneNodes(page)).some((node) => node.visible && node.item === 'HelpOk'); ++i) {
        await sleep(50);
      }
      await sleep(1200);
      await page.screenshot({path: path.join(dir, `help-${language}.png`)});
      await clickNode(page, (node) => node.item === 'HelpOk');
      await sleep(1500);
      await page.screenshot({path: path.join(dir, `play-${language}.png`)});
      const faults = lines.filter((line) => /WebAssets:|I18n:|not found|missing/.test(line));
      console.log(`web-bench: ${language}: menu, how to play and the play screen${faults.length ? '; ' + faults.join(' | ') : ''}`);
    } finally {
      await close();
    }
  }
}

if (soakMinutes > 0) {
  await soak(soakMinutes);
} else if (shotsDir) {
  await languageShots(shotsDir);
} else {
  for (const shape of [
         kPhone,
         {...kPhone, name: 'phone, WebGL forced', query: '?renderer=webgl'},
         {name: 'tablet', viewport: {width: 1024, height: 1366, deviceScaleFactor: 2, isMobile: true, hasTouch: false}},
         {name: 'desktop window', viewport: {width: 1024, height: 768, deviceScaleFactor: 1}},
       ]) {
    await measure(shape);
  }
}
await server.stop();
