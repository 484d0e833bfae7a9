// Where the time of Next round goes on the page, for VANDREL_BENCH_PLAYERS players (20,000
// by default): the page's own steps as it measures them (the engine call, reading the
// round back, showing it, storing the tourney), the frame after, and, in a second copy of
// the engine in the same page, how much of the engine call is reading the earlier rounds.
// Beside it vandrel-cli --avoid on the same rounds. Usage: node bench/web/draw_profile.mjs
// (needs the native and web builds). The load average is printed with the figures.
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

const PLAYERS = Number(process.env.VANDREL_BENCH_PLAYERS || 20000);
const ROUNDS = Number(process.env.VANDREL_BENCH_ROUNDS || 6);
const roster = generatedRoster(PLAYERS);
const folder = mkdtempSync(`${tmpdir()}/vandrel-bench-`);
writeFileSync(`${folder}/players.txt`, roster);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const load = () => loadavg().map((l) => l.toFixed(2)).join(' ');

function cliMilliseconds(number, seed) {
    const avoid = Array.from({length: number - 1}, (_, k) => ['--avoid', `${folder}/round-${k + 1}.txt`]).flat();
    const start = process.hrtime.bigint();
    const run = spawnSync(cliPath, ['--seed', String(seed), ...avoid, '-o', `${folder}/round-${number}.txt`,
                                    `${folder}/players.txt`], {stdio: ['ignore', 'ignore', 'ignore']});
    if (run.status !== 0) {
        throw new Error(`vandrel-cli refused round ${number}`);
    }
    return Number(process.hrtime.bigint() - start) / 1e6;
}

// Next round with `seed`: click to the round's seed line shown and the next frame drawn,
// and the page's own steps.
function nextRound(page, seed) {
    return page.evaluate((typed) => new Promise((resolve) => {
        performance.clearMeasures();
        document.getElementById('seed').value = String(typed);
        const seedUsed = document.getElementById('seed-used');
        const start = performance.now();
        const observer = new MutationObserver(() => {
            if (!seedUsed.textContent.includes(`seed ${typed}.`)) {
                return;
            }
            observer.disconnect();
            requestAnimationFrame(() => setTimeout(() => {
                const steps = Object.fromEntries(performance.getEntriesByType('measure')
                    .filter((m) => m.name.startsWith('vandrel ')).map((m) => [m.name.slice(8), m.duration]));
                resolve({total: performance.now() - start, ...steps});
            }));
        });
        observer.observe(seedUsed, {childList: true, characterData: true, subtree: true});
        document.getElementById('next-round').click();
    }), seed);
}

// In a second copy of the engine: reading the tourney's rounds alone (each converted to
// text, which reads it whole), the share of a draw spent on the earlier rounds.
function readingMilliseconds(page) {
    return page.evaluate(async () => {
        const module = await startVandrelEngine();
        const saved = JSON.parse(localStorage.getItem('vandrel.tourney'));
        const encoder = new TextEncoder();
        const start = performance.now();
        for (const {json} of saved.rounds) {
            const bytes = encoder.encode(json);
            const address = module._malloc(bytes.length);
            module.HEAPU8.set(bytes, address);
            module._vandrel_convert(address, bytes.length, 0);
            module._free(address);
        }
        return performance.now() - start;
    });
}

const loadAtStart = load();
const browser = await chromium.launch(launchOptions);
try {
    const page = await browser.newPage();
    await page.goto(pageUrl);
    const ui = controls(page);
    await page.evaluate((text) => {
        const box = document.getElementById('players');
        box.value = text;
        box.dispatchEvent(new Event('input'));
    }, roster);
    await ui.seed.fill('1');
    await ui.generate.click();
    await ui.seedUsed.filter({hasText: 'Round 1, seed 1.'}).waitFor({timeout: 120_000});
    cliMilliseconds(1, 1);

    const rows = [];
    const cli = [];
    for (let number = 2; number <= ROUNDS; ++number) {
        rows.push(await nextRound(page, number));
        cli.push(cliMilliseconds(number, number));
    }
    const reading = await readingMilliseconds(page);
    const ms = (value) => (value === undefined ? '-' : `${value.toFixed(0)} ms`);
    console.log(`load average ${loadAtStart} at the start, ${load()} at the end`);
    console.log(`${PLAYERS.toLocaleString('en')} players, rounds 2 to ${ROUNDS}, Chromium ${browser.version()} headless:`);
    for (const [k, row] of rows.entries()) {
        const steps = ['engine', 'read round', 'show', 'store', 'write'];
        const rest = row.total - steps.reduce((sum, step) => sum + (row[step] ?? 0), 0);
        console.log(`  round ${k + 2}: click to shown ${ms(row.total)} = engine ${ms(row.engine)} + read back ` +
                    `${ms(row['read round'])} + show ${ms(row.show)} + claim ${ms(row.store)} + frames and rest ` +
                    `${ms(rest)}, then storage written in ${ms(row.write)}; vandrel-cli ${ms(cli[k])}`);
    }
    console.log(`  median click to shown ${ms(median(rows.map((r) => r.total)))}, vandrel-cli ${ms(median(cli))}`);
    console.log(`  reading the ${ROUNDS} rounds alone in the engine: ${ms(reading)}`);
} finally {
    await browser.close();
}
