// Plays the browser build in headless Chromium through playwright-core, as a visitor would, and checks
// what they would see: a first visit on a throttled network (time to the first frame, bytes downloaded,
// compression), installability (manifest, icons, service worker), the tutorial and the saves, a reload
// with the network off, two tabs on one save, full screen, and a phone held both ways (installed,
// offline, touch areas, no focus ring). Run by web/test.sh, which serves the build and passes:
//   node web/test.js URL OUT-DIR
// OUT-DIR receives the screenshots.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');

const [url, outDir] = process.argv.slice(2);
const distDir = process.env.TOLVANE_WEB_DIST;
const chromiumPath = process.env.TOLVANE_CHROMIUM || 'chromium';

const results = [];
const consoleErrors = [];
let timings = {};

async function check(name, body) {
  const start = Date.now();
  try {
    await body();
    results.push({ name, ok: true });
    console.log(`ok   ${name} (${Date.now() - start} ms)`);
  } catch (e) {
    results.push({ name, ok: false });
    console.log(`FAIL ${name}: ${e && e.message ? e.message : e}`);
  }
}

function expect(condition, what) {
  if (!condition) throw new Error(what);
}

async function state(page) {
  return page.evaluate(() => (window.tolvane ? window.tolvane.state() : null));
}

// Waits until the game has drawn `frames` frames; the milliseconds it took from `since`.
async function waitForFrames(page, frames, since) {
  await page.waitForFunction((n) => {
    const s = window.tolvane && window.tolvane.state();
    return s && s.run.frames >= n;
  }, frames, { timeout: 60000 });
  return Date.now() - since;
}

// Distinct colours in a PNG, counted by the page itself (Node has no PNG decoder of its own).
async function distinctColours(page, png) {
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const seen = new Set();
    for (let i = 0; i < pixels.length; i += 4) seen.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    return seen.size;
  }, png.toString('base64'));
}

// Serves a folder with web/serve.sh on a free port; the server's process and its address.
async function serve(folder) {
  const { spawn } = require('child_process');
  const net = require('net');
  const port = await new Promise((resolve) => {
    const probe = net.createServer().listen(0, '127.0.0.1', () => {
      const { port: p } = probe.address();
      probe.close(() => resolve(p));
    });
  });
  const server = spawn(path.join(__dirname, 'serve.sh'), ['--port', String(port), folder], { stdio: 'ignore' });
  for (let i = 0; i < 50; ++i) {
    const up = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => { socket.end(); resolve(true); }).on('error', () => resolve(false));
    });
    if (up) break;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return [server, `http://127.0.0.1:${port}/`];
}

// The canvas's pixels per CSS pixel: the widget dump is in the canvas's pixels.
async function pixelRatio(page) {
  return page.evaluate(() => Module.canvas.width / Module.canvas.clientWidth);
}

// Feeds replay lines one after another, each a few frames after the last has been drawn.
function feeder(page) {
  let line = 0;
  return async (event) => {
    const error = await page.evaluate((l) => window.tolvane.input(l), `${line++} ${event}`);
    expect(error === null, error);
    await waitForFrames(page, (await state(page)).run.frames + 3, 0);
  };
}

// A tap at the centre of a visible button, as a finger's (a real gesture, which full screen needs).
async function tapButton(page, name) {
  const s = await state(page);
  const button = s.widgets.find((w) => w.kind === 'button' && w.path.endsWith('/' + name));
  expect(button, `no ${name} on the page ${s.page}`);
  const ratio = await pixelRatio(page);
  const height = await page.evaluate(() => Module.canvas.height);
  await page.mouse.click((button.rect.x + button.rect.w / 2) / ratio, (height - button.rect.y - button.rect.h / 2) / ratio);
}

async function captionOf(page, name) {
  const s = await state(page);
  const caption = s.widgets.find((w) => w.kind === 'text' && w.path.includes('/' + name + '/'));
  return caption ? caption.text : null;
}

