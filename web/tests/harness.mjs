// What the browser tests share: Chromium started through playwright-core from the system's
// installation, the page opened with the test hook, reading the game's dump, finding clips
// by path and pressing them through the canvas, and a small runner that reports
// 'N passed, N failed'. A missing screen or asset fails its test; only a test that needs
// something outside the page (the native build) skips without it.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { chromium } from 'playwright-core';

export class Skip extends Error {}
export const skip = (why) => { throw new Skip(why); };

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium on PATH; set CHROMIUM to its path');
}

// Flags for a closed network: no background connections. The autoplay policy is the one
// users have, so sound must wait for a gesture here too.
export async function launch() {
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'],
  });
}

// A fresh context per test: its own storage. Console errors and page errors are collected,
// and any address off the loopback server is answered locally (links open nothing outside).
export async function openGame(browser, base, { query = '?debug=1', viewport = { width: 800, height: 600 },
  deviceScaleFactor = 1, hasTouch = false, init = null, context = null } = {}) {
  const ctx = context ?? await browser.newContext({ viewport, deviceScaleFactor, hasTouch });
  await ctx.route(url => !url.href.startsWith(base), route => route.fulfill({ status: 200, body: 'away' }));
  const page = await ctx.newPage();
  const log = { errors: [], warnings: [] };
  page.on('console', m => {
    if (m.type() === 'error') log.errors.push(m.text());
    if (m.type() === 'warning') log.warnings.push(m.text());
  });
  page.on('pageerror', e => log.errors.push(String(e)));
  if (init) await page.addInitScript(init);
  await page.goto(base + query);
  if (query.includes('debug=1')) await page.waitForFunction(() => window.nestDebug && window.nestDebug.dump() !== null);
  return { ctx, page, log };
}

export const dump = (page) => page.evaluate(() => window.nestDebug.dump());
export const hold = (page, on = true) => page.evaluate(h => window.nestDebug.hold(h), on);
export const step = (page, n) => page.evaluate(k => window.nestDebug.step(k), n);

export function windowOf(d, name) {
  const w = (d.windows || []).find(x => x.name === name);
  return w ? w.tree : null;
}

// PATH: window name, then instance names, joined by dots.
export function nodeAt(d, path) {
  const [first, ...rest] = path.split('.');
  let n = windowOf(d, first);
  for (const name of rest) {
    if (!n) return null;
    n = (n.children || []).find(c => c.name === name) || null;
  }
  return n;
}

// Ticks the held game until the dump satisfies pred; fails after max ticks.
export async function stepUntil(page, pred, what, max = 2000) {
  for (let t = 0; t < max; t += 10) {
    const d = await dump(page);
    if (pred(d)) return d;
    await step(page, 10);
  }
  throw new Error(`not reached within ${max} ticks: ${what}`);
}

// Page coordinates of a stage point, through the canvas's box on the page.
export async function pagePoint(page, x, y) {
  const box = await page.locator('#stage').boundingBox();
  return { x: box.x + x * box.width / 800, y: box.y + y * box.height / 600 };
}

// Presses the clip at PATH in the middle of its bounds, then lets the held game take it.
export async function press(page, path, { touch = false } = {}) {
  const n = nodeAt(await dump(page), path);
  if (!n) throw new Error(`nothing at ${path}`);
  const [x, y, w, h] = n.bounds;
  const p = await pagePoint(page, x + w / 2, y + h / 2);
  if (touch) await page.touchscreen.tap(p.x, p.y);
  else await page.mouse.click(p.x, p.y);
  await step(page, 2);
}

export function expect(cond, message) {
  if (!cond) throw new Error(message);
}

export async function run(tests, setup) {
  const only = process.env.TEST_FILTER;
  let passed = 0, failed = 0, skipped = 0;
  for (const [name, fn] of tests) {
    if (only && !name.includes(only)) continue;
    const started = Date.now();
    try {
      await fn(setup);
      passed++;
      console.log(`ok    ${name} (${Date.now() - started} ms)`);
    } catch (e) {
      if (e instanceof Skip) {
        skipped++;
        console.log(`skip  ${name}: ${e.message}`);
      } else {
        failed++;
        console.log(`FAIL  ${name}\n      ${String(e && e.stack || e).split('\n').join('\n      ')}`);
      }
    }
  }
  if (skipped) console.log(`${skipped} skipped`);
  console.log(`${passed} passed, ${failed} failed`);
  return failed;
}

export function readIfExists(file) {
  try { return fs.readFileSync(file); } catch { return null; }
}
