// The album photo kept as a picture in Chromium: a download of the PNG where the browser
// cannot share files, the share sheet with the PNG as a file where it can, and the note on
// the album screen, with the content policy in force and nothing refused.
import fs from 'node:fs';
import { dump, expect, nodeAt, openGame, press, stepUntil } from './harness.mjs';
import { watchPolicy } from './installable.mjs';
import { toTaskList } from './whole-game.mjs';

const NAME = /^Welcome Baby \d{4}-\d\d-\d\d \d\d-\d\d-\d\d\.png$/;
const HOLDER = 'Bestiary.oPage1.oPhoto1';

// A record with one photo in slot 1, the game played through once (the album is open).
const withPhoto = () => {
  const parent = { skin: 3, hair: 2, haircolor: 4, eye: 5, cloth: 2 };
  const child = (n) => ({ skin: 2, hair: 1, haircolor: 3, eye: 2, bulumata: n, bedong: 2, pita: 3, topi: 4 });
  const list = (template, photo) => [template, photo, ...new Array(19).fill(0)];
  localStorage.setItem('Nestmum2SO', JSON.stringify({
    arrDressDad: list(parent, parent), arrDressMom: list(parent, { ...parent, hair: 3, skin: 1 }),
    arrDressChild1: list(child(1), child(1)), arrDressChild2: list(child(2), child(2)),
    genderChildren: new Array(21).fill('GIRL'), lock: false,
  }));
};

// Share stubs: none at all, or one that takes PNG files and keeps what it was given.
const noShare = () => { navigator.canShare = () => false; };
const keepShared = () => {
  window.nestShared = [];
  navigator.canShare = (data) => !!(data && data.files && data.files.every(f => f.type === 'image/png'));
  navigator.share = async (data) => {
    for (const f of data.files) {
      const head = Array.from(new Uint8Array(await f.slice(0, 24).arrayBuffer()));
      let decoded = null;
      try {
        const bitmap = await createImageBitmap(f);
        decoded = [bitmap.width, bitmap.height];
      } catch (e) { decoded = String(e); }
      window.nestShared.push({ name: f.name, type: f.type, size: f.size, head, decoded });
    }
  };
};

// Functions run in the page before its own scripts: their text, called one after another.
const pageScript = (...fns) => fns.map(f => `(${f})();`).join('\n');

async function selectPhoto(page) {
  await toTaskList(page);
  await press(page, 'Task.oAlbum');
  await stepUntil(page, d => { const h = nodeAt(d, HOLDER); return h && h.frame === 2; }, 'the photo in the album', 300);
  await press(page, HOLDER);
  const d = await dump(page);
  expect(nodeAt(d, HOLDER + '.bSavePicture')?.visible, 'no picture button beside the selected photo');
}

const toast = async (page) => {
  const d = await dump(page);
  return [nodeAt(d, 'Bestiary.oPictureToast.oBody.tTitle')?.text, nodeAt(d, 'Bestiary.oPictureToast.oBody.tDetail')?.text];
};

const pngSize = (buf) => [buf.readUInt32BE(16), buf.readUInt32BE(20)];
const isPng = (bytes) => Buffer.from(bytes.slice(0, 8)).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]));

export const pictureTests = [
  ['the album photo is downloaded as a PNG where the browser cannot share files', async ({ browser, base }) => {
    const { ctx, page, log } = await openGame(browser, base, { init: pageScript(watchPolicy, withPhoto, noShare) });
    await selectPhoto(page);
    const [download] = await Promise.all([page.waitForEvent('download', { timeout: 10000 }), press(page, HOLDER + '.bSavePicture')]);
    expect(NAME.test(download.suggestedFilename()), `file name: ${download.suggestedFilename()}`);
    const bytes = fs.readFileSync(await download.path());
    expect(isPng(bytes), 'the download is no PNG');
    const [w, h] = pngSize(bytes);
    expect(w > 300 && h > 400 && w % 2 === 0 && h % 2 === 0, `picture size ${w}x${h}: not twice the album photo`);
    const [title, detail] = await toast(page);
    expect(title === 'Picture saved' && /downloads/.test(detail), `toast: ${title} / ${detail}`);
    expect(log.errors.length === 0, `page errors: ${log.errors.join(' | ')}`);
    await ctx.close();
  }],

  ['where the browser can share files, the share sheet receives the album photo as a PNG file', async ({ browser, base }) => {
    const { ctx, page, log } = await openGame(browser, base, { init: pageScript(watchPolicy, withPhoto, keepShared) });
    let downloads = 0;
    page.on('download', () => downloads++);
    await selectPhoto(page);
    await press(page, HOLDER + '.bSavePicture');
    await page.waitForFunction(() => window.nestShared.length > 0, null, { timeout: 10000 });
    const [shared] = await page.evaluate(() => window.nestShared);
    expect(NAME.test(shared.name) && shared.type === 'image/png', `shared: ${shared.name} ${shared.type}`);
    expect(isPng(shared.head), 'the shared file is no PNG');
    const size = [Buffer.from(shared.head).readUInt32BE(16), Buffer.from(shared.head).readUInt32BE(20)];
    expect(JSON.stringify(shared.decoded) === JSON.stringify(size), `decoded ${JSON.stringify(shared.decoded)}, header ${size}`);
    expect(downloads === 0, 'a download as well as the share');
    const [title] = await toast(page);
    expect(title === 'Picture ready to share', `toast: ${title}`);
    expect(log.errors.length === 0, `page errors: ${log.errors.join(' | ')}`);
    await ctx.close();
  }],
];
