// Takes the README's picture of the page: a tourney of examples/players.txt in its third
// round (seeds 0, 1 and 2), with a late entry before round 3.
// Usage: node tests/web/screenshot.mjs OUTPUT.png (make web-screenshot).
import {readFileSync} from 'node:fs';
import {resolve} from 'node:path';

import {chromium} from '@playwright/test';

import {controls, launchOptions, pageUrl, root} from './vandrel.mjs';

const output = process.argv[2];
if (!output) {
    console.error('usage: node tests/web/screenshot.mjs OUTPUT.png');
    process.exit(2);
}

const players = readFileSync(`${root}/examples/players.txt`, 'utf8').trimEnd();
const rounds = [
    {players, seed: 0},
    {players, seed: 1},
    {players: `${players}\nLars`, seed: 2},
];

const browser = await chromium.launch(launchOptions);
try {
    const page = await browser.newPage({viewport: {width: 1100, height: 800}, colorScheme: 'light'});
    await page.goto(pageUrl);
    const ui = controls(page);
    for (const [k, round] of rounds.entries()) {
        await ui.players.fill(round.players);
        await ui.seed.fill(String(round.seed));
        await (k === 0 ? ui.generate : ui.nextRound).click();
        await ui.seedUsed.filter({hasText: `Round ${k + 1}, seed ${round.seed}.`}).waitFor();
    }
    // Round 2 shown open beside the latest, as an organiser looking back would see it.
    await page.getByRole('button', {name: /^Show round 2 /}).click();
    await page.getByRole('button', {name: /^Hide round 2 /}).waitFor();
    await page.screenshot({path: resolve(output), fullPage: true});
} finally {
    await browser.close();
}
console.log(output);