// What every visit takes from the network: the page's own requests, and what the service worker
// fetched to keep (files the page has just downloaded come back as "not modified").
async function workerBytes(context) {
  const worker = context.serviceWorkers()[0] || (await context.waitForEvent('serviceworker'));
  return worker.evaluate(() => performance.getEntriesByType('resource').reduce((n, e) => n + e.transferSize, 0));
}

// The lines of a PNG header: its width and height.
async function pngSize(page, file) {
  return page.evaluate(async (f) => {
    const bytes = new DataView(await (await fetch(f)).arrayBuffer());
    return [bytes.getUint32(16), bytes.getUint32(20)];
  }, file);
}

// Smaller than this a finger misses (CSS pixels).
const kTouchTarget = 44;

// The buttons shown on each page in turn (reached by the replay's clicks): each takes a finger's width
// and height of the screen, its own.
async function checkTouchTargets(page) {
  const send = feeder(page);
  const ratio = await pixelRatio(page);
  const visits = [[], ['click btn_HomeSettings'], ['click btn_SettingsBack', 'click btn_HomeStatistics'],
    ['click btn_StatisticsBack', 'click btn_HomeUpgrades'], ['click btn_UpgradesBack', 'click btn_HomePlay'],
    ['click btn_Pause'], ['click btn_PauseHome']];
  const faults = [];
  let buttons = 0;
  for (const clicks of visits) {
    for (const click of clicks) await send(click);
    const shown = (await state(page)).widgets.filter((x) => x.kind === 'button');
    buttons += shown.length;
    shown.forEach((w, i) => {
      const [width, height] = [w.touch.w / ratio, w.touch.h / ratio];
      if (width < kTouchTarget || height < kTouchTarget) faults.push(`${w.path} ${width.toFixed(0)} x ${height.toFixed(0)}`);
      // A touch area shared with another button would give neither its full size.
      for (const o of shown.slice(i + 1)) {
        const [a, b] = [w.touch, o.touch];
        if (a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h) faults.push(`${w.path} overlaps ${o.path}`);
      }
    });
  }
  expect(buttons >= 15, `only ${buttons} buttons seen`);
  expect(faults.length === 0, `touch areas under ${kTouchTarget} px: ${faults.join(', ')}`);
}

