// The whole game in Chromium, played with the mouse on the canvas: loading screen, title,
// the four steps (clicks, the scan moved over the belly, the bath tools dragged over the
// baby), the family photo saved, play-again; the record then survives a reload into the
// replay layout, whose album shows the photo in the chosen looks.
import {
  dump, expect, hold, nodeAt, openGame, pagePoint, press, step, stepUntil, windowOf,
} from './harness.mjs';

const RECORD = 'Nestmum2SO';
const has = (path) => (d) => nodeAt(d, path) !== null;

export function centreOf(d, path) {
  const n = nodeAt(d, path);
  if (!n) throw new Error(`nothing at ${path}`);
  const [x, y, w, h] = n.bounds;
  return { x: x + w / 2, y: y + h / 2 };
}

export async function moveTo(page, x, y) {
  const p = await pagePoint(page, x, y);
  await page.mouse.move(p.x, p.y);
}

export async function clickWhen(page, path, what = path, max = 400) {
  await stepUntil(page, has(path), what, max);
  await press(page, path);
}

export async function toTaskList(page) {
  await hold(page);
  await stepUntil(page, d => nodeAt(d, 'Preloader.bPlay') && windowOf(d, 'Preloader').frame >= 318, 'the loading screen waiting for Play', 600);
  await press(page, 'Preloader.bPlay');
  await stepUntil(page, d => windowOf(d, 'MainMenu') !== null, 'the title screen', 300);
  await press(page, 'MainMenu.bPlay');
  return stepUntil(page, d => windowOf(d, 'Task') !== null && d.state === 'STATE_MENU', 'the task list', 300);
}

export async function intoStep(page, n, play) {
  await press(page, `Task.oStep${n}`);
  await press(page, `Task.oPopUp.${play}`);
  await stepUntil(page, d => windowOf(d, `GameStep${n}`) !== null && d.state === 'STATE_GAME', `step ${n}`, 300);
}

export async function backToTaskList(page, what) {
  return stepUntil(page, d => windowOf(d, 'Task') !== null && d.state === 'STATE_MENU', what, 600);
}

export async function stepOne(page) {
  await intoStep(page, 1, 'bPlaySatu');
  const box = 'GameStep1.oTabStage1.oBox.';
  for (const c of ['oSkin3', 'oTab5', 'oHAir2', 'oHairColor4', 'oTab6', 'oBaju3', 'oTab11', 'oEye2']) await clickWhen(page, box + c);
  await press(page, 'GameStep1.oPilihDad');
  for (const c of ['oSkin4', 'oTab2', 'oHair3', 'oHairColor2', 'oTab3', 'oBAju2', 'oTab10', 'oEye3']) await clickWhen(page, box + c);
  await press(page, 'GameStep1.oDone');
  await clickWhen(page, 'GameStep1.windowWin.bNextGame', 'the win popup of step 1');
  await backToTaskList(page, 'the task list after step 1');
}

const momIdle = (d) => { const m = nodeAt(d, 'GameStep2.oMom'); return m && m.label === 'idle'; };

export async function stepTwo(page, meals) {
  await intoStep(page, 2, 'bPlayDua');
  const s = 'GameStep2.', music = s + 'oPopUp.oBox.oBox1.', food = s + 'oPopUp.oBox.oBox2.', juice = s + 'oPopUp.oBox.oBox3.';
  const idle = () => stepUntil(page, momIdle, 'the mother idle', 600);
  await idle();
  await press(page, s + 'oTool1');
  await clickWhen(page, music + 'oNextLagu');
  await press(page, music + 'oCloseStSatu');
  await idle();
  await press(page, s + 'oTool2');
  for (const m of meals) {
    await idle();
    await clickWhen(page, food + 'oMakan' + m);
  }
  await step(page, 31);
  await idle();
  await press(page, s + 'oTool3');
  let d = await stepUntil(page, has(juice + 'oMix3'), 'the juice box');
  for (let slot = 1; slot <= 3; slot++) {
    await press(page, juice + 'oBuah' + nodeAt(d, juice + 'oMix' + slot).frame);
    d = await dump(page);
  }
  await step(page, 12);
  await press(page, juice + 'oCol4');
  await step(page, 30);
  await press(page, juice + 'oCol5');
  await step(page, 120);
  await idle();
  await press(page, s + 'oTool4');
  await step(page, 21);
  await idle();
  await press(page, s + 'oTool5');
  await press(page, s + 'oMom.oTensi.oCol');
  await clickWhen(page, s + 'winYouDid.bNextGame', 'the win popup of step 2');
  await backToTaskList(page, 'the task list after step 2');
}

