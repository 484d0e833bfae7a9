// The page draws exactly what vandrel-cli draws: for every roster and seed below, the
// Pairings box holds the command line's output, byte for byte once line ends are LF, and
// the status line says what the command line warns about the names.
import {expect, test} from '@playwright/test';

import {cliSays, generate, generatedRoster, openPage, runCli} from './vandrel.mjs';

const rows = [
    {name: 'hosts and non-hosts, odd count', roster: 'Anna\nBob*\nCleo\nDan*\nEve', seeds: [0, 1, 4294967295]},
    {name: 'hosts and non-hosts, even count', roster: 'Anna\nBob*\nCleo\nDan*\nEve\nFinn*', seeds: [2, 31337]},
    {name: 'hosts only', roster: 'A\nB\nC\nD', seeds: [7]},
    {name: 'no hosts: every pair needs one', roster: 'a*\nb*\nc*\nd*\ne*', seeds: [9]},
    {name: 'more non-hosts than hosts', roster: 'H1\nn1*\nn2*\nn3*\nH2\nn4*\nn5*', seeds: [100]},
    {name: 'two names', roster: 'Anna\nBob', seeds: [3]},
    {
        name: 'names in several scripts',
        roster: 'Zoë\nБорис*\n李小龍\nمحمد\nΑλέξανδρος*\nनमस्ते\n😀 Smile*\nÅsa\nŞükrü*\n김민준',
        seeds: [12345, 4000000000],
    },
    {name: 'blank lines, lone * lines and a final line break', roster: '\n\nAnna\n\n*\nBob*\n\n*\nCleo\n', seeds: [5]},
    {name: 'CR LF line ends', roster: 'Anna\r\nBob*\r\nCleo\r\n', seeds: [6]},
    {name: 'names that differ only by case or a blank', roster: 'anna\nAnna\nAnna \n Anna*', seeds: [8]},
    {name: 'a * inside a name and a name of two *', roster: 'A*B\n**\nC*', seeds: [10]},
    {name: 'a byte-order mark before the first name', roster: '\uFEFFAnna\nBob\nCleo*', seeds: [11]},
    {name: '501 generated names', roster: generatedRoster(501), seeds: [20240101]},
];

for (const row of rows) {
    for (const seed of row.seeds) {
        test(`${row.name}, seed ${seed}`, async ({page}) => {
            const cli = runCli(row.roster, seed);
            expect(cli.status, cli.stderr).toBe(0);

            const ui = await openPage(page);
            await generate(ui, row.roster, seed);
            await expect(ui.pairings).toHaveValue(cli.stdout);
            await expect(ui.seedUsed).toContainText(`Round 1, seed ${seed}.`);
            const warning = cliSays(cli.stderr);
            await expect(ui.message).toHaveText(/^Round 1: \d+ players?, /);
            expect((await ui.message.textContent()).split('\n').slice(1).join('\n'))
                .toBe(warning.replace(/^warning: /, ''));
        });
    }
}
