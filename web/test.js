// Plays the browser build in headless Chromium through playwright-core, as a visitor would, and checks
// what they would see. Run by web/test.sh, which serves the build and passes:
//   node web/test.js URL OUT-DIR
// OUT-DIR receives the screenshots.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');

const [url, outDir] = process.argv.slice(2);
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

async function main() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tolvane-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, args, headless: true, viewport: { width: 540, height: 960 },
  });
  const page = context.pages()[0] || (await context.newPage());
  page.on('console', (m) => {
    if (m.type() === 'error') consoleErrors.push(m.text());
  });
  page.on('pageerror', (e) => consoleErrors.push(String(e)));
  page.on('requestfailed', (r) => consoleErrors.push(`request failed: ${r.url()}`));

  try {
    await check('the page loads with its title, the wasm served as application/wasm', async () => {
      const wasmType = new Promise((resolve) =>
        page.on('response', (r) => r.url().endsWith('.wasm') && resolve(r.headers()['content-type'])));
      const start = Date.now();
      await page.goto(url);
      expect((await page.title()) === 'Tolvane', `title "${await page.title()}"`);
      timings.firstFrameMs = await waitForFrames(page, 1, start);
      expect((await wasmType) === 'application/wasm', `wasm served as ${await wasmType}`);
      await page.waitForSelector('#loading', { state: 'hidden' });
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

    await check('no console error', async () => {
      expect(consoleErrors.length === 0, consoleErrors.join(' | '));
    });
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }

  console.log(`load to first frame: ${timings.firstFrameMs} ms`);
  const failed = results.filter((r) => !r.ok).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
