// Nothing lost, nothing doubled: each case is something an organiser does by accident (a
// double click, two tabs, the wrong file, an Undo too many, a full storage, Enter pressed
// twice) and what the tourney must look like afterwards.
import {readFileSync} from 'node:fs';

import {expect, test} from '@playwright/test';

import {controls, openPage, roundItems, runCli, saveRounds} from './vandrel.mjs';

const PLAYERS = 'Anna\nBob*\nCleo\nDan*\nEve\nFinn\nGreta*\nHal';
const CHANGED_ELSEWHERE = 'The tourney was changed in another tab or window';

// Draws rounds with seeds 1..count on the page.
async function playRounds(ui, count) {
    await ui.players.fill(PLAYERS);
    for (let k = 1; k <= count; ++k) {
        await ui.seed.fill(String(k));
        await (k === 1 ? ui.generate : ui.nextRound).click();
        await expect(ui.seedUsed).toContainText(`Round ${k}, seed ${k}.`);
    }
}

async function openFile(page, ui, path) {
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), ui.open.click()]);
    await chooser.setFiles(path);
}

// The revision a tab's copy of storage names, and the one of the tourney it holds.
function storedRevisions(page) {
    return page.evaluate(() => [localStorage.getItem('vandrel.revision'),
                                JSON.parse(localStorage.getItem('vandrel.tourney') ?? 'null')?.revision ?? null]);
}

async function roundHeadings(ui) {
    return roundItems(ui).getByRole('heading').allTextContents();
}

