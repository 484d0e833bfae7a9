// How the page looks to people and on paper: no WCAG A or AA violation that axe-core finds,
// in either theme, before a draw, with rounds shown, and with results and standings shown on
// a phone and on a wide screen; a focus ring that stands out from the page; and a printout
// with every round in full and nothing to press.
import {readFileSync} from 'node:fs';
import {createRequire} from 'node:module';

import {expect, test} from '@playwright/test';

import {generate, openPage, resultRadios, roundItems, runCli} from './vandrel.mjs';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const ROSTER = 'Anna\nBob*\nCleo*\nDan*\nEve\nFinn\nGreta*';

// Draws round 1 and round 2 with fixed seeds.
async function twoRounds(ui) {
    await generate(ui, ROSTER, 21);
    await ui.seed.fill('22');
    await ui.nextRound.click();
    await expect(roundItems(ui)).toHaveCount(2);
}

// Two rounds, the results of the second entered, a player sitting the next one out.
async function resultsShown(ui) {
    await twoRounds(ui);
    for (const [k, group] of (await ui.page.getByRole('list', {name: 'Results'}).getByRole('radiogroup').all()).entries()) {
        const radios = resultRadios(await group.getAttribute('aria-label'));
        await group.getByRole('radio', {name: [radios.host, 'Draw', radios.guest][k % 3], exact: true}).check();
    }
    await ui.page.getByRole('checkbox', {name: 'Anna plays next round'}).uncheck();
    await expect(ui.page.getByRole('table', {name: 'Standings'}).locator('tbody tr')).toHaveCount(7);
}

const states = [
    {name: 'before a draw', setUp: async () => {}},
    {name: 'with rounds shown', setUp: twoRounds},
    {name: 'with results and standings shown, 390 px', setUp: resultsShown, viewport: {width: 390, height: 844}},
    {name: 'with results and standings shown, 1280 px', setUp: resultsShown, viewport: {width: 1280, height: 800}},
];

for (const colorScheme of ['light', 'dark']) {
    for (const state of states) {
        test(`axe-core finds no WCAG A or AA violation, ${colorScheme}, ${state.name}`, async ({page}) => {
            await page.emulateMedia({colorScheme});
            if (state.viewport) {
                await page.setViewportSize(state.viewport);
            }
            const ui = await openPage(page);
            await state.setUp(ui);
            // Evaluated by the browser's tools, which the page's policy does not govern.
            await page.evaluate(axeSource);
            const results = await page.evaluate(() => window.axe.run(document, {
                runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa']},
            }));
            const violations = results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`);
            expect(violations).toEqual([]);
            expect(results.passes.length).toBeGreaterThan(10);
        });
    }

    test(`the focus ring stands out at 3:1 or more, ${colorScheme}`, async ({page}) => {
        await page.emulateMedia({colorScheme});
        const ui = await openPage(page);
        await page.keyboard.press('Tab');
        await page.keyboard.press('Tab');
        await expect(ui.players).toBeFocused();
        const [ring, background] = await page.evaluate(() => [
            getComputedStyle(document.activeElement).outlineColor,
            getComputedStyle(document.body).backgroundColor,
        ]);
        expect(contrast(ring, background)).toBeGreaterThanOrEqual(3);
    });
}

// WCAG's contrast ratio of two rgb() colours.
function contrast(first, second) {
    const luminance = (color) => {
        const [r, g, b] = color.match(/[\d.]+/g).slice(0, 3).map((c) => {
            const s = Number(c) / 255;
            return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const [light, dark] = [luminance(first), luminance(second)].sort((a, b) => b - a);
    return (light + 0.05) / (dark + 0.05);
}

test('printed: the title, every round with its seed and all its pairings, no controls', async ({page}) => {
    const ui = await openPage(page);
    await twoRounds(ui);
    await page.emulateMedia({media: 'print'});

    await expect(page.getByRole('heading', {name: 'Vandrel', level: 1})).toBeVisible();
    for (const control of await page.getByRole('button').all()) {
        await expect(control).toBeHidden();
    }
    await expect(ui.players).toBeHidden();
    await expect(ui.pairings).toBeHidden();
    const first = runCli(ROSTER, 21).stdout.trimEnd().split('\n');
    await expect(roundItems(ui).nth(0).getByRole('heading')).toHaveText('Round 1 seed 21');
    await expect(roundItems(ui).nth(1).getByRole('heading')).toHaveText('Round 2 seed 22');
    // Round 1 is folded away on the screen, and printed in full.
    const printed = roundItems(ui).nth(0).getByRole('listitem');
    await expect(printed).toHaveText(first);
    for (const line of await printed.all()) {
        await expect(line).toBeVisible();
    }
    await expect(roundItems(ui).nth(1).getByRole('listitem').first()).toBeVisible();

    await page.emulateMedia({media: 'screen'});
    await expect(printed.first()).toBeHidden();
});
