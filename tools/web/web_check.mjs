// The browser build's checks, in Debian's headless Chromium driven over its DevTools protocol
// (puppeteer-core, no browser of its own). Run by scripts/web-check:
//   node web_check.mjs SITE_DIR SCREENSHOT_DIR DESKTOP_PICTURE
// DESKTOP_PICTURE is the desktop program's screenshot of the play screen the comparison check
// opens (scripts/web-check makes it: kDealSeed, level 0:0, 1024 x 768, how to play closed).
// It serves the site itself on this machine's loopback address, so one check can take the
// server away and play offline.
//
// Each check reads the game through the page's probe (the scene dump, where a design point or a
// free pair lies on the page, the tiles left) and drives it by touch events alone.
import fs from 'node:fs';
import path from 'node:path';

import {designToPage as pagePoint, launchChromium, sceneNodes as nodesOf, startServer} from './site_server.mjs';

const [siteDir, shots, desktopPicture] = process.argv.slice(2);
if (!siteDir || !shots || !desktopPicture || !fs.existsSync(path.join(siteDir, 'index.html'))) {
  console.error('usage: node web_check.mjs SITE_DIR SCREENSHOT_DIR DESKTOP_PICTURE (SITE_DIR holding index.html)');
  process.exit(2);
}
fs.mkdirSync(shots, {recursive: true});
const kWaitSeconds = 30;  // longest wait for anything on the page
const kDealSeed = '20261223';
const kProgressFile = '/data/com.orvel.lumarix.settings';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A page of the game with its console kept; `query` is appended to the address.
async function openGame(browser, query = '', viewport = {width: 1024, height: 768, deviceScaleFactor: 1},
                        prepare = async () => {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await prepare(page);
  const game = {page, lines: [], cdp: await page.createCDPSession()};
  page.on('console', (message) => game.lines.push(message.text()));
  page.on('pageerror', (error) => game.lines.push('pageerror: ' + error.message));
  await game.cdp.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
  await page.goto(server.url + 'index.html' + query);
  return game;
}

async function waitFor(what, test) {
  const deadline = Date.now() + kWaitSeconds * 1000;
  for (;;) {
    const value = await test();
    if (value) {
      return value;
    }
    if (Date.now() > deadline) {
      throw new Error('timed out waiting for ' + what);
    }
    await sleep(100);
  }
}

async function sceneNodes(game) {
  return nodesOf(game.page);
}

async function waitForNode(game, what, match) {
  return waitFor(what, async () => (await sceneNodes(game)).find((node) => node.visible && match(node)));
}

async function designToPage(game, x, y) {
  return pagePoint(game.page, x, y);
}

// One finger down and up a frame or so later.
async function tapPage(game, x, y, id = 1) {
  await game.cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y, id}]});
  await sleep(60);
  await game.cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await sleep(60);
}

async function tapNode(game, node) {
  const [x, y] = await designToPage(game, node.x, node.y);
  await tapPage(game, x, y);
}

async function tilesLeft(game) {
  return game.page.evaluate(() => Module._lumarix_tiles_left());
}

// How many colours the canvas shows (at most `enough`): a blank or one-colour canvas is a fault.
async function canvasColours(game, enough = 64) {
  return game.page.evaluate((enough) => {
    const source = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = source.width;
    copy.height = source.height;
    const context = copy.getContext('2d');
    context.drawImage(source, 0, 0);
    const pixels = context.getImageData(0, 0, copy.width, copy.height).data;
    const seen = new Set();
    for (let i = 0; i < pixels.length && seen.size < enough; i += 4 * 97) {
      seen.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    }
    return seen.size;
  }, enough);
}

function linesStarting(game, prefix) {
  return game.lines.filter((line) => line.startsWith(prefix));
}

async function mainMenuShown(game) {
  await waitFor('the first frame', () => linesStarting(game, 'WebRunner: first frame').length > 0);
  return waitForNode(game, 'the main menu\'s play button', (node) => node.item === 'MenuPlay');
}

