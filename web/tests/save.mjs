// The save record in Chromium when storage lets the game down: a write refused or out of
// room is said in the page's notice strip until a write succeeds again, a record repaired
// on reading says what it dropped, and of two tabs on one save only the first one saves.
import { dump, expect, hold, nodeAt, openGame, press, stepUntil, windowOf } from './harness.mjs';
import { clickWhen, stepFour, stepThree } from './whole-game.mjs';

const RECORD = 'Nestmum2SO';

// The storage's setItem throws while window.nestFailWrites names an error.
const failingStorage = () => {
  const real = Storage.prototype.setItem;
  window.nestFailWrites = '';
  window.nestRecordWrites = 0;
  Storage.prototype.setItem = function (key, value) {
    if (window.nestFailWrites) throw new DOMException('refused by the test', window.nestFailWrites);
    if (key === 'Nestmum2SO') window.nestRecordWrites++;
    return real.call(this, key, value);
  };
};

async function toTaskList(page) {
  await hold(page);
  await stepUntil(page, d => nodeAt(d, 'Preloader.bPlay') && windowOf(d, 'Preloader').frame >= 318,
                  'the loading screen waiting for Play', 600);
  await press(page, 'Preloader.bPlay');
  await stepUntil(page, d => windowOf(d, 'MainMenu') !== null, 'the title screen', 300);
  await press(page, 'MainMenu.bPlay');
  return stepUntil(page, d => windowOf(d, 'Task') !== null && d.state === 'STATE_MENU', 'the task list', 300);
}