const cases = [
    {
        name: 'a double click on Next round draws one round',
        run: async ({ui}) => {
            await playRounds(ui, 1);
            await ui.nextRound.dblclick();
            await expect(roundItems(ui)).toHaveCount(2);
            await expect(ui.message).toHaveText(/^Round 2: /);
            await ui.nextRound.evaluate((button) => {
                button.click();
                button.click();
            });
            await expect(ui.message).toHaveText(/^Round 3: /);
            await expect(roundItems(ui)).toHaveCount(3);
        },
    },
    {
        name: 'a click while a long draw runs does nothing, and the button says it is drawing',
        run: async ({page, ui}) => {
            const many = Array.from({length: 6000}, (_, k) => `Player number ${k}${k % 4 === 0 ? '*' : ''}`).join('\n');
            // Set at once: typing 6,000 lines takes the test's time.
            await ui.players.evaluate((box, text) => {
                box.value = text;
                box.dispatchEvent(new Event('input'));
            }, many);
            await ui.seed.fill('5');
            await ui.generate.click();
            await expect(ui.seedUsed).toContainText('Round 1, seed 5.');
            const disabled = await ui.nextRound.evaluate((button) => {
                window.labels = [];
                new MutationObserver(() => window.labels.push(button.textContent))
                    .observe(button, {childList: true, characterData: true, subtree: true});
                button.click();
                const during = button.getAttribute('aria-disabled');
                button.click();
                return during;
            });
            expect(disabled).toBe('true');
            await expect(ui.nextRound).toBeEnabled();
            expect(await page.evaluate(() => window.labels)).toEqual(['Drawing round 2…', 'Next round']);
            await expect(ui.message).toHaveText(/^Round 2: /);
            await expect(roundItems(ui)).toHaveCount(2);
        },
    },
    {
        name: 'a round drawn in one tab reaches the other, which then draws the round after it',
        run: async ({page, context, ui}) => {
            await playRounds(ui, 2);
            const other = await context.newPage();
            const second = await openPage(other);
            await expect(roundItems(second)).toHaveCount(2);

            await ui.seed.fill('3');
            await ui.nextRound.click();
            await expect(roundItems(ui)).toHaveCount(3);
            await expect(roundItems(second)).toHaveCount(3);
            await expect(second.message).toHaveText(new RegExp(CHANGED_ELSEWHERE));

            await second.seed.fill('4');
            await second.nextRound.click();
            await expect(second.seedUsed).toContainText('Round 4, seed 4.');
            await expect(roundItems(ui)).toHaveCount(4);
            expect(await roundHeadings(ui)).toEqual(await roundHeadings(second));
            await page.reload();
            expect(await roundHeadings(controls(page))).toEqual(['Round 1 seed 1', 'Round 2 seed 2', 'Round 3 seed 3',
                                                                'Round 4 seed 4']);
        },
    },
    {
        name: 'a tab that has not heard of the other tab\'s round yet shows it instead of drawing its own',
        run: async ({context, page, ui}) => {
            await playRounds(ui, 2);
            const other = await context.newPage();
            // The other tab's round 3 is in storage before this tab hears of it: here never.
            await other.addInitScript(() => {
                const add = EventTarget.prototype.addEventListener;
                EventTarget.prototype.addEventListener = function withoutStorage(type, ...rest) {
                    if (type !== 'storage') {
                        add.call(this, type, ...rest);
                    }
                };
            });
            const second = await openPage(other);
            await expect(roundItems(second)).toHaveCount(2);
            await ui.seed.fill('3');
            await ui.nextRound.click();
            await expect(roundItems(ui)).toHaveCount(3);
            // Each tab's renderer keeps its own copy of storage, brought up to date a moment
            // after another tab writes; the revision is claimed at the draw and the tourney
            // follows once the page is idle. The round is in storage for this tab once its
            // copy holds both.
            const written = await page.evaluate(() => localStorage.getItem('vandrel.revision'));
            await expect.poll(() => storedRevisions(other)).toEqual([written, written]);
            await second.seed.fill('9');
            await second.nextRound.click();
            await expect(second.message).toHaveText(new RegExp(CHANGED_ELSEWHERE));
            expect(await roundHeadings(second)).toEqual(['Round 1 seed 1', 'Round 2 seed 2', 'Round 3 seed 3']);
            await expect(second.seed).toHaveValue('9');
        },
    },
    {
        name: 'a tab draws nothing while the other tab\'s round is claimed but not yet written',
        run: async ({context, page, ui}) => {
            await playRounds(ui, 2);
            const second = await openPage(await context.newPage());
            await expect(roundItems(second)).toHaveCount(2);
            // This tab's tourney never reaches storage: only its new revision does.
            await page.evaluate(() => {
                const setItem = Storage.prototype.setItem;
                Storage.prototype.setItem = function revisionOnly(key, value) {
                    if (key !== 'vandrel.tourney') {
                        setItem.call(this, key, value);
                    }
                };
            });
            await ui.seed.fill('3');
            await ui.nextRound.click();
            await expect(roundItems(ui)).toHaveCount(3);
            const claimed = await page.evaluate(() => localStorage.getItem('vandrel.revision'));
            await expect.poll(async () => (await storedRevisions(second.page))[0]).toBe(claimed);
            for (const seed of ['8', '9']) {
                await second.seed.fill(seed);
                await second.nextRound.click();
                await expect(second.message).toHaveText(new RegExp(CHANGED_ELSEWHERE));
                expect(await roundHeadings(second)).toEqual(['Round 1 seed 1', 'Round 2 seed 2']);
            }
        },
    },
    {
        name: 'an empty file is refused',
        run: async ({page, ui}) => {
            await playRounds(ui, 1);
            for (const [text, name] of [['', 'txt'], ['{"pairs": [], "free_round": null}', 'json'],
                                        ['host,guest,needs_host\r\n', 'csv']]) {
                await openFile(page, ui, saveRounds([text], name)[0]);
                await expect(ui.message).toHaveText(/holds no tourney or round that Vandrel can read: it holds no pairs\.$/);
                await expect(roundItems(ui)).toHaveCount(1);
            }
        },
    },
    {
        name: 'a round already in the tourney is added only when the organiser agrees',
        run: async ({page, ui}) => {
            await playRounds(ui, 2);
            const csv = saveRounds([runCli(PLAYERS, 1, ['--format', 'csv']).stdout], 'csv')[0];
            await openFile(page, ui, csv);
            await expect(ui.dialog).toContainText('it pairs the players exactly as round 1 did');
            await expect(ui.dialog.getByRole('button', {name: 'Cancel'})).toBeFocused();
            await page.keyboard.press('Enter');
            await expect(ui.dialog).toBeHidden();
            await expect(roundItems(ui)).toHaveCount(2);

            await openFile(page, ui, csv);
            await ui.dialog.getByRole('button', {name: 'Add the round'}).click();
            await expect(roundItems(ui)).toHaveCount(3);
            await expect(ui.pairings).toHaveValue(runCli(PLAYERS, 1).stdout);
        },
    },
    {
        name: 'a round naming players not on the list, or breaking the host rule, is shown with a warning first',
        run: async ({page, ui}) => {
            await playRounds(ui, 1);
            const round = 'Bob vs. Anna\nCleo vs. Zoe\nDan vs. Greta (need a host)\nEve vs. Finn (need a host)\nHal gets a free round.\n';
            await openFile(page, ui, saveRounds([round])[0]);
            await expect(ui.dialog).toContainText('1 name is not on the list of players: Zoe');
            await expect(ui.dialog).toContainText('2 pairs break the host rule');
            await expect(ui.dialog).toContainText('Bob vs. Anna, Eve vs. Finn');
            await expect(ui.dialog).toContainText('Add it as round 2 all the same?');
            await ui.dialog.getByRole('button', {name: 'Cancel'}).click();
            await expect(roundItems(ui)).toHaveCount(1);
            await expect(ui.message).toHaveText(/^Did not open round-1\.txt\./);
        },
    },
    {
        name: 'Undo can be redone until the next draw, and the undone round\'s seed stays in sight',
        run: async ({page, ui}) => {
            await playRounds(ui, 3);
            const third = await ui.pairings.inputValue();
            const redo = page.getByRole('button', {name: 'Redo', exact: true});
            await expect(redo).toBeDisabled();
            await ui.undo.click();
            await ui.undo.click();
            await expect(roundItems(ui)).toHaveCount(1);
            await expect(page.locator('#undone-note')).toHaveText(/^Undone: round 2, seed 2\. /);
            await page.reload();
            const ui2 = controls(page);
            await expect(page.locator('#undone-note')).toHaveText(/^Undone: round 2, seed 2\. /);
            await redo.click();
            await redo.click();
            await expect(ui2.pairings).toHaveValue(third);
            await expect(redo).toBeDisabled();

            await ui2.undo.click();
            await ui2.seed.fill('8');
            await ui2.nextRound.click();
            await expect(ui2.seedUsed).toContainText('Round 3, seed 8.');
            await expect(redo).toBeDisabled();
            await expect(page.locator('#undone-note')).toBeHidden();
        },
    },
    {
        name: 'rounds the browser refused to store are named after a reload, with Save tourney offered first',
        // Storage fills up from round 3 on: the tourney's key takes no more than two rounds.
        setUp: () => {
            const setItem = Storage.prototype.setItem;
            Storage.prototype.setItem = function limited(key, value) {
                if (this === window.localStorage && key === 'vandrel.tourney' && JSON.parse(value).rounds.length > 2) {
                    throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
                }
                setItem.call(this, key, value);
            };
        },
        run: async ({page, ui}) => {
            await playRounds(ui, 4);
            await expect(ui.message).toContainText('The browser did not store rounds 3 to 4.');
            await expect(ui.message).toContainText('Save tourney keeps it in a file.');
            await page.reload();
            const after = controls(page);
            await expect(after.message).toContainText('The browser did not store rounds 3 to 4.');
            await expect(after.message).toContainText('Save tourney first');
            await expect(roundItems(after)).toHaveCount(4);
            const [file] = await Promise.all([page.waitForEvent('download'), after.save.click()]);
            expect(JSON.parse(readFileSync(await file.path(), 'utf8')).rounds.map((round) => round.seed)).toEqual([1, 2, 3, 4]);

            // Without this tab's own copy, the reload says the rounds are lost.
            await page.evaluate(() => sessionStorage.clear());
            await page.reload();
            await expect(controls(page).message).toContainText('The browser did not store rounds 3 to 4. They are lost');
            await expect(roundItems(controls(page))).toHaveCount(2);
        },
    },
    {
        name: 'dialogs that clear or replace have Cancel focused: Enter twice keeps the tourney',
        run: async ({page, ui}) => {
            await playRounds(ui, 2);
            for (const start of [ui.newTourney, ui.generate]) {
                await start.click();
                await expect(ui.dialog).toBeVisible();
                await expect(ui.dialog.getByRole('button', {name: 'Cancel'})).toBeFocused();
                await page.keyboard.press('Enter');
                await expect(ui.dialog).toBeHidden();
                await expect(start).toBeFocused();
                await expect(start).toBeEnabled();
                await page.keyboard.press('Enter');
                await expect(ui.dialog).toBeVisible();
                await page.keyboard.press('Enter');
                await expect(ui.dialog).toBeHidden();
                await expect(roundItems(ui)).toHaveCount(2);
            }
            const round = JSON.parse(runCli(PLAYERS, 1, ['--format', 'json']).stdout);
            const tourney = {format: 'vandrel-tourney', version: 1, roster: PLAYERS.split('\n'), rounds: [round]};
            await openFile(page, ui, saveRounds([JSON.stringify(tourney)], 'json')[0]);
            await expect(ui.dialog).toContainText('It replaces the 2 rounds drawn so far');
            await expect(ui.dialog.getByRole('button', {name: 'Cancel'})).toBeFocused();
            await page.keyboard.press('Enter');
            await expect(roundItems(ui)).toHaveCount(2);
        },
    },
];