// A phone's visit: portrait with touch, installed and started as an app, then offline, then turned to
// landscape.
async function phoneChecks(args) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tolvane-phone-'));
  const phone = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, args, headless: true, viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
    isMobile: true, hasTouch: true,
  });
  try {
    const browserPage = phone.pages()[0] || (await phone.newPage());
    await browserPage.goto(url);
    await waitForFrames(browserPage, 30, 0);
    const s = await state(browserPage);
    expect(s.page === 'Home' && s.focusRing === null, `page ${s.page}, focus ring on ${s.focusRing}`);
    await browserPage.evaluate(() => navigator.serviceWorker.ready);
    // Installed from the page as the browser's own install button would, then started from the home
    // screen with the browser's tab closed.
    const installer = await phone.newCDPSession(browserPage);
    const { manifest } = await installer.send('Page.getAppManifest', {});
    await installer.send('PWA.install', { manifestId: manifest.id });
    const blank = await phone.newPage();
    const cdp = await phone.newCDPSession(blank);
    await browserPage.close();
    const started = phone.waitForEvent('page');
    await cdp.send('PWA.launch', { manifestId: manifest.id });
    const page = await started;
    page.on('pageerror', (e) => consoleErrors.push(String(e)));
    page.on('console', (m) => m.type() === 'error' && consoleErrors.push(m.text()));
    await blank.close();
    await page.setViewportSize({ width: 390, height: 844 });
    await waitForFrames(page, 30, 0);
    const app = await state(page);
    expect(app.page === 'Home' && !app.notice, `the app shows ${app.page}, "${app.notice}"`);
    await page.screenshot({ path: path.join(outDir, 'web-phone-installed.png') });
    await phone.setOffline(true);
    await page.reload();
    await waitForFrames(page, 30, 0);
    await feeder(page)('click btn_HomePlay');
    expect((await state(page)).page === 'GamePlay', 'no game offline');
    await page.waitForTimeout(1500);
    await page.screenshot({ path: path.join(outDir, 'web-phone-offline.png') });
    await phone.setOffline(false);
    await page.reload();
    await page.setViewportSize({ width: 844, height: 390 });
    await waitForFrames(page, 30, 0);
    await page.screenshot({ path: path.join(outDir, 'web-phone-landscape.png') });
    await checkTouchTargets(page);
  } finally {
    await phone.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function main() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tolvane-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, args, headless: true, viewport: { width: 540, height: 960 },
  });
  // Vibrations are recorded: headless Chromium has nothing to buzz.
  await context.addInitScript(() => {
    window.tolvaneVibrations = [];
    navigator.vibrate = (ms) => window.tolvaneVibrations.push(ms) > 0;
  });
  const page = context.pages()[0] || (await context.newPage());
  page.on('console', (m) => {
    if (m.type() === 'error') consoleErrors.push(m.text());
  });
  page.on('pageerror', (e) => consoleErrors.push(String(e)));
  page.on('requestfailed', (r) => consoleErrors.push(`request failed: ${r.url()}`));

  try {
    // The time to the first frame is printed beside its budget at the end, not checked: a timed figure
    // depends on the machine's load, and the size below is what the time follows from.
    await check('a first visit at 10 Mbit/s and 40 ms: the first frame drawn, at most 2.0 MB ' +
      'downloaded, compressed, the wasm served as application/wasm', async () => {
      const network = await context.newCDPSession(page);
      await network.send('Network.enable');
      await network.send('Network.emulateNetworkConditions',
        { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 });
      let pageBytes = 0;
      const encodings = {};
      network.on('Network.loadingFinished', (e) => { pageBytes += e.encodedDataLength; });
      network.on('Network.responseReceived', (e) => {
        encodings[e.response.url.split('/').pop()] = e.response.headers['Content-Encoding'] || e.response.headers['content-encoding'];
      });
      const wasmType = new Promise((resolve) =>
        page.on('response', (r) => r.url().endsWith('.wasm') && resolve(r.headers()['content-type'])));
      const start = Date.now();
      await page.goto(url);
      expect((await page.title()) === 'Tolvane', `title "${await page.title()}"`);
      timings.firstFrameMs = await waitForFrames(page, 1, start);
      expect((await wasmType) === 'application/wasm', `wasm served as ${await wasmType}`);
      await page.waitForSelector('#loading', { state: 'hidden' });
      // The service worker keeps the build once the game runs.
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.waitForFunction(async () => (await caches.keys()).length === 1 &&
        (await (await caches.open((await caches.keys())[0])).keys()).length >= 11, null, { timeout: 30000 });
      timings.downloadBytes = pageBytes + (await workerBytes(context));
      await network.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
      await network.detach();
      for (const f of ['', 'tolvane.js', 'tolvane.wasm', 'tolvane.data'])
        expect(encodings[f] === 'gzip', `${f || 'the page'} sent as ${encodings[f] || 'it is'}`);
      expect(timings.downloadBytes <= 2.0e6, `${(timings.downloadBytes / 1e6).toFixed(2)} MB downloaded`);
    });

    await check('the page is installable: its manifest, icons and an active service worker', async () => {
      const cdp = await context.newCDPSession(page);
      const { installabilityErrors: errors } = await cdp.send('Page.getInstallabilityErrors');
      expect(errors.length === 0, errors.map((e) => e.errorId).join(', '));
      await cdp.detach();
      const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
      expect(manifest.name === 'Tolvane' && manifest.short_name === 'Tolvane', 'the names');
      expect(['standalone', 'fullscreen'].includes(manifest.display), `display ${manifest.display}`);
      expect(manifest.orientation === 'portrait', `orientation ${manifest.orientation}`);
      expect(/^#[0-9a-f]{6}$/.test(manifest.theme_color) && /^#[0-9a-f]{6}$/.test(manifest.background_color), 'colours');
      for (const [size, purpose] of [[192, 'any'], [512, 'any'], [512, 'maskable']]) {
        const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}` && i.purpose === purpose);
        expect(icon, `no ${purpose} icon of ${size} px`);
        const [w, h] = await pngSize(page, icon.src);
        expect(w === size && h === size, `${icon.src} is ${w} x ${h}`);
      }
      const links = await page.evaluate(() => ['icon', 'apple-touch-icon'].map((r) => document.querySelector(`link[rel="${r}"]`).href));
      for (const link of links) expect((await pngSize(page, link))[0] > 0, `${link} is no PNG`);
      const active = await page.evaluate(async () => (await navigator.serviceWorker.ready).active.state);
      expect(active === 'activated', `the service worker is ${active}`);
      expect(await page.evaluate(() => !!navigator.serviceWorker.controller), 'the page is not controlled');
    });

    await check('the first frame is drawn: the home page in many colours', async () => {
      await waitForFrames(page, 30, 0);
      const s = await state(page);
      expect(s.page === 'Home', `page ${s.page}`);
      const png = await page.screenshot({ path: path.join(outDir, 'web-home.png') });
      const colours = await distinctColours(page, png);
      expect(colours >= 500, `only ${colours} colours`);
    });

    await check('the first tap resumes suspended sound', async () => {
      // Headless Chromium lets sound play without a gesture; suspend it as a browser on a phone would.
      await page.evaluate(() => AL.currentCtx.audioCtx.suspend());
      await page.waitForFunction(() => window.tolvane.audio() === 'suspended');
      await page.mouse.click(270, 40);  // on the banner strip, which is not a button
      await page.waitForFunction(() => window.tolvane.audio() === 'running', null, { timeout: 5000 });
    });

    await check('the tutorial followed by its panels scores 1 and saves it', async () => {
      // A first launch: the folder emptied while no game runs (one frame, then the program ends).
      await page.goto(url + '?frames=1');
      await waitForFrames(page, 1, 0);
      await page.evaluate(() => new Promise((resolve, reject) => {
        if (FS.analyzePath('/data/store.json').exists) FS.unlink('/data/store.json');
        FS.syncfs(false, (e) => (e ? reject(e) : resolve()));
      }));
      await page.goto(url);
      await waitForFrames(page, 1, 0);
      const before = await state(page);
      expect(before.saved.isTutorOn === 1 && before.saved.HighScore === 0, 'not a first launch');
      // Each gesture as the panels ask for it, sent once the panel shows: the steps wait for the finger,
      // so nothing depends on the page's frame rate.
      let line = 0;
      const send = async (event) => {
        const error = await page.evaluate((l) => window.tolvane.input(l), `${line++} ${event}`);
        expect(error === null, error);
        await waitForFrames(page, (await state(page)).run.frames + 3, 0);
      };
      const panel = (n) => page.waitForFunction(
        (p) => window.tolvane.state().widgets.some((w) => w.path.includes(p)), `/inst_Step${n}`, { timeout: 30000 })
        .catch(async () => {
          const s = await state(page);
          throw new Error(`panel ${n} never showed (page ${s.page}, time scale ${s.timeScale}, score ${s.score})`);
        });
      await send('click btn_HomePlay');
      await panel(1);
      await send('press 270 480');  // hold
      await panel(2);
      await send('release 270 480');  // let go: a straight jump
      await panel(3);
      await send('press 270 480');
      await send('move 75 314');  // lean the arrow 49.6 degrees, inside the tilt the lesson counts, and hold
      await panel(2);
      await send('release 75 314');  // let go: the slide
      await page.waitForFunction(() => window.tolvane.state().score >= 1, null, { timeout: 30000 });
      const after = await state(page);
      expect(after.score === 1, `score ${after.score}`);
      expect(after.saved.HighScore === 1, `saved best score ${after.saved.HighScore}`);
      expect(after.saved.isTutorOn === 0, 'the tutorial is still on');
      expect(after.run.landings === 1, `${after.run.landings} landings`);
      const buzzes = await page.evaluate(() => window.tolvaneVibrations);
      expect(buzzes.length === 1, `vibrations ${JSON.stringify(buzzes)} for one landing`);
      await page.screenshot({ path: path.join(outDir, 'web-play.png') });
    });

    await check('a reload keeps the best score (IndexedDB)', async () => {
      await page.waitForFunction(() => window.tolvane.saved(), null, { timeout: 10000 });
      await page.reload();
      await waitForFrames(page, 1, 0);
      const s = await state(page);
      expect(s.saved.HighScore === 1, `best score ${s.saved.HighScore} after the reload`);
      expect(s.page === 'Home', `page ${s.page}`);
    });

    await check('a reload with the network off plays, from the service worker', async () => {
      await context.setOffline(true);
      const fromNetwork = [];
      const listener = (r) => { if (!r.fromServiceWorker()) fromNetwork.push(r.url()); };
      page.on('response', listener);
      await page.reload();
      await waitForFrames(page, 1, 0);
      const send = feeder(page);
      await send('click btn_HomePlay');
      const s = await state(page);
      page.off('response', listener);
      await context.setOffline(false);
      expect(s.page === 'GamePlay', `page ${s.page}`);
      expect(s.saved.HighScore === 1, `best score ${s.saved.HighScore}`);
      expect(fromNetwork.length === 0, `from the network: ${fromNetwork.join(', ')}`);
    });

    await check('a new build takes over at the next start and the old cache goes', async () => {
      // A copy of the build, served apart, whose service worker then changes as a new build's would.
      const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'tolvane-update-'));
      fs.cpSync(distDir, copy, { recursive: true });
      fs.rmSync(path.join(copy, 'sw.js.gz'));
      const [server, copyUrl] = await serve(copy);
      try {
        const visit = async () => {
          const tab = await context.newPage();
          await tab.goto(copyUrl);
          await waitForFrames(tab, 1, 0);
          await tab.evaluate(() => navigator.serviceWorker.ready);
          return tab;
        };
        const first = await visit();
        await first.waitForFunction(async () => (await caches.keys()).length === 1, null, { timeout: 30000 });
        const before = await first.evaluate(() => caches.keys());
        await first.close();
        const sw = path.join(copy, 'sw.js');
        fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(/const VERSION = '[^']*'/, "const VERSION = 'next'"));
        const second = await visit();  // finds the new worker, which waits for the old build's pages to go
        await second.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
        await second.waitForFunction(async () => !!(await navigator.serviceWorker.getRegistration()).waiting, null,
          { timeout: 30000 });
        await second.close();
        const third = await visit();
        await third.waitForFunction(async () => {
          const names = await caches.keys();
          return names.length === 1 && names[0] === 'tolvane-next';
        }, null, { timeout: 30000 }).catch(async () => {
          throw new Error(`caches ${JSON.stringify(await third.evaluate(() => caches.keys()))} after ${JSON.stringify(before)}`);
        });
        await third.close();
      } finally {
        server.kill();
        fs.rmSync(copy, { recursive: true, force: true });
      }
    });

    await check('a second tab plays in memory and says so; the first keeps writing the save', async () => {
      await page.goto(url);
      await waitForFrames(page, 1, 0);
      const second = await context.newPage();
      await second.goto(url);
      await waitForFrames(second, 1, 0);
      expect(await page.evaluate(() => !window.tolvane.saveHeldElsewhere()), 'the first tab lost the save');
      expect(await second.evaluate(() => window.tolvane.saveHeldElsewhere()), 'the second tab writes too');
      const notice = (await state(second)).notice;
      expect(/progress here will not be saved/.test(notice), `the second tab says "${notice}"`);
      // The second tab turns the sounds off, the first the music.
      const inSecond = feeder(second);
      await inSecond('click btn_HomeSettings');
      await inSecond('click btn_Sounds');
      expect((await state(second)).saved.isSoundsOn === 0, 'the second tab did not switch its sounds off');
      const inFirst = feeder(page);
      await inFirst('click btn_HomeSettings');
      await inFirst('click btn_Music');
      await page.waitForFunction(() => window.tolvane.saved(), null, { timeout: 10000 });
      const third = await context.newPage();
      await third.goto(url);
      await waitForFrames(third, 1, 0);
      const saved = (await state(third)).saved;
      await second.close();
      await third.close();
      expect(saved.HighScore === 1 && saved.isTutorOn === 0, `a third tab reads best ${saved.HighScore}, lesson ${saved.isTutorOn}`);
      expect(saved.isMusicOn === 0 && saved.isSoundsOn === 1, `music ${saved.isMusicOn}, sounds ${saved.isSoundsOn}`);
      await inFirst('click btn_Music');
    });

    await check('full screen from the settings button and at the first tap of the next visit', async () => {
      await page.goto(url);
      await waitForFrames(page, 1, 0);
      await feeder(page)('click btn_HomeSettings');
      expect((await captionOf(page, 'btn_Fullscreen')) === 'FULL SCREEN: OFF', 'the caption at first');
      await tapButton(page, 'btn_Fullscreen');
      await page.waitForFunction(() => !!document.fullscreenElement, null, { timeout: 5000 });
      await waitForFrames(page, (await state(page)).run.frames + 3, 0);
      expect((await captionOf(page, 'btn_Fullscreen')) === 'FULL SCREEN: ON', 'the caption in full screen');
      await page.screenshot({ path: path.join(outDir, 'web-fullscreen.png') });
      // The next visit enters it at its first tap, anywhere.
      await page.reload();
      await waitForFrames(page, 1, 0);
      expect(await page.evaluate(() => !document.fullscreenElement), 'in full screen before a tap');
      await page.mouse.click(270, 40);
      await page.waitForFunction(() => !!document.fullscreenElement, null, { timeout: 5000 });
      // Leaving by the browser's own means: the caption follows, and the next visit stays out.
      await feeder(page)('click btn_HomeSettings');
      await page.evaluate(() => document.exitFullscreen());
      await waitForFrames(page, (await state(page)).run.frames + 3, 0);
      expect((await captionOf(page, 'btn_Fullscreen')) === 'FULL SCREEN: OFF', 'the caption after leaving');
      await page.reload();
      await waitForFrames(page, 1, 0);
      await page.mouse.click(270, 40);
      await page.waitForTimeout(500);
      expect(await page.evaluate(() => !document.fullscreenElement), 'full screen again after leaving it');
    });

    await check('the bot plays a minute with landings', async () => {
      await page.goto(url + '?autoplay');
      await waitForFrames(page, 1, 0);
      await page.waitForTimeout(60000);
      const s = await state(page);
      timings.botFrames = s.run.frames;
      expect(s.run.landings >= 1, `${s.run.landings} landings in a minute`);
      console.log(`     the bot: ${s.run.frames} frames, ${s.run.simSeconds.toFixed(1)} s simulated, ` +
        `${s.run.games} games, ${s.run.landings} landings, best score ${s.run.bestScore}`);
    });

    await check('on a phone: installed, offline, and in landscape with touch targets of 44 px and no focus ring', async () => {
      await phoneChecks(args);
    });

    await check('no console error', async () => {
      expect(consoleErrors.length === 0, consoleErrors.join(' | '));
    });
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }

  const loadVerdict = timings.firstFrameMs <= 2500 ? 'within' : 'OVER';
  console.log(`load to first frame: ${timings.firstFrameMs} ms at 10 Mbit/s and 40 ms (budget 2500 ms: ` +
    `${loadVerdict}); ` +
    `first visit downloaded ${(timings.downloadBytes / 1e6).toFixed(2)} MB`);
  const failed = results.filter((r) => !r.ok).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