// From the main menu by touch: play, the level selection's first-run guide, its play button,
// the play screen of the first level.
async function enterFirstLevel(game) {
  await tapNode(game, await mainMenuShown(game));
  const isPlay = (node) => node.item === 'SelectGamePlay';
  await waitForNode(game, 'the level selection', isPlay);
  // The guide's steps go on with a tap anywhere; they are gone when a tap reaches the button
  // (asked for where it is now: the board flies in).
  const onPlayScreen = async () => (await sceneNodes(game)).some((node) => node.kind === 'GameScene');
  for (let step = 0; step < 16 && !(await onPlayScreen()); ++step) {
    await sleep(900);
    const play = (await sceneNodes(game)).find((node) => node.visible && isPlay(node));
    if (play) {
      await tapNode(game, play);
    }
  }
  await waitForNode(game, 'the play screen', (node) => node.kind === 'GameScene');
  // A first game opens with how to play.
  await tapNode(game, await waitForNode(game, 'how to play', (node) => node.item === 'HelpOk'));
  await waitFor('how to play closed', async () => !(await sceneNodes(game)).some((node) => node.kind === 'HelpDialog'));
  await waitFor('the tiles dealt', async () => (await tilesLeft(game)) > 0);
  await sleep(1500);  // the board settles
}

async function takePair(game) {
  const before = await tilesLeft(game);
  const pair = (await game.page.evaluate(() => UTF8ToString(Module._lumarix_free_pair()))).split(' ').map(Number);
  if (pair.length !== 4) {
    throw new Error('the board offers no free pair');
  }
  await tapPage(game, pair[0], pair[1]);
  await sleep(250);
  await tapPage(game, pair[2], pair[3]);
  await waitFor('the pair taken', async () => (await tilesLeft(game)) === before - 2);
  return before - 2;
}

// Two fingers apart over the board's middle; the distance between two tiles on the page grows.
async function pinchOut(game) {
  const before = (await game.page.evaluate(() => UTF8ToString(Module._lumarix_free_pair()))).split(' ').map(Number);
  const spread = (pair) => Math.hypot(pair[2] - pair[0], pair[3] - pair[1]);
  const viewport = game.page.viewport();
  const cx = viewport.width / 2;
  const cy = viewport.height / 2;
  const fingers = (gap) => [{x: cx - gap, y: cy, id: 1}, {x: cx + gap, y: cy, id: 2}];
  await game.cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: fingers(40)});
  for (let gap = 50; gap <= 200; gap += 15) {
    await sleep(20);
    await game.cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: fingers(gap)});
  }
  await sleep(30);
  await game.cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await sleep(500);
  const after = (await game.page.evaluate(() => UTF8ToString(Module._lumarix_free_pair()))).split(' ').map(Number);
  return spread(after) / spread(before);
}

// The site's lists of each screen's files are complete: nothing the game read was missing.
function expectEveryFileIn(game) {
  const missing = game.lines.filter((line) => /^WebAssets:| not found|cannot be read|not readable/.test(line));
  if (missing.length > 0) {
    throw new Error('files were missing: ' + missing.slice(0, 3).join(' | '));
  }
}

const checks = [];
function check(name, body) {
  checks.push({name, body});
}

check('the page loads and draws the main menu', async (browser) => {
  const game = await openGame(browser);
  await mainMenuShown(game);
  await sleep(500);
  await game.page.screenshot({path: path.join(shots, 'main-menu.png')});
  const colours = await canvasColours(game);
  if (colours < 32) {
    throw new Error(`the canvas shows only ${colours} colours`);
  }
  const drawnBy = linesStarting(game, 'WebView: drawn by');
  if (drawnBy.length !== 1) {
    throw new Error('the console does not say once which renderer draws: ' + drawnBy.join(' | '));
  }
  await game.page.close();
});

