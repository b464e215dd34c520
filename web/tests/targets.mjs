// Buttons a fingertip hits, in Chromium on a phone held sideways: the page shows the stage
// at 390 / 600 = 0.65 there, and a tap just outside the drawn art of a small button (the
// sound button, more games) still lands on it, where nothing else can be hit.
import path from 'node:path';
import { dump, expect, hold, nodeAt, openGame, press, step, stepUntil, windowOf } from './harness.mjs';

const shots = process.env.NEST_WEB_SHOTS;

export const targetTests = [
  ['on a phone held sideways a tap 2 CSS px outside a small button\'s art still hits it', async ({ browser, base }) => {
    const { ctx, page, log } = await openGame(browser, base, { viewport: { width: 844, height: 390 }, hasTouch: true });
    const box = await page.locator('#stage').boundingBox();
    const scale = box.width / 800;
    expect(Math.abs(box.width - 520) < 1 && Math.abs(box.height - 390) < 1 && Math.abs(scale - 0.65) < 1e-3,
           `the stage at 844x390: ${JSON.stringify(box)}`);
    await hold(page);
    await stepUntil(page, d => nodeAt(d, 'Preloader.bPlay') && windowOf(d, 'Preloader').frame >= 318, 'the loading screen waiting for Play', 600);
    await press(page, 'Preloader.bPlay', { touch: true });
    await stepUntil(page, d => windowOf(d, 'MainMenu') !== null, 'the title screen', 300);
    await step(page, 40);
    if (shots) await page.screenshot({ path: path.join(shots, 'phone-sideways-title.png') });
    // Taps beside the art, in CSS px from its edge, where the stage shows it.
    const tapBeside = async (clipPath, side, gap = 2) => {
      const [x, y, w, h] = nodeAt(await dump(page), clipPath).bounds;
      const at = {
        left: [x * scale - gap, (y + h / 2) * scale], right: [(x + w) * scale + gap, (y + h / 2) * scale],
        above: [(x + w / 2) * scale, y * scale - gap], below: [(x + w / 2) * scale, (y + h) * scale + gap],
      }[side];
      await page.touchscreen.tap(box.x + at[0], box.y + at[1]);
      await step(page, 2);
    };
    const muted = async () => (await dump(page)).muted;
    const before = await muted();
    await tapBeside('MainMenu.oSound', 'left');
    expect(await muted() === !before, 'a tap 2 CSS px left of the sound button did not reach it');
    await tapBeside('MainMenu.oSound', 'below');
    expect(await muted() === before, 'a tap 2 CSS px below the sound button did not reach it');
    // More games opens its page on the tap beside its art, and only then.
    const linksBefore = (await dump(page)).links.length;
    const opened = ctx.waitForEvent('page', { timeout: 5000 });
    await tapBeside('MainMenu.bMoreGames', 'above');
    const popup = await opened;
    const links = (await dump(page)).links;
    expect(links.length === linksBefore + 1 && popup.url() === links[links.length - 1], `more games: ${JSON.stringify(links)}`);
    await popup.close();
    // Far from any button a tap takes nothing.
    await tapBeside('MainMenu.oSound', 'left', 60);
    expect(await muted() === before && (await dump(page)).links.length === linksBefore + 1, 'a tap far from every button hit one');
    expect(log.errors.length === 0, `page errors: ${log.errors.join(' | ')}`);
    await ctx.close();
  }],
];
