// What the page's tests share: where the page and vandrel-cli are, the page's controls
// found by their accessible names, and the command line's answer for comparison.
import {spawnSync} from 'node:child_process';
import {dirname, resolve} from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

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
export const COPIED = 'Copied the pairings to the clipboard.';
export const COPY_REFUSED =
    'The browser did not let Vandrel use the clipboard. Select the pairings and copy them yourself.';

// vandrel-cli --seed SEED with `roster` on standard input: {status, stdout, stderr}.
export function runCli(roster, seed) {
    const run = spawnSync(cliPath, ['--seed', String(seed)], {input: roster, encoding: 'utf8', maxBuffer: 256 * 1024 * 1024});
    if (run.error) {
        throw run.error;
    }
    return {status: run.status, stdout: run.stdout, stderr: run.stderr};
}

// Opens the page from disk; returns its controls.
export async function openPage(page) {
    await page.goto(pageUrl);
    return controls(page);
}

export function controls(page) {
    return {
        players: page.getByRole('textbox', {name: 'Players', exact: true}),
        seed: page.getByRole('spinbutton', {name: 'Seed', exact: true}),
        generate: page.getByRole('button', {name: 'Generate pairings', exact: true}),
        copy: page.getByRole('button', {name: 'Copy to clipboard', exact: true}),
        pairings: page.getByRole('textbox', {name: 'Pairings', exact: true}),
        message: page.getByRole('status'),
        seedUsed: page.locator('#seed-used'),
    };
}

// Types the roster and the seed (empty for a random draw) and presses Generate.
export async function generate(ui, roster, seed = '') {
    await ui.players.fill(roster);
    await ui.seed.fill(String(seed));
    await ui.generate.click();
}

// The seed the page reports for its last draw.
export async function shownSeed(ui) {
    const text = await ui.seedUsed.textContent();
    const match = /^Seed: (\d+)\./.exec(text);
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

// The text with LF line ends.
export function withLf(text) {
    return text.replace(/\r\n/g, '\n');
}