export async function stepThree(page) {
  await intoStep(page, 3, 'bPlayTiga');
  await press(page, 'GameStep3.oTool1');
  await step(page, 45);
  await press(page, 'GameStep3.oTool2');
  await step(page, 55);
  await press(page, 'GameStep3.oTool3');
  await step(page, 30);
  await press(page, 'GameStep3.oTool4');
  await step(page, 27);
  // The scan hand follows the pointer over the belly.
  const d = await dump(page);
  const belly = centreOf(d, 'GameStep3.oMom.oUsg');
  for (let i = 0; i < 9 * (d.data.COUNTERALPHA || 20); i++) await moveTo(page, belly.x + (i % 2 ? 6 : -6), belly.y);
  await step(page, 85);
  await clickWhen(page, 'GameStep3.oScapel.oTool5');
  await clickWhen(page, 'GameStep3.winLahir.bNextAnak', 'the birth popup', 200);
  await clickWhen(page, 'Transisi3.bNextStageTiga', 'the held transition', 300);
  await backToTaskList(page, 'the task list after step 3');
}

// A bath tool taken from the tray and moved so that its hit area lies on a target, with the
// button held: n moves, one tick each.
async function drag(page, tool, targets, n, done) {
  let d = await dump(page);
  const from = centreOf(d, `GameStep4.oBox.oTool${tool}`);
  await moveTo(page, from.x, from.y);
  await page.mouse.down();
  await step(page, 1);
  for (const target of targets) {
    d = await dump(page);
    if (done && done(d)) break;
    const cursor = (windowOf(d, 'GameStep4').children || []).find(c => /^TOOL\d$/.test(c.name));
    if (!cursor) throw new Error(`tool ${tool} is not in the hand`);
    const hit = (cursor.children || []).find(c => c.name === 'oHit');
    const at = centreOf(d, 'GameStep4.' + target);
    const [hx, hy, hw, hh] = hit ? hit.bounds : [cursor.x, cursor.y, 0, 0];
    const ox = at.x - (hx + hw / 2 - cursor.x), oy = at.y - (hy + hh / 2 - cursor.y);
    for (let i = 0; i < n; i++) {
      await moveTo(page, ox + (i % 2), oy);
      await step(page, 1);
    }
  }
  await page.mouse.up();
  await step(page, 1);
}

export async function stepFour(page, twins) {
  await intoStep(page, 4, 'bPlayEmpat');
  await step(page, 10);
  await bathAndDress(page, twins);
}

// The bath with each tool carried by `carry` (held, or picked up and put down by taps), then
// the clothes, on to the photo screen.
export async function bathAndDress(page, twins, carry = drag) {
  const rub = 12 * ((await dump(page)).data.COUNTERALPHA || 20);
  await carry(page, 1, ['oAir'], rub);
  await carry(page, 2, ['oAir'], rub);
  await carry(page, 1, Array.from({ length: 13 }, (_, i) => `oBusa.oBusa.oBusa${i + 1}`), 20,
              d => nodeAt(d, 'GameStep4.oBox.oTool3') && nodeAt(d, 'GameStep4.oBox.oTool1') === null);
  await carry(page, 3, ['oAir'], rub);
  await carry(page, 4, ['oSpotMinyak.oSpotO1', 'oSpotMinyak.oSpotO2', 'oSpotMinyak.oSpotO3', 'oSpotMinyak.oSpotO4'], 1);
  await carry(page, 5, ['oBaby.oSensor'], 1);
  await carry(page, 6, ['oSpotBedak.oSpotB1', 'oSpotBedak.oSpotB2', 'oSpotBedak.oSpotB3'], 1);
  await clickWhen(page, 'GameStep4.oBox.oTool7', 'the swaddle');
  await step(page, 20);
  const box = 'GameStep4.oTabStage4.oBox.';
  await clickWhen(page, box + 'oBedong3', 'the outfit tab box');
  await press(page, 'GameStep4.oTabStage4.oTabb2');
  await clickWhen(page, box + 'oPita4');
  await press(page, 'GameStep4.oTabStage4.oTabb3');
  await clickWhen(page, box + 'oTopi2');
  if (twins) {
    await press(page, 'GameStep4.bGantiBayi');
    await press(page, 'GameStep4.oTabStage4.oTabb1');
    await clickWhen(page, box + 'oBedong4');
  }
  await press(page, 'GameStep4.oDone');
  await clickWhen(page, 'GameStep4.windowWin.bNextGame', 'the win popup of step 4');
  await stepUntil(page, d => windowOf(d, 'Ending') !== null && d.state === 'STATE_GAME', 'the photo screen', 300);
}

