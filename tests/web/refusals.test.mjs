// A refused Generate shows the program's own message in the status line (the command
// line's, without its name) and leaves the rounds, the pairings and their seed as they
// were.
import {readFileSync} from 'node:fs';

import {expect, test} from '@playwright/test';

import {BAD_SEED, TOO_FEW_NAMES, cliSays, generate, generateAgain, openPage, root, roundItems, runCli} from './vandrel.mjs';

const GOOD_ROSTER = 'Anna\nBob*\nCleo\nDan*';
const GOOD_SEED = 42;

// The duplicate report's heading ends in a blank in the shared catalogue; the command line
// trims it.
const trimLines = (text) => text.split('\n').map((line) => line.trimEnd()).join('\n');

const DUPLICATE_ROSTER = 'Anna\nBob\nAnna*\nCleo\nBob\nBob\nДарья\nДарья*';

// The rosters that every front end refuses with the too-few-names message although they
// have two lines or more: the table the native tests use too, read from its header.
function sharedTooFewRosters() {
    const header = readFileSync(`${root}/tests/shared/too_few_players.h`, 'utf8');
    const rows = [...header.matchAll(/\{"([^"]*)", "((?:[^"\\]|\\.)*)"\}/g)].map(
        ([, name, text]) => ({name, roster: JSON.parse(`"${text}"`), message: TOO_FEW_NAMES}));
    if (rows.length === 0) {
        throw new Error('no rows read from tests/shared/too_few_players.h');
    }
    return rows;
}

const rows = [
    {name: 'duplicate players', roster: DUPLICATE_ROSTER, message: cliSays(runCli(DUPLICATE_ROSTER, 0).stderr)},
    {name: 'an empty box', roster: '', message: TOO_FEW_NAMES},
    {name: 'one line', roster: 'Solo', message: TOO_FEW_NAMES},
    {name: 'lone * lines and one name', roster: '\n*\nSolo*\n\n', message: TOO_FEW_NAMES},
    ...sharedTooFewRosters(),
    {name: 'a seed beyond 32 bits', roster: GOOD_ROSTER, seed: '4294967296', message: BAD_SEED},
    {name: 'a negative seed', roster: GOOD_ROSTER, seed: '-1', message: BAD_SEED},
    {name: 'a seed with a fraction', roster: GOOD_ROSTER, seed: '1.5', message: BAD_SEED},
];

test('the command line refuses the same rosters with the same messages', () => {
    expect(cliSays(runCli(DUPLICATE_ROSTER, 0).stderr)).toBe(
        'Whoops! It seems like you have accidentally added some duplicate players:\n\nAnna\nBob\nДарья');
    for (const row of rows.filter((r) => r.seed === undefined)) {
        const cli = runCli(row.roster, 0);
        expect(cli.status, row.name).toBe(1);
        expect(cliSays(cli.stderr), row.name).toBe(row.message.trimEnd());
    }
});

for (const row of rows) {
    test(`refused: ${row.name}`, async ({page}) => {
        const ui = await openPage(page);
        await generate(ui, GOOD_ROSTER, GOOD_SEED);
        await expect(ui.pairings).toHaveValue(runCli(GOOD_ROSTER, GOOD_SEED).stdout);
        const pairings = await ui.pairings.inputValue();
        const seedLine = await ui.seedUsed.textContent();

        await generate(ui, row.roster, row.seed ?? '');
        await expect.poll(() => ui.message.textContent().then(trimLines)).toBe(row.message.trimEnd());
        await expect(ui.pairings).toHaveValue(pairings);
        await expect(ui.seedUsed).toHaveText(seedLine);
        await expect(roundItems(ui)).toHaveCount(1);

        // The next good Generate starts over, and says so.
        await generateAgain(ui, GOOD_ROSTER, GOOD_SEED + 1);
        await expect(ui.pairings).toHaveValue(runCli(GOOD_ROSTER, GOOD_SEED + 1).stdout);
        await expect(ui.message).toHaveText('Round 1: 4 players, 2 matches, no free round.');
    });
}
