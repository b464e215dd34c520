// The page as an installed game: its manifest and icons, play with the network cut after
// one visit, a new build taken up on a later load and never in the middle of a game, the
// content policy in force with nothing refused, and the hint to turn a phone held upright.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { dump, expect, openGame } from './harness.mjs';
import { toTaskList } from './whole-game.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

// Every refusal of the content policy reaches the console as an error the tests collect.
export const watchPolicy = () => {
  document.addEventListener('securitypolicyviolation', (e) => {
    console.error(`policy refused ${e.blockedURI || 'inline'} (${e.violatedDirective})`);
  });
};

// A copy of the served folder on a server of its own, so that a test can change the build.
async function serveCopy(from) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'nest-web-'));
  fs.cpSync(from, dir, { recursive: true });
  const server = spawn(process.execPath, [path.join(here, '..', 'serve.mjs'), '0', dir], { stdio: ['ignore', 'pipe', 'inherit'] });
  const base = await new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (b) => {
      text += b;
      const m = /^(http\S+)/m.exec(text);
      if (m) resolve(m[1]);
    });
    server.on('exit', () => reject(new Error('the copy server ended')));
  });
  return { dir, base, stop: () => { server.kill(); fs.rmSync(dir, { recursive: true, force: true }); } };
}

const pngSize = (buf) => [buf.readUInt32BE(16), buf.readUInt32BE(20)];
const offlineReady = (page) => page.evaluate(async () => {
  const reg = await navigator.serviceWorker.ready;
  return !!reg.active;
});
// A reload that headless Chromium leaves uncommitted (now and then, with an offline worker
// answering and the context's routes on) is given a fresh load of the same address: what is
// tested is what the next load starts on, not the browser's reload button.
async function loadAgain(page) {
  const at = page.url();
  try {
    await page.reload({ timeout: 10000 });
  } catch {
    await page.goto(at);
  }
  await page.waitForFunction(() => window.nestDebug && window.nestDebug.dump() !== null);
}
const buildOf = (page) => page.evaluate(() => document.querySelector('meta[name="build"]').content);

