// The frame's cost in Chromium, as the page's own timer measures it (window.tolvane.frameTimes: the wall
// time of each frame's work), with the page drawing through WebGL and with WebGL turned off (the game's
// software renderer on a 2D canvas), beside what the page downloads and its load to the first frame.
// These are printed figures, not checks: a timed figure follows the machine's load. The built-in player
// plays, so the frames are those of play. The browser's clock is coarse (0.1 ms steps without cross-origin
// isolation), and with WebGL the timer sees the frame's own work and the drawing commands it sends; the
// GPU (here SwiftShader, in Chromium's GPU process) draws them after.
//   node web/frame-cost.js URL     (web/test.sh runs it on the page it serves)
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');

const [url] = process.argv.slice(2);
const chromiumPath = process.env.TOLVANE_CHROMIUM || 'chromium';
const warmUpMs = 2000;  // the first frames load art and labels; the figures count the play after them
const countedMs = 10000;

const baseArgs = ['--headless', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];
if (process.getuid && process.getuid() === 0) baseArgs.push('--no-sandbox');
const modes = [
  // WebGL on Chromium's own software GPU (SwiftShader): a machine without a graphics card.
  { name: 'WebGL', args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'] },
  { name: 'software', args: ['--disable-gpu', '--disable-webgl'] },
];

async function measure(mode) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tolvane-frame-cost-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, args: baseArgs.concat(mode.args), headless: true,
    viewport: { width: 540, height: 960 },
  });
  try {
    const page = context.pages()[0] || (await context.newPage());
    const network = await context.newCDPSession(page);
    await network.send('Network.enable');
    const names = {};
    const bytes = {};
    network.on('Network.responseReceived', (e) => {
      names[e.requestId] = new URL(e.response.url).pathname.split('/').pop() || 'index.html';
    });
    network.on('Network.loadingFinished', (e) => {
      const name = names[e.requestId] || '?';
      bytes[name] = (bytes[name] || 0) + e.encodedDataLength;
    });
    const start = Date.now();
    await page.goto(`${url}?autoplay&seed=1`);
    await page.waitForFunction(() => {
      const s = window.tolvane && window.tolvane.state();
      return s && s.run.frames >= 1;
    }, null, { timeout: 60000 });
    const loadMs = Date.now() - start;
    // Emscripten's GL keeps the context SDL made; none when the game draws in software.
    const webgl = await page.evaluate(() => typeof GL !== 'undefined' && !!GL.currentContext);
    await page.waitForTimeout(warmUpMs);
    await page.evaluate(() => window.tolvane.frameTimes(true));
    await page.waitForTimeout(countedMs);
    const times = await page.evaluate(() => window.tolvane.frameTimes());
    await network.detach();
    return { loadMs, webgl, times, bytes };
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function main() {
  for (const mode of modes) {
    const m = await measure(mode);
    const t = m.times;
    const drawnBy = m.webgl ? 'WebGL' : 'the software renderer';
    console.log(`frame cost, ${mode.name} (drawn by ${drawnBy}): mean ${t.meanMs.toFixed(2)} ms, median ` +
      `${t.medianMs.toFixed(2)} ms, 95th percentile ${t.p95Ms.toFixed(2)} ms, longest ${t.maxMs.toFixed(2)} ms ` +
      `over ${t.frames} frames of the built-in player (${(t.meanMs / (1000 / 60) * 100).toFixed(0)}% of a 60 Hz frame)`);
    const total = Object.values(m.bytes).reduce((a, b) => a + b, 0);
    const files = Object.entries(m.bytes).sort((a, b) => b[1] - a[1])
      .map(([name, n]) => `${name} ${(n / 1e3).toFixed(0)} kB`).join(', ');
    console.log(`  load to first frame ${m.loadMs} ms (local server, no throttling); downloaded ` +
      `${(total / 1e6).toFixed(2)} MB: ${files}`);
    if (t.frames === 0) {
      console.error(`frame cost, ${mode.name}: the page ran no frames`);
      process.exitCode = 1;
    }
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
