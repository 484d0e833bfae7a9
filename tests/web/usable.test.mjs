// The page works on a phone's narrow screen and on a wide one, the keyboard alone does
// everything, and the Players box tells what * means.
import {readdirSync, statSync} from 'node:fs';

import {expect, test} from '@playwright/test';

import {copied, generate, generateAgain, openPage, pageDir, runCli} from './vandrel.mjs';

const screens = [
    {name: 'a phone, 360 px wide', width: 360, height: 740, sideBySide: false},
    {name: 'a wide screen', width: 1280, height: 800, sideBySide: true},
];

for (const screen of screens) {
    test(`every control fits on ${screen.name}`, async ({page}) => {
        await page.setViewportSize({width: screen.width, height: screen.height});
        const ui = await openPage(page);
        // A long name in the pairings, and one in a message, must not widen the page.
        const long = 'Maximiliana'.repeat(20);
        await generate(ui, `${long}\nBob`, 4294967295);
        await expect(ui.pairings).toHaveValue(runCli(`${long}\nBob`, 4294967295).stdout);
        await generate(ui, `${long}\n${long}*`);
        await expect(ui.message).toContainText(long);
        const {scrollWidth, clientWidth} = await page.evaluate(() => {
            const {scrollWidth, clientWidth} = document.documentElement;
            return {scrollWidth, clientWidth};
        });
        expect(scrollWidth).toBeLessThanOrEqual(clientWidth);
        const controls = [ui.players, ui.seed, ui.allowRepeats, ui.generate, ui.nextRound, ui.undo, ui.newTourney,
                          ui.pairings, ui.copy, ui.downloadCsv, ui.downloadText, ui.save, ui.open];
        for (const control of controls) {
            await expect(control).toBeVisible();
            const box = await control.boundingBox();
            expect(box.x).toBeGreaterThanOrEqual(0);
            expect(box.x + box.width).toBeLessThanOrEqual(screen.width);
        }
        const players = await ui.players.boundingBox();
        const pairings = await ui.pairings.boundingBox();
        expect(pairings.x >= players.x + players.width).toBe(screen.sideBySide);
    });
}

test('the keyboard alone enters, draws, copies and reaches the pairings', async ({page, context}) => {
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    const ui = await openPage(page);
    const roster = 'Anna\nBob*\nCleo\nDan*\nEve';
    const expected = runCli(roster, 2024).stdout;

    await page.keyboard.press('Tab');
    await expect(page.getByRole('textbox', {name: 'Tourney name'})).toBeFocused();
    await page.keyboard.type('Club night');
    await page.keyboard.press('Tab');
    await expect(page).toHaveTitle(/^Club night: Vandrel/);
    await expect(ui.players).toBeFocused();
    await page.keyboard.type(roster);
    await page.keyboard.press('Tab');
    await expect(ui.seed).toBeFocused();
    await page.keyboard.type('2024');
    await page.keyboard.press('Tab');
    await expect(ui.allowRepeats).toBeFocused();
    await page.keyboard.press('Tab');
    await expect(page.getByRole('checkbox', {name: 'Allow pairs that need a host'})).toBeFocused();
    await page.keyboard.press('Tab');
    await expect(page.getByRole('radio', {name: 'At random'})).toBeFocused();
    await page.keyboard.press('ArrowRight');
    await expect(page.getByRole('radio', {name: 'Score'})).toBeChecked();
    await page.keyboard.press('ArrowLeft');
    await expect(page.getByRole('radio', {name: 'At random'})).toBeChecked();
    await page.keyboard.press('Tab');
    await expect(ui.generate).toBeFocused();
    await page.keyboard.press('Enter');
    await expect(ui.pairings).toHaveValue(expected);

    for (const control of [ui.nextRound, ui.undo, ui.newTourney, ui.pairings, ui.copy]) {
        await page.keyboard.press('Tab');
        await expect(control).toBeFocused();
    }
    await page.keyboard.press('Space');
    await expect(ui.message).toHaveText(copied(1));
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(expected);

    // The dialog of New tourney answers to the keyboard too: Esc keeps everything.
    await ui.newTourney.focus();
    await page.keyboard.press('Enter');
    await expect(ui.dialog).toBeVisible();
    await page.keyboard.press('Escape');
    await expect(ui.dialog).toBeHidden();
    await expect(ui.pairings).toHaveValue(expected);
});

test('on a phone the pairings are scrolled into view, and the status line tells the round', async ({page}) => {
    await page.setViewportSize({width: 360, height: 740});
    const ui = await openPage(page);
    const roster = 'Anna\nBob*\nCleo\nDan*\nEve';
    await generate(ui, roster, 8);
    await expect(ui.pairings).toHaveValue(runCli(roster, 8).stdout);
    await expect(ui.pairings).toBeInViewport();
    const free = /^(.*) gets a free round\.$/m.exec(runCli(roster, 8).stdout)[1];
    await expect(ui.message).toHaveText(`Round 1: 5 players, 2 matches, ${free} gets a free round.`);

    await page.evaluate(() => window.scrollTo(0, 0));
    await expect(ui.pairings).not.toBeInViewport();
    await ui.players.fill(`${roster}\nFinn`);
    await ui.nextRound.click();
    await expect(ui.message).toHaveText(/^Round 2: 6 players, 3 matches, no free round\.(\n|$)/);
    await expect(ui.pairings).toBeInViewport();
    // The next action is in reach without scrolling back up.
    await expect(ui.nextRound).toBeInViewport({ratio: 1});
});

test('the page\'s files weigh less than 200 KB together, as shipped', () => {
    const files = readdirSync(pageDir);
    expect(files.sort()).toEqual(['index.html', 'vandrel-engine.js', 'vandrel.css', 'vandrel.js']);
    const bytes = files.reduce((sum, file) => sum + statSync(`${pageDir}/${file}`).size, 0);
    expect(bytes).toBeLessThan(200_000);
});

test('the Players box says what * means', async ({page}) => {
    const ui = await openPage(page);
    await expect(ui.players).toHaveAccessibleDescription(/\* at the end of the name of a player who cannot host/);
});

test('a browser in which the engine cannot start says so', async ({page}) => {
    await page.addInitScript(() => {
        delete window.WebAssembly;
    });
    const ui = await openPage(page);
    await ui.players.fill('Anna\nBob');
    await ui.generate.click();
    await expect(ui.message).toHaveText(/^Vandrel cannot run in this browser: /);
});