for (const {name, setUp, run} of cases) {
    test(name, async ({page, context}) => {
        if (setUp) {
            await page.addInitScript(setUp);
        }
        const ui = await openPage(page);
        await run({page, context, ui});
    });
}

// A tab that has not heard of the other tab's round 3 (its storage events never come) and
// then changes the tourney in one of these ways: each change shows the other tab's
// tourney instead of writing over it, as a draw does, without asking first; an edit of what
// the organiser types or ticks is made on the other tab's tourney.
const staleChanges = [
    {name: 'Undo last round', run: (tab) => tab.undo.click()},
    {name: 'Redo', run: (tab) => tab.page.getByRole('button', {name: 'Redo', exact: true}).click()},
    {
        name: 'a result',
        run: (tab) => tab.page.getByRole('list', {name: 'Results'}).getByRole('radiogroup').first()
            .getByRole('radio', {name: 'Draw'}).click(),
    },
    {
        name: 'Rename player',
        run: async (tab) => {
            await tab.page.getByRole('combobox', {name: 'Name now'}).fill('Anna');
            await tab.page.getByRole('textbox', {name: 'New name'}).fill('Annabel');
            await tab.page.getByRole('button', {name: 'Rename player'}).click();
        },
    },
    {
        name: 'Open tourney with a round file',
        run: (tab) => openFile(tab.page, tab, saveRounds([runCli(PLAYERS, 1, ['--format', 'csv']).stdout], 'csv')[0]),
    },
    {
        name: 'New tourney',
        run: (tab) => tab.newTourney.click(),
    },
    {
        name: 'the tourney\'s name',
        run: async (tab) => {
            await tab.page.getByRole('textbox', {name: 'Tourney name'}).fill('Late night');
            await tab.page.getByRole('textbox', {name: 'Tourney name'}).press('Tab');
        },
        edited: (stored) => expect(stored.info.name).toBe('Late night'),
    },
    {
        name: 'a player ticked off for the next round',
        run: (tab) => tab.page.getByRole('checkbox', {name: 'Anna plays next round'}).uncheck(),
        edited: (stored) => expect(stored.sittingOut).toEqual(['Anna']),
    },
];

