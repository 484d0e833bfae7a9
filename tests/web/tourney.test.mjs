// A tourney on the page: every round is the round that vandrel-cli --avoid draws after the
// same earlier rounds, with the same results and seed, as the roster changes between rounds
// and a player sits a round out; its standings are vandrel-cli --standings of the saved
// tourney; a reload, Undo, New tourney and the files keep or carry on exactly that tourney.
import {readFileSync} from 'node:fs';

import {expect, test} from '@playwright/test';

import {
    avoidArgs, cliSays, controls, generate, openPage, resultRadios, roundItems, runCli, saveRounds,
} from './vandrel.mjs';

const START = 'Anna\nBob*\nCleo\nDan*\nEve\nFinn\nGreta*\nHal\nInes\nJonas*\nKira';
const EDITED = 'Drawn from an earlier list of players';

// Each round of one tourney: the players as they stand when it is drawn, its seed, who sits
// it out, and its results, pair by pair in turn: the host won (h), the guest (g), a draw (d).
const LAST_PLAYERS = `${START}\nLars\n Mona*\nNils*\nOlga*\nPia*\nRosa*`;
const rounds = [
    {change: 'the first round', players: START, seed: 3, results: 'hdg'},
    {change: 'nobody joins or leaves', players: START, seed: 4, results: 'gh'},
    {change: 'a late entry', players: `${START}\nLars`, seed: 5, results: 'dhhg'},
    {change: 'a withdrawal', players: `${START}\nLars`.replace('Dan*\n', ''), seed: 4294967295, results: 'hgg'},
    {change: 'players who cannot host join', players: `${START}\nLars\nMona*\nNils*\nOlga*\nPia*\nRosa*`, seed: 0, results: 'g'},
    {change: 'a name with blanks, and a player sits out', players: LAST_PLAYERS, seed: 77, results: 'hd', sitOut: 'Cleo'},
    {change: 'paired by score', players: LAST_PLAYERS, seed: 8, results: 'ghd', pairBy: 'score'},
];
const RESULTS = {h: 'host', g: 'guest', d: 'draw'};
const resultOf = (round, k) => RESULTS[round.results[k % round.results.length]];

// The players who play `round`: the roster without whoever sits it out.
const playing = (round) => round.players.split('\n').filter((line) => line.replace(/\*$/, '') !== round.sitOut).join('\n');

// What the command line draws for each round of `rounds`, after the command line's own
// earlier rounds with their results: {stdout, stderr, json (with the results)}.
function cliRounds() {
    const drawn = [];
    for (const round of rounds) {
        const earlier = [...avoidArgs(saveRounds(drawn.map((d) => d.json), 'json')), '--pair-by', round.pairBy ?? 'random'];
        const cli = runCli(playing(round), round.seed, earlier);
        expect(cli.status, cli.stderr).toBe(0);
        const json = JSON.parse(runCli(playing(round), round.seed, [...earlier, '--format', 'json']).stdout);
        json.pairs.forEach((pair, k) => {
            pair.result = resultOf(round, k);
        });
        drawn.push({...cli, json: JSON.stringify(json)});
    }
    return drawn;
}

// Gives every pair of the latest round its result from the table, through its radio group.
async function enterResults(page, round, number) {
    const pairs = page.getByRole('list', {name: 'Results'}).getByRole('radiogroup');
    const lines = await pairs.evaluateAll((groups) => groups.map((group) => group.getAttribute('aria-label')));
    for (const [k, line] of lines.entries()) {
        await page.getByRole('radiogroup', {name: line, exact: true})
            .getByRole('radio', {name: resultRadios(line)[resultOf(round, k)], exact: true}).check();
    }
    await expect(page.getByRole('combobox', {name: 'Round'})).toHaveValue(String(number));
    await expect(page.getByRole('status')).toHaveText(`Round ${number}: ${lines.length} of ${lines.length} results entered.`);
}

const pairBy = (page, how) => page.getByRole('group', {name: 'Pair next round by'})
    .getByRole('radio', {name: how === 'score' ? 'Score' : 'At random'});

