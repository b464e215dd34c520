// Measures the web build: download sizes (every served file gzip-compressed, and the code
// apart from the assets; the largest file as served, and what comes before the first frame), the time from navigation to the first drawn frame of the game in
// headless Chromium on loopback (median of several cold loads), and whether sound runs after
// the first press without the browser's autoplay warning. Prints a table and the targets.
// Usage: node bench/web/measure.mjs BASE_URL BUILD_WEB_DIR [RUNS]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launch, pagePoint } from '../../web/tests/harness.mjs';

const [base, folder, runsArg] = process.argv.slice(2);
if (!base || !folder) {
  console.error('usage: node measure.mjs BASE_URL BUILD_WEB_DIR [RUNS]');
  process.exit(2);
}
const runs = Number(runsArg ?? 7);
const KB = 1024;
const code = new Set(['index.html', 'nestmum2.js', 'nestmum2.wasm']);

const sizes = fs.readdirSync(folder).filter(f => fs.statSync(path.join(folder, f)).isFile()).map(f => {
  const raw = fs.readFileSync(path.join(folder, f));
  return { file: f, raw: raw.length, gzip: zlib.gzipSync(raw, { level: 9 }).length };
});
const sum = (list, key) => list.reduce((a, s) => a + s[key], 0);
// As the page's server sends them: compressible kinds gzip-compressed, pictures as they are.
const compressible = new Set(['.html', '.js', '.mjs', '.wasm', '.json', '.pack']);
for (const s of sizes) s.served = compressible.has(path.extname(s.file)) ? s.gzip : s.raw;
const largest = sizes.reduce((a, s) => (s.served > a.served ? s : a), sizes[0]);
// Before the first frame: the page, the script, the module, the settings and the boot files.
const html = fs.readFileSync(path.join(folder, 'index.html'), 'utf8');
const bootFiles = new Set([...html.matchAll(/"url":"([^"]+)","bytes":\d+,"boot":true/g)].map(m => m[1]));
const beforeFirst = sum(sizes.filter(s => code.has(s.file) || s.file === 'settings.json' || bootFiles.has(s.file)), 'served');
console.log('file                         bytes      gzip    served');
for (const s of sizes) console.log(`${s.file.padEnd(24)} ${String(s.raw).padStart(9)} ${String(s.gzip).padStart(9)} ${String(s.served).padStart(9)}`);
const codeGzip = sum(sizes.filter(s => code.has(s.file)), 'gzip');
const allGzip = sum(sizes, 'gzip');

const browser = await launch();
const firstFrame = [];
const milestones = ['nest-code', 'nest-main', 'nest-boot-files', 'nest-library', 'nest-first-frame'];
const steps = Object.fromEntries(milestones.map(m => [m, []]));
for (let i = 0; i < runs; ++i) {
  const ctx = await browser.newContext({ viewport: { width: 800, height: 600 } });
  const page = await ctx.newPage();
  await page.goto(base);
  await page.waitForFunction(() => performance.getEntriesByName('nest-first-frame').length > 0, null, { timeout: 15000 });
  const at = await page.evaluate(names => names.map(n => (performance.getEntriesByName(n)[0] || {}).startTime), milestones);
  milestones.forEach((m, k) => steps[m].push(at[k]));
  firstFrame.push(at[milestones.length - 1]);
  await ctx.close();
}
firstFrame.sort((a, b) => a - b);
const median = firstFrame[Math.floor(firstFrame.length / 2)];
const middle = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
console.log('\nstart-up, median ms from navigation: ' +
  milestones.map(m => `${m.replace('nest-', '')} ${middle(steps[m]).toFixed(0)}`).join(', '));

// The same over a 20 Mbit/s line with 40 ms latency, to see what a player waits for: the
// first frame (everything the loading screen draws has come) and the whole download.
const slow = await browser.newContext({ viewport: { width: 800, height: 600 } });
const slowPage = await slow.newPage();
const cdp = await slow.newCDPSession(slowPage);
await cdp.send('Network.enable');
await cdp.send('Network.emulateNetworkConditions',
  { offline: false, latency: 40, downloadThroughput: 20e6 / 8, uploadThroughput: 5e6 / 8 });
await slowPage.goto(base + '?debug=1');
await slowPage.waitForFunction(() => performance.getEntriesByName('nest-first-frame').length > 0, null, { timeout: 60000 });
const slowFirst = await slowPage.evaluate(() => performance.getEntriesByName('nest-first-frame')[0].startTime);
await slowPage.waitForFunction(() => { const d = window.nestDebug.dump(); return d && d.loaded === d.total; }, null, { timeout: 60000 });
const slowAll = await slowPage.evaluate(() => performance.now());
await slow.close();

// Sound: nothing may try to start before the first press; after it the context runs.
const ctx = await browser.newContext({ viewport: { width: 800, height: 600 } });
const page = await ctx.newPage();
const warnings = [];
page.on('console', m => { if (/AudioContext|autoplay/i.test(m.text())) warnings.push(m.text()); });
await page.goto(base + '?debug=1');
await page.waitForFunction(() => window.nestDebug && window.nestDebug.dump() !== null);
const p = await pagePoint(page, 400, 300);
await page.mouse.click(p.x, p.y);
let audio = 'none';
try {
  await page.waitForFunction(() => window.nestDebug.audioState() === 'running', null, { timeout: 3000 });
  audio = 'running';
} catch {
  audio = await page.evaluate(() => window.nestDebug.audioState());
}
await ctx.close();
await browser.close();

const rows = [
  ['code (page, script, wasm), gzip', `${(codeGzip / KB).toFixed(1)} KB`, codeGzip < 300 * KB, 'under 300 KB'],
  ['everything, gzip', `${(allGzip / KB).toFixed(1)} KB`, allGzip < 3.5 * KB * KB, 'under 3.5 MB'],
  ['largest file as served', `${(largest.served / KB).toFixed(1)} KB (${largest.file})`, largest.served <= 512 * KB, 'at most 512 KiB'],
  ['before the first frame, as served', `${(beforeFirst / KB).toFixed(1)} KB (${bootFiles.size} boot files)`, beforeFirst < 600 * KB, 'under 600 KB'],
  [`first frame, median of ${runs}`, `${median.toFixed(0)} ms (${firstFrame.map(t => t.toFixed(0)).join(' ')})`, median <= 400, 'at most 400 ms'],
  ['first frame / all in, 20 Mbit/s', `${slowFirst.toFixed(0)} ms / ${slowAll.toFixed(0)} ms`, true, '(for information)'],
  ['sound after the first press', `${audio}, ${warnings.length} autoplay warning(s)`, audio === 'running' && warnings.length === 0, 'running, no warning'],
];
console.log('');
for (const [what, value, ok, target] of rows) console.log(`${what.padEnd(34)} ${value.padEnd(34)} ${ok ? 'meets' : 'MISSES'} ${target}`);
