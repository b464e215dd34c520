// The save record in Chromium when storage lets the game down: a write refused or out of
// room is said in the page's notice strip until a write succeeds again, and a record
// repaired on reading says what it dropped.
import { dump, expect, hold, nodeAt, openGame, press, stepUntil, windowOf } from './harness.mjs';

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
      const { ctx, page, log } = await openGame(browser, base, { init: failingStorage });
      await page.evaluate(e => { window.nestFailWrites = e; }, error);
      await toTaskList(page);  // the title screen's LOAD flushes the record
      let said = await notice(page);
      expect(/could not be written/.test(said) && reason.test(said) && /kept only until the page closes/.test(said),
             `${error}: notice ${JSON.stringify(said)}`);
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
];