// Draws round k + 1 of the table on the page, its sit-out ticked off and how it pairs chosen
// first.
async function drawRound(page, ui, round, k) {
    await ui.players.fill(round.players);
    await pairBy(page, round.pairBy).check();
    if (round.sitOut) {
        await page.getByRole('checkbox', {name: `${round.sitOut} plays next round`}).uncheck();
    }
    await ui.seed.fill(String(round.seed));
    await (k === 0 ? ui.generate : ui.nextRound).click();
    await expect(ui.seedUsed).toContainText(`Round ${k + 1}, seed ${round.seed}.`);
}

// Plays `count` rounds of the table on the page, with their results unless told otherwise.
async function playRounds(ui, count, {results = true} = {}) {
    for (const [k, round] of rounds.slice(0, count).entries()) {
        await drawRound(ui.page, ui, round, k);
        if (results) {
            await enterResults(ui.page, round, k + 1);
        }
    }
}

// The Standings table as the command line's csv writes it: rank, name, figures, withdrawn.
// The page brings it up to date once it is idle or the table comes into view.
async function shownStandings(page) {
    const rows = page.getByRole('table', {name: 'Standings'}).locator('tbody tr');
    return rows.evaluateAll((lines) => lines.map((line) => {
        const cells = [...line.cells].slice(0, 8).map((cell) => cell.textContent);
        const withdrawn = cells[1].endsWith(' (withdrawn)');
        return [cells[0], withdrawn ? cells[1].slice(0, -' (withdrawn)'.length) : cells[1], ...cells.slice(2), String(withdrawn)].join(',');
    }));
}

test('seven rounds as the roster changes, each the command line\'s round after the same rounds and results, the last by score', async ({page}) => {
    const expected = cliRounds();
    const ui = await openPage(page);
    for (const [k, round] of rounds.entries()) {
        await test.step(`round ${k + 1}: ${round.change}`, async () => {
            await ui.players.fill(round.players);
            const edited = k > 0 && round.players !== rounds[k - 1].players;
            await expect(page.getByText(EDITED)).toBeVisible({visible: edited});
            await drawRound(page, ui, round, k);

            await expect(ui.pairings).toHaveValue(expected[k].stdout);
            await expect(page.getByText(EDITED)).toBeHidden();
            const said = (await ui.message.textContent()).split('\n');
            expect(said[0]).toMatch(new RegExp(`^Round ${k + 1}: \\d+ players, \\d+ matches, `));
            const sitOut = round.sitOut ? [`Sitting out: ${round.sitOut}.`] : [];
            expect(said.slice(1).join('\n'))
                .toBe([...sitOut, cliSays(expected[k].stderr).replace(/^warning: /m, '')].filter((line) => line).join('\n'));

            const items = roundItems(ui);
            await expect(items).toHaveCount(k + 1);
            await expect(items.nth(k).getByRole('heading')).toHaveText(`Round ${k + 1} seed ${round.seed}`);
            const lines = expected[k].stdout.trimEnd().split('\n');
            await expect(items.nth(k).getByRole('listitem')).toHaveText(lines);
            await expect(items.nth(k).locator('.needs-host'))
                .toHaveCount(lines.filter((line) => line.endsWith(' (need a host)')).length);
            if (rounds[k + 1]?.pairBy === 'score') {
                await pairBy(page, 'score').check();
                await ui.nextRound.click();
                await expect(ui.message).toHaveText(
                    new RegExp(`^a round by score needs the result of every pair of the latest round, round ${k + 1}: ` +
                               `${lines.length - (lines.at(-1).endsWith('free round.') ? 1 : 0)} pairs have none: `));
                await expect(items).toHaveCount(k + 1);
            }
            await enterResults(page, round, k + 1);
        });
    }

    await test.step('the standings are the command line\'s of the saved tourney', async () => {
        const [saved] = saveRounds([await downloaded(page, ui.save)], 'json');
        const [roster] = saveRounds([LAST_PLAYERS], 'txt');
        const cli = runCli('', 0, ['--standings', '--avoid', saved, roster, '--format', 'csv']);
        expect(cli.status, cli.stderr).toBe(0);
        await expect.poll(() => shownStandings(page)).toEqual(cli.stdout.trimEnd().split('\r\n').slice(1));
        expect(JSON.parse(readFileSync(saved, 'utf8')).rounds.map((round) => JSON.stringify(round)))
            .toEqual(expected.map((round) => round.json).map((json) => JSON.stringify(JSON.parse(json))));
    });

    await test.step('a result of an older round is corrected, and the standings follow', async () => {
        await page.getByRole('combobox', {name: 'Round'}).selectOption('1');
        const first = page.getByRole('list', {name: 'Results'}).getByRole('radiogroup').first();
        const was = await first.getByRole('radio', {checked: true}).getAttribute('value');
        const radios = resultRadios(await first.getAttribute('aria-label'));
        await first.getByRole('radio', {name: was === 'draw' ? radios.host : 'Draw', exact: true}).check();
        await expect(ui.message).toHaveText(/^Round 1: \d+ of \d+ results entered\.$/);
        const [saved] = saveRounds([await downloaded(page, ui.save)], 'json');
        const [roster] = saveRounds([LAST_PLAYERS], 'txt');
        const cli = runCli('', 0, ['--standings', '--avoid', saved, roster, '--format', 'csv']);
        await expect.poll(() => shownStandings(page)).toEqual(cli.stdout.trimEnd().split('\r\n').slice(1));
        expect(JSON.parse(readFileSync(saved, 'utf8')).rounds[0].pairs[0].result).toBe(was === 'draw' ? 'host' : 'draw');
    });
});