check('by touch: play, level selection, a level, a pair taken, a pinch zooms; a reload resumes', async (browser) => {
  const game = await openGame(browser, '?seed=20261223');
  await enterFirstLevel(game);
  const audio = await game.page.evaluate(() => ({
    state: Module.lumarixAudio.context && Module.lumarixAudio.context.state,
    playing: Object.values(Module.lumarixAudio.sounds).filter((sound) => sound.source).length,
  }));
  if (audio.state !== 'running' || audio.playing === 0) {
    throw new Error(`no sound after the first touches: ${JSON.stringify(audio)}`);
  }
  const left = await takePair(game);
  await game.page.screenshot({path: path.join(shots, 'pair-taken.png')});
  const zoom = await pinchOut(game);
  if (!(zoom > 1.2)) {
    throw new Error(`the pinch did not zoom in (tiles ${zoom.toFixed(2)} times as far apart)`);
  }
  // The save after the pair reaches IndexedDB; a reload brings the level back, paused.
  await sleep(1000);
  game.lines.length = 0;
  await game.page.reload();
  await waitForNode(game, 'the level back after the reload', (node) => node.kind === 'PauseDialog');
  const back = await tilesLeft(game);
  if (back !== left) {
    throw new Error(`the level came back with ${back} tiles, not the ${left} left before the reload`);
  }
  await game.page.screenshot({path: path.join(shots, 'reloaded.png')});
  expectEveryFileIn(game);
  await game.page.close();
});

// A picture the server lacks, and the start's pack of small files: one console line each, the
// pack's files then come one by one, and the game goes on to the level selection.
check('assets the server lacks: one console line each, and the game goes on', async (browser) => {
  const lacking = ['assets/HD/logo_korona_blik.png', 'assets/packs/start-HD.pack'];
  lacking.forEach((file) => server.lacking.add('/' + file));
  const game = await openGame(browser);
  await tapNode(game, await mainMenuShown(game));
  await waitForNode(game, 'the level selection', (node) => node.item === 'SelectGamePlay');
  server.lacking.clear();
  const said = linesStarting(game, 'WebAssets:');
  if (said.length !== lacking.length || !lacking.every((file) => said.some((line) => line.includes(file)))) {
    throw new Error('expected one WebAssets line naming each of ' + lacking.join(', ') + ', got: ' + JSON.stringify(said));
  }
  await game.page.close();
});

check('a damaged progress file in IndexedDB reads back as the defaults, with one log line', async (browser) => {
  const game = await openGame(browser);
  await mainMenuShown(game);
  await game.page.evaluate((file) => {
    FS.writeFile(file, new Uint8Array([0x4c, 0x58, 0xff, 0x00, 0x13, 0x37, 0x42]));
    Module.lumarixFlushStorage();
  }, kProgressFile);
  await sleep(1000);
  game.lines.length = 0;
  await game.page.reload();
  await mainMenuShown(game);
  const lines = linesStarting(game, 'GameInfo:');
  if (lines.length !== 1 || !lines[0].includes('defaults')) {
    throw new Error('expected one GameInfo line about the defaults, got: ' + JSON.stringify(lines));
  }
  await game.page.close();
});

