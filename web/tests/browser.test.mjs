// The web build in real Chromium: the page and its canvas, pointer input, the pause while
// hidden, the store, and the game's start-up road played by pressing the canvas where the
// clips are. Usage: node browser.test.mjs BASE_URL (web/tests/run.sh serves and calls it).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  dump, expect, hold, launch, nodeAt, openGame, pagePoint, press, readIfExists, run, skip, step, stepUntil, windowOf,
} from './harness.mjs';
import { saveTests } from './save.mjs';
import { wholeGameTests } from './whole-game.mjs';
import { settingsOnTests } from './settings-on.mjs';
import { targetTests } from './targets.mjs';
import { installableTests } from './installable.mjs';
import { pictureTests } from './picture.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const RECORD = 'Nestmum2SO';

const hasWindow = (name) => (d) => windowOf(d, name) !== null;
function needWindow(d, name) {
  expect(windowOf(d, name), `the game shows no "${name}" window`);
}

// From the start to the title screen, held and stepped: waits out the loading screen,
// presses its Play button once it is there, and lets the hand-over to the title screen run.
async function toTitle(page, { touch = false } = {}) {
  await hold(page);
  needWindow(await dump(page), 'Preloader');
  await stepUntil(page, d => nodeAt(d, 'Preloader.bPlay') && windowOf(d, 'Preloader').frame >= 318,
                  'the loading screen waiting for Play', 600);
  await press(page, 'Preloader.bPlay', { touch });
  return stepUntil(page, hasWindow('MainMenu'), 'the title screen', 300);
}

async function toTaskList(page, { touch = false } = {}) {
  await toTitle(page, { touch });
  await press(page, 'MainMenu.bPlay', { touch });
  return stepUntil(page, d => hasWindow('Task')(d) && d.state === 'STATE_MENU', 'the task list', 300);
}