test('pairs that need a host are marked in the Rounds list, and older rounds fold away', async ({page}) => {
    const ui = await openPage(page);
    const roster = 'Anna\nBob*\nCleo*\nDan*\nEve*';
    await generate(ui, roster, 12);
    const marked = roundItems(ui).nth(0).locator('.needs-host');
    await expect(marked).toHaveCount(1);
    await expect(marked).toHaveText(/ \(need a host\)$/);
    // The mark is more than the words: a wavy line in the page's warning colour.
    expect(await marked.evaluate((item) => getComputedStyle(item).textDecorationLine)).toBe('underline');

    await ui.seed.fill('13');
    await ui.nextRound.click();
    await expect(roundItems(ui)).toHaveCount(2);

    const older = roundItems(ui).nth(0);
    const toggle = older.getByRole('button', {name: /^Show round 1 /});
    await expect(toggle).toHaveAttribute('aria-expanded', 'false');
    await expect(older.getByRole('listitem').first()).toBeHidden();
    await toggle.click();
    await expect(older.getByRole('button', {name: /^Hide round 1 /})).toHaveAttribute('aria-expanded', 'true');
    await expect(older.getByRole('listitem')).toHaveText(runCli(roster, 12).stdout.trimEnd().split('\n'));
});

test('a reload shows the same tourney, and the next round carries it on', async ({page}) => {
    const expected = cliRounds();
    const ui = await openPage(page);
    await playRounds(ui, 3);
    await page.reload();
    const reloaded = controls(page);
    await expect(roundItems(reloaded)).toHaveCount(3);
    await expect(reloaded.players).toHaveValue(rounds[2].players);
    await expect(reloaded.pairings).toHaveValue(expected[2].stdout);
    await expect(reloaded.seedUsed).toContainText(`Round 3, seed ${rounds[2].seed}.`);

    await reloaded.players.fill(rounds[3].players);
    await reloaded.seed.fill(String(rounds[3].seed));
    await reloaded.nextRound.click();
    await expect(reloaded.pairings).toHaveValue(expected[3].stdout);
});