for (const change of staleChanges) {
    test(`a tab that has not heard of the other tab's round shows it at ${change.name}, and writes over nothing`,
         async ({context, page}) => {
             const ui = await openPage(page);
             await playRounds(ui, 3);
             await ui.undo.click();
             await expect(roundItems(ui)).toHaveCount(2);
             const other = await context.newPage();
             await other.addInitScript(() => {
                 const add = EventTarget.prototype.addEventListener;
                 EventTarget.prototype.addEventListener = function withoutStorage(type, ...rest) {
                     if (type !== 'storage') {
                         add.call(this, type, ...rest);
                     }
                 };
             });
             const second = await openPage(other);
             await expect(roundItems(second)).toHaveCount(2);
             await expect(other.getByRole('table', {name: 'Standings'}).locator('tbody tr')).toHaveCount(8);
             await ui.seed.fill('7');
             await ui.nextRound.click();
             await expect(roundItems(ui)).toHaveCount(3);
             const written = await page.evaluate(() => localStorage.getItem('vandrel.revision'));
             await expect.poll(() => storedRevisions(other)).toEqual([written, written]);

             await change.run(second);
             await expect(second.message).toHaveText(new RegExp(CHANGED_ELSEWHERE));
             const three = ['Round 1 seed 1', 'Round 2 seed 2', 'Round 3 seed 7'];
             expect(await roundHeadings(second)).toEqual(three);
             const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('vandrel.tourney')));
             await expect.poll(() => page.evaluate(() => JSON.parse(localStorage.getItem('vandrel.tourney')).rounds.length))
                 .toBe(3);
             change.edited?.(await page.evaluate(() => JSON.parse(localStorage.getItem('vandrel.tourney'))));
             expect(stored.rounds.map((round) => round.seed)).toEqual([1, 2, 7]);
             await page.reload();
             expect(await roundHeadings(controls(page))).toEqual(three);
         });
}
