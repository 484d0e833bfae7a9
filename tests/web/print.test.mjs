// Printing, checked in the PDF that Chromium prints: Print this round puts the latest round
// on a sheet of its own (the tourney's name, round, date, a table number and result boxes
// per pair) and splits no pair across pages; Print standings prints the standings alone, in
// their order; Print whole tourney prints every round, none that fits on a page split.
import {execFileSync} from 'node:child_process';
import {mkdtempSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';

import {expect, test} from '@playwright/test';

import {generatedRoster, openPage, runCli} from './vandrel.mjs';

// The text of each page of `pdf`, as laid out on the page.
function pdfPages(pdf) {
    const path = `${mkdtempSync(`${tmpdir()}/vandrel-print-`)}/printed.pdf`;
    writeFileSync(path, pdf);
    const pages = Number(/^Pages:\s+(\d+)$/m.exec(execFileSync('pdfinfo', [path], {encoding: 'utf8'}))[1]);
    return Array.from({length: pages}, (_, k) => execFileSync(
        'pdftotext', ['-layout', '-f', String(k + 1), '-l', String(k + 1), path, '-'], {encoding: 'utf8'}));
}

// The pairs of a round as the command line writes them: [host, guest] and the free round.
function pairsOf(text) {
    return text.trimEnd().split('\n').filter((line) => line.includes(' vs. '))
        .map((line) => line.replace(/ \(need a host\)$/, '').split(' vs. '));
}

// The page on which both names of each pair stand on one line, for every pair.
function pageOfEachPair(pages, pairs) {
    return pairs.map(([host, guest]) => pages.findIndex((text) => text.split('\n')
        .some((line) => line.includes(host) && line.includes(guest) && line.indexOf(host) < line.indexOf(guest))));
}

async function printed(page, button) {
    await button.click();
    const pdf = await page.pdf({format: 'A4'});
    await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
    return pdfPages(pdf);
}

test('Print this round, Print standings and Print whole tourney, in Chromium\'s PDF', async ({page}) => {
    await page.addInitScript(() => {
        window.print = () => {};
    });
    const ui = await openPage(page);
    const printRound = page.getByRole('button', {name: 'Print this round', exact: true});
    const printTourney = page.getByRole('button', {name: 'Print whole tourney', exact: true});
    const printStandings = page.getByRole('button', {name: 'Print standings', exact: true});
    await page.getByRole('textbox', {name: 'Tourney name'}).fill('Spring club night');
    await page.getByRole('textbox', {name: 'Tourney name'}).press('Tab');
    await expect(page).toHaveTitle(/^Spring club night: /);

    // 41 players: a round of 20 pairs fits on one sheet.
    const roster = generatedRoster(41).replace(/[^\n\x20-\x7e]/g, 'x');
    await ui.players.fill(roster);
    await ui.seed.fill('1');
    await ui.generate.click();
    await ui.seed.fill('2');
    await ui.nextRound.click();
    await expect(ui.seedUsed).toContainText('Round 2, seed 2.');
    const second = await ui.pairings.inputValue();
    const first = runCli(roster, 1).stdout;

    const sheet = await printed(page, printRound);
    expect(sheet).toHaveLength(1);
    expect(sheet[0]).toMatch(/Spring club night: round 2/);
    expect(sheet[0]).not.toMatch(/Round 1/);
    expect(sheet[0]).toMatch(/Table +Host +Guest +Draw/);
    expect(pageOfEachPair(sheet, pairsOf(second))).toEqual(Array(20).fill(0));
    expect(sheet[0]).toMatch(/^ *20 /m);
    expect(sheet[0]).toContain(/^(.*) gets a free round\.$/m.exec(second)[0]);

    // The standings: the name, the table's heading, every player once, in the table's order,
    // and no round. The page brings them up to date once it is idle.
    await expect(page.getByRole('region', {name: 'Standings'})).not.toHaveAttribute('aria-busy', 'true');
    const names = await page.getByRole('table', {name: 'Standings'}).locator('tbody th').allTextContents();
    expect(names).toHaveLength(41);
    const standings = (await printed(page, printStandings)).join('\n');
    expect(standings).toContain('Spring club night');
    expect(standings).toMatch(/Rank +Name +Points +Buchholz/);
    expect(standings).not.toMatch(/Round 1|Plays next round/);
    const places = names.map((name) => standings.indexOf(` ${name} `));
    expect(places.every((place, k) => place > (k === 0 ? -1 : places[k - 1]))).toBe(true);

    const tourney = await printed(page, printTourney);
    const firstPages = pageOfEachPair(tourney, pairsOf(first));
    expect(new Set(firstPages).size).toBe(1);
    expect(firstPages[0]).toBeGreaterThanOrEqual(0);
    expect(pageOfEachPair(tourney, pairsOf(second)).every((k) => k >= 0)).toBe(true);

    // A round of 400 players takes several sheets, and every pair stays whole.
    const many = generatedRoster(400).replace(/[^\n\x20-\x7e]/g, 'x');
    await ui.players.fill(many);
    await ui.seed.fill('3');
    await ui.nextRound.click();
    await expect(ui.seedUsed).toContainText('Round 3, seed 3.');
    const long = await printed(page, printRound);
    expect(long.length).toBeGreaterThan(1);
    expect(pageOfEachPair(long, pairsOf(await ui.pairings.inputValue())).every((k) => k >= 0)).toBe(true);
});