test('Undo of a round with results asks first and says how many go; a refused round removes nothing', async ({page}) => {
    const expected = cliRounds();
    const ui = await openPage(page);
    await playRounds(ui, 3);

    await ui.players.fill('Anna\nAnna');
    await ui.nextRound.click();
    await expect(ui.message).toContainText('duplicate players');
    await expect(roundItems(ui)).toHaveCount(3);

    const pairs = JSON.parse(expected[2].json).pairs.length;
    await ui.undo.click();
    await expect(ui.dialog).toContainText(`Undo round 3? Its ${pairs} results go with it.`);
    await ui.dialog.getByRole('button', {name: 'Cancel'}).click();
    await expect(roundItems(ui)).toHaveCount(3);
    await ui.undo.click();
    await ui.dialog.getByRole('button', {name: 'Undo round 3'}).click();
    await expect(roundItems(ui)).toHaveCount(2);
    await expect(ui.pairings).toHaveValue(expected[1].stdout);
    await expect(ui.message).toHaveText(`Removed round 3 (seed ${rounds[2].seed}). Redo brings it back.\nRound 2 is the latest.`);
    await expect(page.getByText(EDITED)).toBeVisible();

    await ui.players.fill(rounds[2].players);
    await ui.seed.fill(String(rounds[2].seed));
    await ui.nextRound.click();
    await expect(ui.pairings).toHaveValue(expected[2].stdout);
});

test('Generate pairings and New tourney ask in the page before they start over', async ({page}) => {
    const ui = await openPage(page);
    await playRounds(ui, 2);

    await ui.seed.fill('9');
    await ui.generate.click();
    await expect(ui.dialog).toContainText('Round 1 replaces the 2 rounds drawn so far');
    await ui.dialog.getByRole('button', {name: 'Cancel'}).click();
    await expect(roundItems(ui)).toHaveCount(2);
    await expect(ui.seed).toHaveValue('9');

    await ui.generate.click();
    await ui.dialog.getByRole('button', {name: 'Start over'}).click();
    await expect(roundItems(ui)).toHaveCount(1);
    await expect(ui.pairings).toHaveValue(runCli(rounds[1].players, 9).stdout);

    await ui.newTourney.click();
    await ui.dialog.getByRole('button', {name: 'Clear everything'}).click();
    await expect(roundItems(ui)).toHaveCount(0);
    await expect(ui.players).toHaveValue('');
    await expect(ui.pairings).toHaveValue('');
    await page.reload();
    await expect(controls(page).players).toHaveValue('');
});

// Clicks `button` and returns the bytes of the file the page hands the browser.
async function downloaded(page, button) {
    const [file] = await Promise.all([page.waitForEvent('download'), button.click()]);
    return readFileSync(await file.path(), 'utf8');
}

async function openFile(page, ui, path) {
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), ui.open.click()]);
    await chooser.setFiles(path);
}

test('Save tourney gives the command line the tourney, and Open tourney brings it back', async ({page}) => {
    const expected = cliRounds();
    const ui = await openPage(page);
    await playRounds(ui, 3);

    const saved = saveRounds([await downloaded(page, ui.save)], 'json')[0];
    const file = JSON.parse(readFileSync(saved, 'utf8'));
    expect(file.format).toBe('vandrel-tourney');
    expect(file.roster).toEqual(rounds[2].players.split('\n'));
    expect(file.rounds.map((round) => round.seed)).toEqual(rounds.slice(0, 3).map((round) => round.seed));
    const fourth = runCli(rounds[3].players, rounds[3].seed, ['--avoid', saved]);
    expect(fourth.stdout).toBe(expected[3].stdout);

    await ui.newTourney.click();
    await ui.dialog.getByRole('button', {name: 'Clear everything'}).click();
    await openFile(page, ui, saved);
    await expect(roundItems(ui)).toHaveCount(3);
    await expect(ui.players).toHaveValue(rounds[2].players);
    await expect(ui.pairings).toHaveValue(expected[2].stdout);
    await expect(roundItems(ui).nth(1).getByRole('heading')).toHaveText(`Round 2 seed ${rounds[1].seed}`);

    // A round file of the command line's, in csv, counts as the next earlier round.
    const csv = runCli(rounds[3].players, rounds[3].seed, ['--avoid', saved, '--format', 'csv']).stdout;
    await openFile(page, ui, saveRounds([csv], 'csv')[0]);
    await expect(roundItems(ui)).toHaveCount(4);
    await expect(ui.pairings).toHaveValue(expected[3].stdout);
    await expect(ui.seedUsed).toContainText('does not give its seed');

    await ui.players.fill(rounds[4].players);
    await ui.seed.fill(String(rounds[4].seed));
    await ui.nextRound.click();
    await expect(ui.pairings).toHaveValue(expected[4].stdout);
});

