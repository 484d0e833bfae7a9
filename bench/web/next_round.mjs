// How long the web page takes from a click on Next round to the round shown, for 1,000
// players, in Debian's Chromium, set against vandrel-cli --avoid on the same rounds in the
// same run. Rounds 2 to 10 of one tourney, each timed. Usage: node bench/web/next_round.mjs
// (make bench-web; needs the native and web builds). The load average is printed with the
// figures: other work on the machine moves them.
import {spawnSync} from 'node:child_process';
import {mkdtempSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {loadavg, tmpdir} from 'node:os';
import {dirname, resolve} from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const tests = `${root}/tests/web`;
const {chromium} = createRequire(`${tests}/package.json`)('@playwright/test');
const {controls, generatedRoster, launchOptions, pageUrl, cliPath} =
    await import(pathToFileURL(`${tests}/vandrel.mjs`).href);

const PLAYERS = 1000;
const ROUNDS = 10;
const roster = generatedRoster(PLAYERS);
const folder = mkdtempSync(`${tmpdir()}/vandrel-bench-`);
writeFileSync(`${folder}/players.txt`, roster);

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

// vandrel-cli --avoid of the rounds so far, whole process, writing round `number`.
function cliMilliseconds(number, seed) {
    const avoid = Array.from({length: number - 1}, (_, k) => ['--avoid', `${folder}/round-${k + 1}.txt`]).flat();
    const start = process.hrtime.bigint();
    const run = spawnSync(cliPath, ['--seed', String(seed), ...avoid, '-o', `${folder}/round-${number}.txt`,
                                    `${folder}/players.txt`], {stdio: ['ignore', 'ignore', 'ignore']});
    const elapsed = Number(process.hrtime.bigint() - start) / 1e6;
    if (run.status !== 0) {
        throw new Error(`vandrel-cli refused round ${number}`);
    }
    return elapsed;
}

// Presses Next round with `seed` typed and waits until the new seed line is there and the
// next frame has been drawn.
function nextRoundMilliseconds(page, seed) {
    return page.evaluate((typed) => new Promise((resolve) => {
        document.getElementById('seed').value = String(typed);
        const seedUsed = document.getElementById('seed-used');
        const start = performance.now();
        const observer = new MutationObserver(() => {
            observer.disconnect();
            requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start)));
        });
        observer.observe(seedUsed, {childList: true, characterData: true, subtree: true});
        document.getElementById('next-round').click();
    }), seed);
}

const load = () => loadavg().map((l) => l.toFixed(2)).join(' ');
const loadAtStart = load();
const browser = await chromium.launch(launchOptions);
try {
    const page = await browser.newPage();
    await page.goto(pageUrl);
    const ui = controls(page);
    await ui.players.fill(roster);
    await ui.seed.fill('1');
    await ui.generate.click();
    await ui.seedUsed.filter({hasText: 'Round 1, seed 1.'}).waitFor();
    cliMilliseconds(1, 1);

    const onPage = [];
    const cli = [];
    for (let number = 2; number <= ROUNDS; ++number) {
        onPage.push(await nextRoundMilliseconds(page, number));
        cli.push(cliMilliseconds(number, number));
    }
    const shown = await ui.pairings.inputValue();
    const ms = (value) => `${value.toFixed(1)} ms`;
    console.log(`load average ${loadAtStart} at the start, ${load()} at the end`);
    console.log(`${PLAYERS.toLocaleString('en')} players, rounds 2 to ${ROUNDS}, Chromium ${browser.version()} headless:`);
    console.log(`  page: Next round pressed to round shown   median ${ms(median(onPage))}, slowest ${ms(Math.max(...onPage))}`);
    console.log(`  vandrel-cli --avoid, whole process        median ${ms(median(cli))}, slowest ${ms(Math.max(...cli))}`);
    console.log(`  round ${ROUNDS} on the page: ${shown.split('\n').length - 1} lines`);
} finally {
    await browser.close();
}
