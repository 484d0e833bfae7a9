// What the page's tests share: where the page and vandrel-cli are, the page's controls
// found by their accessible names, and the command line's answer for comparison.
import {spawnSync} from 'node:child_process';
import {mkdtempSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, resolve} from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

import {expect} from '@playwright/test';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');

export const pageDir = resolve(process.env.VANDREL_PAGE_DIR || `${root}/build/web/page`);
export const pageUrl = pathToFileURL(`${pageDir}/index.html`).href;
export const cliPath = resolve(process.env.VANDREL_CLI || `${root}/build/native/bin/vandrel-cli`);

// Debian's Chromium, headless. --no-sandbox: the tests run as root. The other switches
// keep Chromium from reaching for the network on its own, which a closed machine refuses.
export const launchOptions = {
    executablePath: process.env.VANDREL_CHROMIUM || '/usr/bin/chromium',
    args: [
        '--no-sandbox',
        '--disable-gpu',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
    ],
};

export const TOO_FEW_NAMES = 'It looks like you forgot to enter at least two names! Please try again.';
export const GENERATE_FIRST = 'Please generate the pairings first!';
export const BAD_SEED = 'The seed must be a whole number from 0 to 4294967295. Clear it for a random draw.';
export const copied = (round) => `Copied round ${round} to the clipboard.`;
export const COPY_REFUSED =
    'The browser did not let Vandrel use the clipboard. Select the pairings and copy them yourself.';

// vandrel-cli --seed SEED [ARGS...] with `roster` on standard input: {status, stdout,
// stderr}.
export function runCli(roster, seed, args = []) {
    const run = spawnSync(cliPath, ['--seed', String(seed), ...args],
                          {input: roster, encoding: 'utf8', maxBuffer: 256 * 1024 * 1024});
    if (run.error) {
        throw run.error;
    }
    return {status: run.status, stdout: run.stdout, stderr: run.stderr};
}

// Writes each text to a file of its own in a new temporary folder; returns their paths.
export function saveRounds(texts, extension = 'txt') {
    const folder = mkdtempSync(`${tmpdir()}/vandrel-web-`);
    return texts.map((text, k) => {
        const path = `${folder}/round-${k + 1}.${extension}`;
        writeFileSync(path, text);
        return path;
    });
}

// vandrel-cli's arguments for the earlier rounds in `files`.
export function avoidArgs(files) {
    return files.flatMap((file) => ['--avoid', file]);
}

// What the command line says on standard error, as the page says it: without the program's
// name before a refusal, without the seed line.
export function cliSays(stderr) {
    return stderr.split('\n').filter((line) => !/^seed: \d+$/.test(line))
        .map((line) => line.replace(/^vandrel-cli: /, '')).join('\n').trimEnd();
}

// Opens the page from disk; returns its controls.
export async function openPage(page) {
    await page.goto(pageUrl);
    return controls(page);
}

export function controls(page) {
    return {
        page,
        players: page.getByRole('textbox', {name: 'Players', exact: true}),
        seed: page.getByRole('spinbutton', {name: 'Seed', exact: true}),
        allowRepeats: page.getByRole('checkbox', {name: 'Allow repeats', exact: true}),
        generate: page.getByRole('button', {name: 'Generate pairings', exact: true}),
        nextRound: page.getByRole('button', {name: 'Next round', exact: true}),
        undo: page.getByRole('button', {name: 'Undo last round', exact: true}),
        newTourney: page.getByRole('button', {name: 'New tourney', exact: true}),
        copy: page.getByRole('button', {name: 'Copy to clipboard', exact: true}),
        downloadCsv: page.getByRole('button', {name: 'Download csv', exact: true}),
        downloadText: page.getByRole('button', {name: 'Download text', exact: true}),
        save: page.getByRole('button', {name: 'Save tourney', exact: true}),
        open: page.getByRole('button', {name: 'Open tourney', exact: true}),
        pairings: page.getByRole('textbox', {name: 'Pairings', exact: true}),
        rounds: page.getByRole('list', {name: 'Rounds', exact: true}),
        message: page.getByRole('status'),
        dialog: page.getByRole('dialog'),
        seedUsed: page.locator('#seed-used'),
    };
}

// The round items of the Rounds list.
export function roundItems(ui) {
    return ui.rounds.locator(':scope > li');
}

// Types the roster and the seed (empty for a random draw) and presses Generate.
export async function generate(ui, roster, seed = '') {
    await ui.players.fill(roster);
    await ui.seed.fill(String(seed));
    await ui.generate.click();
}

// Pastes a long roster into Players through the clipboard (the context must grant
// clipboard-read and clipboard-write), far faster than typing it; waits, up to `timeout`
// ms, until the box holds it all.
export async function pasteRoster(page, ui, roster, timeout) {
    await page.evaluate((text) => navigator.clipboard.writeText(text), roster);
    await ui.players.focus();
    await page.keyboard.press('ControlOrMeta+V');
    await expect.poll(() => ui.players.inputValue().then((value) => value.length), {timeout}).toBe(roster.length);
}

// As generate, when rounds are shown already: agrees to start over in the page's dialog.
export async function generateAgain(ui, roster, seed = '') {
    await generate(ui, roster, seed);
    await ui.dialog.getByRole('button', {name: 'Start over', exact: true}).click();
    await expect(ui.dialog).toBeHidden();
}

// The seed the page reports for its last draw.
export async function shownSeed(ui) {
    const text = await ui.seedUsed.textContent();
    const match = /^Round \d+, seed (\d+)\./.exec(text);
    if (!match) {
        throw new Error(`no seed shown: ${JSON.stringify(text)}`);
    }
    return Number(match[1]);
}

// A roster of `count` distinct names in several scripts, every third one unable to host,
// one per line.
export function generatedRoster(count) {
    const given = ['Anna', 'Björn', 'Ольга', '李', 'سارة', 'अमित', 'Ngozi', 'José'];
    const family = ['Berg', 'Ivanova', 'Wang', 'Haddad', 'Sharma', 'Okafor', 'García'];
    const lines = [];
    for (let i = 0; i < count; ++i) {
        lines.push(`${given[i % given.length]} ${family[i % family.length]} ${i}${i % 3 === 0 ? '*' : ''}`);
    }
    return lines.join('\n');
}

// The radios of a pair's result group, by the group's name (the pair's line, "Ann vs.
// Bob"): the result's word in the json, and the radio's name.
export function resultRadios(line) {
    const [host, guest] = line.replace(/ \(need a host\)$/, '').split(' vs. ');
    return {host: `${host} won`, draw: 'Draw', guest: `${guest} won`};
}

// The text with LF line ends.
export function withLf(text) {
    return text.replace(/\r\n/g, '\n');
}