// The renderers' own tolerance: fewer than one pixel in 5000 off by more than 8 in a channel, a
// mean difference under 0.25. The clock (top left) and the time bar (right) are left out.
check('the play screen matches the desktop program\'s picture of it', async (browser) => {
  const game = await openGame(browser, `?seed=${kDealSeed}&level=0:0`);
  // As the desktop's script: how to play closed 1 s in, the picture 2 s later (the board still).
  await waitForNode(game, 'the play screen', (node) => node.kind === 'GameScene');
  await sleep(1000);
  await tapNode(game, await waitForNode(game, 'how to play', (node) => node.item === 'HelpOk'));
  await sleep(2000);
  const desktop = 'data:image/png;base64,' + fs.readFileSync(desktopPicture).toString('base64');
  const result = await game.page.evaluate(async (desktop) => {
    const picture = new Image();
    picture.src = desktop;
    await picture.decode();
    const source = document.getElementById('canvas');
    const read = (drawable) => {
      const copy = document.createElement('canvas');
      copy.width = source.width;
      copy.height = source.height;
      const context = copy.getContext('2d');
      context.drawImage(drawable, 0, 0);
      return context.getImageData(0, 0, copy.width, copy.height).data;
    };
    if (picture.width !== source.width || picture.height !== source.height) {
      return {size: `${picture.width} x ${picture.height} against ${source.width} x ${source.height}`};
    }
    const ours = read(source);
    const theirs = read(picture);
    const w = source.width;
    const h = source.height;
    const masked = (x, y) => (x < 0.27 * w && y < 0.12 * h) || (x > 0.92 * w && y > 0.3 * h && y < 0.72 * h);
    let off = 0;
    let total = 0;
    let counted = 0;
    for (let y = 0; y < h; ++y) {
      for (let x = 0; x < w; ++x) {
        if (masked(x, y)) {
          continue;
        }
        const i = (y * w + x) * 4;
        let worst = 0;
        for (let c = 0; c < 3; ++c) {
          const d = Math.abs(ours[i + c] - theirs[i + c]);
          total += d;
          worst = Math.max(worst, d);
        }
        off += worst > 8 ? 1 : 0;
        ++counted;
      }
    }
    return {off, counted, mean: total / (counted * 3)};
  }, desktop);
  await game.page.screenshot({path: path.join(shots, 'play-screen.png')});
  if (result.size) {
    throw new Error('the pictures differ in size: ' + result.size);
  }
  const figures = `${result.off} of ${result.counted} pixels differ by more than 8, mean ${result.mean.toFixed(3)}`;
  if (result.off >= result.counted / 5000 || result.mean >= 0.25) {
    throw new Error(figures);
  }
  console.log(`web-check: the play screen against the desktop's: ${figures}`);
  await game.page.close();
});

// The level 0:0 from the fixed deal, how to play closed, the board settled.
async function openSettledLevel(browser, viewport) {
  const game = await openGame(browser, `?seed=${kDealSeed}&level=0:0`, viewport);
  await waitForNode(game, 'the play screen', (node) => node.kind === 'GameScene');
  await sleep(1000);
  await tapNode(game, await waitForNode(game, 'how to play', (node) => node.item === 'HelpOk'));
  await waitFor('how to play closed', async () => !(await sceneNodes(game)).some((node) => node.kind === 'HelpDialog'));
  await sleep(2000);
  return game;
}

async function putRectangles(game) {
  const lines = (await game.page.evaluate(() => UTF8ToString(Module._lumarix_put_rectangles()))).split('\n');
  return {count: Number(lines[0]), rectangles: lines.slice(1).map((line) => line.split(' ').map(Number))};
}

// On the 1024 x 768 page: the clock (top left), the time bar (right) and the logo in the header,
// whose crown glints now and then; anything else drawn while nobody plays is a fault.
check('the idle play screen puts only the clock, the time bar and the logo\'s glint', async (browser) => {
  const game = await openSettledLevel(browser);
  await putRectangles(game);
  await sleep(4000);
  const {count, rectangles} = await putRectangles(game);
  const [w, h] = [1024, 768];
  const within = ([x, y, width, height], [left, top, right, bottom]) =>
    x >= left * w && y >= top * h && x + width <= right * w && y + height <= bottom * h;
  const regions = {clock: [0, 0, 0.27, 0.12], bar: [0.92, 0.3, 1, 0.72], logo: [0.35, 0, 0.65, 0.12]};
  const stray = rectangles.filter((part) => !Object.values(regions).some((region) => within(part, region)));
  if (count === 0 || count > rectangles.length || stray.length > 0 ||
      !rectangles.some((part) => within(part, regions.clock))) {
    throw new Error(`${count} rectangles put in 4 s; outside the clock, bar and logo: ${JSON.stringify(stray.slice(0, 4))}`);
  }
  console.log(`web-check: the idle play screen put ${count} rectangles in 4 s`);
  await game.page.close();
});