export const wholeGameTests = [
  ['the whole game by mouse: four steps, the photo saved, play-again; a reload finds it in the album', async ({ browser, base }) => {
    // The album asks the browser to keep its storage before the first photo goes in.
    const countKeeps = () => {
      window.keepAsked = 0;
      if (navigator.storage) navigator.storage.persist = () => { window.keepAsked++; return Promise.resolve(true); };
    };
    const { ctx, page, log } = await openGame(browser, base, { init: countKeeps });
    expect(windowOf(await dump(page), 'Preloader'), 'the game shows no loading screen');
    let d = await toTaskList(page);
    await stepOne(page);
    await stepTwo(page, [3, 5, 6, 8, 10]);
    d = await dump(page);
    expect(d.data.GENDERANAK === 'TWIN', `child kind after step 2: ${d.data.GENDERANAK}`);
    await stepThree(page);
    await stepFour(page, true);

    await clickWhen(page, 'Ending.oShoot.bShoot', 'the photo prompt');
    await stepUntil(page, d2 => nodeAt(d2, 'Ending.oPhoto') && nodeAt(d2, 'Ending.oPhoto').frame === 21, 'the still photo', 60);
    await press(page, 'Ending.oPhoto.bSaveCamera');
    d = await stepUntil(page, d2 => { const m = nodeAt(d2, 'Ending.oMuncul'); return m && m.visible; }, 'the closing panel', 60);
    expect(await page.evaluate(() => window.keepAsked) === 1, 'the page did not ask to keep its storage for the album');
    const slot = d.save.arrDressMom[1];
    expect(slot && typeof slot === 'object', `slot 1 after save: ${JSON.stringify(slot)}`);
    await press(page, 'Ending.oMuncul.bPlayAgain');
    d = await backToTaskList(page, 'the task list after play-again');
    expect(nodeAt(d, 'Task.oAlbum').frame === 2, 'the album is not open after play-again');
    const record = JSON.parse(await page.evaluate(k => localStorage.getItem(k), RECORD));
    expect(record.lock === false, `lock after play-again: ${record.lock}`);
    expect(record.genderChildren[1] === 'TWIN' && record.arrDressMom[1].skin === 3 && record.arrDressDad[1].hair === 3,
           `stored photo: ${JSON.stringify({ mom: record.arrDressMom[1], dad: record.arrDressDad[1], kind: record.genderChildren[1] })}`);

    await page.reload();
    await page.waitForFunction(() => window.nestDebug && window.nestDebug.dump() !== null);
    d = await toTaskList(page);
    expect(nodeAt(d, 'Task.oAlbum').frame === 2 && d.data.FINISH === true, 'the reload is not in the replay layout');
    await press(page, 'Task.oAlbum');
    d = await stepUntil(page, d2 => { const h = nodeAt(d2, 'Bestiary.oPage1.oPhoto1'); return h && h.frame === 2; }, 'the photo in the album', 300);
    const photo = 'Bestiary.oPage1.oPhoto1.oChar.';
    const frames = {
      twins: nodeAt(d, photo.slice(0, -1)).frame, momSkin: nodeAt(d, photo + 'oSkinMom1').frame,
      momHair: nodeAt(d, photo + 'oRambutMom1.oRambut2').frame, dadSkin: nodeAt(d, photo + 'oSkinDad1').frame,
      firstSwaddle: nodeAt(d, photo + 'oBaby1.oBedong').frame, secondSwaddle: nodeAt(d, photo + 'oBaby2.oBedong').frame,
    };
    expect(JSON.stringify(frames) === JSON.stringify({ twins: 2, momSkin: 3, momHair: 4, dadSkin: 4, firstSwaddle: 3, secondSwaddle: 4 }),
           `the album photo: ${JSON.stringify(frames)}`);
    expect(log.errors.length === 0, `page errors: ${log.errors.join(' | ')}`);
    await ctx.close();
  }],
];
