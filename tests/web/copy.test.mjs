// Copy puts the latest round on the clipboard, with the platform's line ends, and says
// which round it copied; it says so too when the browser refuses.
import {expect, test} from '@playwright/test';

import {COPY_REFUSED, GENERATE_FIRST, copied, generate, openPage, runCli} from './vandrel.mjs';

const ROSTER = 'Anna\nBob*\nЗоя\n李*\nEve';
const SEED = 77;

// Makes the page believe it runs on Windows, as Chromium there reports it.
function pretendWindows() {
    Object.defineProperty(Navigator.prototype, 'platform', {get: () => 'Win32'});
    Object.defineProperty(Navigator.prototype, 'userAgentData', {get: () => ({platform: 'Windows'})});
}

const platforms = [
    {name: 'Linux', setUp: null, lineEnd: '\n'},
    {name: 'Windows', setUp: pretendWindows, lineEnd: '\r\n'},
];

for (const platform of platforms) {
    test(`the pairings reach the clipboard with ${platform.name} line ends`, async ({page, context}) => {
        await context.grantPermissions(['clipboard-read', 'clipboard-write']);
        if (platform.setUp) {
            await page.addInitScript(platform.setUp);
        }
        const ui = await openPage(page);
        await generate(ui, ROSTER, SEED);
        const expected = runCli(ROSTER, SEED).stdout;
        await expect(ui.pairings).toHaveValue(expected);
        await ui.copy.click();
        await expect(ui.message).toHaveText(copied(1));
        const clipboard = await page.evaluate(() => navigator.clipboard.readText());
        expect(clipboard).toBe(expected.replace(/\n/g, platform.lineEnd));

        // A refused Next round leaves round 1 the latest, and Copy says so.
        await ui.players.fill('Solo');
        await ui.nextRound.click();
        await expect(ui.message).toHaveText(/forgot to enter at least two names/);
        await ui.copy.click();
        await expect(ui.message).toHaveText(copied(1));
    });
}

test('Copy before any draw asks for one', async ({page}) => {
    const ui = await openPage(page);
    await ui.copy.click();
    await expect(ui.message).toHaveText(GENERATE_FIRST);
});

test('a browser that refuses the clipboard is reported', async ({page}) => {
    await page.addInitScript(() => {
        navigator.clipboard.writeText = () => Promise.reject(new DOMException('Write permission denied.', 'NotAllowedError'));
    });
    const ui = await openPage(page);
    await generate(ui, ROSTER, SEED);
    await expect(ui.pairings).toHaveValue(runCli(ROSTER, SEED).stdout);
    await ui.copy.click();
    await expect(ui.message).toHaveText(COPY_REFUSED);
});