// A hidden page is the game in the background: paused, saved to IndexedDB, no frame run.
check('a hidden tab pauses and saves, runs nothing, and plays on when shown', async (browser) => {
  const game = await openSettledLevel(browser);
  await takePair(game);
  const setHidden = (hidden) => game.page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', {value: hidden, configurable: true});
    Object.defineProperty(document, 'visibilityState', {value: hidden ? 'hidden' : 'visible', configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const hiddenAt = await game.page.evaluate(() => Date.now());
  await setHidden(true);
  await waitForNode(game, 'the pause board', (node) => node.kind === 'PauseDialog');
  await game.page.evaluate(() => UTF8ToString(Module._lumarix_frame_work()));
  await sleep(1500);
  const whileHidden = await game.page.evaluate(() => UTF8ToString(Module._lumarix_frame_work()));
  const stored = await game.page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('/data');
    open.onsuccess = () => {
      const read = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/com.orvel.lumarix.game');
      read.onsuccess = () => resolve(read.result ? {bytes: read.result.contents.length, at: Number(read.result.timestamp)} : null);
      read.onerror = () => resolve(null);
    };
    open.onerror = () => resolve(null);
  }));
  if (!whileHidden.endsWith(' 0 frames')) {
    throw new Error('frames ran while hidden: ' + whileHidden);
  }
  if (!stored || stored.bytes === 0 || stored.at < hiddenAt) {
    throw new Error('the game was not saved to IndexedDB when hidden: ' + JSON.stringify(stored));
  }
  await setHidden(false);
  await sleep(1000);
  const shown = await game.page.evaluate(() => UTF8ToString(Module._lumarix_frame_work()));
  if (shown.endsWith(' 0 frames') || !(await sceneNodes(game)).some((node) => node.kind === 'PauseDialog')) {
    throw new Error('shown again: ' + shown + ', and the pause board is to stay until the player resumes');
  }
  await game.page.close();
});

// The phone turned while playing: the canvas takes the new shape at once and the board stays
// on the page, both ways.
check('rotation while playing: portrait to landscape and back', async (browser) => {
  const portrait = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
  const game = await openSettledLevel(browser, portrait);
  for (const viewport of [{...portrait, width: 844, height: 390}, portrait]) {
    await game.page.setViewport(viewport);
    await sleep(1500);
    const canvas = await game.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    const pair = (await game.page.evaluate(() => UTF8ToString(Module._lumarix_free_pair()))).split(' ').map(Number);
    const onPage = pair.length === 4 && pair.every((value, i) => value >= 0 && value <= (i % 2 ? viewport.height : viewport.width));
    if (canvas[0] !== viewport.width * 3 || canvas[1] !== viewport.height * 3 || !onPage) {
      throw new Error(`at ${viewport.width} x ${viewport.height}: canvas ${canvas.join(' x ')}, a free pair at ${pair.join(' ')}`);
    }
    await game.page.screenshot({path: path.join(shots, `rotated-${viewport.width}x${viewport.height}.png`)});
  }
  await takePair(game);
  await game.page.close();
});

check('full screen on request (F11) and back', async (browser) => {
  const game = await openGame(browser);
  await mainMenuShown(game);
  const fullScreen = () => game.page.evaluate(() => document.fullscreenElement !== null);
  await game.page.keyboard.press('F11');
  await waitFor('full screen', fullScreen);
  await game.page.keyboard.press('F11');
  await waitFor('full screen left', async () => !(await fullScreen()));
  await game.page.close();
});

check('a second tab plays without saving and says so', async (browser) => {
  const first = await openGame(browser);
  await mainMenuShown(first);
  const second = await openGame(browser);
  await mainMenuShown(second);
  const said = linesStarting(second, 'WebStorage: another tab');
  const shown = await second.page.evaluate(() => getComputedStyle(document.getElementById('notice')).display);
  if (said.length !== 1 || shown === 'none' || linesStarting(first, 'WebStorage:').length !== 0) {
    throw new Error(`second tab: ${JSON.stringify(said)}, notice ${shown}; first: ${linesStarting(first, 'WebStorage:')}`);
  }
  await second.page.close();
  await first.page.close();
});