export const installableTests = [
  ['the page is an installable game: its title, manifest and icons, and no missing file', async ({ browser, base }) => {
    const { ctx, page, log } = await openGame(browser, base);
    const missing = [];
    page.on('response', (r) => { if (r.status() >= 400) missing.push(`${r.status()} ${r.url()}`); });
    await page.reload();
    await page.waitForFunction(() => window.nestDebug && window.nestDebug.dump() !== null);
    expect(await page.title() === 'Welcome, Baby!', `title: ${await page.title()}`);
    const head = await page.evaluate(() => ({
      manifest: document.querySelector('link[rel="manifest"]')?.getAttribute('href'),
      icon: document.querySelector('link[rel="icon"]')?.getAttribute('href'),
      touch: document.querySelector('link[rel="apple-touch-icon"]')?.getAttribute('href'),
    }));
    expect(head.manifest && head.icon && head.touch, `links: ${JSON.stringify(head)}`);
    const get = async (name) => {
      const r = await ctx.request.get(new URL(name, base).href);
      expect(r.ok(), `${name}: HTTP ${r.status()}`);
      return r.body();
    };
    const m = JSON.parse(String(await get(head.manifest)));
    expect(m.name === 'Welcome, Baby!' && m.short_name && ['fullscreen', 'standalone'].includes(m.display)
           && m.orientation === 'landscape' && /^#/.test(m.theme_color) && /^#/.test(m.background_color) && m.start_url,
           `manifest: ${JSON.stringify(m)}`);
    for (const [size, purpose] of [[192, 'any'], [512, 'any'], [192, 'maskable'], [512, 'maskable']]) {
      const icon = m.icons.find((i) => i.sizes === `${size}x${size}` && i.purpose === purpose);
      expect(icon, `no ${purpose} icon of ${size}`);
      const [w, h] = pngSize(await get(icon.src));
      expect(w === size && h === size, `${icon.src} is ${w}x${h}`);
    }
    const ico = await get('favicon.ico');
    expect(ico.readUInt16LE(2) === 1 && ico.readUInt16LE(4) === 1, 'favicon.ico is not an icon file');
    expect(pngSize(await get(head.touch))[0] === 180, 'the touch icon is not 180 px');
    expect(missing.length === 0 && log.errors.length === 0, `missing: ${missing} | errors: ${log.errors}`);
    await ctx.close();
  }],

  ['after one visit the game plays to the task list with the network cut', async ({ browser, base }) => {
    const { ctx, page, log } = await openGame(browser, base);
    expect(await offlineReady(page), 'the offline worker is not active after the first visit');
    await ctx.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => window.nestDebug && window.nestDebug.dump() !== null);
    const controlled = await page.evaluate(() => !!navigator.serviceWorker.controller);
    expect(controlled, 'the reloaded page is not served by the offline worker');
    const d = await toTaskList(page);
    expect(d.state === 'STATE_MENU', `state offline: ${d.state}`);
    expect(log.errors.length === 0, `errors offline: ${log.errors}`);
    await ctx.close();
  }],

  ['a new build is taken up on a later load, as the page starts, and the old cache goes', async ({ browser }) => {
    const copy = await serveCopy(path.join(here, '..', '..', 'build-web'));
    try {
      const { ctx, page } = await openGame(browser, copy.base);
      expect(await offlineReady(page), 'the offline worker is not active');
      const first = await buildOf(page);
      // A rebuild: another version of the worker, the page and the code.
      const next = 'f'.repeat(16);
      for (const name of ['sw.js', 'index.html']) {
        const file = path.join(copy.dir, name);
        fs.writeFileSync(file, fs.readFileSync(file, 'utf8').replaceAll(first, next));
      }
      // The load that finds the new build may take it up as it starts, or fetch it while the
      // game plays on the old one; either way the next load starts on it.
      await loadAgain(page);
      if (await buildOf(page) === first) {
        for (let i = 0; !(await page.evaluate(async () => !!(await navigator.serviceWorker.getRegistration()).waiting)); i++) {
          expect(i < 300, 'the new build was not fetched');
          await page.waitForTimeout(100);
        }
        const tick = (await dump(page)).tick;
        await page.waitForTimeout(300);
        expect((await dump(page)).tick > tick && await buildOf(page) === first, 'the running game was disturbed by the new build');
      }
      // Each later load takes the waiting build up as it starts; on a busy machine the switch
      // can miss its moment once, and the game then starts on the build it has.
      for (let load = 0; load < 3 && await buildOf(page) !== next; load++) {
        await loadAgain(page);
      }
      expect(await buildOf(page) === next, `the build after the next load: ${await buildOf(page)}`);
      const caches = await page.evaluate(() => caches.keys());
      expect(caches.length === 1 && caches[0] === `nestmum2-${next}`, `caches: ${caches}`);
      await ctx.close();
    } finally {
      copy.stop();
    }
  }],

  ['the page keeps a strict content policy and plays under it with nothing refused', async ({ browser, base }) => {
    const { ctx, page, log } = await openGame(browser, base, { init: watchPolicy });
    const policy = await page.evaluate(() => document.querySelector('meta[http-equiv="Content-Security-Policy"]').content);
    const directive = (name) => (policy.split(';').map((s) => s.trim()).find((s) => s.startsWith(name + ' ')) || '').split(/\s+/).slice(1);
    const scripts = directive('script-src');
    expect(scripts[0] === "'self'" && scripts.includes("'wasm-unsafe-eval'")
           && scripts.slice(1).every((s) => s === "'wasm-unsafe-eval'" || /^'sha256-/.test(s)), `script-src: ${scripts}`);
    expect(!/unsafe-inline|'unsafe-eval'|\*/.test(policy), `policy too broad: ${policy}`);
    expect(directive('connect-src').join(' ') === "'self'" && directive('object-src').join(' ') === "'none'"
           && directive('base-uri').join(' ') === "'none'", `policy: ${policy}`);
    // A script slipped into the page is refused, and the refusal is heard.
    const ran = await page.evaluate(async () => {
      const s = document.createElement('script');
      s.textContent = 'window.slipped = true;';
      document.body.appendChild(s);
      await new Promise((r) => setTimeout(r, 100));
      return window.slipped === true;
    });
    expect(!ran && log.errors.some((e) => /policy refused inline \(script-src/.test(e)), `slipped-in script: ran ${ran}, ${log.errors}`);
    log.errors.length = 0;
    await toTaskList(page);
    expect(log.errors.length === 0, `refused: ${log.errors}`);
    await ctx.close();
  }],

  ['the grown-ups\' options: a page button reached by keyboard opens a dialog whose choices are kept and reach the game', async ({ browser, base }) => {
    const { ctx, page, log } = await openGame(browser, base, { init: watchPolicy });
    let focused = '';
    for (let i = 0; i < 8 && focused !== 'options'; i++) {
      // On the game's canvas Tab is the game's; Escape hands the keys back to the page.
      await page.keyboard.press(focused === 'stage' ? 'Escape' : 'Tab');
      focused = await page.evaluate(() => document.activeElement && document.activeElement.id);
    }
    expect(focused === 'options', 'Tab never reaches the options button');
    const name = await page.evaluate(() => document.getElementById('options').getAttribute('aria-label'));
    expect(/options/i.test(name || ''), `the button's name for screen readers: ${name}`);
    await page.keyboard.press('Enter');
    expect(await page.evaluate(() => document.getElementById('options-dialog').open), 'Enter did not open the dialog');
    const boxes = await page.evaluate(() => [...document.querySelectorAll('#options-dialog input')].map((b) => [b.name, b.checked, b.closest('label').textContent.trim().length > 0]));
    expect(JSON.stringify(boxes.map((b) => b[0])) === JSON.stringify(['holdFreeDrag', 'grownUpGate', 'sound'])
           && boxes.every((b) => b[2]) && boxes[2][1] === true && !boxes[0][1] && !boxes[1][1], `the dialog: ${JSON.stringify(boxes)}`);
    if (process.env.NEST_WEB_SHOTS) await page.screenshot({ path: path.join(process.env.NEST_WEB_SHOTS, 'options.png') });
    await page.click('#options-dialog input[name="sound"]');
    await page.click('#options-dialog input[name="holdFreeDrag"]');
    expect((await dump(page)).muted === true, 'the sound choice did not reach the game');
    const kept = await page.evaluate(() => JSON.parse(localStorage.getItem('nestmum2-options')));
    expect(kept.sound === false && kept.holdFreeDrag === true, `kept: ${JSON.stringify(kept)}`);
    await page.keyboard.press('Escape');
    expect(!(await page.evaluate(() => document.getElementById('options-dialog').open)), 'Escape did not close the dialog');
    await page.reload();
    await page.waitForFunction(() => window.nestDebug && window.nestDebug.dump() !== null);
    await page.waitForFunction(() => window.nestDebug.dump().muted === true, null, { timeout: 10000 });
    await page.click('#options');
    const again = await page.evaluate(() => [...document.querySelectorAll('#options-dialog input')].map((b) => b.checked));
    expect(JSON.stringify(again) === JSON.stringify([true, false, false]), `after a reload: ${again}`);
    expect(log.errors.length === 0, `errors: ${log.errors}`);
    await ctx.close();
  }],

  ['the options button keeps out of the game\'s buttons: beside the game where there is room, else tucked small into the corner', async ({ browser, base }) => {
    const { ctx, page } = await openGame(browser, base, { viewport: { width: 800, height: 600 } });
    // [viewport, whether the page has a bar beside or below the game]
    for (const [width, height, bar] of [[800, 600, false], [1024, 768, false], [1280, 720, true], [844, 390, true], [700, 900, true], [820, 600, false]]) {
      await page.setViewportSize({ width, height });
      await page.waitForTimeout(50);
      const stage = await page.locator('#stage').boundingBox();
      const options = await page.locator('#options').boundingBox();
      const label = `${width}x${height}: stage ${JSON.stringify(stage)}, options ${JSON.stringify(options)}`;
      if (bar) {
        const apart = options.x >= stage.x + stage.width || options.x + options.width <= stage.x
                   || options.y >= stage.y + stage.height || options.y + options.height <= stage.y;
        expect(apart && options.width >= 44 && options.height >= 44, label);
      } else {
        // Within the corner, under the sound button's round art and the pill of more games.
        expect(options.width <= 28 && options.x <= 2 && options.y + options.height >= height - 2, label);
      }
    }
    await ctx.close();
  }],

  ['held upright on a phone, the page asks to turn it and the game waits beneath', async ({ browser, base }) => {
    const { ctx, page } = await openGame(browser, base, { viewport: { width: 390, height: 844 }, hasTouch: true });
    const shown = () => page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
    expect(await shown(), 'no hint to turn the phone');
    if (process.env.NEST_WEB_SHOTS) await page.screenshot({ path: path.join(process.env.NEST_WEB_SHOTS, 'turn-the-phone.png') });
    const t0 = (await dump(page)).tick;
    await page.waitForTimeout(400);
    expect((await dump(page)).tick === t0, 'the game ran on behind the hint');
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForTimeout(400);
    expect(!(await shown()), 'the hint stays once the phone is sideways');
    expect((await dump(page)).tick > t0, 'the game did not go on once the phone was turned');
    if (process.env.NEST_WEB_SHOTS) await page.screenshot({ path: path.join(process.env.NEST_WEB_SHOTS, 'turned.png') });
    await ctx.close();
  }],
];