// The page as the browser shows it when its tab is hidden or shown again.
const setHidden = (page, hidden) => page.evaluate((h) => {
  Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

const tests = [
  ['the page draws the stage fitted to the window at the device pixel ratio', async ({ browser, base }) => {
    // [viewport, pixel ratio, expected box of the canvas on the page]
    const cases = [
      [{ width: 800, height: 600 }, 1, [0, 0, 800, 600]],
      [{ width: 1000, height: 600 }, 1, [100, 0, 800, 600]],
      [{ width: 400, height: 800 }, 2, [0, 250, 400, 300]],
    ];
    for (const [viewport, dpr, [x, y, w, h]] of cases) {
      const { ctx, page, log } = await openGame(browser, base, { viewport, deviceScaleFactor: dpr });
      await page.waitForFunction(() => performance.getEntriesByName('nest-first-frame').length > 0);
      const got = await page.evaluate(() => {
        const c = document.getElementById('stage');
        const r = c.getBoundingClientRect();
        return { box: [r.x, r.y, r.width, r.height], backing: [c.width, c.height], scrollable:
          document.documentElement.scrollHeight > innerHeight || document.documentElement.scrollWidth > innerWidth };
      });
      const label = `${viewport.width}x${viewport.height}@${dpr}`;
      got.box.forEach((v, i) => expect(Math.abs(v - [x, y, w, h][i]) < 1, `${label}: canvas box ${got.box}`));
      expect(got.backing[0] === w * dpr && got.backing[1] === h * dpr, `${label}: backing ${got.backing}`);
      expect(!got.scrollable, `${label}: the page can scroll`);
      expect(log.errors.length === 0, `${label}: console errors: ${log.errors.join(' | ')}`);
      await ctx.close();
    }
  }],

  ['the test hook exists only with the debug flag in the address', async ({ browser, base }) => {
    const { ctx, page } = await openGame(browser, base, { query: '' });
    await page.waitForFunction(() => performance.getEntriesByName('nest-first-frame').length > 0);
    const visible = await page.evaluate(() => ({
      hook: typeof window.nestDebug, module: typeof window.Module,
    }));
    expect(visible.hook === 'undefined' && visible.module === 'undefined', `reachable without the flag: ${JSON.stringify(visible)}`);
    await ctx.close();
  }],

  ['mouse and touch reach the stage in stage units, and the page never scrolls', async ({ browser, base }) => {
    const { ctx, page } = await openGame(browser, base, { viewport: { width: 1000, height: 500 }, hasTouch: true });
    await hold(page);
    // The canvas is 666.7 x 500 at x 166.7: page points map back to these stage points.
    const box = await page.locator('#stage').boundingBox();
    const at = (sx, sy) => [box.x + sx * box.width / 800, box.y + sy * box.height / 600];
    await page.mouse.move(...at(200, 150));
    await step(page, 1);
    let p = await page.evaluate(() => window.nestDebug.pointer());
    expect(Math.abs(p.x - 200) < 1 && Math.abs(p.y - 150) < 1 && !p.down, `mouse move: ${JSON.stringify(p)}`);
    await page.mouse.down();
    await step(page, 1);
    p = await page.evaluate(() => window.nestDebug.pointer());
    expect(p.down, 'mouse press not seen');
    await page.mouse.move(...at(790, 590));
    await page.mouse.up();
    await step(page, 1);
    p = await page.evaluate(() => window.nestDebug.pointer());
    expect(!p.down && Math.abs(p.x - 790) < 1 && Math.abs(p.y - 590) < 1, `mouse release: ${JSON.stringify(p)}`);
    await page.touchscreen.tap(...at(400, 300));
    await step(page, 1);
    p = await page.evaluate(() => window.nestDebug.pointer());
    expect(!p.down && Math.abs(p.x - 400) < 1 && Math.abs(p.y - 300) < 1, `tap: ${JSON.stringify(p)}`);
    const moved = await page.evaluate(() => scrollX !== 0 || scrollY !== 0 || (visualViewport && visualViewport.scale !== 1));
    expect(!moved, 'the page scrolled or zoomed');
    await ctx.close();
  }],

  ['a hidden page stops ticking and goes on from the same tick when shown', async ({ browser, base }) => {
    const { ctx, page } = await openGame(browser, base);
    await page.waitForFunction(() => window.nestDebug.dump().tick > 3);
    await setHidden(page, true);
    const t0 = (await dump(page)).tick;
    await page.waitForTimeout(500);
    const t1 = (await dump(page)).tick;
    expect(t1 === t0, `ticked while hidden: ${t0} -> ${t1}`);
    await setHidden(page, false);
    await page.waitForTimeout(100);
    const t2 = (await dump(page)).tick;
    // 100 ms is three ticks; a catch-up for the 500 ms away would be fifteen more.
    expect(t2 > t1 && t2 <= t1 + 8, `after showing again: ${t1} -> ${t2}`);
    await ctx.close();
  }],

  ['a press released while the page is away ends there: nothing stays held when it comes back', async ({ browser, base }) => {
    const { ctx, page } = await openGame(browser, base);
    await hold(page);
    const p = await pagePoint(page, 400, 500);
    await page.mouse.move(p.x, p.y);
    await page.mouse.down();
    await step(page, 1);
    expect((await page.evaluate(() => window.nestDebug.pointer())).down, 'the press was not seen');
    await setHidden(page, true);
    await page.mouse.up();
    await setHidden(page, false);
    await step(page, 2);
    const after = await page.evaluate(() => window.nestDebug.pointer());
    expect(!after.down, `still held after coming back: ${JSON.stringify(after)}`);
    await ctx.close();
  }],

  ['a touch page (a coarse main pointer) plays at the mobile pace, a mouse page at the desktop one', async ({ browser, base }) => {
    // [touch screen emulated, mobile tuning, pointer moves per rubbing step]
    for (const [hasTouch, mobile, alpha] of [[true, true, 5], [false, false, 20]]) {
      const { ctx, page } = await openGame(browser, base, { hasTouch });
      const coarse = await page.evaluate(() => matchMedia('(pointer: coarse)').matches);
      expect(coarse === hasTouch, `touch ${hasTouch}: (pointer: coarse) is ${coarse}`);
      const { data } = await dump(page);
      expect(data.isMobile === mobile && data.COUNTERALPHA === alpha,
             `touch ${hasTouch}: isMobile ${data.isMobile}, COUNTERALPHA ${data.COUNTERALPHA}`);
      await ctx.close();
    }
  }],

  ['the game runs on when storage is refused or full', async ({ browser, base }) => {
    const refuse = () => {
      const no = () => { throw new DOMException('refused', 'QuotaExceededError'); };
      Storage.prototype.setItem = no;
      Storage.prototype.getItem = no;
    };
    const { ctx, page, log } = await openGame(browser, base, { init: refuse });
    const d = await dump(page);
    needWindow(d, 'Preloader');
    await toTitle(page);
    expect(log.errors.filter(e => /abort|exception|RuntimeError/i.test(e)).length === 0, `errors: ${log.errors}`);
    await ctx.close();
  }],

  ['start-up road: loading screen, Play, title with sound, Play, task list; the save survives a reload', async ({ browser, base }) => {
    const { ctx, page, log } = await openGame(browser, base);
    let d = await dump(page);
    needWindow(d, 'Preloader');
    expect(await page.evaluate(() => window.nestDebug.audioState()) === 'none', 'sound started before any press');
    d = await toTitle(page);
    await page.waitForFunction(() => window.nestDebug.audioState() === 'running', null, { timeout: 5000 });
    expect(d.state === 'STATE_PRELOADER', `state on the title screen: ${d.state}`);
    // The title music loops on a voice of the running context; hiding the page suspends it.
    const voices = await page.evaluate(() => window.nestDebug.voices());
    expect(voices.some(v => v.plays > 1 && v.sounding), `no looping voice sounding: ${JSON.stringify(voices)}`);
    await setHidden(page, true);
    await page.waitForFunction(() => window.nestDebug.audioState() === 'suspended', null, { timeout: 5000 });
    await setHidden(page, false);
    await page.waitForFunction(() => window.nestDebug.audioState() === 'running', null, { timeout: 5000 });
    await press(page, 'MainMenu.bPlay');
    d = await stepUntil(page, dd => hasWindow('Task')(dd) && dd.state === 'STATE_MENU', 'the task list', 300);
    const record = await page.evaluate(k => localStorage.getItem(k), RECORD);
    expect(record !== null, 'no save record in storage');
    const saved = JSON.parse(record);
    expect(saved.lock === true, `first play-through record: ${record}`);
    expect(nodeAt(d, 'Task.oAlbum').frame === 1, 'album open on a first play-through');
    const warned = [...log.errors, ...log.warnings].filter(t => /AudioContext/.test(t));
    expect(warned.length === 0, `autoplay warnings: ${warned}`);

    await page.reload();
    await page.waitForFunction(() => window.nestDebug && window.nestDebug.dump() !== null);
    const again = await page.evaluate(k => localStorage.getItem(k), RECORD);
    expect(again === record, `record changed by a reload: ${again}`);
    await ctx.close();
  }],

  ['an unlocked record reloads into the replay layout with the album open, played by touch', async ({ browser, base }) => {
    const { ctx, page } = await openGame(browser, base, { hasTouch: true });
    needWindow(await dump(page), 'Preloader');
    await toTaskList(page, { touch: true });
    expect(await page.evaluate(() => window.nestDebug.audioState()) === 'running', 'a tap did not start the sound');
    // Leaving the game writes its record; the change is made on a page of the same
    // origin without the game, then the game is opened again.
    await page.goto(base + 'settings.json');
    await page.evaluate(k => {
      const r = JSON.parse(localStorage.getItem(k));
      r.lock = false;
      localStorage.setItem(k, JSON.stringify(r));
    }, RECORD);
    await page.goto(base + '?debug=1');
    await page.waitForFunction(() => window.nestDebug && window.nestDebug.dump() !== null);
    const d = await toTaskList(page, { touch: true });
    const album = nodeAt(d, 'Task.oAlbum');
    expect(album && album.frame === 2, `album: ${JSON.stringify(album && { frame: album.frame })}`);
    expect(d.data && d.data.FINISH === true, 'FINISH is not set in the replay');
    await ctx.close();
  }],

  ['effects end on the audio clock and say so, while the music plays on', async ({ browser, base }) => {
    const { ctx, page } = await openGame(browser, base);
    needWindow(await dump(page), 'Preloader');
    let d = await toTitle(page);
    expect(d.playing.SFX.includes('PLAYBEGIN') && d.playing.BGM.includes('SOUNDSONG'),
           `playing on the title screen: ${JSON.stringify(d.playing)}`);
    // The ticks are held; the sound runs on in the browser until its end notice arrives.
    for (let i = 0; i < 100 && d.playing.SFX.includes('PLAYBEGIN'); ++i) {
      await page.waitForTimeout(100);
      await step(page, 1);
      d = await dump(page);
    }
    expect(!d.playing.SFX.includes('PLAYBEGIN'), 'the effect never ended');
    expect(d.playing.BGM.includes('SOUNDSONG'), `the music stopped with it: ${JSON.stringify(d.playing)}`);
    await ctx.close();
  }],

  ['the audio port starts at a position, repeats, stops without an end notice and reports ends in order', async ({ browser, base }) => {
    const { ctx, page } = await openGame(browser, base);
    needWindow(await dump(page), 'Preloader');
    await hold(page);  // the game's ticks would take the end notices
    await page.waitForFunction(() => { const x = window.nestDebug.dump(); return x.loaded === x.total; });
    await page.keyboard.press('Shift');  // a gesture: the context may start
    await page.waitForFunction(() => window.nestDebug.audioState() === 'running', null, { timeout: 5000 });
    const S = (...args) => page.evaluate(a => window.nestDebug.sound(...a), args);
    // A sound of the game between 0.3 and 3 seconds long, so that the ends fall apart.
    let asset = null, len = 0;
    for (const name of new Set(Object.values((await dump(page)).data).filter(v => /\.wav$/.test(String(v))))) {
      const probe = await S('start', name, 0, 1, 0, 0);
      if (!probe) continue;
      await S('stop', '', probe.voice);
      if (probe.lengthMs >= 300 && probe.lengthMs <= 3000) { asset = name; len = probe.lengthMs; break; }
    }
    expect(asset, 'no game sound between 0.3 and 3 seconds long');
    await S('ended');
    const once = await S('start', asset, 0, 1, 1, 0);
    const thrice = await S('start', asset, len / 2, 3, 0.5, -1);   // 1.5 lengths in all
    const stopped = await S('start', asset, 0, 1, 1, 1);
    const past = await S('start', asset, len * 2, 1, 1, 0);        // nothing left to play
    await S('stop', '', stopped.voice);
    expect(!(await S('query', '', stopped.voice)).playing, 'a stopped voice still plays');
    const batch = new Map(), positions = [];
    for (let i = 0; i < 1000 && !batch.has(thrice.voice); ++i) {
      const q = await S('query', '', thrice.voice);
      if (q.playing) positions.push(q.positionMs);
      for (const v of await S('ended')) batch.set(v, i);
      await page.waitForTimeout(10);
    }
    const when = (v) => batch.has(v.voice) ? batch.get(v.voice) : -1;
    expect(when(past) >= 0 && when(once) > when(past) && when(thrice) > when(once),
           `end notices by poll ${JSON.stringify([...batch])} for past ${past.voice}, once ${once.voice}, thrice ${thrice.voice}`);
    expect(when(stopped) === -1, 'a stopped voice gave an end notice');
    // From its start position to the end and round again, never before the start.
    expect(positions.length > 2 && positions.every(p => p >= len / 2 - 0.5 && p <= len + 0.5),
           `positions of the repeating voice outside [${len / 2}, ${len}]: ${positions}`);
    expect(positions.some((p, k) => k > 0 && p < positions[k - 1]), `the repeating voice never went round: ${positions}`);
    await ctx.close();
  }],

  ['a file that cannot be downloaded is said on the page, without a crash', async ({ browser, base }) => {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    await context.route('**/library-1.png', route => route.fulfill({ status: 404, body: '' }));
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', e => errors.push(String(e)));
    await page.goto(base);
    await page.waitForSelector('#failure:not([hidden])', { timeout: 10000 });
    const text = await page.textContent('#failure');
    expect(/library-1\.png/.test(text) && /reload/i.test(text), `message: ${text}`);
    expect(errors.length === 0, `uncaught: ${errors}`);
    await context.close();
  }],

  ['a damaged record too large to copy aside is left untouched, said plainly, and play goes on', async ({ browser, base }) => {
    // The room this origin's storage has, found by halving; the damaged record then takes
    // 60% of it, so that a second copy of it can never fit.
    const ctx = await browser.newContext({ viewport: { width: 800, height: 600 } });
    await ctx.route(url => !url.href.startsWith(base), route => route.fulfill({ status: 200, body: 'away' }));
    const page = await ctx.newPage();
    const log = { errors: [] };
    page.on('console', m => { if (m.type() === 'error') log.errors.push(m.text()); });
    page.on('pageerror', e => log.errors.push(String(e)));
    await page.goto(base + 'settings.json');
    const damaged = await page.evaluate(k => {
      localStorage.clear();
      let lo = 0, hi = 64 << 20;
      while (hi - lo > 4096) {
        const mid = (lo + hi) >> 1;
        try { localStorage.setItem('probe', 'x'.repeat(mid)); lo = mid; } catch (e) { hi = mid; }
        localStorage.removeItem('probe');
      }
      const text = '{"lock":false,"arrDressMom":[{"skin":2},"' + 'x'.repeat(Math.floor(lo * 0.6));
      localStorage.setItem(k, text);
      return { size: text.length, room: lo };
    }, RECORD);
    await page.goto(base + '?debug=1');
    await page.waitForFunction(() => window.nestDebug && window.nestDebug.dump() !== null);
    const d = await toTaskList(page);  // the title screen's LOAD flushes the record
    expect(d.data && d.data.FINISH === true, `the game did not go on with the recovered unlock: ${d.data && d.data.FINISH}`);
    const stored = await page.evaluate(k => ({
      same: localStorage.getItem(k), keys: Object.keys(localStorage),
    }), RECORD);
    expect(stored.same !== null && stored.same.length === damaged.size && stored.same.endsWith('xxxx'),
           `the damaged record was changed: ${stored.same && stored.same.slice(0, 80)}`);
    expect(stored.keys.length === 1, `keys: ${stored.keys}`);
    const notice = await page.textContent('#notice');
    expect(await page.isVisible('#notice'), 'no notice on the page');
    expect(/could not be copied aside/.test(notice) && /"Nestmum2SO"/.test(notice) && !/kept as/.test(notice),
           `notice: ${notice}`);
    const box = await page.locator('#notice').boundingBox();
    expect(box && box.height < 120, `the notice covers the game: ${JSON.stringify(box)}`);
    // Leaving and coming back: still the same bytes, and the same plain message.
    await page.reload();
    await page.waitForFunction(() => window.nestDebug && window.nestDebug.dump() !== null);
    await toTitle(page);
    expect(await page.evaluate(k => localStorage.getItem(k).length, RECORD) === damaged.size, 'the record changed on a reload');
    expect(log.errors.filter(e => /abort|exception|RuntimeError/i.test(e)).length === 0, `errors: ${log.errors}`);
    await ctx.close();
  }],

  ['a damaged sound bank is said on the page and the game plays on without sound', async ({ browser, base }) => {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    await context.route('**/sounds-*.pack', async route => {
      const real = await route.fetch();
      const body = Buffer.from(await real.body());
      for (let i = 200; i < body.length; i += 997) body[i] ^= 0x5a;   // damaged all through
      await route.fulfill({ response: real, body });
    });
    const { ctx, page } = await openGame(browser, base, { context });
    needWindow(await dump(page), 'Preloader');
    await toTitle(page);
    expect(await page.isHidden('#failure'), `failure shown: ${await page.textContent('#failure')}`);
    const notice = await page.textContent('#notice');
    expect(/without sound/.test(notice) && /sounds-[0-9]+\.pack/.test(notice), `notice: ${notice}`);
    await ctx.close();
  }],

  ['a reported line shows in the notice strip, the latest one, and every line on the console', async ({ browser, base }) => {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    await context.route('**/settings.json', route => route.fulfill({
      status: 200, contentType: 'application/json', body: '{"aFirstUnknownKey": 1, "zLastUnknownKey": 2}',
    }));
    const { ctx, page, log } = await openGame(browser, base, { context });
    await toTitle(page);
    const notice = await page.isVisible('#notice') ? await page.textContent('#notice') : '';
    expect(/unknown key "zLastUnknownKey"/.test(notice) && !/aFirstUnknownKey/.test(notice), `notice: ${notice}`);
    // Named by the file the site serves, never by where the module keeps anything.
    expect(/(^|\s)settings\.json: settings: unknown key/.test(notice) && !/\/tmp/.test(notice), `notice: ${notice}`);
    const said = [...log.warnings, ...log.errors].filter(t => /unknown key/.test(t));
    expect(said.length === 2 && /aFirstUnknownKey/.test(said[0]) && /zLastUnknownKey/.test(said[1]),
           `console: ${JSON.stringify(said)}`);
    expect(await page.isHidden('#failure'), `failure shown: ${await page.textContent('#failure')}`);
    await ctx.close();
  }],

  ['the loading screen waits on frame 250 while the sound bank streams, and goes on once it is in', async ({ browser, base }) => {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    let release;
    const gate = new Promise(r => { release = r; });
    await context.route('**/sounds-*.pack', async route => { await gate; await route.continue(); });
    const { ctx, page } = await openGame(browser, base, { context });
    await hold(page);
    let d = await dump(page);
    needWindow(d, 'Preloader');
    expect(d.loaded < d.total, 'the page streams no pack after the library');
    await stepUntil(page, dd => windowOf(dd, 'Preloader').frame >= 250, 'frame 250 of the loading screen', 400);
    await step(page, 45);
    d = await dump(page);
    expect(windowOf(d, 'Preloader').frame === 250, `went on without the sounds: frame ${windowOf(d, 'Preloader').frame}`);
    expect(d.loaded < d.total && d.total > 0, `bytes ${d.loaded} of ${d.total}`);
    release();
    await page.waitForFunction(() => { const x = window.nestDebug.dump(); return x.loaded === x.total; });
    await step(page, 3);
    d = await dump(page);
    expect(windowOf(d, 'Preloader').frame > 250, 'still waiting once everything is in');
    expect(Object.keys(d.data).length > 0, 'no game state in the dump');
    await ctx.close();
  }],

  ['the maker\'s logo shows the hand and opens the portal in a window with no handle on the game', async ({ browser, base }) => {
    const { ctx, page } = await openGame(browser, base);
    await hold(page);
    needWindow(await dump(page), 'Preloader');
    const d = await stepUntil(page, dd => nodeAt(dd, 'Preloader.mLogo') && nodeAt(dd, 'Preloader.mLogo').alpha > 0.9,
                              'the logo shown', 300);
    const [x, y, w, h] = nodeAt(d, 'Preloader.mLogo').bounds;
    const over = await pagePoint(page, x + w / 2, y + h / 2);
    await page.mouse.move(over.x, over.y);
    await step(page, 1);
    const cursor = () => page.evaluate(() => document.getElementById('stage').style.cursor);
    expect(await cursor() === 'pointer', `cursor over the logo: '${await cursor()}'`);
    const opened = ctx.waitForEvent('page', { timeout: 5000 });
    await page.mouse.down();
    await step(page, 1);
    await page.mouse.up();
    await step(page, 1);
    const popup = await opened;
    await popup.waitForLoadState();
    const links = (await dump(page)).links;
    expect(links.length === 1 && popup.url() === links[0], `opened ${popup.url()}, links ${JSON.stringify(links)}`);
    expect(/^https?:\/\/.*\?utm_source=nestmum2&/.test(links[0]), `portal link: ${links[0]}`);
    expect(await popup.evaluate(() => window.opener === null), 'the opened page can reach the game');
    const away = await pagePoint(page, 5, 595);
    await page.mouse.move(away.x, away.y);
    await step(page, 1);
    expect(await cursor() !== 'pointer', 'the hand stays off the logo');
    await ctx.close();
  }],

  ['more games opens its page on the click, from the title and from a step, and nothing on the press alone', async ({ browser, base }) => {
    const { ctx, page } = await openGame(browser, base);
    const clickMore = async (path) => {
      const [x, y, w, h] = nodeAt(await dump(page), path).bounds;
      const at = await pagePoint(page, x + w / 2, y + h / 2);
      const linksBefore = (await dump(page)).links.length;
      const pagesBefore = ctx.pages().length;
      await page.mouse.move(at.x, at.y);
      await page.mouse.down();
      await step(page, 2);
      expect((await dump(page)).links.length === linksBefore && ctx.pages().length === pagesBefore,
             `${path}: the press alone opened a page`);
      const opened = ctx.waitForEvent('page', { timeout: 5000 });
      await page.mouse.up();
      await step(page, 2);
      const popup = await opened;
      await popup.waitForLoadState();
      const links = (await dump(page)).links;
      expect(links.length === linksBefore + 1, `${path}: links ${JSON.stringify(links)}`);
      expect(popup.url() === links[links.length - 1] && /utm_content=buttons/.test(popup.url()), `${path}: opened ${popup.url()}`);
      await popup.close();
    };
    await toTitle(page);
    await clickMore('MainMenu.bMoreGames');
    await press(page, 'MainMenu.bPlay');
    await stepUntil(page, d => hasWindow('Task')(d) && d.state === 'STATE_MENU', 'the task list', 300);
    await press(page, 'Task.oStep1');
    await press(page, 'Task.oPopUp.bPlaySatu');
    await stepUntil(page, d => hasWindow('GameStep1')(d) && d.state === 'STATE_GAME', 'step 1', 300);
    await clickMore('GameStep1.bMore');
    await ctx.close();
  }],

  ['the keyboard plays on the canvas: Tab rings a button, Enter presses it, the page neither scrolls nor lets go of the canvas', async ({ browser, base }) => {
    const { ctx, page, log } = await openGame(browser, base);
    await toTitle(page);
    await page.focus('#stage');
    let d = await dump(page);
    for (let i = 0; i < 12 && d.focus !== 'MainMenu.bPlay'; i++) {
      await page.keyboard.press('Tab');
      await step(page, 1);
      d = await dump(page);
    }
    expect(d.focus === 'MainMenu.bPlay', `Tab never rang the title's Play: ${d.focus}`);
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Tab');
    await step(page, 1);
    const where = await page.evaluate(() => ({ id: document.activeElement && document.activeElement.id,
                                               x: window.scrollX, y: window.scrollY,
                                               top: document.scrollingElement.scrollTop }));
    expect(where.id === 'stage' && where.x === 0 && where.y === 0 && where.top === 0, `the page after the keys: ${JSON.stringify(where)}`);
    d = await dump(page);
    for (let i = 0; i < 12 && d.focus !== 'MainMenu.bPlay'; i++) {
      await page.keyboard.press('Tab');
      await step(page, 1);
      d = await dump(page);
    }
    await page.keyboard.press('Space');
    await stepUntil(page, x => hasWindow('Task')(x) && x.state === 'STATE_MENU', 'the task list by Space', 300);
    for (let i = 0; i < 12 && d.focus !== 'Task.oStep1'; i++) {
      await page.keyboard.press('Tab');
      await step(page, 1);
      d = await dump(page);
    }
    expect(d.focus === 'Task.oStep1', `Tab never rang the first step: ${d.focus}`);
    await page.keyboard.press('Enter');
    await step(page, 2);
    expect(nodeAt(await dump(page), 'Task.oPopUp.bPlaySatu'), 'Enter did not open the first step');
    await page.keyboard.press('Escape');
    expect(await page.evaluate(() => document.activeElement && document.activeElement.id) === 'options',
           'Escape on the canvas did not hand the keys to the page');
    await step(page, 1);
    expect((await dump(page)).focus === null, 'the ring stayed on the game after Escape');
    expect(log.errors.length === 0, `errors: ${log.errors}`);
    await ctx.close();
  }],

  ['a click or a tap on the game gives it the keys: the next Tab rings a game button and the page keeps its focus', async ({ browser, base }) => {
    for (const touch of [false, true]) {
      const { ctx, page } = await openGame(browser, base, { hasTouch: touch });
      await hold(page);
      const p = await pagePoint(page, 400, 500);
      if (touch) await page.touchscreen.tap(p.x, p.y);
      else await page.mouse.click(p.x, p.y);
      await step(page, 1);
      const how = touch ? 'tap' : 'click';
      const focused = () => page.evaluate(() => document.activeElement && document.activeElement.id);
      expect(await focused() === 'stage', `${how}: the game has no focus: ${await focused()}`);
      await page.keyboard.press('Tab');
      await step(page, 2);
      expect(await focused() === 'stage', `${how}: Tab left the game for ${await focused()}`);
      expect((await dump(page)).focus, `${how}: Tab rang no button`);
      await ctx.close();
    }
  }],

  ['the browser shows the pixels the headless runner draws on the same tick, at 1:1 and scaled', async ({ browser, base }) => {
    const runner = path.join(root, 'build', 'nestmum2');
    if (!fs.existsSync(runner)) skip('no native build at build/nestmum2');
    const TICK = 120;  // the loading screen with its logo, sparkles and bar under way
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'nest-shot-'));
    try {
      fs.writeFileSync(path.join(dir, 'script.txt'), `tick ${TICK}\nshot ${path.join(dir, 'shot.png')}\n`);
      try {
        execFileSync(runner, ['--headless', '--script', path.join(dir, 'script.txt'), '--save-dir', dir], { stdio: 'pipe' });
      } catch (e) {
        throw new Error(`the headless runner cannot take the screenshot (${String(e.stderr || e.message).trim().split('\n')[0]})`);
      }
      const headless = readIfExists(path.join(dir, 'shot.png'));
      expect(headless, 'the headless runner wrote no screenshot');
      // [viewport, pixel ratio, share of pixels allowed off, by how much a channel may
      // differ, later files held back]. Held back, the loading screen must still be whole
      // from the boot files alone; only its bar, which shows the bytes, may then differ.
      const cases = [
        [{ width: 800, height: 600 }, 1, 0.001, 3, false],
        [{ width: 800, height: 600 }, 1, 0.001, 3, true],
        [{ width: 1200, height: 900 }, 1, 0.02, 48, false],
        [{ width: 600, height: 450 }, 2, 0.02, 48, false],
      ];
      const listed = /packs: (\[.*?\])\.map/.exec(fs.readFileSync(path.join(root, 'build-web', 'index.html'), 'utf8'));
      const later = new Set(JSON.parse(listed[1]).filter(p => !p.boot).map(p => p.url));
      for (const [viewport, dpr, share, by, held] of cases) {
        const context = await browser.newContext({ viewport, deviceScaleFactor: dpr });
        let release;
        const gate = new Promise(r => { release = r; });
        if (held) await context.route(url => later.has(path.basename(url.pathname)), async route => { await gate; await route.continue(); });
        const { ctx, page } = await openGame(browser, base, { context });
        await hold(page);
        needWindow(await dump(page), 'Preloader');
        const now = (await dump(page)).tick;
        if (now > TICK) throw new Error(`the page had already run ${now} ticks`);
        await step(page, TICK - now);
        // The page's own controls beside the game are not the game's pixels.
        await page.evaluate(() => { document.getElementById('options').hidden = true; });
        const shown = await page.locator('#stage').screenshot({ scale: 'device' });
        release();
        const bar = nodeAt(await dump(page), 'Preloader.oBar');
        // The band of rows the bar's fill runs along, whatever its length.
        const mask = held && bar ? [0, Math.round(bar.bounds[1]), 800, Math.round(bar.bounds[3])] : [0, 0, 0, 0];
        // Both pictures decoded by the browser; the on-screen one is brought to the stage's size.
        const diff = await page.evaluate(async ([a, b, [mx, my, mw, mh]]) => {
          const load = (b64) => createImageBitmap(new Blob([Uint8Array.from(atob(b64), (c) => c.charCodeAt(0))], { type: 'image/png' }));
          const pixels = (img) => {
            const c = new OffscreenCanvas(800, 600);
            const g = c.getContext('2d');
            g.imageSmoothingQuality = 'high';
            g.drawImage(img, 0, 0, 800, 600);
            return g.getImageData(0, 0, 800, 600).data;
          };
          const [pa, pb] = [pixels(await load(a)), pixels(await load(b))];
          const histogram = new Array(256).fill(0);
          for (let i = 0; i < pa.length; i += 4) {
            const x = (i / 4) % 800, y = Math.floor(i / 4 / 800);
            if (x >= mx - 2 && x < mx + mw + 2 && y >= my - 2 && y < my + mh + 2) continue;
            histogram[Math.max(Math.abs(pa[i] - pb[i]), Math.abs(pa[i + 1] - pb[i + 1]), Math.abs(pa[i + 2] - pb[i + 2]))]++;
          }
          return histogram;
        }, [shown.toString('base64'), headless.toString('base64'), mask]);
        const off = diff.slice(by + 1).reduce((a, n) => a + n, 0);
        const label = `${viewport.width}x${viewport.height}@${dpr}${held ? ', later files held back' : ''}`;
        expect(off <= 800 * 600 * share, `${label}, tick ${TICK}: ${off} pixels differ by more than ${by}`);
        await ctx.close();
      }
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  }],
];

tests.push(...saveTests);
tests.push(...wholeGameTests, ...settingsOnTests, ...targetTests, ...installableTests, ...pictureTests);

const base = process.argv[2];
if (!base) {
  console.error('usage: node browser.test.mjs BASE_URL');
  process.exit(2);
}
let browser;
try {
  browser = await launch();
} catch (e) {
  console.log(`FAIL  starting Chromium\n      ${String(e && e.message || e).split('\n')[0]}`);
  console.log('0 passed, 1 failed');
  process.exit(1);
}
const failed = await run(tests, { browser, base });
await browser.close();
process.exit(failed ? 1 : 0);
