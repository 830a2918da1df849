// What the browser checks and the benchmark share: a static server of the site on this machine's
// loopback address, and Debian's headless Chromium with a profile of its own.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.mp3': 'audio/mpeg', '.xml': 'text/xml',
};

// Serves siteDir on a free port; `served` lists the files sent, in order; a path put into
// `lacking` ("/assets/HD/a.png") is answered 404, as a server missing that file. stop() ends it.
export async function startServer(siteDir) {
  const root = path.resolve(siteDir);
  const server = {served: [], lacking: new Set(), url: '', stop: null};
  const listener = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.resolve(root, '.' + (name.endsWith('/') ? name + 'index.html' : name));
    if (!file.startsWith(root + path.sep) || server.lacking.has(name) || !fs.existsSync(file) ||
        !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    server.served.push(file);
    response.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => listener.listen(0, '127.0.0.1', resolve));
  server.url = `http://127.0.0.1:${listener.address().port}/`;
  server.stop = () => new Promise((resolve) => {
    listener.closeAllConnections();
    listener.close(resolve);
  });
  return server;
}

// Chromium headless with a new profile; close() ends it and removes the profile.
export async function launchChromium(timeoutSeconds) {
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) {
    args.push('--no-sandbox');  // Chromium refuses root without it
  }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lumarix-web-'));
  const browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                          headless: true, args, userDataDir: profile,
                                          protocolTimeout: timeoutSeconds * 1000});
  return {browser, close: async () => {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }};
}

// The running scene's nodes, from the page's probe (none before the program runs).
export async function sceneNodes(page) {
  const text = await page.evaluate(() => (typeof Module !== 'undefined' && Module.calledRun
                                           ? UTF8ToString(Module._lumarix_scene_dump()) : ''));
  return text.split('\n').filter((line) => line.trim()).map((line) => JSON.parse(line));
}

// Design points to the page's CSS pixels, as [x, y].
export async function designToPage(page, x, y) {
  const text = await page.evaluate((x, y) => UTF8ToString(Module._lumarix_design_to_page(x, y)), x, y);
  return text.split(' ').map(Number);
}
