// The whole game in Chromium with the grown-ups' options both on, as the options dialog
// keeps them in the browser: the bath played with taps and moves only (the button is up
// while a tool rubs), every link that leaves the game asking for the three-second hold and
// opening only once the ring is full, and the photo kept in the album across a reload.
import path from 'node:path';
import { dump, expect, nodeAt, openGame, pagePoint, press, step, stepUntil, windowOf } from './harness.mjs';
import {
  backToTaskList, bathAndDress, centreOf, clickWhen, intoStep, moveTo, stepOne, stepThree, stepTwo, toTaskList,
} from './whole-game.mjs';

const HOLD_TICKS = 90;   // three seconds at 30 ticks a second
const bothOn = () => localStorage.setItem('nestmum2-options', JSON.stringify({ holdFreeDrag: true, grownUpGate: true }));
const shots = process.env.NEST_WEB_SHOTS;

// The link at path shows the gate; a tap opens nothing, nor a hold a little short of three
// seconds; the full ring opens the page once, and the panel goes.
async function throughGate(page, ctx, linkPath, { shot = '' } = {}) {
  const before = (await dump(page)).links.length;
  await press(page, linkPath);
  let d = await stepUntil(page, dd => nodeAt(dd, 'GrownUpGate.bGateHold') !== null, `the gate for ${linkPath}`, 30);
  expect(d.links.length === before, `${linkPath} opened before the gate`);
  await press(page, 'GrownUpGate.bGateHold');
  expect((await dump(page)).links.length === before, `${linkPath} opened on a tap of the hold button`);
  const hold = centreOf(await dump(page), 'GrownUpGate.bGateHold');
  await moveTo(page, hold.x, hold.y);
  await page.mouse.down();
  await step(page, HOLD_TICKS / 2);
  if (shot && shots) await page.screenshot({ path: path.join(shots, shot) });
  await step(page, HOLD_TICKS / 2 - 3);
  expect((await dump(page)).links.length === before, `${linkPath} opened before three seconds`);
  const opened = ctx.waitForEvent('page', { timeout: 5000 });
  await step(page, 4);
  const popup = await opened;
  d = await dump(page);
  expect(d.links.length === before + 1 && popup.url() === d.links[d.links.length - 1], `${linkPath}: links ${JSON.stringify(d.links)}, opened ${popup.url()}`);
  await popup.close();
  await page.mouse.up();
  await step(page, 2);
  expect(windowOf(await dump(page), 'GrownUpGate') === null, `the gate stays after ${linkPath}`);
}

// A bath tool picked up by a tap and moved, the button up, so that its hit area lies on each
// target n times; a second tap puts it down unless the game already has.
async function tapDrag(page, tool, targets, n, done) {
  let d = await dump(page);
  const from = centreOf(d, `GameStep4.oBox.oTool${tool}`);
  await moveTo(page, from.x, from.y);
  await page.mouse.down();
  await page.mouse.up();
  await step(page, 1);
  const inHand = (dd) => (windowOf(dd, 'GameStep4').children || []).find(c => /^TOOL\d$/.test(c.name));
  for (const target of targets) {
    d = await dump(page);
    if (done && done(d)) break;
    const cursor = inHand(d);
    if (!cursor) throw new Error(`tool ${tool} is not in the hand after a tap`);
    const hit = (cursor.children || []).find(c => c.name === 'oHit');
    const at = centreOf(d, 'GameStep4.' + target);
    const [hx, hy, hw, hh] = hit ? hit.bounds : [cursor.x, cursor.y, 0, 0];
    const ox = at.x - (hx + hw / 2 - cursor.x), oy = at.y - (hy + hh / 2 - cursor.y);
    for (let i = 0; i < n; i++) {
      await moveTo(page, ox + (i % 2), oy);
      await step(page, 1);
    }
  }
  if (inHand(await dump(page))) {
    await page.mouse.down();
    await page.mouse.up();
    await step(page, 1);
    expect(!inHand(await dump(page)), `tool ${tool} still in the hand after the second tap`);
  }
}