check('storage refused: the game plays and says once on the page that progress is not kept', async (browser) => {
  // As a private window or a full quota refuses it: every use of IndexedDB fails.
  const game = await openGame(browser, '', undefined, (opened) => opened.evaluateOnNewDocument(() => {
    Object.defineProperty(window, 'indexedDB', {get() { throw new DOMException('refused', 'SecurityError'); }});
  }));
  await tapNode(game, await mainMenuShown(game));
  await waitForNode(game, 'the level selection', (node) => node.item === 'SelectGamePlay');
  const said = linesStarting(game, 'WebStorage:');
  const notice = await game.page.evaluate(() => {
    const box = document.getElementById('notice');
    return getComputedStyle(box).display === 'none' ? '' : box.textContent;
  });
  if (said.length !== 1 || !notice.includes('not be kept')) {
    throw new Error(`console ${JSON.stringify(said)}, notice "${notice}"`);
  }
  await game.page.close();
});

check('WebGL draws the main menu when asked for', async (browser) => {
  const game = await openGame(browser, '?renderer=webgl');
  await mainMenuShown(game);
  await sleep(500);
  await game.page.screenshot({path: path.join(shots, 'main-menu-webgl.png')});
  if (linesStarting(game, 'WebView: drawn by WebGL').length !== 1) {
    throw new Error('not drawn by WebGL: ' + linesStarting(game, 'WebView:').join(' | '));
  }
  const colours = await canvasColours(game);
  if (colours < 32) {
    throw new Error(`the WebGL canvas shows only ${colours} colours`);
  }
  await game.page.close();
});

// Last: it takes the server away.
check('after a first visit the game plays with the network off', async (browser) => {
  const game = await openGame(browser);
  await mainMenuShown(game);
  await waitFor('the service worker in charge', () => game.page.evaluate(
      () => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)
                .catch(() => false)));
  // The worker keeps what the page fetched before it was in charge; give it the time.
  await waitFor('the assets kept', () => game.page.evaluate(async () => {
    const names = await caches.keys();
    const cache = names.length === 1 ? await caches.open(names[0]) : null;
    return cache !== null && (await cache.keys()).length >= Module.lumarixAssetsWanted;
  }));
  await server.stop();
  game.lines.length = 0;
  await game.page.reload();
  await mainMenuShown(game);
  const missing = game.lines.filter((line) => line.startsWith('WebAssets:'));
  if (missing.length > 0) {
    throw new Error('offline, assets were missing: ' + missing.slice(0, 3).join(' | '));
  }
  await game.page.screenshot({path: path.join(shots, 'offline.png')});
  await game.page.close();
});

const server = await startServer(siteDir);
let passed = 0;
let failed = 0;
const started = Date.now();
// LUMARIX_WEB_CHECK_ONLY=regex runs the checks whose names match (while working on one).
const only = process.env.LUMARIX_WEB_CHECK_ONLY ? new RegExp(process.env.LUMARIX_WEB_CHECK_ONLY) : null;
for (const {name, body} of checks.filter((one) => !only || only.test(one.name))) {
  const {browser, close} = await launchChromium(kWaitSeconds);
  const begun = Date.now();
  try {
    await body(browser);
    ++passed;
    console.log(`web-check: ok   ${name} (${((Date.now() - begun) / 1000).toFixed(1)} s)`);
  } catch (error) {
    ++failed;
    for (const open of await browser.pages()) {
      await open.screenshot({path: path.join(shots, 'failed-' + checks.indexOf(checks.find((c) => c.name === name)) + '.png')}).catch(() => {});
    }
    console.log(`web-check: FAIL ${name}: ${error.message}`);
  } finally {
    await close();
  }
}
await server.stop().catch(() => undefined);
console.log(`web-check: ${((Date.now() - started) / 1000).toFixed(1)} s in the browser`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