const hide = (page, hidden) => page.evaluate((h) => {
  Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

const notice = async (page) => (await page.isVisible('#notice')) ? page.textContent('#notice') : '';

export const saveTests = [
  ['a save the browser refuses is said in the notice strip until a write succeeds again', async ({ browser, base }) => {
    const cases = [
      ['QuotaExceededError', /storage for the game is full/],
      ['SecurityError', /does not let the page keep data/],
    ];
    for (const [error, reason] of cases) {
      // A phone held sideways, where the notice runs to two lines beside the options button.
      const { ctx, page, log } = await openGame(browser, base, { init: failingStorage, viewport: { width: 844, height: 390 }, hasTouch: true });
      await page.evaluate(e => { window.nestFailWrites = e; }, error);
      await toTaskList(page);  // the title screen's LOAD flushes the record
      let said = await notice(page);
      expect(/could not be written/.test(said) && reason.test(said) && /kept only until the page closes/.test(said),
             `${error}: notice ${JSON.stringify(said)}`);
      const covered = await page.evaluate(() => {
        const b = document.getElementById('options').getBoundingClientRect();
        const range = document.createRange();
        range.selectNodeContents(document.getElementById('notice'));
        return Array.from(range.getClientRects()).some(r => r.left < b.right && r.right > b.left && r.top < b.bottom && r.bottom > b.top);
      });
      expect(!covered, `${error}: the options button lies over the notice's words`);
      expect(await page.evaluate(k => localStorage.getItem(k), RECORD) === null, `${error}: something was stored`);
      // Room again: the next save (leaving the tab) writes the record, and the notice goes.
      await page.evaluate(() => { window.nestFailWrites = ''; });
      await hide(page, true);
      await hide(page, false);
      said = await notice(page);
      expect(said === '', `${error}: notice after a good write: ${JSON.stringify(said)}`);
      const stored = JSON.parse(await page.evaluate(k => localStorage.getItem(k), RECORD));
      expect(stored && stored.lock === true, `${error}: stored ${JSON.stringify(stored)}`);
      expect(log.errors.filter(e => /abort|exception|RuntimeError/i.test(e)).length === 0, `errors: ${log.errors}`);
      await ctx.close();
    }
  }],

  ['a damaged record is copied aside and what could be read takes its place as soon as the game opens it', async ({ browser, base }) => {
    const { ctx, page } = await openGame(browser, base, { query: 'settings.json' });
    const damaged = '{"lock":false,"arrDressMom":[0,{"skin":2}],"genderChildren":["GI';
    await page.evaluate(([k, t]) => localStorage.setItem(k, t), [RECORD, damaged]);
    await page.goto(base + '?debug=1');
    await page.waitForFunction(() => window.nestDebug && window.nestDebug.dump() !== null);
    await hold(page);
    // Still on the loading screen, long before the game's first save.
    const stored = await page.evaluate(k => ({ record: localStorage.getItem(k), kept: localStorage.getItem(k + '.unreadable-1') }), RECORD);
    expect(stored.kept === damaged, `kept: ${stored.kept}`);
    const record = stored.record === null ? null : JSON.parse(stored.record);
    expect(record && record.lock === false && Array.isArray(record.arrDressMom), `record in place: ${stored.record}`);
    expect(windowOf(await dump(page), 'Preloader') !== null, 'no longer on the loading screen');
    await ctx.close();
  }],

  ['a record repaired on reading says in the notice strip how many photos it dropped', async ({ browser, base }) => {
    const { ctx, page } = await openGame(browser, base, { query: 'settings.json' });
    const parent = { skin: 3, hair: 2, haircolor: 1, eye: 1, cloth: 2 };
    const child = { skin: 2, hair: 1, haircolor: 1, eye: 1, bulumata: 1, bedong: 1, pita: 1, topi: 1 };
    const list = (first) => [first, ...Array(20).fill(0)];
    const record = { lock: false, arrDressDad: list(parent), arrDressMom: list(parent), arrDressChild1: list(child),
                     arrDressChild2: list(child), genderChildren: Array(21).fill('GIRL') };
    for (const key of ['arrDressDad', 'arrDressMom', 'arrDressChild1', 'arrDressChild2']) record[key][1] = key.includes('Child') ? child : parent;
    record.arrDressMom[2] = 'torn';   // slot 2 cannot be read
    record.arrDressDad[2] = parent;
    await page.evaluate(([k, r]) => localStorage.setItem(k, JSON.stringify(r)), [RECORD, record]);
    await page.goto(base + '?debug=1');
    await page.waitForFunction(() => window.nestDebug && window.nestDebug.dump() !== null);
    await toTaskList(page);
    const said = await notice(page);
    expect(/wrong shape/.test(said) && /1 photo could not be read and was dropped/.test(said), `notice: ${JSON.stringify(said)}`);
    const d = await dump(page);
    expect(typeof d.save.arrDressMom[1] === 'object' && d.save.arrDressMom[2] === 0, `album: ${JSON.stringify(d.save.arrDressMom.slice(0, 3))}`);
    await ctx.close();
  }],

  ['of two tabs on one save the second says so and never writes; the photo the first saves stays', async ({ browser, base }) => {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    const seed = await context.newPage();
    await seed.goto(base + 'settings.json');
    await seed.evaluate(k => localStorage.setItem(k, '{"lock":false}'), RECORD);   // the replay: steps 3 and 4 straight away
    await seed.close();
    const first = await openGame(browser, base, { context });
    await toTaskList(first.page);
    const second = await openGame(browser, base, { context, init: failingStorage });
    await toTaskList(second.page);
    const said = await notice(second.page);
    expect(/open in another window/.test(said) && /saves nothing until it is started again/.test(said), `second tab: ${JSON.stringify(said)}`);
    expect(await notice(first.page) === '', `first tab: ${await notice(first.page)}`);

    const page = first.page;
    await page.bringToFront();   // the tab the player plays in (input to a tab behind waits on its frames)
    await stepThree(page);
    await stepFour(page, false);
    await clickWhen(page, 'Ending.oShoot.bShoot', 'the photo prompt');
    await stepUntil(page, d => nodeAt(d, 'Ending.oPhoto') && nodeAt(d, 'Ending.oPhoto').frame === 21, 'the still photo', 60);
    await press(page, 'Ending.oPhoto.bSaveCamera');
    await stepUntil(page, d => { const m = nodeAt(d, 'Ending.oMuncul'); return m && m.visible; }, 'the closing panel', 60);
    const saved = JSON.parse(await page.evaluate(k => localStorage.getItem(k), RECORD));
    expect(saved.arrDressMom[1] && typeof saved.arrDressMom[1] === 'object', `first tab's photo: ${JSON.stringify(saved.arrDressMom[1])}`);

    // The second tab saves as a tab does, when it is hidden and when it goes.
    await hide(second.page, true);
    expect(await second.page.evaluate(() => window.nestRecordWrites) === 0, 'the second tab wrote the record');
    await second.page.close({ runBeforeUnload: true });
    const after = JSON.parse(await page.evaluate(k => localStorage.getItem(k), RECORD));
    expect(JSON.stringify(after) === JSON.stringify(saved), `the record changed: ${JSON.stringify(after.arrDressMom.slice(0, 2))}`);
    await context.close();
  }],

  ['without Web Locks two tabs on one save keep apart through the storage event', async ({ browser, base }) => {
    const noLocks = () => { Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined, configurable: true }); };
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    const first = await openGame(browser, base, { context, init: `(${noLocks.toString()})();` });
    await toTaskList(first.page);
    const stored = await first.page.evaluate(k => localStorage.getItem(k), RECORD);
    expect(stored !== null, 'the first tab did not save');
    const second = await openGame(browser, base, { context, init: `(${noLocks.toString()})(); (${failingStorage.toString()})();` });
    await toTaskList(second.page);
    const said = await notice(second.page);
    expect(/open in another window/.test(said), `second tab: ${JSON.stringify(said)}`);
    await hide(second.page, true);
    expect(await second.page.evaluate(() => window.nestRecordWrites) === 0, 'the second tab wrote the record');
    // The first one still holds the save: it goes on saving, and says nothing.
    await hide(first.page, true);
    await hide(first.page, false);
    expect(await notice(first.page) === '', `first tab: ${await notice(first.page)}`);
    // Once the first has gone, a tab opened then holds the save.
    await first.page.close({ runBeforeUnload: true });
    await second.page.close();
    const third = await openGame(browser, base, { context, init: `(${noLocks.toString()})();` });
    await toTaskList(third.page);
    expect(await notice(third.page) === '', `third tab: ${await notice(third.page)}`);
    await context.close();
  }],
];
