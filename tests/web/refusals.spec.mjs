// A refused Generate shows the program's own message beside the buttons and leaves the
// last pairings and their seed as they were.
import {expect, test} from '@playwright/test';

import {BAD_SEED, TOO_FEW_NAMES, generate, openPage, runCli} from './vandrel.mjs';

const GOOD_ROSTER = 'Anna\nBob*\nCleo\nDan*';
const GOOD_SEED = 42;

const DUPLICATE_ROSTER = 'Anna\nBob\nAnna*\nCleo\nBob\nBob\nДарья\nДарья*';

const rows = [
    // The command line refuses the same rosters with the same report.
    {name: 'duplicate players', roster: DUPLICATE_ROSTER, message: runCli(DUPLICATE_ROSTER, 0).stderr},
    {name: 'an empty box', roster: '', message: TOO_FEW_NAMES},
    {name: 'one line', roster: 'Solo', message: TOO_FEW_NAMES},
    // Two lines or more, but fewer than two players once empty and lone * lines are ignored.
    {name: 'one name and a line break', roster: 'Solo\n', message: TOO_FEW_NAMES},
    {name: 'empty lines only', roster: '\n\n\n', message: TOO_FEW_NAMES},
    {name: 'lone * lines only', roster: '*\n*\n*', message: TOO_FEW_NAMES},
    {name: 'one name among empty and * lines', roster: '\n*\nSolo*\n\n', message: TOO_FEW_NAMES},
    {name: 'a seed beyond 32 bits', roster: GOOD_ROSTER, seed: '4294967296', message: BAD_SEED},
    {name: 'a negative seed', roster: GOOD_ROSTER, seed: '-1', message: BAD_SEED},
    {name: 'a seed with a fraction', roster: GOOD_ROSTER, seed: '1.5', message: BAD_SEED},
];

test('the command line reports the same duplicates', () => {
    const cli = runCli(DUPLICATE_ROSTER, 0);
    expect(cli.status).toBe(1);
    expect(cli.stderr).toBe(
        'Whoops! It seems like you have accidentally added some duplicate players: \n\nAnna\nBob\nДарья\n');
});

for (const row of rows) {
    test(`refused: ${row.name}`, async ({page}) => {
        const ui = await openPage(page);
        await generate(ui, GOOD_ROSTER, GOOD_SEED);
        await expect(ui.pairings).toHaveValue(runCli(GOOD_ROSTER, GOOD_SEED).stdout);
        const pairings = await ui.pairings.inputValue();
        const seedLine = await ui.seedUsed.textContent();

        await generate(ui, row.roster, row.seed ?? '');
        await expect.poll(() => ui.message.textContent()).toBe(row.message.trimEnd());
        await expect(ui.pairings).toHaveValue(pairings);
        await expect(ui.seedUsed).toHaveText(seedLine);

        // The next good Generate clears the message.
        await generate(ui, GOOD_ROSTER, GOOD_SEED + 1);
        await expect(ui.pairings).toHaveValue(runCli(GOOD_ROSTER, GOOD_SEED + 1).stdout);
        await expect(ui.message).toHaveText('');
    });
}