test('a file that holds no round is refused and changes nothing', async ({page}) => {
    const ui = await openPage(page);
    await playRounds(ui, 1);
    await openFile(page, ui, saveRounds(['Anna vs. Bob\nthis is no pairing line\n'])[0]);
    await expect(ui.message).toHaveText(/round-1\.txt holds no tourney or round that Vandrel can read: line 2 /);
    await expect(roundItems(ui)).toHaveCount(1);
});

// Makes the page believe it runs on Windows, as Chromium there reports it.
function pretendWindows() {
    Object.defineProperty(Navigator.prototype, 'platform', {get: () => 'Win32'});
    Object.defineProperty(Navigator.prototype, 'userAgentData', {get: () => ({platform: 'Windows'})});
}

for (const platform of [{name: 'Linux', setUp: null, lineEnd: '\n'}, {name: 'Windows', setUp: pretendWindows, lineEnd: '\r\n'}]) {
    test(`the latest round downloads as csv and as text with ${platform.name} line ends`, async ({page}) => {
        if (platform.setUp) {
            await page.addInitScript(platform.setUp);
        }
        const ui = await openPage(page);
        await playRounds(ui, 2, {results: false});
        const earlier = avoidArgs(saveRounds([runCli(rounds[0].players, rounds[0].seed).stdout]));
        const cli = (format) => runCli(rounds[1].players, rounds[1].seed, [...earlier, '--format', format]).stdout;
        expect(await downloaded(page, ui.downloadCsv)).toBe(cli('csv'));
        expect(await downloaded(page, ui.downloadText)).toBe(cli('text').replace(/\n/g, platform.lineEnd));
        await expect(ui.message).toHaveText('Downloaded round 2.');
    });
}

test('when the browser refuses storage the page says so and goes on in memory', async ({page}) => {
    await page.addInitScript(() => {
        Storage.prototype.setItem = () => {
            throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        };
    });
    const expected = cliRounds();
    const ui = await openPage(page);
    await playRounds(ui, 2, {results: false});
    await expect(ui.message).toContainText('The browser did not let Vandrel keep this tourney');
    await expect(ui.pairings).toHaveValue(expected[1].stdout);
});

test('the tourney is kept under the page\'s own key, beside other pages\' data', async ({page}) => {
    await page.addInitScript(() => {
        if (!localStorage.getItem('another-page')) {
            localStorage.setItem('another-page', 'its own data');
        }
    });
    const ui = await openPage(page);
    await playRounds(ui, 1);
    await expect.poll(() => page.evaluate(() => Object.keys(localStorage).sort()))
        .toEqual(['another-page', 'vandrel.revision', 'vandrel.tourney']);
    expect(await page.evaluate(() => localStorage.getItem('another-page'))).toBe('its own data');
});

