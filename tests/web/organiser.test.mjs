// What an organiser found wrong on the page, a case each: what they did, and what the page
// must show afterwards.
import {expect, test} from '@playwright/test';

import {controls, generate, openPage, roundItems} from './vandrel.mjs';

const PLAYERS = 'Anna\nBob*\nCleo\nDan*\nEve\nFinn';

const pairBy = (page, name) => page.getByRole('group', {name: 'Pair next round by'}).getByRole('radio', {name});

const cases = [
    {
        name: 'a fresh page shows no empty Results section',
        run: async ({page}) => {
            await expect(page.getByRole('heading', {name: 'Results'})).toBeHidden();
            await expect(page.getByRole('region', {name: 'Results'})).toHaveCount(0);
        },
    },
    {
        name: 'how the next round is paired and both allowances survive a reload, and Rounds says how each was paired',
        run: async ({page, ui}) => {
            await generate(ui, PLAYERS, 1);
            await pairBy(page, 'Score').check();
            await ui.allowRepeats.check();
            await page.getByRole('checkbox', {name: 'Allow pairs that need a host'}).check();
            await page.reload();
            const after = controls(page);
            await expect(pairBy(page, 'Score')).toBeChecked();
            await expect(after.allowRepeats).toBeChecked();
            await expect(page.getByRole('checkbox', {name: 'Allow pairs that need a host'})).toBeChecked();
            // Round 1 has no results: by score is refused; at random, with the allowances, draws.
            await pairBy(page, 'At random').check();
            await after.seed.fill('2');
            await after.nextRound.click();
            await expect(roundItems(after)).toHaveCount(2);
            await expect(roundItems(after).nth(0)).toContainText(/paired at random(?!,)/);
            await expect(roundItems(after).nth(1))
                .toContainText('paired at random, repeats allowed, pairs that need a host allowed');
            await page.reload();
            await expect(roundItems(controls(page)).nth(1)).toContainText('repeats allowed');
            await expect(pairBy(page, 'At random')).toBeChecked();
        },
    },
    {
        name: 'Rename player offers the tourney\'s players, refuses a name that is not one, and Enter renames',
        run: async ({page, ui}) => {
            await generate(ui, PLAYERS, 3);
            await ui.players.fill(PLAYERS.replace('Finn', 'Gus'));
            await expect(page.getByRole('table', {name: 'Standings'}).locator('tbody tr')).toHaveCount(7);
            const offered = await page.locator('#player-names option').evaluateAll((options) => options.map((o) => o.value));
            expect(offered.sort()).toEqual(['Anna', 'Bob', 'Cleo', 'Dan', 'Eve', 'Finn', 'Gus']);

            const from = page.getByRole('combobox', {name: 'Name now'});
            const to = page.getByRole('textbox', {name: 'New name'});
            await from.fill('Zed');
            await to.fill('Zack');
            await to.press('Enter');
            await expect(ui.message).toHaveText(/^Cannot rename Zed to Zack: .*"Zed" is not a player of the tourney\.$/);
            await expect(ui.players).toHaveValue(PLAYERS.replace('Finn', 'Gus'));

            await from.fill('Finn');
            await to.fill('Finnegan');
            await from.press('Enter');
            await expect(ui.message).toHaveText('Renamed Finn to Finnegan in the list of players and in 1 round.');
            await expect(roundItems(ui).nth(0)).toContainText('Finnegan');
        },
    },
    {
        name: 'on a 390 px phone the standings fit the screen, their columns still named in full',
        run: async ({page, ui}) => {
            await page.setViewportSize({width: 390, height: 844});
            await generate(ui, `${PLAYERS}\nMaximiliana Berg`, 3);
            const table = page.getByRole('table', {name: 'Standings'});
            await expect(table.locator('tbody tr')).toHaveCount(7);
            const [width, screen] = await table.evaluate((t) => [t.getBoundingClientRect().right,
                                                                 document.documentElement.clientWidth]);
            expect(width).toBeLessThanOrEqual(screen);
            for (const name of ['Points', 'Buchholz', 'Sonneborn-Berger', 'Played', 'Free rounds', 'Plays next round']) {
                await expect(table.getByRole('columnheader', {name, exact: true})).toHaveCount(1);
            }
        },
    },
    {
        name: 'the result radios name the players',
        run: async ({page, ui}) => {
            await generate(ui, 'Anna\nBob', 3);
            const group = page.getByRole('list', {name: 'Results'}).getByRole('radiogroup');
            const [host, guest] = (await group.getAttribute('aria-label')).split(' vs. ');
            expect([host, guest].sort()).toEqual(['Anna', 'Bob']);
            expect(await group.getByRole('radio').evaluateAll((radios) => radios.map((r) => r.labels[0].textContent.trim())))
                .toEqual([`${host} won`, 'Draw', `${guest} won`]);
        },
    },
];

for (const {name, run} of cases) {
    test(name, async ({page}) => {
        const ui = await openPage(page);
        await run({page, ui});
    });
}