export const settingsOnTests = [
  ['the whole game with hold-free drags and the gate on: a bath of taps and moves, every link behind the hold, the photo kept', async ({ browser, base }) => {
    const { ctx, page, log } = await openGame(browser, base, { init: bothOn });
    let d = await toTaskList(page);
    await throughGate(page, ctx, 'Task.bMoreGames');
    // The loading screen's and the title's links are asked for on the second visit below.
    await stepOne(page);
    await stepTwo(page, [3, 5, 6, 8, 10]);
    await stepThree(page);
    await intoStep(page, 4, 'bPlayEmpat');
    await step(page, 10);
    await throughGate(page, ctx, 'GameStep4.bMore', { shot: 'gate-ring-half-web.png' });
    await bathAndDress(page, true, tapDrag);
    await clickWhen(page, 'Ending.oShoot.bShoot', 'the photo prompt');
    await stepUntil(page, d2 => nodeAt(d2, 'Ending.oPhoto') && nodeAt(d2, 'Ending.oPhoto').frame === 21, 'the still photo', 60);
    await press(page, 'Ending.oPhoto.bSaveCamera');
    await stepUntil(page, d2 => { const m = nodeAt(d2, 'Ending.oMuncul'); return m && m.visible; }, 'the closing panel', 60);
    await press(page, 'Ending.oMuncul.bPlayAgain');
    await backToTaskList(page, 'the task list after play-again');
    const record = JSON.parse(await page.evaluate(() => localStorage.getItem('Nestmum2SO')));
    expect(record.genderChildren[1] === 'TWIN' && typeof record.arrDressMom[1] === 'object', `stored photo: ${JSON.stringify(record.genderChildren)}`);

    // A second visit, the options still kept: the loading screen's and the title's links ask too.
    await page.reload();
    await page.waitForFunction(() => window.nestDebug && window.nestDebug.dump() !== null);
    const kept = await page.evaluate(() => JSON.parse(localStorage.getItem('nestmum2-options')));
    expect(kept.holdFreeDrag === true && kept.grownUpGate === true, `options after a reload: ${JSON.stringify(kept)}`);
    await page.evaluate(() => window.nestDebug.hold(true));
    await stepUntil(page, dd => nodeAt(dd, 'Preloader.bPlay') && windowOf(dd, 'Preloader').frame >= 318, 'the loading screen waiting for Play', 600);
    await throughGate(page, ctx, 'Preloader.mLogo');
    await press(page, 'Preloader.bPlay');
    await stepUntil(page, dd => windowOf(dd, 'MainMenu') !== null, 'the title screen', 300);
    await step(page, 30);
    for (const link of ['MainMenu.bMoreGames', 'MainMenu.oAdvertLeft.bOther1', 'MainMenu.oAdvertRight.bOther2', 'MainMenu.oLogoMaker'])
      await throughGate(page, ctx, link);
    if (nodeAt(await dump(page), 'MainMenu.oLogoMobile')?.visible) await throughGate(page, ctx, 'MainMenu.oLogoMobile');
    await press(page, 'MainMenu.bPlay');
    d = await backToTaskList(page, 'the task list of the second visit');
    await press(page, 'Task.oAlbum');
    d = await stepUntil(page, d2 => { const h = nodeAt(d2, 'Bestiary.oPage1.oPhoto1'); return h && h.frame === 2; }, 'the photo in the album', 300);
    await step(page, 30);
    await throughGate(page, ctx, 'Bestiary.bMore');
    d = await dump(page);
    expect(nodeAt(d, 'Bestiary.oPage1.oPhoto1').frame === 2, 'the photo left the album');
    expect(log.errors.length === 0, `page errors: ${log.errors.join(' | ')}`);
    await ctx.close();
  }],
];