test('a refused round names both ways out; Allow repeats takes the round with the fewest rematches', async ({page}) => {
    const roster = 'Anna\nBob\nCleo\nDan';
    const ui = await openPage(page);
    await generate(ui, roster, 1);
    const drawn = [runCli(roster, 1).stdout];
    for (let seed = 2; seed <= 6; ++seed) {
        const earlier = avoidArgs(saveRounds(drawn));
        const cli = runCli(roster, seed, earlier);
        await ui.seed.fill(String(seed));
        await ui.nextRound.click();
        if (cli.status === 0) {
            await expect(ui.pairings).toHaveValue(cli.stdout);
            drawn.push(cli.stdout);
            continue;
        }
        // The refusal first, naming the page's boxes where the command line names its
        // options, then what the command line said before it.
        const said = cliSays(cli.stderr).replace(/^warning: /m, '').split('\n');
        const refusal = said.at(-1).replace('--allow-repeats', 'Allow repeats').replace('--allow-need-host', 'Allow pairs that need a host');
        expect(refusal).toMatch(/\(Allow repeats takes it\); .*\(Allow pairs that need a host/);
        await expect(ui.message).toHaveText([refusal, ...said.slice(0, -1)].join('\n'));
        await expect(roundItems(ui)).toHaveCount(drawn.length);
        await expect(ui.seed).toHaveValue(String(seed));

        const repeated = runCli(roster, seed, [...earlier, '--allow-repeats']);
        await ui.allowRepeats.check();
        await ui.nextRound.click();
        await expect(ui.pairings).toHaveValue(repeated.stdout);
        await expect(ui.message).toContainText(cliSays(repeated.stderr));
        return;
    }
    test.skip(true, 'the later-round builder in this build never refuses a round of four players');
});

test('Open then Save tourney keeps the file\'s name, points and renames', async ({page}) => {
    const round = (seed, pairs, free) => ({seed, roster_size: pairs.length * 2 + (free ? 1 : 0),
        pairs: pairs.map(([host, guest, result]) => ({host, guest, needs_host: false, ...(result ? {result} : {})})),
        free_round: free});
    const file = {
        format: 'vandrel-tourney', version: 2, name: 'Club night, spring',
        points: {win: 3, draw: 1, loss: 0, free_round: 3},
        roster: ['Anna', 'Benjamin', 'Cleo', 'Dan*', 'Eve'],
        renames: [{from: 'Ben', to: 'Benjamin', before_round: 2}],
        rounds: [round(1, [['Anna', 'Ben', 'guest'], ['Cleo', 'Dan', 'draw']], 'Eve'),
                 round(2, [['Benjamin', 'Cleo', 'host'], ['Eve', 'Dan', 'host']], 'Anna')],
    };
    const [opened] = saveRounds([JSON.stringify(file)], 'json');
    const ui = await openPage(page);
    await openFile(page, ui, opened);
    await expect(roundItems(ui)).toHaveCount(2);

    const [saved] = saveRounds([await downloaded(page, ui.save)], 'json');
    const kept = JSON.parse(readFileSync(saved, 'utf8'));
    expect({name: kept.name, points: kept.points, renames: kept.renames, roster: kept.roster})
        .toEqual({name: file.name, points: file.points, renames: file.renames, roster: file.roster});
    expect(kept.rounds[0].pairs[0]).toEqual({host: 'Anna', guest: 'Benjamin', needs_host: false, result: 'guest'});
    const standings = (path) => runCli('', 0, ['--standings', '--avoid', path, '--format', 'csv']);
    expect(standings(saved).stdout).toBe(standings(opened).stdout);
});

test('Rename player keeps the player\'s earlier rounds: the next round is the command line\'s after the renamed ones', async ({page}) => {
    const ui = await openPage(page);
    await playRounds(ui, 2);
    await page.getByRole('combobox', {name: 'Name now'}).fill('Anna');
    await page.getByRole('textbox', {name: 'New name'}).fill('Annabel');
    await page.getByRole('button', {name: 'Rename player'}).click();
    await expect(ui.message).toHaveText('Renamed Anna to Annabel in the list of players and in 2 rounds.');
    await expect(ui.players).toHaveValue(rounds[1].players.replace('Anna', 'Annabel'));
    await expect(roundItems(ui).nth(1).getByRole('listitem').filter({hasText: 'Annabel'})).toHaveCount(1);

    const [saved] = saveRounds([await downloaded(page, ui.save)], 'json');
    const file = JSON.parse(readFileSync(saved, 'utf8'));
    expect(file.renames).toEqual([{from: 'Anna', to: 'Annabel', before_round: 3}]);
    expect(JSON.stringify(file.rounds)).not.toContain('"Anna"');

    const players = rounds[2].players.replace('Anna', 'Annabel');
    await ui.players.fill(players);
    await ui.seed.fill(String(rounds[2].seed));
    await ui.nextRound.click();
    await expect(ui.pairings).toHaveValue(runCli(players, rounds[2].seed, ['--avoid', saved]).stdout);

    await page.getByRole('combobox', {name: 'Name now'}).fill('Bob');
    await page.getByRole('textbox', {name: 'New name'}).fill('Cleo');
    await page.getByRole('button', {name: 'Rename player'}).click();
    await expect(ui.message).toHaveText(/^Cannot rename Bob to Cleo: /);
});
