// The browser build's figures, measured in Debian's headless Chromium (run by scripts/web-bench):
//   node web_bench.mjs SITE_DIR
// Prints, for a first visit of a fresh profile on a phone-shaped window (390 x 844 CSS pixels at
// pixel ratio 3), a tablet (1024 x 1366 at 2) and a desktop window (1024 x 768 at 1): the bytes
// transferred before the main menu shows (as sent, and as gzip would send them), of which the
// WebAssembly; the time to the first frame and to the main menu; the WebAssembly memory on the
// main menu and after a level has been played a while; and the main menu's work a frame.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import {designToPage, launchChromium, sceneNodes, startServer} from './site_server.mjs';

const [siteDir] = process.argv.slice(2);
if (!siteDir || !fs.existsSync(path.join(siteDir, 'index.html'))) {
  console.error('usage: node web_bench.mjs SITE_DIR');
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

async function measure(shape) {
  const {browser, close} = await launchChromium(60);
  try {
    const page = await browser.newPage();
    await page.setViewport(shape.viewport);
    const lines = [];
    page.on('console', (message) => lines.push(message.text()));
    server.served.length = 0;
    const started = Date.now();
    await page.goto(url);
    await waitForMenu(page);
    const menuMs = Date.now() - started;
    // Each file once: the service worker's own copies come from the browser's cache on a real server.
    const files = [...new Set(server.served)];
    const raw = files.reduce((sum, file) => sum + fs.statSync(file).size, 0);
    const zipped = files.reduce((sum, file) => sum + gzipSize(file), 0);
    const wasm = files.filter((file) => file.endsWith('.wasm'));
    const first = lines.find((line) => line.startsWith('WebRunner: first frame')) || '';
    const drawnBy = (lines.find((line) => line.startsWith('WebView: drawn by')) || '').replace('WebView: drawn by ', '');
    await sleep(3000);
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
    console.log(`web-bench: ${shape.name} (${shape.viewport.width} x ${shape.viewport.height} at ` +
                `${shape.viewport.deviceScaleFactor}), drawn by ${drawnBy}`);
    console.log(`    before the main menu: ${files.length} files, ${megabytes(raw)} as sent, ${megabytes(zipped)} ` +
                `gzipped; WebAssembly ${megabytes(wasm.reduce((s, f) => s + fs.statSync(f).size, 0))}, ` +
                `${megabytes(wasm.reduce((s, f) => s + gzipSize(f), 0))} gzipped`);
    console.log(`    ${first.replace('WebRunner: ', '')}; main menu ${menuMs} ms after the page was asked for`);
    console.log(`    main menu work a frame: ${menuFrame}`);
    console.log(`    WebAssembly memory: ${megabytes(memoryMenu)} on the main menu, ${megabytes(memoryPlay)} on the play screen`);
  } finally {
    await close();
  }
}

for (const shape of [
       {name: 'phone', viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: false}},
       {name: 'tablet', viewport: {width: 1024, height: 1366, deviceScaleFactor: 2, isMobile: true, hasTouch: false}},
       {name: 'desktop window', viewport: {width: 1024, height: 768, deviceScaleFactor: 1}},
     ]) {
  await measure(shape);
}
await server.stop();
